/*
 * Tests a view that two crossing bars, each 8 thick, divide into four panes. Bar positions are set
 * first and take effect on the panes at a layout, through initViews, adjustSubviews, a resize or
 * the first drawing. A pane squeezed to nothing is taken out of the view, so the tests read
 * visibility from the superview. Mouse tests put the view in a window and play a whole gesture at
 * one moment of the clock, then count the events left in the queue.
 */
#include "AppFixture.h"

#include <ZeltBase/ZGCrossSplitView.h>
#include <pf/Window.h>
#include <testsupport/Hand.h>

namespace {

// Gives each side a different minimum, so that a mix-up of sides shows in the numbers.
class SplitViewTest : public AppTest {
protected:
    SplitViewTest()
    {
        for (auto* pane : {&topLeft, &topRight, &bottomLeft, &bottomRight})
            *pane = pf::make<pf::View>();
        split->setTopLeftView(topLeft.get());
        split->setTopRightView(topRight.get());
        split->setBottomLeftView(bottomLeft.get());
        split->setBottomRightView(bottomRight.get());
        split->setLeftMin(40);
        split->setRightMin(30);
        split->setBottomMin(20);
        split->setTopMin(10);
    }

    bool shows(const pf::Ref<pf::View>& pane) const { return pane->superview() == split.get(); }

    void putInWindow()
    {
        window = pf::Window::make(split->frame());
        window->setContentView(split.get());
        window->orderFront(nullptr);
    }

    pf::Ref<ZGCrossSplitView> split = ZGCrossSplitView::make({{0, 0}, {200, 100}});
    pf::Ref<pf::View> topLeft, topRight, bottomLeft, bottomRight;
    pf::Ref<pf::Window> window;
};

// The whole gesture at one moment of the manual clock, so that what the view leaves is in the queue.
constexpr GestureOptions atOnce{.interval = 0};

// One row of the table. The flag vertical selects the y axis, and so the bar that lies across the
// view, which the view calls its vertical divider.
struct Constraint {
    float position;
    bool vertical;
    bool allowsHiding;
    float expected;
};

TEST_F(SplitViewTest, ConstraintsSnapAndLimitTheBars)
{
    // Horizontal limit 200 − 8 = 192, minimums 40 and 30; vertical limit 92, minimums 20 and 10.
    const Constraint cases[] = {
        {10, false, true, 0},
        {10, false, false, 40},
        {30, false, true, 40},
        {100.7f, false, true, 100},
        {180, false, true, 192},
        {180, false, false, 162},
        {170, false, true, 162},
        {5, true, true, 0},
        {15, true, true, 20},
        {50, true, true, 50},
        {90, true, true, 92},
        {90, true, false, 82},
    };
    for (const Constraint& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.position << (c.vertical ? " vertical" : " horizontal") << (c.allowsHiding ? " hiding" : ""));
        // Set for all four sides on every row, because the view keeps the flags from the row
        // before.
        split->setAllowLeftHidden(c.allowsHiding);
        split->setAllowRightHidden(c.allowsHiding);
        split->setAllowBottomHidden(c.allowsHiding);
        split->setAllowTopHidden(c.allowsHiding);
        // With hiding allowed, 10 snaps to 0 but 30 is pushed up to the minimum of 40. At the far
        // end 180 leaves 12 for the right side and snaps to 192, while 170 leaves 22 and is held
        // at 192 - 30 = 162. Without hiding, 10 and 180 also stop at the minimums, 40 and 162.
        // Fractions are cut: 100.7 gives 100.
        EXPECT_EQ(split->constraintPoint(c.position, c.vertical), c.expected);
    }
}

TEST_F(SplitViewTest, LaysOutFourPanesAroundTheBars)
{
    split->setDividerPositions({100, 50});
    split->initViews();
    EXPECT_EQ(bottomLeft->frame(), pf::makeRect(0, 0, 100, 50));
    // The right panes start after the bar, at 100 + 8 = 108, and get the remaining 200 - 108 = 92.
    // The upper panes likewise start at 58 and are 42 high.
    EXPECT_EQ(bottomRight->frame(), pf::makeRect(108, 0, 92, 50));
    EXPECT_EQ(topLeft->frame(), pf::makeRect(0, 58, 100, 42));
    EXPECT_EQ(topRight->frame(), pf::makeRect(108, 58, 92, 42));
    EXPECT_EQ(split->horizontalDividerRect(), pf::makeRect(100, 0, 8, 100));
    EXPECT_EQ(split->verticalDividerRect(), pf::makeRect(0, 50, 200, 8));
    EXPECT_EQ(split->subviews().size(), 4u);
}

TEST_F(SplitViewTest, PanesShrunkToNothingLeaveTheView)
{
    split->setDividerPositions({10, 50});
    split->initViews();
    // The layout itself applies the limits: 10 is too narrow for the left side, so the bar goes to
    // 0 and both left panes leave.
    EXPECT_EQ(split->dividerPositions().x, 0);
    EXPECT_FALSE(shows(topLeft));
    EXPECT_FALSE(shows(bottomLeft));
    EXPECT_TRUE(shows(topRight));

    split->setHorizontalDividerPosition(190);
    split->adjustSubviews();
    // 190 leaves only 2 for the right side, so the bar moves to its limit of 192. The left panes
    // come back in the same layout.
    EXPECT_EQ(split->dividerPositions().x, 192);
    EXPECT_TRUE(shows(topLeft));
    EXPECT_FALSE(shows(topRight));
    EXPECT_FALSE(shows(bottomRight));
}

TEST_F(SplitViewTest, PositionsAreWholeAndWaitForTheLayout)
{
    split->setDividerPositions({100, 50});
    split->initViews();
    split->setDividerPositions({110.6f, 20.4f});
    // Stored positions are rounded to the nearest whole number, whereas constraintPoint cuts the
    // fraction off.
    EXPECT_EQ(split->dividerPositions(), (pf::Point{111, 20}));
    // The pane still has its old width, because no layout has run since the positions changed.
    EXPECT_EQ(bottomLeft->frame().size.width, 100);
}

TEST_F(SplitViewTest, ResizingScalesTheBars)
{
    split->setDividerPositions({101, 50});
    split->initViews();
    split->setFrameSize({100, 100});
    // Half the width takes 101 to 50.5, which is stored as 50. The height is unchanged, and so is
    // y.
    EXPECT_EQ(split->dividerPositions(), (pf::Point{50, 50}));
    EXPECT_EQ(topLeft->frame().size.width, 50);

    // With a starting size of zero there is no ratio to scale by, so the positions are kept as
    // they are.
    auto empty = ZGCrossSplitView::make({});
    empty->setDividerPositions({30, 40});
    empty->setFrameSize({200, 100});
    EXPECT_EQ(empty->dividerPositions(), (pf::Point{30, 40})) << "no size to scale from";
}

TEST_F(SplitViewTest, ThePanesAreInstalledWhenTheViewFirstDraws)
{
    putInWindow();
    split->setDividerPositions({100, 50});
    // initViews is not called here: the first drawing has to install and lay out the panes.
    split->display();
    EXPECT_EQ(split->subviews().size(), 4u);
    EXPECT_EQ(topRight->frame(), pf::makeRect(108, 58, 92, 42));
}

TEST_F(SplitViewTest, DraggingTheCrossingMovesBothBarsAtTheEnd)
{
    putInWindow();
    split->setDividerPositions({100, 50});
    split->initViews();
    // The press at (103, 52) lies inside both bars, 100 to 108 across and 50 to 58 up, so it grabs
    // both. It is 3 and 2 past their edges, and that offset is kept: the release at (150, 75) puts
    // them at 147 and 73.
    Hand(*split, Hand::ToView).press(Gesture({{103, 52}, {120, 60}, {140, 70}, {150, 75}}, atOnce));
    EXPECT_EQ(split->dividerPositions(), (pf::Point{147, 73}));
    EXPECT_EQ(topLeft->frame(), pf::makeRect(0, 81, 147, 19));
    EXPECT_EQ(bottomRight->frame(), pf::makeRect(155, 0, 45, 73));
    // The view took every event of the gesture, including the release, and stopped asking for
    // mouse-moved events.
    EXPECT_EQ(app().queuedEventCount(), 0u);
    EXPECT_FALSE(window->acceptsMouseMovedEvents());
}

TEST_F(SplitViewTest, AMouseDownOffTheBarsDoesNothing)
{
    putInWindow();
    split->setDividerPositions({100, 50});
    split->initViews();
    Hand(*split, Hand::ToView).press(Gesture::pressAt({20, 20}, atOnce).release({150, 75}));
    EXPECT_EQ(split->dividerPositions(), (pf::Point{100, 50}));
    // The press lands in the bottom left pane, so the view does not track the mouse and the
    // release stays in the queue.
    EXPECT_EQ(app().queuedEventCount(), 1u);
}

TEST_F(SplitViewTest, WithTheRightPairOffTheLeftPanesSpanTheWidth)
{
    split->enableRightViews(false);
    split->setDividerPositions({100, 50});
    split->initViews();
    // The left panes take the full 200, although the stored x position stays at 100.
    EXPECT_EQ(topLeft->frame(), pf::makeRect(0, 58, 200, 42));
    EXPECT_EQ(bottomLeft->frame(), pf::makeRect(0, 0, 200, 50));
    EXPECT_FALSE(shows(topRight));
    EXPECT_FALSE(shows(bottomRight));

    putInWindow();
    // This point is on the disabled bar only. Its y of 20 is clear of the other bar, so nothing at
    // all can be grabbed.
    Hand(*split, Hand::ToView).press(Gesture::pressAt({103, 20}, atOnce).release({150, 20}));
    EXPECT_EQ(split->dividerPositions().x, 100) << "the vertical bar cannot be grabbed";

    split->enableBottomViews(false);
    EXPECT_FALSE(shows(bottomLeft));
    split->enableBottomViews(true);
    EXPECT_TRUE(shows(bottomLeft));
    // Turning the bottom pair on again does not override the right pair's being off, so only the
    // left pane returns.
    EXPECT_FALSE(shows(bottomRight));
}

TEST_F(SplitViewTest, ANewPaneTakesTheOldOnesPlace)
{
    split->setDividerPositions({100, 50});
    split->initViews();
    auto replacement = pf::make<pf::View>();
    // The exchange happens at once, with no further layout call.
    split->setTopLeftView(replacement.get());
    EXPECT_FALSE(shows(topLeft));
    EXPECT_EQ(replacement->superview(), split.get());
    EXPECT_EQ(split->topLeftView(), replacement.get());
}

TEST_F(SplitViewTest, TopBottomTakesItsDividerFromTheTopPane)
{
    auto twoPane = ZGTopBottomSplitView::make({{0, 0}, {200, 100}});
    auto top = pf::make<pf::View>();
    // The frame has to be set before initViews, which reads the divider's position from its y
    // origin of 70. The pane itself then moves up by the thickness of the bar, to 78, and keeps
    // 100 - 78 = 22 of height.
    top->setFrame(pf::makeRect(0, 70, 200, 30));
    auto bottom = pf::make<pf::View>();
    twoPane->setTopLeftView(top.get());
    twoPane->setBottomLeftView(bottom.get());
    twoPane->initViews();
    EXPECT_EQ(twoPane->dividerPositions().y, 70);
    EXPECT_EQ(top->frame(), pf::makeRect(0, 78, 200, 22));
    EXPECT_EQ(bottom->frame(), pf::makeRect(0, 0, 200, 70));
    EXPECT_TRUE(twoPane->areRightViewsDisabled());
}

} // namespace
