#include "gr/GRKLSplit.h"

#include "GRTestGraphs.h"

#include <gtest/gtest.h>

namespace {

long crossingEdges(TestGraph& graph, GRKLSplit& split)
{
    long crossing = 0;
    for (GREdge* edge : graph.edges) {
        GRNode* from = edge->pFromNode();
        GRNode* to = edge->pToNode();
        if (from == to || !from->pIUserField() || !to->pIUserField())
            continue;
        crossing += split.pPartition(from) != split.pPartition(to);
    }
    return crossing;
}

TEST(GRKLSplit, SwapsThePairThatRemovesTheMostCrossings)
{
    auto graph = makeGraph("acbd", "ab cd");
    GRKLSplit split(graph->digraph.get(), nullptr, nullptr);
    EXPECT_EQ(graph->namesOf(split.pPartitionA()), "ca");
    EXPECT_EQ(graph->namesOf(split.pPartitionB()), "db");
    EXPECT_EQ(split.calculateCost((*graph)['c'], (*graph)['b']), -2);
    EXPECT_EQ(split.calculateCost((*graph)['c'], (*graph)['d']), 0);
    EXPECT_EQ(split.calculateAndSwap(), -2);
    EXPECT_EQ(graph->namesOf(split.pPartitionA()), "ba");
    EXPECT_EQ(graph->namesOf(split.pPartitionB()), "cd");
    EXPECT_EQ(split.calculateAndSwap(), 0);
    EXPECT_EQ(crossingEdges(*graph, split), 0);
}

TEST(GRKLSplit, OneNodeGoesToTheFirstHalf)
{
    auto graph = makeGraph("a", "aa");
    GRKLSplit split(graph->digraph.get(), nullptr, nullptr);
    split.split();
    EXPECT_EQ(graph->namesOf(split.pPartitionA()), "a");
    EXPECT_EQ(split.pPartitionB()->itemsInDList(), 0);
    EXPECT_EQ(split.edgesThisPartition((*graph)['a']), 0);
}

TEST(GRKLSplit, OnlySelectedNodesAndTheirEdgesTakePart)
{
    auto graph = makeGraph("abcde", "ab bc cd de ea ac");
    GRDList selected;
    for (char name : std::string("abcd"))
        selected.addIntoDList(selected.pLastDListOb(), (*graph)[name]);
    GRKLSplit split(graph->digraph.get(), &selected, nullptr);
    split.split();
    GRNode* e = (*graph)['e'];
    EXPECT_EQ(e->pIUserField(), nullptr);
    EXPECT_EQ(split.pPartitionA()->searchDList(e), nullptr);
    EXPECT_EQ(split.pPartitionB()->searchDList(e), nullptr);
    EXPECT_EQ(split.pPartitionA()->itemsInDList() + split.pPartitionB()->itemsInDList(), 4);
    long counted = 0;
    for (GRNode* node : GRDListObjects<GRNode>(selected))
        counted += split.edgesThisPartition(node) + split.edgesOtherPartition(node);
    EXPECT_EQ(counted, 2 * 4); // ab bc cd ac; not de, ea
}

TEST(GRKLSplit, StopsWhenNoSwapHelps)
{
    // A complete graph: every swap keeps the cut as it is.
    auto graph = makeGraph("abcdef", "ab ac ad ae af bc bd be bf cd ce cf de df ef");
    GRKLSplit split(graph->digraph.get(), nullptr, nullptr);
    const long before = crossingEdges(*graph, split);
    EXPECT_GE(split.calculateAndSwap(), 0);
    split.split();
    EXPECT_EQ(crossingEdges(*graph, split), before);
}

TEST(GRKLSplit, LeavesNoRecordsBehind)
{
    auto graph = makeGraph("abcd", "ab bc cd");
    {
        GRKLSplit split(graph->digraph.get(), nullptr, nullptr);
        split.split();
    }
    for (GRNode* node : GRDListObjects<GRNode>(*graph->digraph->pNodeDList())) {
        EXPECT_EQ(node->pIUserField(), nullptr);
        EXPECT_EQ(node->touched(), 0);
    }
    for (GREdge* edge : graph->edges)
        EXPECT_EQ(edge->traversed(), 0);
}

} // namespace
