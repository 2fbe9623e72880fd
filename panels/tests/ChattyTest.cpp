/*
 * Presses chatty buttons and sliders with simulated mouse paths and checks what their target
 * hears, and in what order. The listener appends a word per message to one list, so a single
 * comparison covers both order and count. Further cases check that a text field turns a whole
 * slide into one action, and that the slider's knob covers the track with an image shared through
 * the class.
 */
#include <ZeltPanels/ZIChattyControls.h>
#include <ZeltPanels/ZITriTextField.h>
#include <pf/Class.h>
#include <pf/Image.h>
#include <testsupport/ControlFixture.h>

namespace {

// Notes the gesture messages and actions it answers; a "slidingWillStart:" it may not answer.
class GestureTarget : public pf::Object {
public:
    PF_CLASS();

    void pressWillStart(pf::Object*) { heard.push_back("start"); }
    void pressDidEnd(pf::Object*) { heard.push_back("end"); }
    void slidingDidEnd(pf::Object*) { heard.push_back("end"); }
    void act(pf::Object*) { heard.push_back("act"); }

    // Both end messages add the same word; which one was meant follows from the control the test
    // presses.
    std::vector<std::string> heard;
};

pf::Class& GestureTarget::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ChattyTestTarget", &pf::Object::classObject());
        // A selector has to be registered to be answered. The slider test relies on
        // slidingWillStart: being left out.
        c.addMethod("pressWillStart:", &GestureTarget::pressWillStart);
        c.addMethod("pressDidEnd:", &GestureTarget::pressDidEnd);
        c.addMethod("slidingDidEnd:", &GestureTarget::slidingDidEnd);
        c.addMethod("act:", &GestureTarget::act);
        return c;
    }();
    return defined;
}

class ChattyTest : public ControlTest {
protected:
    pf::Ref<GestureTarget> listener = pf::make<GestureTarget>();
};

TEST_F(ChattyTest, AButtonTellsWhenAPressStartsAndEnds)
{
    auto& button = add(ZIChattyButton::make({{10, 10}, {80, 24}}));
    EXPECT_EQ(button.title(), "Chatty");
    button.setTarget(listener.get());
    button.setAction(pf::Selector("act:"));
    press(button, {{5, 5}, {6, 6}}, {.interval = 0.1});
    // The action falls between the two gesture messages, so the end is told after the action has
    // run.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"start", "act", "end"}));

    listener->heard.clear();
    // A disabled button must keep back the gesture messages as well as the action.
    button.setEnabled(false);
    press(button, {{5, 5}});
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(ChattyTest, ASliderSendsWhileTrackingAndTellsTheEndLast)
{
    auto& slider = add(ZIChattySlider::make({{10, 10}, {200, 20}}));
    ASSERT_TRUE(dynamic_cast<ZIChattySliderCell*>(slider.cell()));
    slider.setTarget(listener.get());
    slider.setAction(pf::Selector("act:"));
    slider.setContinuous(true);
    press(slider, {{10, 10}, {60, 10}, {120, 10}}, {.interval = 0.05});
    // One entry is the end and no start can be heard, so three entries mean at least two actions
    // were sent during the drag.
    ASSERT_GE(listener->heard.size(), 3u);
    EXPECT_EQ(listener->heard.back(), "end") << "only the end: the target has no start message";
    EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "end"), 1);
    EXPECT_GT(slider.doubleValue(), slider.minValue());
}

TEST_F(ChattyTest, ATextFieldReportsOnceWhenTheSlidingEnds)
{
    auto& slider = add(ZIChattySlider::make({{10, 10}, {200, 20}}));
    auto& field = add(ZITriTextField::make({{10, 50}, {100, 22}}));
    field.setTarget(target.get());
    field.setAction(pf::Selector("act:"));
    // The slider reports to the field and the field to the fixture's target, so the action counted
    // below has passed through the field.
    slider.setTarget(&field);
    press(slider, {{10, 10}, {60, 10}, {120, 10}}, {.interval = 0.05});
    // The drag visits three points, yet one action arrives, with the field and not the slider as
    // its sender.
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].sender, &field);
}

TEST_F(ChattyTest, TheKnobRunsTheWholeTrackWithTheClassImage)
{
    auto& slider = add(ZIChattySlider::make({{10, 10}, {200, 20}}));
    auto* cell = dynamic_cast<ZIChattySliderCell*>(slider.cell());
    ASSERT_TRUE(cell);
    ASSERT_TRUE(ZIChattySliderCell::classKnobImage());
    EXPECT_EQ(ZIChattySliderCell::classKnobImage()->size(), (pf::Size{16, 16}));
    // The track has to be calculated before trackRect() is read for the comparisons below.
    cell->calcTrackRect(slider.bounds());
    const pf::Rect& track = cell->trackRect();
    slider.setDoubleValue(slider.minValue());
    EXPECT_FLOAT_EQ(cell->knobRectFlipped(false).origin.x, track.origin.x);
    slider.setDoubleValue(slider.maxValue());
    pf::Rect atMaximum = cell->knobRectFlipped(false);
    // At the maximum the right edges meet: on a track from 0 to 200, a knob 16 wide would start at
    // 184.
    EXPECT_FLOAT_EQ(atMaximum.origin.x + atMaximum.size.width, track.origin.x + track.size.width);
    EXPECT_FLOAT_EQ(atMaximum.size.height, track.size.height);

    // The knob image belongs to the class, so a change outlives this test. The reference keeps the
    // first image for putting back, and the width check is an EXPECT so that a failure still
    // reaches that step.
    pf::Ref<pf::Image> resource(ZIChattySliderCell::classKnobImage());
    pf::Ref<pf::Image> wide = pf::Image::make({30, 10});
    ZIChattySliderCell::setClassKnobImage(wide.get());
    EXPECT_FLOAT_EQ(cell->knobRectFlipped(false).size.width, 30);
    ZIChattySliderCell::setClassKnobImage(resource.get());
}

} // namespace
