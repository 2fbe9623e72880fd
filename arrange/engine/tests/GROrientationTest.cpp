/*
 * Runs the acyclic orientation and the st-order on small named graphs and checks the resulting
 * edge directions and node order. The first test crosses each fixture with two aboType and three
 * earDecompType settings; the others fix the end nodes, use tiny graphs, or drive GRABOwDList
 * directly. There, the first ear must be posted before further ears are merged, since it supplies
 * the order they are merged into. Node positions are read from the resulting lists and compared
 * with the edges or with pSmallerNode.
 */
#include "OrientationCheck.h"
#include "gr/GRABO.h"
#include "gr/GRABOwDList.h"
#include "gr/GRExpert.h"
#include "gr/GRSTOrder.h"

#include <gtest/gtest.h>

namespace {

struct Fixture {
    const char* name;
    const char* nodes;
    const char* edges;
    // Number of biconnected parts the graph falls into. Every edge of the path is one, hence 3;
    // the triangle with three pendant edges gives 1 + 3 = 4.
    std::size_t blocks;
};

const Fixture fixtures[] = {
    {"path", "abcd", "ab bc cd", 3},
    {"cycle", "abcd", "ab bc cd da", 1},
    {"two cycles sharing a cut vertex", "abcde", "ab bc ca cd de ec", 2},
    {"K4", "abcd", "ab ac ad bc bd cd", 1},
    {"tree", "abcdef", "ab ac bd be cf", 5},
    {"multi-edges", "abc", "ab ba bc ca cb", 1},
    {"a block with three cut vertices", "abcxyz", "ab bc ca ax by cz", 4},
};

std::map<GRNode*, std::size_t> positions(GRDList* order)
{
    std::map<GRNode*, std::size_t> at;
    // The size is taken before the insertion, so the first node gets 0, the next 1. A node listed
    // twice keeps its first position and adds no entry.
    for (GRNode* node : GRDListObjects<GRNode>(*order))
        at.emplace(node, at.size());
    return at;
}

TEST(GRSTOrder, OrientsEveryBlockBipolarAndListsNodesInOrder)
{
    for (int aboType : {0, 1}) {
        for (int earType : {0, 1, 2}) {
            for (const Fixture& f : fixtures) {
                SCOPED_TRACE(std::string(f.name) + " abo " + std::to_string(aboType) + " ears "
                    + std::to_string(earType));
                // Built anew for every combination, because ordering turns edges around: the cycle
                // goes in cyclic and must come out acyclic.
                auto graph = makeGraph(f.nodes, f.edges);
                GRDigraph* digraph = graph->digraph.get();
                digraph->pExpert()->aboType(aboType);
                digraph->pExpert()->earDecompType(earType);
                // Counted beforehand, so that a helper node left behind in the digraph is noticed.
                const long nodes = digraph->numberOfNodes();
                GRSTOrder order(digraph);
                order.buildSTOrder(nullptr, nullptr);
                EXPECT_EQ(digraph->numberOfNodes(), nodes);
                EXPECT_EQ(digraph->validTopology(), 1);
                EXPECT_TRUE(isAcyclic(digraph));
                EXPECT_EQ(sourcesAndSinksPerBlock(digraph), bipolarBlocks(f.blocks));
                auto at = positions(order.pSTOrderDList());
                // Must stop the test on a mismatch: the lookups with [] below would silently give
                // a missing node position 0.
                ASSERT_EQ(at.size(), static_cast<std::size_t>(nodes));
                for (GREdge* edge : graph->edges)
                    EXPECT_LT(at[edge->pFromNode()], at[edge->pToNode()]);
            }
        }
    }
}

TEST(GRSTOrder, EveryInnerNodeHasALowerAndAHigherNeighbour)
{
    // The ring s a b t c d with the chords ac and bd. Edge ds enters s and tc leaves t, so both
    // have to be turned for s to come first and t last.
    auto graph = makeGraph("stabcd", "sa ab bt tc cd ds ac bd");
    GRSTOrder order(graph->digraph.get());
    order.buildSTOrder((*graph)['s'], (*graph)['t']);
    auto at = positions(order.pSTOrderDList());
    EXPECT_EQ(at[(*graph)['s']], 0u);
    EXPECT_EQ(at[(*graph)['t']], at.size() - 1);
    for (GRNode* node : GRDListObjects<GRNode>(*graph->digraph->pNodeDList())) {
        // The two ends are left out because s needs no incoming edge and t no outgoing one.
        if (node == (*graph)['s'] || node == (*graph)['t'])
            continue;
        EXPECT_GT(node->inDegree(), 0);
        EXPECT_GT(node->outDegree(), 0);
    }
}

TEST(GRSTOrder, SmallDigraphs)
{
    // Even without nodes the order list must exist and be empty, since it is read straight away.
    TestGraph empty;
    GRSTOrder none(empty.digraph.get());
    none.buildSTOrder(nullptr, nullptr);
    EXPECT_EQ(none.pSTOrderDList()->itemsInDList(), 0);
    auto single = makeGraph("a", "");
    GRSTOrder one(single->digraph.get());
    one.buildSTOrder(nullptr, nullptr);
    EXPECT_EQ(single->namesOf(one.pSTOrderDList()), "a");
}

TEST(GRABO, GivenEndsBecomeTheOnlySourceAndSink)
{
    // On a ring these ends fix every direction. The way c d e keeps its two edges, while the other
    // way must run c b a f e, which turns bc, ab, fa and ef.
    auto graph = makeGraph("abcdef", "ab bc cd de ef fa");
    GRABO orientation(graph->digraph.get());
    orientation.buildAcyclicBipolarOrientation((*graph)['c'], (*graph)['e'], 0);
    EXPECT_TRUE(isAcyclic(graph->digraph.get()));
    for (GRNode* node : GRDListObjects<GRNode>(*graph->digraph->pNodeDList())) {
        // Comparing the two truth values checks both sides at once: c is a source, and no other
        // node is.
        EXPECT_EQ(node->inDegree() == 0, node == (*graph)['c']);
        EXPECT_EQ(node->outDegree() == 0, node == (*graph)['e']);
    }
}

TEST(GRABOwDList, MergesAnEarEvenlyBetweenItsEnds)
{
    struct Case {
        const char* name;
        int between;
        int inner;
        // Expected order after the merge. With five nodes between the ends, x lands after 2 and y
        // after 5; with just one between them, x, y and w all land right behind a.
        const char* order;
    } cases[] = {
        {"two inner nodes over five", 5, 2, "a12x345yz"},
        {"more inner nodes than room", 1, 3, "axyw1z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGraph graph;
        GRABOwDList calculator(graph.digraph.get());
        GRDList firstEar;
        // Gives a12345z for five nodes between the ends and a1z for one.
        for (char name : "a" + std::string("12345").substr(0, c.between) + "z")
            firstEar.addIntoDList(firstEar.pLastDListOb(), graph[name]);
        calculator.postEarOrientation(&firstEar);
        GRDList ear;
        ear.addIntoDList(nullptr, graph['a']);
        for (int i = 0; i < c.inner; ++i)
            ear.addIntoDList(ear.pLastDListOb(), graph[std::string("xyw")[i]]);
        ear.addIntoDList(ear.pLastDListOb(), graph['z']);
        // Counts the nodes strictly between a and z, without the ends themselves.
        long room = calculator.numberBetweenInDList(
            calculator.pABOBinTree(), calculator.pBinTreeOb(graph['a']), calculator.pBinTreeOb(graph['z']));
        EXPECT_EQ(room, c.between);
        calculator.mergeIntoABOBinTree(&ear, calculator.pBinTreeOb(graph['a']), room);
        EXPECT_EQ(graph.namesOf(calculator.pABOBinTree()), c.order);
        // Clears the user fields while the calculator still exists; it is declared after the graph
        // and so is destroyed before it.
        for (GRNode* node : GRDListObjects<GRNode>(*calculator.pABOBinTree()))
            node->pIUserField(nullptr);
    }
}

TEST(GRABOwDList, OrderAnswersLikeTheListAfterManyInsertions)
{
    TestGraph graph;
    GRDigraph* digraph = graph.digraph.get();
    GRABOwDList calculator(digraph);
    GRDList firstEar;
    firstEar.addIntoDList(nullptr, digraph->addNode());
    firstEar.addIntoDList(firstEar.pLastDListOb(), digraph->addNode());
    calculator.postEarOrientation(&firstEar);
    // A fixed seed repeats the same insertions and comparisons on every run.
    std::mt19937 random(5);
    // Runs of insertions at one place use up the room between labels fastest.
    for (int i = 0; i < 3000; ++i) {
        GRBinTree* tree = calculator.pABOBinTree();
        // Positions count from 1. In each 500 rounds the first 250 insert behind the first node,
        // and the other 250 behind any node, the last included.
        long position = i % 500 < 250 ? 1 : 1 + static_cast<long>(random() % tree->itemsInDList());
        auto* after = static_cast<GRBinTreeOb*>(tree->pDListObInLocation(position));
        GRDList ear;
        ear.addIntoDList(nullptr, digraph->addNode());
        ear.addIntoDList(ear.pLastDListOb(), digraph->addNode());
        ear.addIntoDList(ear.pLastDListOb(), digraph->addNode());
        calculator.mergeIntoABOBinTree(&ear, after, 0);
    }
    std::vector<GRNode*> order;
    for (GRNode* node : GRDListObjects<GRNode>(*calculator.pABOBinTree()))
        order.push_back(node);
    // Neighbours are the hardest pairs to tell apart, so each of them is compared; the loop after
    // this one samples distant pairs.
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        ASSERT_EQ(calculator.pSmallerNode(order[i], order[i + 1]), order[i]);
    for (int i = 0; i < 1000; ++i) {
        std::size_t x = random() % order.size();
        std::size_t y = random() % order.size();
        // A node compared with itself has no smaller one and gives null. For x = 7 and y = 3 the
        // answer must be order[3].
        EXPECT_EQ(calculator.pSmallerNode(order[x], order[y]), x == y ? nullptr : order[std::min(x, y)]);
    }
    for (GRNode* node : order)
        node->pIUserField(nullptr);
}

TEST(GRABO, TemporarySinkOfABlockWithThreeCutVerticesIsGone)
{
    // The triangle meets a pendant edge at each of a, b and c. Six nodes and six edges go in, so
    // the same counts afterwards show that nothing temporary remains.
    auto graph = makeGraph("abcxyz", "ab bc ca ax by cz");
    GRDigraph* digraph = graph->digraph.get();
    GRABO orientation(digraph);
    orientation.buildAcyclicBipolarOrientation(nullptr, nullptr, 0);
    EXPECT_EQ(digraph->numberOfNodes(), 6);
    EXPECT_EQ(digraph->numberOfEdges(), 6);
    EXPECT_FALSE(digraph->hasBlockTree());
    EXPECT_TRUE(isAcyclic(digraph));
}

} // namespace
