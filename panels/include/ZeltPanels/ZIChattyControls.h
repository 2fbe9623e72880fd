#pragma once

#include <pf/Button.h>
#include <pf/Slider.h>

namespace pf {
class Image;
}

// A button that tells its target when a press starts ("pressWillStart:") and when it ends
// ("pressDidEnd:", after the last action), each when the target answers it.
class ZIChattyButton : public pf::Button {
public:
    static pf::Ref<ZIChattyButton> make(const pf::Rect& frame);

    PF_CLASS();

    void mouseDown(pf::Event&) override;

protected:
    ZIChattyButton() = default;
    explicit ZIChattyButton(const pf::Rect& frame)
        : pf::Button(frame)
    {
    }
    std::string defaultCellTitle() const override { return "Chatty"; }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
};

// The cell of chatty sliders: a horizontal track whose knob is one image shared by all of them,
// the library's "ZISliderThumb" unless another is set.
class ZIChattySliderCell : public pf::SliderCell {
public:
    PF_CLASS();

    static void setClassKnobImage(pf::Image*);
    static pf::Image* classKnobImage();

    pf::Ref<pf::Cell> copy() const override;
    pf::Rect knobRectFlipped(bool flipped) const override;
    void drawKnob(const pf::Rect& knobRect) override;
    using pf::SliderCell::drawKnob;

protected:
    ZIChattySliderCell() = default;
    ZIChattySliderCell(const ZIChattySliderCell&) = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
};

// A slider that tells its target when a drag starts ("slidingWillStart:") and ends
// ("slidingDidEnd:"), each when the target answers it.
class ZIChattySlider : public pf::Slider {
public:
    static pf::Ref<ZIChattySlider> make(const pf::Rect& frame);

    PF_CLASS();
    const pf::Class* cellClass() const override;

    void mouseDown(pf::Event&) override;

protected:
    ZIChattySlider() = default;
    explicit ZIChattySlider(const pf::Rect& frame)
        : pf::Slider(frame)
    {
    }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
};
