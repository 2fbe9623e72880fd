/*
 * Sends a control's target messages around mouse tracking, for a button and a slider, and draws
 * the slider's knob from an image. Both mouseDown methods run the base class's tracking inside
 * chattyGesture. The slider cells share one knob image, loaded on first use, and fall back to the
 * base class's knob when there is none.
 */
#include <ZeltPanels/ZIChattyControls.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Image.h>

namespace {

// Tells the target, taken before tracking starts, that a gesture starts and ends around it.
template <class Track>
void chattyGesture(pf::Control& control, const char* start, const char* end, Track track)
{
    // The reference keeps the target alive during tracking, and the end message goes to the object
    // that got the start even if the control's target changes meanwhile.
    pf::Ref<pf::Object> target(control.target());
    if (!control.isEnabled())
        return;
    // An action sent during tracking may drop the last outside reference to the control, which is
    // still needed as the sender of the end message.
    pf::Ref<pf::Control> keep(&control);
    if (target && target->respondsTo(start))
        target->perform(start, &control);
    track();
    if (target && target->respondsTo(end))
        target->perform(end, &control);
}

pf::Ref<pf::Image>& knobImage()
{
    static pf::Ref<pf::Image> image;
    return image;
}

} // namespace

// ZIChattyButton

pf::Ref<ZIChattyButton> ZIChattyButton::make(const pf::Rect& frame)
{
    return pf::make<ZIChattyButton>(frame);
}

pf::Class& ZIChattyButton::classObject()
{
    static pf::Class& defined = pf::Class::define("ZIChattyButton", &pf::Button::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZIChattyButton>()); });
    return defined;
}

void ZIChattyButton::mouseDown(pf::Event& event)
{
    chattyGesture(*this, "pressWillStart:", "pressDidEnd:", [&] { pf::Button::mouseDown(event); });
}

// ZIChattySliderCell

pf::Class& ZIChattySliderCell::classObject()
{
    static pf::Class& defined = pf::Class::define("ZIChattySliderCell", &pf::SliderCell::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZIChattySliderCell>()); });
    return defined;
}

void ZIChattySliderCell::setClassKnobImage(pf::Image* image)
{
    knobImage() = image;
}

pf::Image* ZIChattySliderCell::classKnobImage()
{
    // While no image is found, each call looks again; setting null likewise brings the bundled
    // image back at the next call.
    if (!knobImage()) {
        auto path = pf::Bundle::forType(typeid(ZIChattySliderCell)).pathForImageResource("ZISliderThumb");
        if (path)
            setClassKnobImage(pf::Image::fromFile(*path).get());
    }
    return knobImage().get();
}

pf::Ref<pf::Cell> ZIChattySliderCell::copy() const
{
    return pf::Ref<pf::Cell>(pf::make<ZIChattySliderCell>(*this));
}

pf::Rect ZIChattySliderCell::knobRectFlipped(bool flipped) const
{
    pf::Image* knob = classKnobImage();
    if (!knob)
        return pf::SliderCell::knobRectFlipped(flipped);
    // The knob's width is taken off the travel so that the knob ends inside the track. With values
    // 0 to 10, a value of 2.5, a track 110 wide at x 5 and a knob 10 wide, the fraction is 0.25
    // and x is 5 + 0.25 * 100 = 30.
    const pf::Rect& track = trackRect();
    float width = knob->size().width;
    double range = maxValue() - minValue();
    // An empty range puts the knob at the left end.
    double fraction = range > 0 ? (doubleValue() - minValue()) / range : 0;
    float x = track.origin.x + static_cast<float>(fraction * (track.size.width - width));
    return {{x, track.origin.y}, {width, track.size.height}};
}

void ZIChattySliderCell::drawKnob(const pf::Rect& knobRect)
{
    // The same test as in knobRectFlipped, so the knob's place and its drawing come from the same
    // source.
    pf::Image* knob = classKnobImage();
    if (!knob) {
        pf::SliderCell::drawKnob(knobRect);
        return;
    }
    // The lower left corner of the rectangle in flipped coordinates.
    knob->compositeToPoint(
        {knobRect.origin.x, knobRect.origin.y + knobRect.size.height}, pf::CompositingOperation::SourceOver);
}

// ZIChattySlider

pf::Ref<ZIChattySlider> ZIChattySlider::make(const pf::Rect& frame)
{
    return pf::make<ZIChattySlider>(frame);
}

pf::Class& ZIChattySlider::classObject()
{
    static pf::Class& defined = pf::Class::define("ZIChattySlider", &pf::Slider::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZIChattySlider>()); });
    return defined;
}

const pf::Class* ZIChattySlider::cellClass() const
{
    return &ZIChattySliderCell::classObject();
}

void ZIChattySlider::mouseDown(pf::Event& event)
{
    chattyGesture(*this, "slidingWillStart:", "slidingDidEnd:", [&] { pf::Slider::mouseDown(event); });
}
