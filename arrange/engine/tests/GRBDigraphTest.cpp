/*
 * Pins down how a digraph, its nodes and its edges stay consistent as they are added, removed,
 * moved to another digraph, discarded, reversed and copied. An edge has two ends, and each can be
 * connected to a node or merely remember one that is held elsewhere. Edges with such an end are
 * kept in the disconnected list of the digraph that holds them. Many of the tests therefore check
 * the edge list, the disconnected list and the in and out lists of the nodes after the same step.
 */
#include "GRTestGraphs.h"
#include "GraphTestSupport.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

#include <gtest/gtest.h>

namespace {

TEST(GRBDigraph, AddEdgeWithAMissingNodeAddsNothing)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* a = digraph.addNode();
    EXPECT_EQ(digraph.addEdge(a, nullptr), nullptr);
    EXPECT_EQ(digraph.addEdge(nullptr, a), nullptr);
    EXPECT_EQ(digraph.numberOfEdges(), 0);
}

TEST(GRBDigraph, ASelfLoopIsAnInEdgeAndAnOutEdgeOfItsNode)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* a = digraph.addNode();
    GREdge* loop = digraph.addEdge(a, a);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isReflexive());
    EXPECT_EQ(objectsOf(a->pInEdgeDList()), listOf(loop));
    EXPECT_EQ(objectsOf(a->pOutEdgeDList()), listOf(loop));
    // The loop sits in both the in list and the out list, so one edge counts twice in the degree.
    EXPECT_EQ(a->degree(), 2);
    EXPECT_EQ(digraph.pDisconnectedEdgeDList()->itemsInDList(), 0);
}

TEST(GRBDigraph, ListsKeepInsertionOrderAcrossRemovals)
{
    GRDigraph digraph(nullptr, 0);
    auto [a, b, c] = addNodes<3>(digraph);
    // Reinsertion appends: a, b, c becomes a, c, and then a, c, b. The old position is not
    // restored, and the draw list has to follow the same order.
    digraph.removeNode(b);
    digraph.insertNode(b);
    EXPECT_EQ(objectsOf(digraph.pNodeDList()), listOf(a, c, b));
    EXPECT_EQ(objectsOf(digraph.pDrawNodeDList()), listOf(a, c, b));
    EXPECT_EQ(digraph.getFirstNode(), a);
    EXPECT_EQ(digraph.getLastNode(), b);
}

TEST(GRBDigraph, ARemovedNodeTakesItsEdgesIntoAnotherDigraph)
{
    GRDigraph first(nullptr, 0);
    GRDigraph second(nullptr, 0);
    auto [a, b, c] = addNodes<3>(first);
    GREdge* ab = first.addEdge(a, b);
    GREdge* bc = first.addEdge(b, c);

    // Removing b takes both of its edges out of first as well. They stay attached to b, while
    // their far ends are unhooked from a and c but still remember them, which is what allows a
    // later reattachment.
    EXPECT_EQ(first.removeNode(b), b);
    EXPECT_EQ(b->pParentBDigraph(), nullptr);
    EXPECT_EQ(first.numberOfEdges(), 0);
    EXPECT_EQ(first.pDisconnectedEdgeDList()->itemsInDList(), 0);
    EXPECT_EQ(a->outDegree(), 0);
    EXPECT_EQ(c->inDegree(), 0);
    EXPECT_EQ(objectsOf(b->pInEdgeDList()), listOf(ab));
    EXPECT_EQ(objectsOf(b->pOutEdgeDList()), listOf(bc));
    EXPECT_FALSE(ab->pFromPad()->connected());
    EXPECT_EQ(ab->pFromNode(), a);

    second.insertNode(b);
    EXPECT_EQ(objectsOf(second.pEdgeDList()), listOf(ab, bc));
    // Both edges arrive with one end hanging. The expected order here is the reverse of the edge
    // list, so a change in how the edges are visited on insertion would show up in this line.
    EXPECT_EQ(objectsOf(second.pDisconnectedEdgeDList()), listOf(bc, ab));
    EXPECT_EQ(bc->pToNode(), c);

    // The node an edge remembers reattaches it when it arrives.
    first.removeNode(a);
    second.insertNode(a);
    EXPECT_TRUE(ab->pFromPad()->connected());
    EXPECT_EQ(objectsOf(a->pOutEdgeDList()), listOf(ab));
    // Only ab leaves the disconnected list, because c is still held by first and bc keeps its
    // hanging end.
    EXPECT_EQ(objectsOf(second.pDisconnectedEdgeDList()), listOf(bc));
}

TEST(GRBDigraph, ANodeHeldByADigraphIsNotInsertedTwice)
{
    GRDigraph first(nullptr, 0);
    GRDigraph second(nullptr, 0);
    GRNode* a = first.addNode();
    // The refused insertion still returns the node, so the return value does not tell a caller
    // whether the node went in; its parent does.
    EXPECT_EQ(second.insertNode(a), a);
    EXPECT_EQ(first.insertNode(a), a);
    EXPECT_EQ(first.numberOfNodes(), 1);
    EXPECT_EQ(second.numberOfNodes(), 0);
    EXPECT_EQ(a->pParentBDigraph(), &first);
}

TEST(GRBDigraph, DiscardingANodeWithASelfLoopLeavesNoDisconnectedEdge)
{
    GRDigraph digraph(nullptr, 0);
    auto [a, b] = addNodes<2>(digraph);
    digraph.addEdge(a, a);
    digraph.addEdge(a, b);
    // The loop is in both edge lists of a, so discarding has to cope with meeting the same edge
    // twice. The edge to b must also leave b's in list.
    digraph.discardNode(a);
    EXPECT_EQ(digraph.numberOfEdges(), 0);
    EXPECT_EQ(digraph.pDisconnectedEdgeDList()->itemsInDList(), 0);
    EXPECT_EQ(b->inDegree(), 0);

    // Deleting a removed node with a self-loop lists nothing in the old digraph.
    GRNode* c = digraph.addNode();
    digraph.addEdge(c, c);
    digraph.removeNode(c);
    // After the removal the digraph no longer lists c, so the test deletes it itself, and c's loop
    // goes with it.
    delete c;
    EXPECT_EQ(digraph.pDisconnectedEdgeDList()->itemsInDList(), 0);
    EXPECT_EQ(objectsOf(digraph.pNodeDList()), listOf(b));
}

TEST(GRBDigraph, AnEdgeThatOnlyRemembersADeletedNodeForgetsIt)
{
    GRDigraph first(nullptr, 0);
    GRDigraph second(nullptr, 0);
    auto [a, b] = addNodes<2>(first);
    GREdge* ab = first.addEdge(a, b);
    first.removeNode(b);
    second.insertNode(b);
    // By now ab belongs to second through b, and its other end only remembers a. Deleting a has to
    // reach that end as well, or ab would keep a pointer to a deleted node. The edge itself
    // survives, still disconnected.
    first.discardNode(a);
    EXPECT_EQ(ab->pFromNode(), nullptr);
    EXPECT_EQ(objectsOf(second.pDisconnectedEdgeDList()), listOf(ab));
}

TEST(GRBDigraph, RemovingNothingIsHarmless)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* a = digraph.addNode();
    EXPECT_EQ(digraph.removeNode(nullptr), nullptr);
    EXPECT_EQ(digraph.removeEdge(nullptr), nullptr);
    digraph.discardNode(nullptr);
    digraph.discardEdge(nullptr);
    EXPECT_EQ(digraph.insertNode(nullptr), nullptr);
    EXPECT_EQ(digraph.insertEdge(nullptr, a, a), nullptr);
    EXPECT_EQ(digraph.numberOfNodes(), 1);
}

TEST(GRBDigraph, DiscardLoopsStopWhenAPassDiscardsNothing)
{
    GRDigraph digraph(nullptr, 0);
    GRDigraph other(nullptr, 0);
    GRNode* a = other.addNode();
    GREdge* foreign = other.addEdge(a, a);
    GRDList edges;
    edges.addIntoDList(nullptr, foreign);
    // The edge belongs to other, so this digraph does not discard it and it stays in the list. A
    // loop that ran until the list was empty would never return here.
    digraph.discardEdges(&edges);
    EXPECT_EQ(edges.itemsInDList(), 1);
    EXPECT_EQ(other.numberOfEdges(), 1);
}

TEST(GRBDigraph, HighestDegreeNodeIsTheFirstOfEquals)
{
    GRDigraph digraph(nullptr, 0);
    EXPECT_EQ(digraph.pHighestDegreeNode(), nullptr);
    auto [a, b, c] = addNodes<3>(digraph);
    EXPECT_EQ(digraph.pHighestDegreeNode(), a);
    digraph.addEdge(b, c);
    // Both b and c now have degree 1 and b comes first. The next edge raises c to 2, leaving b as
    // the only node without in-edges and a as the only one without out-edges.
    EXPECT_EQ(digraph.pHighestDegreeNode(), b);
    digraph.addEdge(c, a);
    EXPECT_EQ(digraph.pHighestDegreeNode(), c);
    EXPECT_EQ(digraph.numberOfRoots(), 1);
    EXPECT_EQ(digraph.numberOfLeaves(), 1);
}

TEST(GRBDigraph, ReversingByTheNodeOrderPointsEdgesForward)
{
    GRDigraph digraph(nullptr, 0);
    auto [a, b, c] = addNodes<3>(digraph);
    GREdge* ca = digraph.addEdge(c, a);
    GREdge* ba = digraph.addEdge(b, a);
    GREdge* bc = digraph.addEdge(b, c);
    GREdge* loop = digraph.addEdge(b, b);
    // With null arguments the digraph's own node order a, b, c decides. The edges c to a and b to
    // a run backwards and are flipped, b to c already runs forwards, and the loop has no direction
    // to correct.
    digraph.reverseEdgesWithNodeDList(nullptr, nullptr);
    EXPECT_EQ(ca->pFromNode(), a);
    EXPECT_EQ(ca->pToNode(), c);
    EXPECT_EQ(ba->pFromNode(), a);
    EXPECT_EQ(bc->pFromNode(), b);
    EXPECT_TRUE(ca->reversed());
    EXPECT_FALSE(bc->reversed());
    EXPECT_FALSE(loop->reversed());
    // The touched and traversed marks must be clear again afterwards, on nodes and edges alike.
    for (GRObject* node : objectsOf(digraph.pNodeDList()))
        EXPECT_FALSE(static_cast<GRNode*>(node)->touched());
    for (GRObject* edge : objectsOf(digraph.pEdgeDList()))
        EXPECT_FALSE(static_cast<GREdge*>(edge)->traversed());
}

TEST(GRBDigraph, ExistingEdgesAreFoundThroughTheOutEdges)
{
    GRDigraph digraph(nullptr, 0);
    auto [a, b] = addNodes<2>(digraph);
    GREdge* first = digraph.addEdge(a, b);
    GREdge* second = digraph.addEdge(a, b);
    EXPECT_TRUE(digraph.edgeExists(a, b));
    EXPECT_FALSE(digraph.edgeExists(b, a));
    // Of two parallel edges the single lookup gives the one added first, while the list version
    // below collects both in that order.
    EXPECT_EQ(digraph.pExistingEdge(a, b), first);
    EXPECT_EQ(digraph.pExistingEdge(a, nullptr), nullptr);
    GRDList found;
    digraph.buildExistingEdgeDList(a, b, &found);
    EXPECT_EQ(objectsOf(&found), listOf(first, second));
}

TEST(GRBDigraph, ADeepCopyKeepsAHangingEdgeDisconnectedAndRemembering)
{
    GRDigraph first(nullptr, 0);
    GRDigraph second(nullptr, 0);
    auto [a, b] = addNodes<2>(first);
    first.addEdge(a, b);
    first.removeNode(b);
    second.insertNode(b);

    GRDigraph copy(nullptr, 0);
    copy.vCopy(&second);
    ASSERT_EQ(copy.numberOfNodes(), 1);
    ASSERT_EQ(copy.numberOfEdges(), 1);
    GREdge* edge = copy.getFirstEdge();
    // Node a is not in second and so gets no copy. The copied edge remembers the original a, while
    // its connected end is redirected to the copy of b.
    EXPECT_EQ(edge->pFromNode(), a);
    EXPECT_FALSE(edge->pFromPad()->connected());
    EXPECT_EQ(edge->pToNode(), copy.getFirstNode());
    EXPECT_TRUE(edge->pToPad()->connected());
    EXPECT_EQ(objectsOf(copy.pDisconnectedEdgeDList()), listOf(edge));
    EXPECT_EQ(b->pIUserField(), nullptr);
}

} // namespace
