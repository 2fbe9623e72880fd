/*
 * Checks how a three-state button sums up several objects. Between beginReset and endReset, each
 * object casts a vote of a state and an enabled flag; the end of the reset shows the common state,
 * or state 2 with the dash image if the votes differ. The other tests cover the images, which the
 * button swaps itself to show its state.
 */
#include <ZeltPanels/ZITriButton.h>
#include <gtest/gtest.h>
#include <pf/Image.h>
#include <vector>

namespace {

struct Vote {
    bool combined; // setEnabled:state: rather than setState: and setEnabled:
    bool enabled;
    int state;
};

TEST(TriButton, ShowsTheCommonStateTheMixedStateOrNothing)
{
    // Votes cast in one call let enabled objects outrank disabled ones, in either order: a
    // disabled 0 and an enabled 1 give 1, not the mixed state. If all of them are disabled they
    // are compared with each other, so 0 and 1 give 2 and the button ends up disabled. Without
    // votes the result is 0 and disabled.
    struct Case {
        const char* name;
        std::vector<Vote> votes;
        int state;
        bool enabled;
        const char* image; // the name of the image shown; null for the dash
    } cases[] = {
        {"all on", {{false, true, 1}, {false, true, 1}, {false, true, 1}}, 1, true, "NSHighlightedSwitch"},
        {"all off", {{false, true, 0}, {false, false, 0}}, 0, true, "NSSwitch"},
        {"differing", {{false, true, 1}, {false, true, 0}, {false, true, 1}}, 2, true, nullptr},
        {"no vote", {}, 0, false, "NSSwitch"},
        {"disabled then enabled", {{true, false, 0}, {true, true, 1}}, 1, true, "NSHighlightedSwitch"},
        {"enabled then disabled", {{true, true, 1}, {true, false, 0}}, 1, true, "NSHighlightedSwitch"},
        {"only disabled, differing", {{true, false, 0}, {true, false, 1}}, 2, false, nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto button = ZITriButton::make({{0, 0}, {100, 20}});
        button->setState(1); // a value from before, which the reset replaces
        button->beginReset();
        EXPECT_TRUE(button->isResetting());
        for (const Vote& vote : each.votes) {
            if (vote.combined) {
                button->setEnabled(vote.enabled, vote.state);
            } else {
                button->setState(vote.state);
                button->setEnabled(vote.enabled);
            }
        }
        EXPECT_EQ(button->state(), 1) << "votes change nothing before the end of the reset";
        button->endReset();
        EXPECT_FALSE(button->isResetting());
        EXPECT_EQ(button->state(), each.state);
        EXPECT_EQ(button->isEnabled(), each.enabled);
        // The qualified call passes by the cell's own state and reads the one of the base class,
        // which stays off because the image alone carries the state.
        EXPECT_EQ(button->cell()->pf::Cell::state(), pf::OffState) << "the cell always draws off";
        if (each.image)
            EXPECT_EQ(button->image()->name(), each.image);
        else
            EXPECT_EQ(button->image(), ZITriButtonCell::dashImage());
    }
}

TEST(TriButton, TakesTheNamesOfItsImagesAtTheFirstStateChange)
{
    auto button = ZITriButton::make({{0, 0}, {100, 20}});
    button->setState(0);
    // This image comes after the first state change, when the names were already taken, so the
    // next change goes back to the switch images.
    button->setImage(pf::Image::named("NSRadioButton").get());
    button->setState(1);
    EXPECT_EQ(button->image()->name(), "NSHighlightedSwitch");
    EXPECT_EQ(button->alternateImage()->name(), "NSSwitch");
}

TEST(TriButton, SwappingImagesLeavesTheNeedForDisplayAsItWas)
{
    auto button = ZITriButton::make({{0, 0}, {100, 20}});
    button->setNeedsDisplay(false);
    // The state is set on the cell, not through the button, and changes the image. The flag has to
    // survive in both directions: false stays false here, and true stays true below.
    button->cell()->setState(2);
    EXPECT_FALSE(button->needsDisplay());
    button->setNeedsDisplay(true);
    button->cell()->setState(0);
    EXPECT_TRUE(button->needsDisplay());
}

} // namespace
