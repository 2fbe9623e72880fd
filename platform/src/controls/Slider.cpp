/*
 * Implements a slider as a cell that holds the value and geometry, and a control that forwards to
 * it. Drawing and tracking both begin with calcTrackRect, which stores the track and its
 * direction; knobRectFlipped then turns the value into a knob position, and moveKnobTo does the
 * reverse for the mouse. Value changes from the mouse, from strings and from numbers meet in
 * setDoubleValue, which holds them within the range. The track must be set before either
 * conversion is used.
 */
#include "ControlSupport.h"

#include <algorithm>
#include <pf/Class.h>
#include <pf/Format.h>
#include <pf/PS.h>
#include <pf/Slider.h>
#include <pf/String.h>

namespace pf {

// SliderCell

Class& SliderCell::classObject()
{
    // The local static is initialised on the first call only. Cell::classObject() is evaluated as
    // an argument, so the superclass is defined before this class.
    static Class& defined
        = Class::define("SliderCell", &Cell::classObject(), [] { return Ref<Object>(SliderCell::make()); });
    return defined;
}

Ref<SliderCell> SliderCell::make()
{
    return pf::make<SliderCell>();
}

SliderCell::SliderCell()
{
    setBezeled(true);
}

SliderCell::SliderCell(const SliderCell& other)
    : Cell(other)
    , m_minValue(other.m_minValue)
    , m_maxValue(other.m_maxValue)
    , m_value(other.m_value)
    , m_knobThickness(other.m_knobThickness)
    , m_trackRect(other.m_trackRect)
    , m_vertical(other.m_vertical)
    , m_flipped(other.m_flipped)
{
}

Ref<Cell> SliderCell::copy() const
{
    return pf::make<SliderCell>(*this);
}

void SliderCell::setMinValue(double value)
{
    m_minValue = value;
    // A value below the new minimum moves up to it, while the maximum stays as it was: with value
    // 3, a minimum of 5 makes the value 5.
    m_value = std::max(m_value, value);
    updateControlView();
}

void SliderCell::setMaxValue(double value)
{
    m_maxValue = value;
    m_value = std::min(m_value, value);
    updateControlView();
}

void SliderCell::setDoubleValue(double value)
{
    // std::clamp needs a lower bound no greater than the upper one. The inner max guarantees that
    // while the limits are crossed: with minimum 5 and maximum 3, every value becomes 5.
    m_value = std::clamp(value, m_minValue, std::max(m_minValue, m_maxValue));
    updateControlView();
}

std::string SliderCell::stringValue() const
{
    return format("%g", m_value);
}

void SliderCell::setStringValue(std::string text)
{
    setDoubleValue(pf::doubleValue(text));
}

int SliderCell::intValue() const
{
    // The cast drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(m_value);
}

void SliderCell::setIntValue(int value)
{
    setDoubleValue(value);
}

float SliderCell::floatValue() const
{
    return static_cast<float>(m_value);
}

void SliderCell::setFloatValue(float value)
{
    setDoubleValue(value);
}

void SliderCell::calcTrackRect(const Rect& cellFrame)
{
    m_trackRect = drawingRect(cellFrame);
    // The direction comes from the whole frame, not the inset track; a square cell counts as
    // horizontal.
    m_vertical = cellFrame.height() > cellFrame.width();
}

Rect SliderCell::knobRectFlipped(bool flipped) const
{
    // An empty or reversed range puts the knob at the minimum end instead of dividing by zero. The
    // knob's near edge travels the track less one knob: with a track 100 wide, a knob of 20 and
    // value 25 in 0 to 100, it starts 0.25 * 80 = 20 from the left.
    double range = m_maxValue - m_minValue;
    auto fraction = static_cast<float>(range > 0 ? (m_value - m_minValue) / range : 0);
    const Rect& track = m_trackRect;
    if (!m_vertical)
        return makeRect(track.minX() + fraction * (track.width() - m_knobThickness), track.minY(),
            m_knobThickness, track.height());
    float travel = track.height() - m_knobThickness;
    // The minimum lies at the visual bottom, which is maxY in a flipped view, so the offset is
    // subtracted there.
    float y = flipped ? track.maxY() - m_knobThickness - fraction * travel : track.minY() + fraction * travel;
    return makeRect(track.minX(), y, track.width(), m_knobThickness);
}

void SliderCell::drawKnob(const Rect& knobRect)
{
    detail::drawBezel(knobRect, m_flipped, false, 2.0f / 3);
}

void SliderCell::drawKnob()
{
    drawKnob(knobRectFlipped(m_flipped));
}

void SliderCell::drawBarInside(const Rect& rect, bool)
{
    ps::setgray(1.0f / 3);
    ps::rectfill(rect);
}

Size SliderCell::cellSize() const
{
    return {4 * m_knobThickness + 4, 20};
}

void SliderCell::drawWithFrame(const Rect& frame, View& view)
{
    calcTrackRect(frame);
    Cell::drawWithFrame(frame, view);
}

void SliderCell::drawInterior(const Rect& frame, View& view)
{
    calcTrackRect(frame);
    // drawKnob() without arguments reads m_flipped, so it is recorded before the knob is drawn.
    m_flipped = view.isFlipped();
    drawBarInside(m_trackRect, m_flipped);
    drawKnob();
}

bool SliderCell::trackMouse(Event& event, const Rect& cellFrame, View& view, bool untilMouseUp)
{
    // startTracking and moveKnobTo measure against m_trackRect, so it must match this frame before
    // tracking begins.
    calcTrackRect(cellFrame);
    return Cell::trackMouse(event, cellFrame, view, untilMouseUp);
}

bool SliderCell::startTracking(Point point, View& view)
{
    m_flipped = view.isFlipped();
    Rect knob = knobRectFlipped(m_flipped);
    // m_grab is the distance from the knob's lower-coordinate edge to the pointer. Keeping it
    // stops the knob from jumping when it is picked up off centre; a press elsewhere on the track
    // centres the knob under the pointer.
    if (view.mouseInRect(point, knob))
        m_grab = m_vertical ? point.y - knob.minY() : point.x - knob.minX();
    else
        m_grab = (m_vertical ? knob.height() : knob.width()) / 2;
    moveKnobTo(point, m_flipped);
    return true;
}

bool SliderCell::continueTracking(Point, Point current, View& view)
{
    moveKnobTo(current, view.isFlipped());
    return true;
}

// The knob's own rectangle gives its length along the track, so that a cell that draws a knob of
// another size tracks the mouse as it draws.
void SliderCell::moveKnobTo(Point point, bool flipped)
{
    const Rect& track = m_trackRect;
    Rect knob = knobRectFlipped(flipped);
    float length = m_vertical ? knob.height() : knob.width();
    float travel = (m_vertical ? track.height() : track.width()) - length;
    // A knob that fills the track has nowhere to go, and the division below needs a positive
    // travel.
    if (travel <= 0)
        return;
    // This inverts knobRectFlipped: with travel 80, a grab of 10 and the pointer 50 from the
    // track's left edge, the fraction is (50 - 10) / 80 = 0.5.
    float fraction;
    if (!m_vertical)
        fraction = (point.x - m_grab - track.minX()) / travel;
    else if (flipped)
        fraction = (track.maxY() - length - (point.y - m_grab)) / travel;
    else
        fraction = (point.y - m_grab - track.minY()) / travel;
    // Clamping the fraction pins the knob to an end when the pointer leaves the track.
    setDoubleValue(m_minValue + std::clamp(fraction, 0.0f, 1.0f) * (m_maxValue - m_minValue));
    if (View* view = controlView(); view && view->canDraw())
        view->displayIfNeeded();
}

// Slider

Class& Slider::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "Slider", &Control::classObject(), [] { return Ref<Object>(pf::make<Slider>()); });
        // The cell class is attached while the class is being defined, so make() calls
        // classObject() before it constructs a slider.
        Control::setCellClass(c, SliderCell::classObject());
        detail::addNamedMethod<Slider>(c, "setMinValue:", [](Slider& slider, Object* value) {
            slider.setMinValue(interface::floatValue(value));
        });
        detail::addNamedMethod<Slider>(c, "setMaxValue:", [](Slider& slider, Object* value) {
            slider.setMaxValue(interface::floatValue(value));
        });
        return c;
    }();
    return defined;
}

Ref<Slider> Slider::make(const Rect& frame)
{
    classObject();
    return pf::make<Slider>(frame);
}

Slider::Slider(const Rect& frame)
    : Control(frame)
{
}

SliderCell* Slider::sliderCell() const
{
    // The result is null when there is no cell or it is of another kind; the getters then return 0
    // and the setters do nothing.
    return dynamic_cast<SliderCell*>(cell());
}

double Slider::minValue() const
{
    SliderCell* cell = sliderCell();
    return cell ? cell->minValue() : 0;
}

void Slider::setMinValue(double value)
{
    if (SliderCell* cell = sliderCell())
        cell->setMinValue(value);
}

double Slider::maxValue() const
{
    SliderCell* cell = sliderCell();
    return cell ? cell->maxValue() : 0;
}

void Slider::setMaxValue(double value)
{
    if (SliderCell* cell = sliderCell())
        cell->setMaxValue(value);
}

float Slider::knobThickness() const
{
    SliderCell* cell = sliderCell();
    return cell ? cell->knobThickness() : 0;
}

void Slider::setKnobThickness(float thickness)
{
    if (SliderCell* cell = sliderCell()) {
        cell->setKnobThickness(thickness);
        setNeedsDisplay(true);
    }
}

void Slider::didInit()
{
    Control::didInit();
    // The track is measured here and in setFrame, so the cell has current geometry even before it
    // is drawn.
    if (SliderCell* cell = sliderCell())
        cell->calcTrackRect(bounds());
}

void Slider::setFrame(const Rect& frame)
{
    Control::setFrame(frame);
    if (SliderCell* cell = sliderCell())
        cell->calcTrackRect(bounds());
}

bool Slider::isVertical() const
{
    return frame().size.height > frame().size.width;
}

} // namespace pf
