/*
 * Checks how the view gathers damage into redraws and what it draws for a given destination.
 * Damage passes through two stages: invalidateRect() adds it to a rectangle kept by the view, and
 * drawInvalid() then marks that area as needing display. The drawing tests give a recording
 * context the focus, call drawRect() directly and read back the recorded operations. The remaining
 * tests cover the count that disables flushing and the canvas's notion of its current display
 * view.
 */
#include "EditorFixture.h"

#include <algorithm>
#include <pf/Alert.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/RecordingContext.h>

using DisplayTest = EditorTest;

TEST_F(DisplayTest, DamageIsBatchedIntoOneRedrawOfItsBoundingRectangle)
{
    ZCSymbolGraphic& a = symbol({{20, 20}, {10, 10}});
    ZCSymbolGraphic& b = symbol({{60, 40}, {10, 10}});
    // Clears whatever damage adding the symbols caused, in both stages, so that only the two
    // rectangles below are measured.
    view->drawInvalid();
    window->display();
    view->invalidateRect({{20, 20}, {10, 10}});
    view->invalidateRect({{60, 40}, {10, 10}});
    EXPECT_FALSE(view->needsDisplay());
    view->drawInvalid();
    // The smallest rectangle around both: x from 20 to 70 and y from 20 to 50, which is 50 by 30.
    EXPECT_TRUE(pf::equalRects(view->rectNeedingDisplay(), {{20, 20}, {50, 30}}));
    // The flush keeps the origin only; the next damage starts afresh.
    EXPECT_EQ(view->invalidRect().origin, (pf::Point{20, 20}));
    EXPECT_TRUE(pf::isEmptyRect(view->invalidRect()));
    // The origin left over from the flush must not be joined in. That would stretch the result
    // from (20, 20) to (105, 105).
    view->invalidateRect({{100, 100}, {5, 5}});
    EXPECT_TRUE(pf::equalRects(view->invalidRect(), {{100, 100}, {5, 5}}));
    (void)a;
    (void)b;
}

TEST_F(DisplayTest, NothingIsRequestedWhileFlushingIsDisabled)
{
    window->display();
    view->disableDrawInvalid();
    view->invalidateRect({{20, 20}, {10, 10}});
    // This flush asks for nothing but keeps the damage, so the one after reenabling still covers
    // the full rectangle.
    view->drawInvalid();
    EXPECT_FALSE(view->needsDisplay());
    view->reenableDrawInvalid();
    view->drawInvalid();
    EXPECT_TRUE(pf::equalRects(view->rectNeedingDisplay(), {{20, 20}, {10, 10}}));
}

TEST_F(DisplayTest, DamageOutsideTheVisibleAreaOrWithoutAWindowIsDropped)
{
    window->display();
    view->invalidateRect({{400, 300}, {10, 10}});
    view->drawInvalid();
    EXPECT_FALSE(view->needsDisplay());

    pf::Ref<ZCCanvasView> offscreen = ZCCanvasView::make({{0, 0}, {10, 10}}, canvas.get());
    // Registered with the canvas although it has no window. The damage below is then kept by the
    // view in the window and not by this one.
    canvas->addDisplayData(*offscreen->viewData());
    view->invalidateRect({{20, 20}, {10, 10}});
    EXPECT_TRUE(pf::isEmptyRect(offscreen->invalidRect()));
    EXPECT_FALSE(pf::isEmptyRect(view->invalidRect()));
}

TEST_F(DisplayTest, ReenablingOnceTooOftenShowsTheDisplayErrorAndFails)
{
    pf::clearShownAlerts();
    pf::LogCapture log;
    // Takes the count from 0 to -1, which means that disabling and reenabling no longer pair up.
    // The user is told by an alert and the caller by an exception.
    EXPECT_THROW(view->doReenableDrawInvalid(), pf::Exception);
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Display Error");
    EXPECT_EQ(pf::shownAlerts()[0].message, "A display error was detected. Please save and revert.");
    EXPECT_EQ(pf::shownAlerts()[0].defaultButton, "OK");
    // Left as it is on purpose.
    EXPECT_EQ(view->drawInvalidDisableCount(), -1);
    // Brings the count from -1 back to 0 before the fixture is torn down.
    view->doDisableDrawInvalid();
}

TEST_F(DisplayTest, EachDestinationDrawsItsOwnParts)
{
    // Two pages of 600 points make the canvas 1200 wide, the width by which the background fill is
    // recognised. They also give it an inner page break, at x 599.
    canvas->setHorizontalPages(2);
    ZCSymbolGraphic& g = symbol({{20, 20}, {40, 40}});
    view->addGraphicToSelection(g);
    struct Case {
        pf::Destination destination;
        bool background;
        bool pageBreak;
        bool knobs;
    };
    for (Case c :
        {Case{pf::Destination::Screen, true, true, true}, Case{pf::Destination::Printer, true, false, false},
            Case{pf::Destination::EPS, false, false, false}}) {
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make(c.destination);
        {
            // Drawing goes to the context that has the focus, so drawRect() has to run within this
            // scope.
            pf::GraphicsContext::Focus focus(*context);
            view->drawRect(canvas->bounds());
        }
        auto has = [&](auto test) { return std::ranges::any_of(context->operations(), test); };
        // The operands of a fill are x, y, width and height. Comparing the result with the flag
        // checks absence too: a page break on the printer fails the test just as a missing one on
        // the screen does.
        EXPECT_EQ(has([&](const pf::RecordedOperation& op) {
            return op.name == "rectfill" && op.operands.size() == 4 && op.operands[2] == 1200;
        }),
            c.background)
            << static_cast<int>(c.destination);
        EXPECT_EQ(has([&](const pf::RecordedOperation& op) {
            return op.name == "rectfill" && op.operands.size() == 4 && op.operands[0] == 599
                && op.operands[2] == 1;
        }),
            c.pageBreak)
            << static_cast<int>(c.destination);
        // The knobs of the selected graphic show up as composite operations, which is why g is
        // selected beforehand.
        EXPECT_EQ(has([](const pf::RecordedOperation& op) { return op.name == "composite"; }), c.knobs)
            << static_cast<int>(c.destination);
    }
}

// A canvas of as many pages as it may have draws the page breaks that cross the rectangle being
// drawn, each as long as the rectangle, and no others.
TEST_F(DisplayTest, OnlyThePageBreaksWithinTheRectangleAreDrawn)
{
    canvas->setHorizontalPages(ZCCanvas::MaxPages);
    canvas->setVerticalPages(ZCCanvas::MaxPages);
    // Pages are 600 by 400 points: the rectangle holds the corner of four of them.
    const pf::Rect r{{1190, 790}, {20, 20}};
    pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make(pf::Destination::Screen);
    {
        pf::GraphicsContext::Focus focus(*context);
        view->drawRect(r);
    }
    std::vector<std::vector<double>> breaks;
    // A page break is recognised as a fill one point thick in either direction.
    for (const pf::RecordedOperation& op : context->operations())
        if (op.name == "rectfill" && op.operands.size() == 4 && (op.operands[2] == 1 || op.operands[3] == 1))
            breaks.push_back(op.operands);
    EXPECT_EQ(breaks.size(), 2u);
    // The vertical break lies one point before the page edge, at 2 * 600 - 1 = 1199, and the
    // horizontal one on it, at 2 * 400 = 800. Both are cut to the rectangle's 20 points.
    EXPECT_NE(std::ranges::find(breaks, std::vector<double>{1199, 790, 1, 20}), breaks.end());
    EXPECT_NE(std::ranges::find(breaks, std::vector<double>{1190, 800, 20, 1}), breaks.end());
    // The rectangle is widened by a point on each side, so a break that only touches its edge is
    // accepted.
    for (const std::vector<double>& fill : breaks)
        EXPECT_TRUE(pf::intersectsRect(
            pf::insetRect(r, -1, -1), {{float(fill[0]), float(fill[1])}, {float(fill[2]), float(fill[3])}}))
            << fill[0] << " " << fill[1] << " " << fill[2] << " " << fill[3];
}

TEST_F(DisplayTest, DrawingKeepsTheCanvasCurrentViewAndAFreedViewIsForgotten)
{
    pf::Ref<ZCCanvasView> other = ZCCanvasView::make({{0, 0}, {10, 10}}, canvas.get());
    canvas->setCurrentDisplayView(other.get());
    {
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
        pf::GraphicsContext::Focus focus(*context);
        // Zero points wide, so there is nothing to draw. The canvas must keep its current view in
        // this case as well as after the real drawing that follows.
        view->drawRect({{0, 0}, {0, 10}});
        view->drawRect({{0, 0}, {10, 10}});
    }
    EXPECT_EQ(canvas->currentDisplayView(), other.get());
    // Gives up the test's reference. The canvas does not keep the view alive and has to answer
    // null afterwards, not a stale pointer.
    other = nullptr;
    EXPECT_EQ(canvas->currentDisplayView(), nullptr);
}

TEST_F(DisplayTest, BecomingFirstResponderOrKeyMakesTheViewCurrent)
{
    // Takes the status away first, so that giving it to the view below is a real change.
    window->makeFirstResponder(nullptr);
    canvas->setCurrentDisplayView(nullptr);
    window->makeFirstResponder(view.get());
    EXPECT_EQ(canvas->currentDisplayView(), view.get());
    canvas->setCurrentDisplayView(nullptr);
    // Another window becomes key first for the same reason: the view's window has to gain the key
    // status anew.
    pf::Ref<pf::Window> other = pf::Window::make({{0, 0}, {50, 50}});
    other->makeKeyWindow();
    window->makeKeyWindow();
    EXPECT_EQ(canvas->currentDisplayView(), view.get());
}
