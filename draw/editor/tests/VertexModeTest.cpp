/*
 * Simulated presses and drags on a two-corner line go through the vertex mode, and the tests then
 * read back the corners, the undo ledger and the periodic events. The line can be told to raise
 * from update(), but only after the fixture is built, whose constructor updates it too.
 */
#include "EditorFixture.h"

#include <ZeltDraw/ZCCanvasMode.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <pf/Exception.h>
#include <pf/Log.h>

namespace {

// A line that fails to re-route as often as it is asked to.
class FailingLine : public ZCLineGraphic {
public:
    PF_CLASS();
    void update() override
    {
        // The count drops before the raise, so with failures = 1 the first update raises and the
        // next reaches the base.
        if (failures > 0 && failures--)
            pf::raise("Boom", "routing failed");
        ZCLineGraphic::update();
    }
    int failures{0};
};

PF_DEFINE_CLASS(FailingLine, ZCLineGraphic);

} // namespace

class VertexModeTest : public EditorTest {
protected:
    VertexModeTest()
    {
        line = ZCGraphic::graphicWithCanvas<FailingLine>(canvas.get());
        for (pf::Point p : {pf::Point{18, 90}, pf::Point{198, 90}}) {
            pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
            v->setPoint(p);
            line->addCorner(*v);
        }
        canvas->addGraphic(*line);
        line->setLineShape(ZCLineGraphic::Straight);
        line->update();
        view->setGraphicsMode(ZCMode::Vertex);
        view->setGraphicsMode(ZCMode::Vertex);
    }
    pf::Ref<FailingLine> line;
};

TEST_F(VertexModeTest, APressOnALineInsertsACornerThatFollowsTheMouseAsOneStep)
{
    drag({{100, 90}, {100, 110}, {100, 140}}, {.interval = 0.15});
    ASSERT_EQ(line->cornerCount(), 3u);
    // Snapped, not left at the mouse's (100, 140): 99 and 139.5 are 22 and 31 times 4.5, the
    // nearest multiples.
    EXPECT_EQ(line->cornerAtIndex(1).point(), (pf::Point{99, 139.5f}));
    EXPECT_FALSE(app().arePeriodicEventsRunning());
    ledger->undo(nullptr);
    EXPECT_EQ(line->cornerCount(), 2u);
    // One undo empties the ledger, so the insertion and the drag share a step and the fixture's
    // setup recorded none.
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(VertexModeTest, APressOnAVertexMovesItWithTheMoveGesture)
{
    drag({{100, 90}, {100, 130}}, {.interval = 0.15});
    ASSERT_EQ(line->cornerCount(), 3u);
    ZCVertex& corner = line->cornerAtIndex(1);
    // A copy, because the second drag changes the corner behind the reference.
    pf::Point before = corner.point();
    drag({before, {before.x + 18, before.y}});
    EXPECT_EQ(corner.point().x, before.x + 18);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");
}

TEST_F(VertexModeTest, LockedLinesAndEmptyCanvasAreLeftAlone)
{
    click({100, 150});
    line->lock();
    click({100, 90});
    EXPECT_EQ(line->cornerCount(), 2u);
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(VertexModeTest, AFailureEndsTheLoopItsEventsAndItsChange)
{
    pf::LogCapture log;
    line->failures = 1;
    drag({{100, 90}, {100, 110}, {100, 140}}, {.interval = 0.15});
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(app().arePeriodicEventsRunning());
    EXPECT_FALSE(ledger->isChangeOpen());
    EXPECT_EQ(ZCVertexMode::instanceWithView(*view).vertex(), nullptr);
    // The insertion as far as it went is one step.
    ASSERT_EQ(line->cornerCount(), 3u);
    ledger->undo(nullptr);
    EXPECT_EQ(line->cornerCount(), 2u);

    // The failure count is used up by now, so this gesture shows that the mode still works after a
    // broken one.
    drag({{150, 90}, {150, 100}, {150, 120}}, {.interval = 0.15});
    EXPECT_EQ(line->cornerCount(), 3u);
}

TEST_F(VertexModeTest, StartingPeriodicEventsTwiceStopsTheFirstSeries)
{
    ZCCanvasMode& mode = ZCCanvasMode::instanceWithView(*view);
    mode.startPeriodicEvents(0.1, 0.1);
    mode.startPeriodicEvents(0.2, 0.2);
    EXPECT_TRUE(mode.timerRunning());
    // A single stop must do after two starts; a first series left running would show in the next
    // check.
    mode.stop();
    EXPECT_FALSE(app().arePeriodicEventsRunning());
    EXPECT_EQ(mode.mask(), 15u);
}
