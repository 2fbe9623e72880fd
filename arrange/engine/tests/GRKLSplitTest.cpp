/*
 * Checks a splitter that divides a graph's nodes into two halves and swaps pairs between them to
 * lower the number of edges that cross. Constructing it forms the starting halves;
 * calculateAndSwap() then runs one pass, and split() repeats passes until no swap helps. Its
 * per-node records hang on the nodes' user fields, so two splitters must not work on the same
 * nodes at once, and the halves have to be read before the splitter is destroyed.
 */
#include "gr/GRKLSplit.h"

#include "GRTestGraphs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Counts the cut without using the splitter's own cost figures. A self-loop cannot cross, and a
// node without a user field has no record in the split, so its edges are left out. Call it while
// the splitter is alive.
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
    // In list order, a and c go to the first half and b and d to the second, each put at the
    // front, which gives "ca" and "db". Both edges cross at the start.
    auto graph = makeGraph("acbd", "ab cd");
    GRKLSplit split(graph->digraph.get(), nullptr, nullptr);
    EXPECT_EQ(graph->namesOf(split.pPartitionA()), "ca");
    EXPECT_EQ(graph->namesOf(split.pPartitionB()), "db");
    // A cost is the change in crossings. Swapping c and b brings both edges inside, from 2 to 0,
    // so -2; swapping c and d leaves both crossing, so 0.
    EXPECT_EQ(split.calculateCost((*graph)['c'], (*graph)['b']), -2);
    EXPECT_EQ(split.calculateCost((*graph)['c'], (*graph)['d']), 0);
    EXPECT_EQ(split.calculateAndSwap(), -2);
    // Swapped nodes land at the front of their new lists, which later passes see as a new scan
    // order.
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
    // With three nodes on each side, a node has 3 edges across and 2 within, a gain of 1. Swapping
    // two nodes changes the cut by -(1 + 1 - 2) = 0; the 2 is for their shared edge, which still
    // crosses.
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
        // The block ends the splitter before the checks, since the records outlive split() and are
        // cleared by the destructor.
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

// The pair a full scan of A, then B, in list order picks: the first of the
// lowest negative cost.
struct Pick {
    // Starts at 0 so that a pair is picked just for a real gain; without one, a and b stay null.
    long cost = 0;
    GRNode* a = nullptr;
    GRNode* b = nullptr;
};

Pick scanAllPairs(GRKLSplit& split)
{
    Pick best;
    for (GRNode* a : GRDListObjects<GRNode>(*split.pPartitionA()))
        for (GRNode* b : GRDListObjects<GRNode>(*split.pPartitionB()))
            if (const long cost = split.calculateCost(a, b); cost < best.cost)
                best = {cost, a, b};
    return best;
}

TEST(GRKLSplit, EachPassSwapsThePairAFullScanPicks)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        auto graph = makeRandomGraph(seed, 2 + seed % 50, static_cast<int>(seed * 3 % 90), true);
        GRKLSplit split(graph->digraph.get(), nullptr, nullptr);
        for (int pass = 0; pass < 500; ++pass) {
            // Taken before the pass, because the pass moves nodes and reorders both lists.
            const Pick expected = scanAllPairs(split);
            ASSERT_EQ(split.calculateAndSwap(), expected.cost);
            if (expected.cost >= 0)
                break;
            // Equal costs do not prove equal pairs, so the heads of the lists, where swapped nodes
            // land, show which two moved.
            EXPECT_EQ(split.pPartitionB()->pFirstDListOb()->pObject(), expected.a);
            EXPECT_EQ(split.pPartitionA()->pFirstDListOb()->pObject(), expected.b);
        }
    }
}

// Lives at namespace scope because the yield callback is a lambda without captures.
long yields = 0;

// The calls to the digraph's yield function in each pass, run as split() runs
// them, and the bound on the pairs a pass may cost taken before it: a pair
// for each node of A and one more for each edge across.
struct Passes {
    std::vector<long> yields;
    std::vector<long> costable;
};

Passes runPasses(TestGraph& graph, GRKLSplit& split)
{
    Passes passes;
    graph.digraph->yieldFunction([] { ++yields; });
    for (int pass = 0; pass < 500; ++pass) {
        // Measured before the swap changes the crossings. The last pass, which finds no gain, is
        // recorded too, since the loop breaks after both vectors are filled.
        passes.costable.push_back(split.pPartitionA()->itemsInDList() + crossingEdges(graph, split));
        yields = 0;
        const long cost = split.calculateAndSwap();
        passes.yields.push_back(yields);
        if (cost >= 0)
            break;
    }
    graph.digraph->yieldFunction(nullptr);
    return passes;
}

TEST(GRKLSplit, APassYieldsOnceForEachPairItCostsOrOnceWhenItCostsNone)
{
    struct Case {
        const char* name;
        std::unique_ptr<TestGraph> graph;
        std::vector<long> yields;
    };
    Case cases[] = {
        // c-b and c-d are costed; then every bound is above 0.
        {"two by two", makeGraph("acbd", "ab cd"), {2, 1}},
        {"one node, no pair", makeGraph("a", "aa"), {1}},
        // The bound rules out all nine pairs.
        {"three by three, no edges", makeGraph("abcdef", ""), {1}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        GRKLSplit split(c.graph->digraph.get(), nullptr, nullptr);
        EXPECT_EQ(runPasses(*c.graph, split).yields, c.yields);
    }
}

TEST(GRKLSplit, AManyPassSplitYieldsInEveryPassButNotForPairsItRulesOut)
{
    auto graph = makeRandomGraph(3, 80, 120, false);
    GRKLSplit split(graph->digraph.get(), nullptr, nullptr);
    const Passes passes = runPasses(*graph, split);
    ASSERT_GE(passes.yields.size(), 10u);
    for (std::size_t pass = 0; pass < passes.yields.size(); ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_GE(passes.yields[pass], 1);
        // A full scan would cost the product of the two partition sizes, while this limit is a
        // sum. The 1 covers a pass that costs no pair and still yields once.
        EXPECT_LE(passes.yields[pass], std::max(1L, passes.costable[pass]));
    }
}

TEST(GRKLSplit, ASplitOfListedNodesOnlyEndsAsTheDigraphWideOne)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        auto graph = makeRandomGraph(seed, 3 + seed % 40, static_cast<int>(seed * 5 % 100), true);
        GRDList chosen;
        long i = 0;
        for (GRNode* node : GRDListObjects<GRNode>(*graph->digraph->pNodeDList()))
            if (i++ % 3 != 1)
                chosen.addIntoDList(chosen.pLastDListOb(), node);
        std::string wideA;
        std::string wideB;
        {
            GRKLSplit split(graph->digraph.get(), &chosen, nullptr);
            split.split();
            wideA = graph->namesOf(split.pPartitionA());
            wideB = graph->namesOf(split.pPartitionB());
        }
        {
            // Starts after the first splitter is gone and the user fields are free again. It must
            // reach the same halves in the same list order, not just the same cut.
            GRKLSplit split(graph->digraph.get(), &chosen, GRKLSplit::listedOnly);
            split.split();
            EXPECT_EQ(graph->namesOf(split.pPartitionA()), wideA);
            EXPECT_EQ(graph->namesOf(split.pPartitionB()), wideB);
        }
        for (GRNode* node : GRDListObjects<GRNode>(*graph->digraph->pNodeDList())) {
            EXPECT_EQ(node->pIUserField(), nullptr);
            EXPECT_EQ(node->touched(), 0);
        }
        for (GREdge* edge : graph->edges)
            EXPECT_EQ(edge->traversed(), 0);
    }
}

} // namespace
