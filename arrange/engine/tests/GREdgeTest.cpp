/*
 * Checks an edge's life between two nodes: clipping its end points to the node borders, reversing,
 * disconnecting and reconnecting, and the marks and lists that must follow. An edge holds a from
 * pad and a to pad, and the nodes list it while the matching pad is connected. The end argument of
 * connect and disconnect is 1 for the from end, 2 for the to end and 3 for both. The fixture's two
 * nodes are 40 by 40 squares that start at the origin.
 */
#include "gr/GREdge.h"

#include "GraphTestSupport.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRTailor.h"
#include "gr/plain/GREdge.h"

#include <gtest/gtest.h>

namespace {

class EdgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        a = digraph.addNode();
        b = digraph.addNode();
    }
    GRDigraph digraph{nullptr, 0};
    GRNode* a = nullptr;
    GRNode* b = nullptr;
};

struct ClipCase {
    long toX, toY;
    GRPoint from;
};

TEST_F(EdgeTest, ClippingPutsTheFromPadOnTheBorderTowardsTheOtherNode)
{
    // The direction is scaled until it meets the border 20 from the centre: for (100, 50) the
    // factor is 20 / 100, giving (20, 10). Coinciding nodes have no direction, so the pad stays at
    // the centre.
    const ClipCase cases[] = {
        {100, 0, GRPoint(20, 0)},
        {100, 100, GRPoint(20, 20)},
        {100, 50, GRPoint(20, 10)},
        {-100, 0, GRPoint(-20, 0)},
        {0, -100, GRPoint(0, -20)},
        {0, 0, GRPoint(0, 0)},
    };
    GREdge* edge = digraph.addEdge(a, b);
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toX << "," << c.toY);
        b->moveTo(c.toX, c.toY);
        // Brings the pads back to the node centres, so that each case is clipped afresh and not
        // from the point the last one left.
        edge->positionPads();
        edge->pFromPad()->occlude(edge);
        EXPECT_EQ(*edge->pFromPad()->pPoint(), c.from);
    }
    b->moveTo(100, 0);
    edge->positionPads();
    edge->pToPad()->occlude(edge);
    EXPECT_EQ(*edge->pToPad()->pPoint(), GRPoint(80, 0));
}

TEST_F(EdgeTest, ANodeThatRefusesOcclusionKeepsThePadAtItsCentre)
{
    GREdge* edge = digraph.addEdge(a, b);
    b->moveTo(100, 0);
    a->allowOcclusion(0);
    edge->occlude();
    EXPECT_EQ(*edge->pFromPad()->pPoint(), GRPoint(0, 0));
    // Occlusion is allowed again, so the invisible node alone accounts for the unclipped pad.
    a->allowOcclusion(1);
    a->visible(0);
    edge->occlude();
    EXPECT_EQ(*edge->pFromPad()->pPoint(), GRPoint(0, 0));
}

TEST_F(EdgeTest, ReversingSwapsEndsListsAndPoints)
{
    GREdge* edge = digraph.addEdge(a, b);
    b->moveTo(100, 0);
    edge->reverse();
    EXPECT_EQ(edge->pFromNode(), b);
    EXPECT_EQ(edge->pToNode(), a);
    EXPECT_TRUE(edge->reversed());
    EXPECT_EQ(objectsOf(a->pInEdgeDList()), listOf(edge));
    EXPECT_EQ(a->outDegree(), 0);
    EXPECT_EQ(objectsOf(b->pOutEdgeDList()), listOf(edge));
    // The clipped points change places with the ends: the from pad is now on b's left side, 100 -
    // 20 = 80.
    EXPECT_EQ(*edge->pFromPad()->pPoint(), GRPoint(80, 0));
    EXPECT_EQ(*edge->pToPad()->pPoint(), GRPoint(20, 0));
    // Reversal takes the edge off the nodes' lists and puts it on others, but must not leave it
    // listed as disconnected.
    EXPECT_EQ(digraph.pDisconnectedEdgeDList()->itemsInDList(), 0);
    edge->reverse();
    EXPECT_EQ(edge->pFromNode(), a);
    EXPECT_FALSE(edge->reversed());
    EXPECT_EQ(*edge->pFromPad()->pPoint(), GRPoint(20, 0));
}

TEST_F(EdgeTest, ReversingAnEdgeReversesTheEdgesItRepresents)
{
    GREdge* edge = digraph.addEdge(a, b);
    GREdge* second = digraph.addEdge(a, b);
    GREdge* third = digraph.addEdge(a, b);
    // The list holds the parallel edges this one stands for; reversing it has to turn them along
    // with it.
    edge->pMultiEdgeDList()->addIntoDList(nullptr, third);
    edge->pMultiEdgeDList()->addIntoDList(nullptr, second);
    edge->reverse();
    for (GREdge* each : {edge, second, third}) {
        EXPECT_EQ(each->pFromNode(), b);
        EXPECT_TRUE(each->reversed());
    }
}

TEST_F(EdgeTest, ReversingAnEdgeConnectedAtOneEndKeepsItOnThatNode)
{
    GREdge* edge = digraph.addEdge(a, b);
    edge->disconnect(2, 1);
    edge->reverse();
    EXPECT_EQ(edge->pFromNode(), b);
    EXPECT_EQ(edge->pToNode(), a);
    // The loose end stays loose and moves to the from side. Unlike a fully connected edge, this
    // one does not get the reversed mark.
    EXPECT_FALSE(edge->pFromPad()->connected());
    EXPECT_TRUE(edge->pToPad()->connected());
    EXPECT_EQ(objectsOf(a->pInEdgeDList()), listOf(edge));
}

TEST_F(EdgeTest, DisconnectingPutsTheEdgeFirstOnTheDisconnectedList)
{
    GREdge* older = digraph.addEdge(a, b);
    GREdge* edge = digraph.addEdge(a, b);
    older->disconnect(2, 1);
    edge->disconnect(1, 1);
    EXPECT_EQ(objectsOf(digraph.pDisconnectedEdgeDList()), listOf(edge, older));
    // The older edge lost its to end only, so it still counts among a's out edges.
    EXPECT_EQ(a->outDegree(), 1);
    edge->connectIfDisconnected();
    EXPECT_EQ(objectsOf(digraph.pDisconnectedEdgeDList()), listOf(older));
    EXPECT_EQ(a->outDegree(), 2);

    // The pads remember their nodes while disconnected, which is what lets connectIfDisconnected
    // find the way back.
    disconnectEdge(older, 3);
    EXPECT_EQ(older->pFromNode(), a);
    EXPECT_EQ(older->pToNode(), b);
    older->connectIfDisconnected();
    EXPECT_EQ(digraph.pDisconnectedEdgeDList()->itemsInDList(), 0);
}

TEST_F(EdgeTest, ConnectingAConnectedEndMovesIt)
{
    GRNode* c = digraph.addNode();
    GREdge* edge = digraph.addEdge(a, b);
    // The null from node leaves that end as it is. The to end must leave b's list before it enters
    // c's, or both nodes would list the edge.
    edge->connect(nullptr, c, 2);
    EXPECT_EQ(b->inDegree(), 0);
    EXPECT_EQ(objectsOf(c->pInEdgeDList()), listOf(edge));
}

TEST_F(EdgeTest, MultiEdgesJoinTheSameNodes)
{
    GREdge* edge = digraph.addEdge(a, b);
    GREdge* same = digraph.addEdge(a, b);
    GREdge* back = digraph.addEdge(b, a);
    EXPECT_TRUE(edge->isMultiEdge(same, 0));
    EXPECT_FALSE(edge->isMultiEdge(back, 0));
    // With 1 as the second argument the direction no longer matters.
    EXPECT_TRUE(edge->isMultiEdge(back, 1));
    EXPECT_TRUE(edge->isAggregateMultiEdge(back, 1));
    back->disconnect(1, 1);
    // The aggregate check also fails once the other edge is disconnected, though its nodes are the
    // same.
    EXPECT_FALSE(edge->isAggregateMultiEdge(back, 1));
}

TEST_F(EdgeTest, NodesKnowWhetherAnEdgeIsLeftUntraversed)
{
    GRNode* c = digraph.addNode();
    GREdge* edge = digraph.addEdge(a, b);
    GREdge* other = digraph.addEdge(c, b);
    edge->traversed(1);
    // b has two in edges and the one from c is still unmarked.
    EXPECT_TRUE(b->unTraversedInEdges());
    EXPECT_FALSE(a->unTraversedOutEdges());
    other->traversed(1);
    EXPECT_FALSE(b->unTraversedInEdges());
    // The mark travels with the edge as it turns, moves and comes back.
    edge->reverse();
    EXPECT_FALSE(b->unTraversedOutEdges());
    EXPECT_FALSE(a->unTraversedInEdges());
    edge->disconnect(2, 1);
    other->traversed(0);
    EXPECT_TRUE(b->unTraversedInEdges());
    other->disconnect(2, 1);
    // The only unmarked edge has left b, so nothing there is untraversed until it is connected
    // again.
    EXPECT_FALSE(b->unTraversedInEdges());
    edge->connectIfDisconnected();
    other->connectIfDisconnected();
    EXPECT_TRUE(b->unTraversedInEdges());
    digraph.markAllEdgesUnTraversed();
    EXPECT_TRUE(b->unTraversedOutEdges());
}

TEST_F(EdgeTest, AnUndirectedDrawingHasNoArrows)
{
    GREdge* edge = digraph.addEdge(a, b);
    EXPECT_TRUE(edge->needsArrowHead());
    EXPECT_TRUE(edge->needsArrowTail());
    // Arrows are decided from the current tailor when asked, so an existing edge follows the
    // change.
    digraph.pTailor()->undirected(1);
    EXPECT_FALSE(edge->needsArrowHead());
    EXPECT_FALSE(edge->needsArrowTail());
}

struct LineCase {
    const char* name;
    long x1, y1, x2, y2;
    int expected;
};

TEST_F(EdgeTest, TheLineBetweenTheCentresMeetsARectangle)
{
    // Centred at the origin, so it covers -10 to 10 both ways. The line from (-20, 0) to (0, 20)
    // touches it just at (-10, 10), which does not count as meeting it.
    const GRRect rect(GRPoint(0, 0), 20, 20);
    const LineCase cases[] = {
        {"horizontal through", -50, 0, 50, 0, 1},
        {"vertical through", 5, -50, 5, 50, 1},
        {"horizontal above", -50, 30, 50, 30, 0},
        {"end inside", 0, 0, 100, 100, 1},
        {"diagonal through", -50, -40, 50, 40, 1},
        {"through a corner only", -20, 0, 0, 20, 0},
        {"beside", 30, -50, 40, 50, 0},
    };
    GREdge* edge = digraph.addEdge(a, b);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        a->moveTo(c.x1, c.y1);
        b->moveTo(c.x2, c.y2);
        EXPECT_EQ(edge->intersectsRect(&rect, 0), c.expected);
    }
    // A null rectangle is met by nothing.
    EXPECT_EQ(edge->intersectsRect(nullptr, 0), 0);
}

} // namespace
