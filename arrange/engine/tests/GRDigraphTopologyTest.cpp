/*
 * Checks the validity and repair of a digraph's edges and the search for edges that close cycles.
 * Graphs come from makeGraph, which takes node letters and then edges as letter pairs, kept in
 * that order in the edges array.
 */
#include "GRTestGraphs.h"

#include <gtest/gtest.h>

namespace {

TEST(GRDigraphTopology, ADisconnectedEdgeIsInvalidUntilRepaired)
{
    auto graph = makeGraph("ab", "ab");
    GREdge* edge = graph->edges[0];
    EXPECT_EQ(graph->digraph->validTopology(), 1);
    edge->disconnect(2, 1);
    EXPECT_EQ(graph->digraph->validTopology(), 0);
    GRDList removed;
    // Repair takes the half-connected edge out of the digraph and hands it over in the list, so
    // the test deletes it below.
    EXPECT_EQ(graph->digraph->repairTopology(&removed), 1);
    EXPECT_EQ(removed.itemsInDList(), 1);
    EXPECT_EQ(graph->digraph->numberOfEdges(), 0);
    EXPECT_EQ(graph->digraph->validTopology(), 1);
    delete edge;

    GREdge* other = graph->edge('a', 'b');
    other->disconnect(1, 1);
    graph->digraph->repairTopology(nullptr);
    EXPECT_EQ(graph->digraph->numberOfEdges(), 0);
}

TEST(GRDigraphTopology, CycleEdgesOfATriangle)
{
    auto graph = makeGraph("abc", "ab bc ca");
    GRDList cycle;
    graph->digraph->buildCycleEdgeDList(&cycle);
    // From a the path runs over b to c, and only ca leads back to a node on it. The edge is listed
    // but not turned, as the loop below confirms.
    ASSERT_EQ(cycle.itemsInDList(), 1);
    EXPECT_EQ(cycle.pFirstDListOb()->pObject(), graph->edges[2]);
    const char* ends[] = {"ab", "bc", "ca"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(graph->nameOf(graph->edges[i]->pFromNode()), ends[i][0]);
        EXPECT_EQ(graph->edges[i]->reversed(), 0);
    }
}

TEST(GRDigraphTopology, CycleEdgesKeepEarlierReversals)
{
    // b to a was reversed earlier and carries the mark: it is neither listed
    // nor turned back.
    auto graph = makeGraph("abc", "ba bc ca");
    graph->edges[0]->reverse();
    GRDList cycle;
    graph->digraph->buildCycleEdgeDList(&cycle);
    // After the reversal the first edge runs from a to b, so a, b, c is a cycle again and ca
    // closes it.
    ASSERT_EQ(cycle.itemsInDList(), 1);
    EXPECT_EQ(cycle.pFirstDListOb()->pObject(), graph->edges[2]);
    EXPECT_EQ(graph->edges[0]->reversed(), 1);
    EXPECT_EQ(graph->nameOf(graph->edges[0]->pFromNode()), 'a');
}

TEST(GRDigraphTopology, AcyclicDigraphIsLeftAsItIs)
{
    auto graph = makeGraph("abcd", "ab ac bd cd");
    // d is reached both over b and over c. Meeting it a second time is no cycle, so no edge may be
    // turned.
    graph->digraph->makeAcyclic();
    for (GREdge* edge : graph->edges)
        EXPECT_EQ(edge->reversed(), 0);
}

TEST(GRDigraphTopology, AllNodesListsTheDigraphsOwn)
{
    auto graph = makeGraph("abc", "ab bc");
    GRDList all;
    graph->digraph->buildAllNodeDList(&all);
    EXPECT_EQ(graph->namesOf(&all), "abc");
}

} // namespace
