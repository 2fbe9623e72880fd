/*
 * Adds four margin fields to the page layout panel through an accessory view loaded from an
 * interface file. Margins are kept in the shared PrintInfo in its own unit and shown multiplied by
 * the panel's current unit factor, so reading multiplies by that factor and writing divides by it.
 * Picking another unit rescales the numbers in the fields without touching PrintInfo.
 */
#include <ZeltBase/ZGNibOwner.h>
#include <ZeltFolio/ZDPageLayout.h>
#include <array>
#include <pf/Cell.h>
#include <pf/Class.h>
#include <pf/Control.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/PrintInfo.h>
#include <pf/View.h>

namespace {

// The read, write and unit loops all walk this list; a margin left out of it would be neither
// shown nor stored.
constexpr std::array Margins{ZDPageLayout::Margin::Left, ZDPageLayout::Margin::Right,
    ZDPageLayout::Margin::Top, ZDPageLayout::Margin::Bottom};

// An outlet may hold a bare cell or a whole control. Anything else, null included, reads as 0.
float valueOf(pf::Object* field)
{
    if (auto* cell = dynamic_cast<pf::Cell*>(field))
        return cell->floatValue();
    if (auto* control = dynamic_cast<pf::Control*>(field))
        return control->floatValue();
    return 0;
}

void setValue(pf::Object* field, float value)
{
    if (auto* cell = dynamic_cast<pf::Cell*>(field))
        cell->setFloatValue(value);
    else if (auto* control = dynamic_cast<pf::Control*>(field))
        control->setFloatValue(value);
}

float marginOf(const pf::PrintInfo& info, ZDPageLayout::Margin margin)
{
    switch (margin) {
    case ZDPageLayout::Margin::Left:
        return info.leftMargin();
    case ZDPageLayout::Margin::Right:
        return info.rightMargin();
    case ZDPageLayout::Margin::Top:
        return info.topMargin();
    case ZDPageLayout::Margin::Bottom:
        return info.bottomMargin();
    }
    return 0;
}

void setMarginOf(pf::PrintInfo& info, ZDPageLayout::Margin margin, float value)
{
    switch (margin) {
    case ZDPageLayout::Margin::Left:
        info.setLeftMargin(value);
        break;
    case ZDPageLayout::Margin::Right:
        info.setRightMargin(value);
        break;
    case ZDPageLayout::Margin::Top:
        info.setTopMargin(value);
        break;
    case ZDPageLayout::Margin::Bottom:
        info.setBottomMargin(value);
        break;
    }
}

} // namespace

pf::Class& ZDPageLayout::classObject()
{
    // The static runs the definition once; later calls return the same class.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZDPageLayout>("ZDPageLayout", pf::PageLayout::classObject());
        c.addMethod("setAccessory:", &ZDPageLayout::setAccessory);
        c.addOutlet("leftRightForm", &ZDPageLayout::m_leftRightForm);
        c.addOutlet("topBottomForm", &ZDPageLayout::m_topBottomForm);
        c.addOutlet("leftMargin", &ZDPageLayout::m_leftMargin);
        c.addOutlet("rightMargin", &ZDPageLayout::m_rightMargin);
        c.addOutlet("topMargin", &ZDPageLayout::m_topMargin);
        c.addOutlet("bottomMargin", &ZDPageLayout::m_bottomMargin);
        return c;
    }();
    return defined;
}

pf::Ref<ZDPageLayout> ZDPageLayout::make()
{
    pf::Ref<ZDPageLayout> panel = pf::make<ZDPageLayout>();
    panel->loadAccessory();
    return panel;
}

ZDPageLayout& ZDPageLayout::loadAccessory()
{
    // A failed load is logged rather than passed on, so the panel can still be made, just without
    // whatever the file would have connected.
    try {
        loadInterfaceFile(*this);
    } catch (const pf::Exception& exception) {
        pf::log("%s", exception.reason());
    }
    setAccessoryView(m_accessory.get());
    return *this;
}

void ZDPageLayout::setAccessory(pf::Object* view)
{
    // An object that is not a view clears the accessory.
    m_accessory = dynamic_cast<pf::View*>(view);
}

pf::Object* ZDPageLayout::field(Margin margin) const
{
    switch (margin) {
    case Margin::Left:
        return m_leftMargin.get();
    case Margin::Right:
        return m_rightMargin.get();
    case Margin::Top:
        return m_topMargin.get();
    case Margin::Bottom:
        return m_bottomMargin.get();
    }
    return nullptr;
}

float ZDPageLayout::shownMargin(Margin margin) const
{
    return valueOf(field(margin));
}

void ZDPageLayout::readPrintInfo()
{
    float oldFactor = 1, newFactor = 1;
    convertOldFactor(oldFactor, newFactor);
    const pf::PrintInfo& info = pf::PrintInfo::shared();
    // With a factor of 0.5, a stored margin of 72 is shown as 36.
    for (Margin margin : Margins)
        setValue(field(margin), marginOf(info, margin) * oldFactor);
    pf::PageLayout::readPrintInfo();
}

void ZDPageLayout::writePrintInfo()
{
    float oldFactor = 1, newFactor = 1;
    convertOldFactor(oldFactor, newFactor);
    pf::PrintInfo& info = pf::PrintInfo::shared();
    // The inverse of readPrintInfo(): 36 shown at a factor of 0.5 is stored as 72. A field that is
    // not connected is skipped, because it would read as 0 and wipe out the stored margin.
    for (Margin margin : Margins)
        if (pf::Object* shown = field(margin))
            setMarginOf(info, margin, valueOf(shown) / oldFactor);
    pf::PageLayout::writePrintInfo();
}

void ZDPageLayout::pickedUnits(pf::Object* sender)
{
    float oldFactor = 1, newFactor = 1;
    convertOldFactor(oldFactor, newFactor);
    // Goes back to the stored unit and on to the new one: 36 shown at 0.5 becomes 72 when the new
    // factor is 1. This is done before the base class handles the pick, while both factors still
    // describe the change.
    for (Margin margin : Margins)
        if (pf::Object* shown = field(margin))
            setValue(shown, valueOf(shown) * newFactor / oldFactor);
    pf::PageLayout::pickedUnits(sender);
}
