#include "ControlSupport.h"

#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/ColorPanel.h>
#include <pf/ColorWell.h>
#include <pf/PS.h>

namespace pf {

Class& ColorWell::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "ColorWell", &Control::classObject(), [] { return Ref<Object>(pf::make<ColorWell>()); });
        detail::addNamedMethod<ColorWell>(c, "setBordered:", [](ColorWell& well, Object* value) {
            well.setBordered(interface::boolValue(value));
        });
        c.addMethod("takeColorFrom:", &ColorWell::takeColorFrom);
        return c;
    }();
    return defined;
}

const Class& ColorWell::objectClass() const
{
    return classObject();
}

Ref<ColorWell> ColorWell::make(const Rect& frame)
{
    classObject();
    return pf::make<ColorWell>(frame);
}

ColorWell::ColorWell()
    : m_color(Color::white())
{
}

ColorWell::ColorWell(const Rect& frame)
    : Control(frame)
    , m_color(Color::white())
{
}

ColorWell::~ColorWell()
{
    if (m_active && ColorPanel::sharedExists())
        ColorPanel::shared().wellDeactivated(*this);
}

void ColorWell::setColor(Color& color)
{
    m_color = color;
    setNeedsDisplay(true);
}

void ColorWell::takeColorFrom(Object* sender)
{
    Color* color = nullptr;
    if (auto* panel = dynamic_cast<ColorPanel*>(sender))
        color = &panel->color();
    else if (auto* well = dynamic_cast<ColorWell*>(sender))
        color = &well->color();
    if (!color)
        return;
    Ref<ColorWell> keep{*this};
    Ref<Color> old = m_color;
    setColor(*color);
    if (!m_color->isEqual(*old))
        sendAction();
}

void ColorWell::activate(bool exclusive)
{
    Ref<ColorWell> keep{*this};
    m_active = true;
    ColorPanel::shared().wellActivated(*this, exclusive);
    setNeedsDisplay(true);
}

void ColorWell::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    if (ColorPanel::sharedExists())
        ColorPanel::shared().wellDeactivated(*this);
    setNeedsDisplay(true);
}

void ColorWell::setBordered(bool flag)
{
    m_bordered = flag;
    setNeedsDisplay(true);
}

void ColorWell::drawWellInside(const Rect& rect)
{
    m_color->set();
    ps::rectfill(rect);
}

void ColorWell::drawRect(const Rect&)
{
    Rect b = bounds();
    Rect inside = b;
    if (m_bordered) {
        // An active well shows a white frame around its colour.
        detail::drawBezel(b, isFlipped(), m_active, m_active ? 1 : 2.0f / 3);
        inside = insetRect(b, 5, 5);
        detail::drawBezel(insetRect(b, 3, 3), isFlipped(), true, 1);
    }
    drawWellInside(inside);
}

void ColorWell::mouseDown(Event& event)
{
    if (!isEnabled() || !cell())
        return;
    Ref<ColorWell> keep{*this};
    if (!trackCell(*cell(), bounds(), event))
        return;
    if (m_active) {
        deactivate();
        return;
    }
    activate(true);
    Application::shared().tryToPerform("orderFrontColorPanel:", this);
}

} // namespace pf
