#pragma once

#include <pf/Control.h>

namespace pf {

// The cell of sliders: a value between a minimum and a maximum, shown by a knob on a track. The track
// rectangle is where the knob moves; the cell takes it from the frame it last drew or tracked in. A
// slider is vertical when its frame is taller than wide.
class SliderCell : public Cell {
public:
    static Ref<SliderCell> make();

    PF_CLASS();

    Ref<Cell> copy() const override;

    double minValue() const { return m_minValue; }
    void setMinValue(double);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double);
    // The value, kept between the minimum and the maximum.
    double doubleValue() const override { return m_value; }
    void setDoubleValue(double) override;
    std::string stringValue() const override;
    void setStringValue(std::string) override;
    int intValue() const override;
    void setIntValue(int) override;
    float floatValue() const override;
    void setFloatValue(float) override;

    float knobThickness() const { return m_knobThickness; }
    void setKnobThickness(float thickness) { m_knobThickness = thickness; }
    bool isVertical() const { return m_vertical; }
    const Rect& trackRect() const { return m_trackRect; }
    // Takes the track rectangle and the direction from a frame the cell is shown in.
    void calcTrackRect(const Rect& cellFrame);

    // Where the knob is for the value: along the track, as thick as the knob and as wide as the track.
    // At the minimum it touches the track's left (or, vertical, its bottom) end.
    virtual Rect knobRectFlipped(bool flipped) const;
    // Draws the knob in the rectangle; drawKnob() draws it where the value puts it.
    virtual void drawKnob(const Rect& knobRect);
    void drawKnob();
    virtual void drawBarInside(const Rect&, bool flipped);

    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    Size cellSize() const override;
    void drawWithFrame(const Rect&, View&) override;
    void drawInterior(const Rect&, View&) override;

    // A press on the knob drags it from where it was taken; a press on the track moves its middle to
    // the mouse first. The value follows the mouse until the button goes up.
    bool prefersTrackingUntilMouseUp() const override { return true; }
    bool trackMouse(Event&, const Rect& cellFrame, View&, bool untilMouseUp) override;
    bool startTracking(Point, View&) override;
    bool continueTracking(Point last, Point current, View&) override;

protected:
    SliderCell();
    SliderCell(const SliderCell&);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    void moveKnobTo(Point, bool flipped);

    double m_minValue{0};
    double m_maxValue{1};
    double m_value{0};
    float m_knobThickness{8};
    Rect m_trackRect;
    bool m_vertical{false};
    bool m_flipped{false};
    float m_grab{-1};
};

// A control with a slider cell.
class Slider : public Control {
public:
    static Ref<Slider> make(const Rect& frame);

    PF_CLASS();

    SliderCell* sliderCell() const;
    double minValue() const;
    void setMinValue(double);
    double maxValue() const;
    void setMaxValue(double);
    float knobThickness() const;
    void setKnobThickness(float);
    bool isVertical() const;

    void setFrame(const Rect&) override;

protected:
    Slider() = default;
    explicit Slider(const Rect& frame);
    void didInit() override;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);
};

} // namespace pf
