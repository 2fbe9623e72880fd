/*
 * Checks a colour well that can stand for several objects. Between beginReset() and endReset() the
 * colours set on it are votes, and the end of the reset shows the common colour, the multiple
 * display or a disabled white well. Outside a reset a set colour, a drop or a pick in the colour
 * panel takes effect at once, and the tests count the actions that reach the target. The remaining
 * cases look at the text and the pixels of the multiple display.
 */
#include <ZeltPanels/ZITriColorWell.h>
#include <pf/Color.h>
#include <pf/ColorPanel.h>
#include <pf/Dragging.h>
#include <pf/Font.h>
#include <pf/Pasteboard.h>
#include <testsupport/ControlFixture.h>
#include <testsupport/DrawingFixture.h>

namespace {

class TriColorWellTest : public ControlTest {
protected:
    TriColorWellTest()
    {
        well.setTarget(target.get());
        well.setAction(pf::Selector("act:"));
    }
    pf::Ref<pf::Color> red = pf::Color::calibratedRGB(1, 0, 0, 1);
    pf::Ref<pf::Color> blue = pf::Color::calibratedRGB(0, 0, 1, 1);
    ZITriColorWell& well = add(ZITriColorWell::make({{10, 10}, {60, 30}}));
};

TEST_F(TriColorWellTest, ShowsTheCommonColourMultipleOrWhite)
{
    struct Case {
        const char* name;
        std::vector<pf::Color*> votes;
        pf::Color* shown;
        bool multiple;
        bool enabled;
    } cases[] = {
        {"one colour", {red.get(), red.get()}, red.get(), false, true},
        {"two colours", {red.get(), blue.get(), red.get()}, blue.get(), true, true},
        {"no colour", {}, &pf::Color::white(), false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Every row starts from an enabled blue well without the multiple display, so nothing is
        // carried over from the row before.
        well.setDisplayMultiple(false);
        well.setColor(*blue);
        well.setEnabled(true);
        well.beginReset();
        for (pf::Color* color : each.votes) {
            well.setColor(*color);
            well.setEnabled(true);
        }
        EXPECT_TRUE(well.color().isEqual(*blue)) << "votes change nothing before the end of the reset";
        well.endReset();
        EXPECT_TRUE(well.color().isEqual(*each.shown)) << well.color().description();
        EXPECT_EQ(well.isDisplayingMultiple(), each.multiple);
        EXPECT_EQ(well.isEnabled(), each.enabled);
    }
    // By now setColor() has run eight times, three times to prepare the rows and five times as a
    // vote, and none of these may send an action.
    EXPECT_TRUE(target->received.empty()) << "an inspection sends no action";
}

TEST_F(TriColorWellTest, ChoosingTheHiddenColourEndsTheMultipleDisplayAndAppliesIt)
{
    well.setColor(*red);
    well.beginReset();
    well.setColor(*red);
    well.setColor(*blue);
    well.endReset();
    ASSERT_TRUE(well.isDisplayingMultiple());
    // Red was the well's colour before the reset. Setting it again looks like no change of colour,
    // but it must end the multiple display and send the action.
    well.setColor(*red);
    EXPECT_FALSE(well.isDisplayingMultiple());
    EXPECT_EQ(target->received.size(), 1u);

    // The well holds red here, so blue differs from the hidden colour: the display ends and blue
    // is taken, but the count of actions stays at one.
    well.setDisplayMultiple(true);
    well.setColor(*blue);
    EXPECT_FALSE(well.isDisplayingMultiple());
    EXPECT_TRUE(well.color().isEqual(*blue));
    EXPECT_EQ(target->received.size(), 1u) << "another colour is set as the platform well sets it";
}

TEST_F(TriColorWellTest, TheMultipleTextIsShortInANarrowWell)
{
    // The message, its font and its size are read after this call, which picks the text by width:
    // a well 60 wide gets the full word, one 30 wide the short form.
    well.calculateStringSize();
    EXPECT_EQ(well.message(), "Multiple");
    EXPECT_EQ(well.messageFont(), pf::Font::named("Helvetica", 9).get());
    auto& narrow = add(ZITriColorWell::make({{10, 50}, {30, 20}}));
    narrow.calculateStringSize();
    EXPECT_EQ(narrow.message(), "Mult");
    EXPECT_FLOAT_EQ(narrow.stringSize().width, narrow.messageFont()->widthOfString("Mult"));
}

TEST_F(TriColorWellTest, TheMultipleTextIsDrawnBlackOnWhiteInPlaceOfTheColour)
{
    auto& wide = add(ZITriColorWell::make({{10, 50}, {100, 30}}));
    wide.setColor(*red);
    // The display is switched on after the colour is set, because setting a colour would end it.
    wide.setDisplayMultiple(true);
    BitmapScene scene(100, 30);
    wide.drawWellInside({{0, 0}, {100, 30}});
    int dark = 0;
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 30; ++y) {
            auto pixel = scene.at(x, y);
            // Equal red and blue parts mean black, white or a grey between, while a pixel of the
            // well's red would have 255 against 0.
            EXPECT_EQ(pixel.red, pixel.blue) << "no red left at " << x << ',' << y;
            // The comparison adds 1 for each pixel darker than the middle. Of the 3000 pixels more
            // than 20 must be dark, which a plain white well would fail.
            dark += pixel.red < 128;
        }
    }
    EXPECT_GT(dark, 20) << "the text";
    EXPECT_EQ(scene.grayAt(2, 2), 255) << "white around it";
}

// A drop of whatever a pasteboard holds.
class Drop final : public pf::DraggingInfo {
public:
    explicit Drop(pf::Pasteboard& pasteboard)
        : m_pasteboard(&pasteboard)
    {
    }
    // The pasteboard is the one real answer of this drop; the rest are empty values that satisfy
    // the interface.
    pf::Object* draggingSource() const override { return nullptr; }
    pf::Pasteboard* draggingPasteboard() const override { return m_pasteboard.get(); }
    pf::Image* draggedImage() const override { return nullptr; }
    pf::Image* draggedImageCopy() const override { return nullptr; }
    pf::Point draggedImageLocation() const override { return {}; }
    pf::Point draggingLocation() const override { return {}; }
    pf::DragOperation draggingSourceOperationMask() const override { return 0; }
    int draggingSequenceNumber() const override { return 1; }
    pf::Window* draggingDestinationWindow() const override { return nullptr; }
    void slideDraggedImageTo(pf::Point) override { }

private:
    pf::Ref<pf::Pasteboard> m_pasteboard;
};

TEST_F(TriColorWellTest, ADroppedColourIsSetAndSent)
{
    // A pasteboard with a unique name keeps the test away from those shared with other programs.
    pf::Ref<pf::Pasteboard> pasteboard = pf::Pasteboard::withUniqueName();
    // With a string type alone there is no colour to take: the drop is still answered with true,
    // but no action is sent.
    pasteboard->declareTypes({"NSStringPboardType"}, nullptr);
    Drop nothing(*pasteboard);
    EXPECT_TRUE(well.performDragOperation(nothing));
    EXPECT_TRUE(target->received.empty());

    // Declaring again replaces the string type, and it comes before the colour is written.
    pasteboard->declareTypes({std::string(pf::ColorPboardType)}, nullptr);
    pf::writeColorToPasteboard(*red, *pasteboard);
    Drop colour(*pasteboard);
    EXPECT_TRUE(well.performDragOperation(colour));
    EXPECT_TRUE(well.color().isEqual(*red));
    EXPECT_EQ(target->received.size(), 1u);
}

TEST_F(TriColorWellTest, TheColourPanelSetsAnActiveWell)
{
    // A pick in the panel reaches wells that are active, so the well is activated first.
    well.activate(true);
    pf::ColorPanel::shared().pickColor(*blue);
    EXPECT_TRUE(well.color().isEqual(*blue));
    EXPECT_EQ(target->received.size(), 1u);
    // The panel is shared, so the well lets go of it before the test ends.
    well.deactivate();
}

} // namespace
