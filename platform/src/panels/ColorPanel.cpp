#include <algorithm>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/ColorPanel.h>
#include <pf/ColorWell.h>
#include <pf/Control.h>

namespace pf {

namespace {

Ref<ColorPanel>*& sharedPanel()
{
    // Kept for the life of the process, past the application's end.
    static Ref<ColorPanel>* panel = nullptr;
    return panel;
}

} // namespace

ColorPanel& ColorPanel::shared()
{
    auto*& panel = sharedPanel();
    if (!panel) {
        registerControlClasses();
        Ref<ColorPanel> made = pf::make<ColorPanel>();
        made->initialize(makeRect(0, 0, 220, 300), windowstyle::Titled | windowstyle::Closable,
            BackingStoreType::Buffered, true);
        made->setTitle("Colors");
        panel = new Ref<ColorPanel>(std::move(made));
    }
    return **panel;
}

bool ColorPanel::sharedExists()
{
    return sharedPanel() != nullptr;
}

Class& ColorPanel::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define("ColorPanel", &Panel::classObject());
        c.addMethod("orderFrontColorPanel:", &ColorPanel::orderFrontColorPanel);
        return c;
    }();
    return defined;
}

const Class& ColorPanel::objectClass() const
{
    return classObject();
}

ColorPanel::ColorPanel()
    : m_color(Color::white())
{
}

ColorPanel::~ColorPanel() = default;

void ColorPanel::setColor(Color& color)
{
    m_color = color;
}

void ColorPanel::pickColor(Color& color, bool final)
{
    Ref<ColorPanel> keep{*this};
    m_color = color;
    if (!final && !m_continuous)
        return;
    std::vector<ColorWell*> wells = activeWells();
    if (wells.empty()) {
        Application::shared().sendAction("changeColor:", nullptr, this);
        return;
    }
    std::vector<Ref<ColorWell>> kept(wells.begin(), wells.end());
    for (auto& well : kept)
        well->takeColorFrom(this);
}

std::vector<ColorWell*> ColorPanel::activeWells() const
{
    std::vector<ColorWell*> wells;
    for (auto& well : m_activeWells) {
        if (ColorWell* live = well.get())
            wells.push_back(live);
    }
    return wells;
}

void ColorPanel::orderFrontColorPanel(Object*)
{
    orderFront(nullptr);
}

void ColorPanel::wellActivated(ColorWell& well, bool exclusive)
{
    if (exclusive) {
        for (ColorWell* other : activeWells()) {
            if (other != &well)
                other->deactivate();
        }
    }
    std::erase_if(m_activeWells, [&](const Weak<ColorWell>& w) { return !w || w.get() == &well; });
    m_activeWells.emplace_back(&well);
    m_color = well.color();
}

void ColorPanel::wellDeactivated(ColorWell& well)
{
    std::erase_if(m_activeWells, [&](const Weak<ColorWell>& w) { return !w || w.get() == &well; });
}

} // namespace pf
