// Orthogonal drawings of small digraphs: every edge is horizontal and
// vertical pieces meeting at right angles, no piece crosses a node that is
// not its end, nodes do not overlap, and compression never enlarges the
// drawing; also the box sizes of the embedding and the spacings it adjusts.
#include "GRODrawingChecks.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROExpert.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using orthogonal_checks::Arcs;

struct Drawing : orthogonal_checks::Drawing {
    using orthogonal_checks::Drawing::Drawing;
    GRONode* box(int i) { return static_cast<GRONode*>(nodes[std::size_t(i)]->pONode()); }
    int layout() { return digraph.layout(); }
    std::pair<long, long> extent()
    {
        GRRect* bounds = digraph.pBoundingRect();
        return {bounds->width(), bounds->height()};
    }
};

Arcs star(int leaves, bool inward)
{
    Arcs arcs;
    for (int i = 1; i <= leaves; ++i)
        arcs.push_back(inward ? std::pair(i, 0) : std::pair(0, i));
    return arcs;
}

struct Fixture {
    const char* name;
    int nodes;
    Arcs arcs;
    long width;
    long height;
};

std::vector<Fixture> fixtures()
{
    return {
        {"chain", 4, {{0, 1}, {1, 2}, {2, 3}}, 40, 40},
        {"diamond", 4, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, 40, 40},
        {"complete on four", 4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}, 40, 40},
        {"cycle", 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}, 60, 30},
        {"fan out", 7, star(6, false), 40, 40},
        {"fan in", 10, star(9, true), 40, 40},
        {"ladder", 6, {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {0, 3}, {1, 4}, {2, 5}}, 30, 50},
        // More edges than the small hub's sides have rows and columns.
        {"crowded hub", 13, star(12, false), 10, 10},
        {"zero-size nodes", 5, {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}, {0, 4}}, 0, 0},
        {"one node", 1, {}, 40, 40},
        // The st-order turns edges round, and their paths list the path
        // edges from the far end.
        {"turned edges", 7, {{6, 5}, {1, 0}, {2, 1}, {6, 4}, {2, 0}, {6, 1}, {6, 2}, {6, 0}, {1, 4}}, 40, 40},
        // Two parallel edges drawn side by side.
        {"parallel edges", 3, {{0, 1}, {0, 1}, {1, 2}}, 30, 30},
        {"two pieces", 6, {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {5, 3}}, 40, 40},
    };
}

TEST(GROLayoutTest, DrawingsAreOrthogonalWithoutCrossingsOrOverlaps)
{
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        Drawing drawing(fixture.nodes, fixture.arcs, fixture.width, fixture.height);
        ASSERT_EQ(drawing.layout(), GR_LAYOUT_DONE);
        EXPECT_EQ(orthogonal_checks::drawingFault(drawing.digraph), "");
    }
}

TEST(GROLayoutTest, CompressionNeverEnlargesTheDrawing)
{
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        Drawing loose(fixture.nodes, fixture.arcs, fixture.width, fixture.height);
        loose.tailor()->numberOfCompressions(0);
        ASSERT_EQ(loose.layout(), GR_LAYOUT_DONE);
        Drawing compressed(fixture.nodes, fixture.arcs, fixture.width, fixture.height);
        compressed.tailor()->numberOfCompressions(3);
        ASSERT_EQ(compressed.layout(), GR_LAYOUT_DONE);
        EXPECT_LE(compressed.extent().first, loose.extent().first);
        EXPECT_LE(compressed.extent().second, loose.extent().second);
        EXPECT_EQ(orthogonal_checks::drawingFault(compressed.digraph), "");
    }
}

TEST(GROLayoutTest, TheGridStaysConsistentThroughEmbeddingAndCompression)
{
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        Drawing drawing(fixture.nodes, fixture.arcs, fixture.width, fixture.height);
        GRODigraph* view = drawing.view();
        view->preLayoutReset();
        view->positionDraft();
        EXPECT_EQ(view->validInvariants(), 1);
        view->postProcessOrthogonal();
        EXPECT_EQ(view->validInvariants(), 1);
        // A box segment without its begin is caught.
        GRGridSegment* top = drawing.box(0)->pFrameTopSegment();
        GRGridSegment* begin = top->pBeginSegment();
        top->pBeginSegment(nullptr);
        EXPECT_EQ(view->validInvariants(), 0);
        top->pBeginSegment(begin);
        EXPECT_EQ(view->validInvariants(), 1);
        view->postLayoutReset();
    }
}

TEST(GROLayoutTest, BoxCountsFollowTheNodeSizeAndTheSpacings)
{
    struct Case {
        long width, height;
        long frameBottom, frameTop, rectRows, rectColumns, frameLeft, frameRight;
    };
    // Spacings 20 and an overlap of 25 percent: a 40 by 40 node has one frame
    // row below and above two rect rows, and three rect columns with one frame
    // column on each side; an even column count gets one more.
    const Case cases[] = {
        {40, 40, 1, 1, 2, 3, 1, 1},
        {0, 0, 1, 1, 1, 1, 1, 1},
        {70, 70, 1, 1, 4, 5, 1, 1},
        {75, 20, 1, 1, 1, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
        Drawing drawing(1, {}, c.width, c.height);
        GRODigraph* view = drawing.view();
        GRNode* node = drawing.nodes[0];
        EXPECT_EQ(view->computeFrameRowsBottom(node), c.frameBottom);
        EXPECT_EQ(view->computeFrameRowsTop(node), c.frameTop);
        EXPECT_EQ(view->computeRectRowsBySpacing(node), c.rectRows);
        EXPECT_EQ(view->computeRectColumnsBySpacing(node), c.rectColumns);
        EXPECT_EQ(view->computeFrameColumnsLeft(node), c.frameLeft);
        EXPECT_EQ(view->computeFrameColumnsRight(node), c.frameRight);
    }
}

TEST(GROLayoutTest, MedianCountsTheEdgesTakenOnEitherSide)
{
    Drawing drawing(5, star(4, true));
    GRODigraph* view = drawing.view();
    GRNode* hub = drawing.nodes[0];
    EXPECT_EQ(view->medianOfInEdges(hub, 0, 0), 3);
    EXPECT_EQ(view->medianOfInEdges(hub, 2, 0), 2);
    EXPECT_EQ(view->medianOfInEdges(hub, 0, 3), 4);
    EXPECT_EQ(view->medianOfInEdges(hub, 9, 0), 1);
}

TEST(GROLayoutTest, EmbeddedBoxOfAFortyByFortyNodeOfDegreeTwo)
{
    Drawing drawing(3, {{0, 1}, {1, 2}});
    drawing.expert()->discardGrid(0);
    ASSERT_EQ(drawing.layout(), GR_LAYOUT_DONE);
    GRONode* box = drawing.box(1);
    EXPECT_EQ(box->numberFrameBottom(), 1);
    EXPECT_EQ(box->numberRectHorSegments(), 2);
    EXPECT_EQ(box->numberFrameTop(), 1);
    EXPECT_EQ(box->numberRectVerSegments(), 3);
    EXPECT_EQ(box->numberFrameLeft(), 1);
    EXPECT_EQ(box->numberFrameRight(), 1);
}

TEST(GROLayoutTest, NodesGrowToTheirRectRows)
{
    Drawing drawing(10, star(9, true));
    drawing.expert()->discardGrid(0);
    ASSERT_EQ(drawing.layout(), GR_LAYOUT_DONE);
    GRNode* hub = drawing.nodes[0];
    const long rows = drawing.box(0)->numberRectHorSegments();
    ASSERT_GE(rows, 4);
    // (rows - 1) x 20 + 2 x 25 % of 20, and the width keeps the square.
    EXPECT_EQ(hub->height(), (rows - 1) * 20 + 10);
    EXPECT_EQ(hub->width(), hub->height());
    EXPECT_EQ(drawing.nodes[1]->height(), 40);

    Drawing stretched(10, star(9, true));
    stretched.expert()->discardGrid(0);
    static_cast<GRONode*>(stretched.nodes[0]->pONode())->preserveAspectRatio(0);
    ASSERT_EQ(stretched.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(stretched.nodes[0]->width(), 40);
}

TEST(GROLayoutTest, KeptNodeSizesShrinkTheRowsButNotTheStoredSpacings)
{
    Drawing drawing(10, star(9, true), 30, 30);
    drawing.tailor()->keepNodeSizes(1);
    ASSERT_EQ(drawing.layout(), GR_LAYOUT_DONE);
    EXPECT_LT(drawing.tailor()->rowSpacing(), 20);
    EXPECT_LT(drawing.tailor()->columnSpacing(), 20);
    EXPECT_EQ(drawing.tailor()->originalRowSpacing(), 20);
    EXPECT_EQ(drawing.tailor()->originalColumnSpacing(), 20);
    EXPECT_EQ(drawing.nodes[0]->height(), 30);
    EXPECT_EQ(orthogonal_checks::drawingFault(drawing.digraph), "");

    Drawing flat(3, {{0, 1}, {1, 2}}, 40, 0);
    flat.tailor()->keepNodeSizes(1);
    ASSERT_EQ(flat.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(flat.tailor()->rowSpacing(), 20);
    EXPECT_EQ(flat.tailor()->columnSpacing(), 20);
}

// Nodes near the engine's size limit widen the spacings of the run, so the
// grid holds a few hundred lines a node rather than one per spacing of the
// nodes' world size; the stored spacings stay the user's.
TEST(GROLayoutTest, HugeNodesKeepTheGridBoundedByTheNodeCount)
{
    Drawing drawing(3, {{0, 1}, {1, 2}, {2, 0}}, 100000000, 100000000);
    drawing.expert()->discardGrid(0);
    ASSERT_EQ(drawing.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(orthogonal_checks::drawingFault(drawing.digraph), "");
    GRGrid* grid = drawing.view()->pGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_LE(grid->numberOfColumns(), 3 * 600);
    EXPECT_LE(grid->numberOfRows(), 3 * 600);
    EXPECT_EQ(drawing.tailor()->originalColumnSpacing(), 20);
    EXPECT_EQ(drawing.tailor()->originalRowSpacing(), 20);
}

TEST(GROLayoutTest, EveryOrderAndSlotPolicyDrawsCleanly)
{
    struct Policy {
        const char* name;
        int order;
        int upward;
        int onTop;
        int forced;
    };
    const Policy policies[] = {
        {"st-order", 0, 0, 0, 0},
        {"breadth-first", 1, 0, 0, 0},
        {"as given", 2, 0, 0, 0},
        {"upward", 0, 1, 0, 0},
        {"slots on top", 0, 0, 1, 0},
        {"forced sides", 0, 0, 0, 1},
    };
    // The last node comes first in the list, so the given order runs edges
    // backwards.
    const Arcs arcs{{5, 0}, {5, 1}, {0, 2}, {1, 2}, {2, 3}, {0, 4}, {4, 3}, {1, 3}};
    for (const Policy& policy : policies) {
        SCOPED_TRACE(policy.name);
        Drawing drawing(6, arcs);
        drawing.expert()->nodeOrderType(policy.order);
        drawing.tailor()->upwardDrawing(policy.upward);
        drawing.expert()->addNewSlotsOnTop(policy.onTop);
        drawing.expert()->preferredLeaveSideForced(policy.forced);
        ASSERT_EQ(drawing.layout(), GR_LAYOUT_DONE);
        EXPECT_EQ(orthogonal_checks::drawingFault(drawing.digraph), "");
    }
}

} // namespace
