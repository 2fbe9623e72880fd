#include <array>
#include <pf/Class.h>
#include <pf/PageLayout.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <pf/View.h>

namespace pf {

namespace {

struct Unit {
    MeasurementUnit unit;
    std::string_view name;
    float factor;
};

constexpr std::array<Unit, 4> Units{{
    {MeasurementUnit::Inches, "Inches", 1.0f / 72},
    {MeasurementUnit::Centimeters, "Centimeters", 2.54f / 72},
    {MeasurementUnit::Points, "Points", 1},
    {MeasurementUnit::Picas, "Picas", 1.0f / 12},
}};

const Unit& unitOf(MeasurementUnit unit)
{
    return Units[static_cast<std::size_t>(unit)];
}

Size turned(Size size, PaperOrientation orientation)
{
    bool landscape = size.width > size.height;
    if (landscape != (orientation == PaperOrientation::Landscape))
        return {size.height, size.width};
    return size;
}

Ref<PageLayout>& sharedPanel()
{
    static Ref<PageLayout> panel;
    return panel;
}

} // namespace

float measurementFactor(MeasurementUnit unit)
{
    return unitOf(unit).factor;
}

MeasurementUnit measurementUnitNamed(std::string_view name)
{
    for (const auto& unit : Units) {
        if (unit.name == name)
            return unit.unit;
    }
    return MeasurementUnit::Picas;
}

std::string_view measurementUnitName(MeasurementUnit unit)
{
    return unitOf(unit).name;
}

PageLayout::PageLayout()
{
    initialize(makeRect(0, 0, 420, 320), windowstyle::Titled | windowstyle::Closable,
        BackingStoreType::Buffered, true);
    setTitle("Page Layout");
    Ref<String> unit = UserDefaults::standard().stringForKey("NSMeasurementUnit");
    m_units = measurementUnitNamed(unit ? unit->view() : std::string_view());
    m_picked = m_units;
}

Ref<PageLayout> PageLayout::make()
{
    return pf::make<PageLayout>();
}

PageLayout& PageLayout::shared()
{
    Ref<PageLayout>& panel = sharedPanel();
    if (!panel)
        panel = make();
    return *panel;
}

Class& PageLayout::classObject()
{
    static Class& defined = Class::define("PageLayout", &Panel::classObject());
    return defined;
}

const Class& PageLayout::objectClass() const
{
    return classObject();
}

void PageLayout::setAccessoryView(View* view)
{
    if (view == m_accessory.get())
        return;
    if (m_accessory)
        m_accessory->removeFromSuperview();
    m_accessory = view;
    if (view)
        contentView()->addSubview(*view);
}

int PageLayout::runModal(PrintInfo* info)
{
    Ref<PageLayout> protect{*this};
    m_printInfo = info ? info : &PrintInfo::shared();
    m_picked = m_units;
    readPrintInfo();
    m_shown.push_back({title(), m_paperName, m_paperSize, m_orientation, m_units, m_accessory != nullptr});
    int answer = m_script ? m_script(*this) : CancelButton;
    if (answer == OKButton)
        writePrintInfo();
    return answer;
}

void PageLayout::readPrintInfo()
{
    m_paperName = m_printInfo->paperName();
    m_paperSize = m_printInfo->paperSize();
    m_orientation = m_printInfo->orientation();
}

void PageLayout::writePrintInfo()
{
    if (!m_printInfo->setPaperName(m_paperName))
        m_printInfo->setPaperSize(m_paperSize);
    m_printInfo->setOrientation(m_orientation);
}

void PageLayout::pickedUnits(Object*)
{
    m_units = m_picked;
}

void PageLayout::convertOldFactor(float& oldFactor, float& newFactor) const
{
    oldFactor = measurementFactor(m_units);
    newFactor = measurementFactor(m_picked);
}

void PageLayout::pickUnits(MeasurementUnit unit)
{
    m_picked = unit;
    pickedUnits(this);
}

void PageLayout::setPaperName(std::string_view name)
{
    std::optional<Size> size = PrintInfo::sizeForPaperName(name);
    if (!size)
        return;
    m_paperName = std::string(name);
    m_paperSize = turned(*size, m_orientation);
}

void PageLayout::setOrientation(PaperOrientation orientation)
{
    m_orientation = orientation;
    m_paperSize = turned(m_paperSize, orientation);
}

} // namespace pf
