/*
 * Shows a colour that can be changed from the colour panel, from another well or by a drop. A
 * click switches the well between active and inactive and keeps the panel informed, while a press
 * that moves far enough drags the colour out instead. setColor only stores and redraws; the paths
 * by which a user changes the colour send the action themselves.
 */
#include "ControlSupport.h"

#include <cmath>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/ColorPanel.h>
#include <pf/ColorWell.h>
#include <pf/Event.h>
#include <pf/Image.h>
#include <pf/PS.h>
#include <pf/Pasteboard.h>
#include <pf/Window.h>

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
    // Asking whether the panel exists first avoids creating one just to tell it that a well is
    // going away.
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
    // The action may release this well, so it is held until the method returns.
    Ref<ColorWell> keep{*this};
    Ref<Color> old = m_color;
    setColor(*color);
    // Sending only on a real change stops two wells that take from each other: the first changes
    // and tells the second, which changes and tells the first, which now finds an equal colour and
    // stays silent.
    if (!m_color->isEqual(*old))
        sendAction();
}

void ColorWell::activate(bool exclusive)
{
    Ref<ColorWell> keep{*this};
    // Set before the panel is told, so that the panel already finds the well active.
    m_active = true;
    ColorPanel::shared().wellActivated(*this, exclusive);
    setNeedsDisplay(true);
}

void ColorWell::deactivate()
{
    if (!m_active)
        return;
    // Cleared before the panel is told, so that a call back into this method returns at the test
    // above.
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
        // The colour lies 5 units in, inside a sunken bezel 3 units in. A well 40 wide has an
        // inner bezel of 34 and a colour area of 30. Without a border the colour fills the bounds.
        inside = insetRect(b, 5, 5);
        detail::drawBezel(insetRect(b, 3, 3), isFlipped(), true, 1);
    }
    drawWellInside(inside);
}

void ColorWell::didInit()
{
    Control::didInit();
    registerForDraggedTypes(*this, {std::string(ColorPboardType)});
}

namespace {
// How far the mouse moves before a press becomes a drag.
constexpr float DragDistance = 3;
} // namespace

// Waits to learn whether the press is a click or a drag. Moving more than 3 units along either
// axis starts a drag; a release inside the bounds switches the well, and one outside does nothing.
void ColorWell::mouseDown(Event& event)
{
    if (!isEnabled() || !window())
        return;
    Ref<ColorWell> keep{*this};
    Point start = convertPoint(event.locationInWindow(), nullptr);
    while (true) {
        // Look before taking: a drag hands the events on to the drag loop.
        Ref<Event> next = window()->nextEvent(LeftMouseUpMask | LeftMouseDraggedMask,
            Application::DistantFuture, RunLoopMode::EventTracking, false);
        Point point = convertPoint(next->locationInWindow(), nullptr);
        if (next->type() == EventType::LeftMouseDragged
            && (std::abs(point.x - start.x) > DragDistance || std::abs(point.y - start.y) > DragDistance)) {
            dragColor(event);
            return;
        }
        // Takes the event that was only looked at above; without this the loop would see the same
        // one forever.
        window()->nextEvent(LeftMouseUpMask | LeftMouseDraggedMask);
        if (next->type() != EventType::LeftMouseUp)
            continue;
        if (!mouseInRect(point, bounds()))
            return;
        if (m_active) {
            deactivate();
            return;
        }
        // Activated before the panel is ordered front, so that the panel is already tied to this
        // well when it appears.
        activate(true);
        Application::shared().tryToPerform("orderFrontColorPanel:", this);
        return;
    }
}

void ColorWell::dragColor(Event& mouseDown)
{
    Ref<Pasteboard> pasteboard = Pasteboard::named(DragPboard);
    pasteboard->declareTypes({std::string(ColorPboardType)}, nullptr);
    writeColorToPasteboard(*m_color, *pasteboard);
    constexpr float Side = 12;
    Ref<Image> swatch = Image::make({Side, Side});
    swatch->lockFocus();
    m_color->set();
    ps::rectfill(0, 0, Side, Side);
    ps::setgray(0);
    frameRect(makeRect(0, 0, Side, Side), 1);
    swatch->unlockFocus();
    Point at = convertPoint(mouseDown.locationInWindow(), nullptr);
    // Centres the 12-unit swatch on the point of the press, placing it by its lower-left corner. A
    // press at (50, 50) gives (44, 44), or (44, 56) in a flipped view, where down is a larger y.
    at = {at.x - Side / 2, isFlipped() ? at.y + Side / 2 : at.y - Side / 2};
    dragImage(*this, swatch.get(), at, {}, mouseDown, *pasteboard, this, true);
}

DragOperation ColorWell::draggingEntered(DraggingInfo& info)
{
    Pasteboard* pasteboard = info.draggingPasteboard();
    if (!isEnabled() || !pasteboard || !pasteboard->hasType(ColorPboardType))
        return dragop::None;
    DragOperation allowed = info.draggingSourceOperationMask();
    // Generic is preferred when the source allows it, then Copy; if it allows neither, the result
    // is empty and the drop is refused.
    return allowed & dragop::Generic ? dragop::Generic : allowed & dragop::Copy;
}

bool ColorWell::performDragOperation(DraggingInfo& info)
{
    Pasteboard* pasteboard = info.draggingPasteboard();
    Ref<Color> dropped = pasteboard ? colorFromPasteboard(*pasteboard) : nullptr;
    if (!dropped)
        return false;
    Ref<ColorWell> keep{*this};
    setColor(*dropped);
    // Sent for every colour dropped, even one equal to the old, unlike in takeColorFrom.
    sendAction();
    return true;
}

DragOperation ColorWell::draggingSourceOperationMaskForLocal(bool)
{
    return dragop::Generic | dragop::Copy;
}

} // namespace pf
