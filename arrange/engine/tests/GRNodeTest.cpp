/*
 * Checks how a node keeps its rectangle, its edges and its digraph in step. A test changes a node
 * and reads the effect elsewhere: edge ends set on the border, the digraph marked for
 * recalculation, or the size from before a layout run remembered. The run flag and the traversal
 * records outlast a single call, so the order of calls matters where they are used.
 */
#include "gr/GRNode.h"

#include "GRTestGraphs.h"
#include "GraphTestSupport.h"
#include "LineStyle.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRTravInfo.h"

#include <gtest/gtest.h>

namespace {

struct Sides {
    long width;
    long left, right, bottom, top;
};

TEST(GRNode, SidesGiveTheOddUnitToTheRightAndTop)
{
    GRDigraph digraph(nullptr, 0);
    const Sides cases[] = {
        {40, -20, 20, -20, 20},
        {41, -20, 21, -20, 20},
        {1, 0, 1, -20, 20},
    };
    for (const Sides& expected : cases) {
        SCOPED_TRACE(expected.width);
        GRNode* node = digraph.addNode();
        // A size of -1 leaves that component alone, so the height keeps its default of 40. For
        // width 41 the left side is at -20 and the right takes the other 21.
        node->resize(expected.width, -1);
        EXPECT_EQ(node->left(), expected.left);
        EXPECT_EQ(node->right(), expected.right);
        EXPECT_EQ(node->bottom(), expected.bottom);
        EXPECT_EQ(node->top(), expected.top);
        EXPECT_EQ(node->width(), expected.width);
        EXPECT_EQ(node->height(), 40);
    }
}

TEST(GRNode, ResizeWithANegativeSizeKeepsThatComponent)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    node->resize(-1, 50);
    EXPECT_EQ(node->width(), 40);
    EXPECT_EQ(node->height(), 50);
}

TEST(GRNode, MovingToTheSamePlaceMarksNothing)
{
    LineStyleInstalled line(0);
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    // Clears the mark first; without that, the later checks could not tell which call set it.
    ASSERT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    ASSERT_EQ(digraph.needsRecalculation(), 0);
    node->moveTo(node->x(), node->y());
    EXPECT_EQ(digraph.needsRecalculation(), 0);
    node->move(5, 0);
    EXPECT_EQ(digraph.needsRecalculation(), 1);
    EXPECT_EQ(node->x(), 25);
}

TEST(GRNode, AResizeDuringARunRecordsTheOriginalSize)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    EXPECT_EQ(node->originalWidth(), 40);
    // While the digraph is running, the first resize stores the size from before it and later ones
    // leave that alone: after 100 and 120 the original is still 40.
    digraph.running(1);
    node->resize(100, 10);
    node->resize(120, 12);
    EXPECT_TRUE(node->originalRectExists());
    EXPECT_EQ(node->originalWidth(), 40);
    EXPECT_EQ(node->originalHeight(), 40);
    digraph.running(0);
    // After this reset the next resize drops the record, and originalWidth reports the present
    // width, 70.
    digraph.postLayoutReset();
    node->resize(70, 70);
    EXPECT_FALSE(node->originalRectExists());
    EXPECT_EQ(node->originalWidth(), 70);
}

TEST(GRNode, RestoringTheOriginalSizeOutsideARunForgetsIt)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    digraph.running(1);
    node->resize(100, 10);
    digraph.running(0);
    node->restoreOriginalSize();
    EXPECT_EQ(node->width(), 40);
    EXPECT_FALSE(node->originalRectExists());
    EXPECT_EQ(digraph.updateOriginalsOnResize(), 0);
}

// a at the origin, b at (100, 0), one edge a to b.
struct NodePair : testing::Test {
    GRDigraph digraph{nullptr, 0};
    GRNode* a = digraph.addNode();
    GRNode* b = digraph.addNode();
    GREdge* edge = digraph.addEdge(a, b);

    NodePair() { b->moveTo(100, 0); }
};

TEST_F(NodePair, MovingKeepsTheEdgeEndsOnTheBorders)
{
    EXPECT_EQ(edge->pFromPad()->x(), 20);
    EXPECT_EQ(edge->pToPad()->x(), 80);
    // The line now runs from (0, 100) to (100, 0), so it leaves a at its corner (20, 80) and meets
    // b at (80, 20). Moving one node places the pads at both ends again.
    a->moveTo(0, 100);
    EXPECT_EQ(*edge->pFromPad()->pPoint(), GRPoint(20, 80));
    EXPECT_EQ(*edge->pToPad()->pPoint(), GRPoint(80, 20));
}

TEST_F(NodePair, ANodeThatDisablesClippingLeavesThePadsAlone)
{
    // One end without clipping is enough to keep both pads where they were, even the one at b.
    a->disableClipping(1);
    a->moveTo(0, 50);
    EXPECT_EQ(*edge->pFromPad()->pPoint(), GRPoint(20, 0));
    EXPECT_EQ(*edge->pToPad()->pPoint(), GRPoint(80, 0));
}

TEST(GRNode, SimplePadMovesShiftBothPadsOfASelfLoop)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* a = digraph.addNode();
    GREdge* loop = digraph.addEdge(a, a);
    // The loop is both an outgoing and an incoming edge of a, yet each pad must shift once: to 5,
    // not 10.
    a->movePadsSimple(5, 0);
    EXPECT_EQ(loop->pFromPad()->x(), 5);
    EXPECT_EQ(loop->pToPad()->x(), 5);
}

TEST(GRNode, ClippingUses64BitProducts)
{
    GRDigraph digraph(nullptr, 0);
    auto [a, b] = addNodes<2>(digraph);
    GREdge* edge = digraph.addEdge(a, b);
    // The slope is one half, so the line leaves a at (20, 10). Multiplying the distance 1000000000
    // by the half side 20 does not fit 32 bits.
    b->moveTo(2000000000, 1000000000);
    EXPECT_EQ(*edge->pFromPad()->pPoint(), GRPoint(20, 10));
}

TEST(GRNode, UntraversedIncomingEdgesAreReversedAndDanglingOnesMarked)
{
    GRDigraph first(nullptr, 0);
    auto [a, n, c] = addNodes<3>(first);
    GREdge* plain = first.addEdge(a, n);
    GREdge* done = first.addEdge(c, n);
    done->traversed(1);
    GREdge* dangling = first.addEdge(c, n);
    // The edge still names n as its end after this, so the reversal meets it, marks it and does
    // not turn it.
    dangling->disconnect(1, 1);

    GRDList reversed;
    n->reverseUnTraversedIncomingEdges(&reversed);
    EXPECT_EQ(objectsOf(&reversed), listOf(plain));
    EXPECT_EQ(plain->pFromNode(), n);
    EXPECT_EQ(done->pToNode(), n);
    EXPECT_TRUE(dangling->traversed());
    EXPECT_EQ(dangling->pToNode(), n);
}

TEST(GRNode, DeletingANodeDeletesTheEdgesAttachedToIt)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* a = digraph.addNode();
    auto* loose = new GRNode(&digraph);
    EXPECT_FALSE(loose->isPathNode());
    auto* in = new GREdge(&digraph);
    in->connect(a, loose, 3);
    auto* loop = new GREdge(&digraph);
    loop->connect(loose, loose, 3);
    EXPECT_EQ(a->outDegree(), 1);
    // Takes both edges with it, so the test must not delete them itself.
    delete loose;
    EXPECT_EQ(a->outDegree(), 0);
}

TEST(GRNode, StackedTraversalRecordsGoAndGiveBackTheField)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    int outside = 0;
    node->pIUserField(&outside);
    for (int i = 0; i < 2; ++i) {
        auto* record = new GRTravInfo(nullptr);
        // Saves the field and the flag before they are replaced. The first record holds &outside
        // and 0, the second holds the first record and 1. Deletion follows these back until the
        // flag is 0, so the local variable is restored, not deleted.
        record->pHistoryIUserField(node->pIUserField());
        record->historyIsTravInfo(node->hasTravInfo());
        node->pIUserField(record);
        node->hasTravInfo(1);
    }
    node->deleteAllTravInfos();
    EXPECT_EQ(node->pIUserField(), &outside);
    EXPECT_FALSE(node->hasTravInfo());

    node->pIUserField(new GRTravInfo(nullptr));
    node->hasTravInfo(1);
    digraph.nullInternalUserFields();
    EXPECT_EQ(node->pIUserField(), nullptr);
    EXPECT_FALSE(node->hasTravInfo());
}

TEST(GRNode, ADiscardedDependentLeavesItsDigraphOrGoesAlone)
{
    GRDigraph digraph(nullptr, 0);
    auto [held, removed] = addNodes<2>(digraph);
    digraph.addEdge(held, removed);
    digraph.addEdge(removed, removed);
    digraph.removeNode(removed);
    // This node is already out of the digraph and goes alone, while held is still inside and must
    // also leave the digraph's count.
    removed->discardDependentObject();
    EXPECT_EQ(held->degree(), 0);
    held->discardDependentObject();
    EXPECT_EQ(digraph.numberOfNodes(), 0);
}

TEST(GRNode, ApadWithoutANodeStaysPut)
{
    GRPad pad;
    pad.pPoint()->x(7);
    pad.position();
    pad.occlude(nullptr);
    EXPECT_EQ(pad.x(), 7);
    EXPECT_EQ(pad.pNode(), nullptr);
}

} // namespace
