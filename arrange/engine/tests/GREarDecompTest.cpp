/*
 * Checks the splitting of a biconnected graph into ears: a first pair of nodes, then paths that
 * start and end on earlier ears and pass through new nodes in between. The expert's earDecompType
 * picks one of three search strategies when the decomposition is constructed, so it has to be set
 * before that. buildEarDecomp then fills a list of node lists, which the helpers turn into strings
 * of node letters. Tests compare these strings exactly where the result is fixed and check the ear
 * rules where it may vary.
 */
#include "gr/GREarDecomp.h"

#include "GRTestGraphs.h"
#include "gr/GREarBFS.h"
#include "gr/GREarEvTa.h"
#include "gr/GRExpert.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Each entry of the decomposition's list is itself a list of nodes, so the ear through a, c and b
// becomes "acb".
std::vector<std::string> earsOf(TestGraph& graph, GREarDecomp& decomp)
{
    std::vector<std::string> ears;
    for (GRDList* ear : GRDListObjects<GRDList>(*decomp.pEarDecompDList()))
        ears.push_back(graph.namesOf(ear));
    return ears;
}

// Puts the smaller letter first, so that an edge compares equal whichever way an ear runs along
// it: b, a gives "ab".
std::string pairOf(char a, char b)
{
    return a < b ? std::string{a, b} : std::string{b, a};
}

// The node pairs joined by consecutive nodes of the ears after the first.
std::multiset<std::string> earEdges(const std::vector<std::string>& ears)
{
    // A multiset, because parallel edges have equal names and their number matters.
    std::multiset<std::string> pairs;
    for (std::size_t i = 1; i < ears.size(); ++i) {
        // Written as j + 1 < size because size - 1 would wrap around for an empty ear. "acb" gives
        // "ac" and "bc".
        for (std::size_t j = 0; j + 1 < ears[i].size(); ++j)
            pairs.insert(pairOf(ears[i][j], ears[i][j + 1]));
    }
    return pairs;
}

std::multiset<std::string> graphEdges(TestGraph& graph)
{
    std::multiset<std::string> pairs;
    for (GREdge* edge : graph.edges)
        pairs.insert(pairOf(graph.nameOf(edge->pFromNode()), graph.nameOf(edge->pToNode())));
    return pairs;
}

struct Block {
    const char* name;
    const char* nodes;
    const char* edges;
};

// Inputs that can be fully split into ears: a single edge, or graphs that stay connected when any
// one node is taken away.
const Block blocks[] = {
    {"one edge", "ab", "ab"},
    {"cycle", "abcde", "ab bc cd de ea"},
    {"K4", "abcd", "ab ac ad bc bd cd"},
    {"theta", "abcdef", "ab bc cf ad de ef"},
    {"wheel", "habcde", "ab bc cd de ea ha hb hc hd he"},
};

TEST(GREarDecomp, EveryStrategyBuildsProperEars)
{
    for (int type : {0, 1, 2}) {
        for (const Block& b : blocks) {
            SCOPED_TRACE(std::string(b.name) + " strategy " + std::to_string(type));
            auto graph = makeGraph(b.nodes, b.edges);
            graph->digraph->pExpert()->earDecompType(type);
            GREarDecomp decomp(graph->digraph.get());
            // Null ends leave the choice of the first pair to the decomposition.
            decomp.buildEarDecomp(nullptr, nullptr);
            std::vector<std::string> ears = earsOf(*graph, decomp);
            ASSERT_FALSE(ears.empty());
            EXPECT_EQ(ears[0].size(), 2u);
            std::set<char> onEars(ears[0].begin(), ears[0].end());
            std::multiset<std::string> edges = graphEdges(*graph);
            for (std::size_t i = 1; i < ears.size(); ++i) {
                const std::string& ear = ears[i];
                ASSERT_GE(ear.size(), 2u);
                // Both ends must already lie on an earlier ear, or the path would hang loose.
                EXPECT_TRUE(onEars.count(ear.front()) && onEars.count(ear.back())) << ear;
                // Inner nodes must be new. insert reports false for a node already on an ear,
                // which catches a node visited twice.
                for (std::size_t j = 1; j + 1 < ear.size(); ++j)
                    EXPECT_TRUE(onEars.insert(ear[j]).second) << ear;
                for (std::size_t j = 0; j + 1 < ear.size(); ++j)
                    EXPECT_TRUE(edges.count(pairOf(ear[j], ear[j + 1]))) << ear;
            }
            // Together with the check on new inner nodes, equal sizes mean that every node of the
            // graph was reached.
            EXPECT_EQ(onEars.size(), std::string(b.nodes).size());
            // The paths of ears with inner nodes use each edge at most once.
            std::vector<std::string> paths;
            for (const std::string& ear : ears) {
                // Two-node ears are left out because a strategy may list the first pair again as
                // an ear of its own, which would count its edge twice.
                if (ear.size() > 2)
                    paths.push_back(ear);
            }
            // earEdges skips the first entry, so an empty one takes that place and no real path is
            // lost.
            paths.insert(paths.begin(), "");
            std::multiset<std::string> used = earEdges(paths);
            for (const std::string& pair : used)
                EXPECT_LE(used.count(pair), edges.count(pair)) << pair;
        }
    }
}

TEST(GREarDecomp, OneOrNoNode)
{
    auto one = makeGraph("a", "");
    GREarDecomp single(one->digraph.get());
    single.buildEarDecomp(nullptr, nullptr);
    EXPECT_EQ(earsOf(*one, single), std::vector<std::string>{"a"});
    TestGraph none;
    GREarDecomp empty(none.digraph.get());
    empty.buildEarDecomp(nullptr, nullptr);
    EXPECT_EQ(empty.pEarDecompDList()->itemsInDList(), 0);
}

TEST(GREarDecomp, DepthFirstEarsOfAFourCycle)
{
    auto graph = makeGraph("stab", "st ta ab bs");
    // Strategy 0 is the depth-first one. It walks from s over b and a to t, then adds the direct
    // edge from s to t as a last ear.
    graph->digraph->pExpert()->earDecompType(0);
    GREarDecomp decomp(graph->digraph.get());
    decomp.buildEarDecomp((*graph)['s'], (*graph)['t']);
    EXPECT_EQ(earsOf(*graph, decomp), (std::vector<std::string>{"st", "sbat", "st"}));
}

TEST(GREarDecomp, TriangleByStrategy)
{
    // Indexed by strategy. Only strategy 0 lists the starting edge again as a closing ear.
    const std::vector<std::string> expected[] = {{"ab", "acb", "ab"}, {"ab", "acb"}, {"ab", "acb"}};
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        auto graph = makeGraph("abc", "ab bc ca");
        graph->digraph->pExpert()->earDecompType(type);
        GREarDecomp decomp(graph->digraph.get());
        decomp.buildEarDecomp((*graph)['a'], (*graph)['b']);
        std::vector<std::string> ears = earsOf(*graph, decomp);
        for (std::string& ear : ears) {
            // The path may be listed from either end, so "bca" is turned into "acb" before
            // comparing.
            if (ear.size() == 3 && ear.front() == 'b')
                std::reverse(ear.begin(), ear.end());
        }
        EXPECT_EQ(ears, expected[type]);
    }
}

// The strategy a type names, as the expert's number.
int strategyOf(GRTraversal* search)
{
    // dynamic_cast also succeeds for a base class, so the order of these questions matters
    // wherever one of the types derives from another.
    if (dynamic_cast<GREarEvTa*>(search))
        return 2;
    if (dynamic_cast<GREarDFS*>(search))
        return 0;
    return dynamic_cast<GREarBFS*>(search) ? 1 : -1;
}

TEST(GREarDecomp, AStrategyMadeAfterTheExpertChangesLeavesTheDecompositionItsOwn)
{
    const std::vector<std::string> expected[] = {{"ab", "acb", "ab"}, {"ab", "acb"}, {"ab", "acb"}};
    // The six ordered pairs of different strategies, so each one is left and entered from both
    // others.
    const std::pair<int, int> changes[] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
    for (const auto& [before, after] : changes) {
        SCOPED_TRACE(std::to_string(before) + " to " + std::to_string(after));
        auto graph = makeGraph("abc", "ab bc ca");
        graph->digraph->pExpert()->earDecompType(before);
        GREarDecomp decomp(graph->digraph.get());
        graph->digraph->pExpert()->earDecompType(after);
        // The new traversal follows the expert's present setting and belongs to the caller, while
        // the decomposition keeps the one it was constructed with.
        GRTraversal* made = decomp.newEarTraversal(graph->digraph.get());
        EXPECT_EQ(strategyOf(made), after);
        EXPECT_EQ(strategyOf(decomp.pEarTraversal()), before);
        delete made;
        decomp.buildEarDecomp((*graph)['a'], (*graph)['b']);
        std::vector<std::string> ears = earsOf(*graph, decomp);
        for (std::string& ear : ears) {
            if (ear.size() == 3 && ear.front() == 'b')
                std::reverse(ear.begin(), ear.end());
        }
        EXPECT_EQ(ears, expected[before]);
    }
}

TEST(GREarDecomp, BothDistancesChooseTheFirstNodeAndItsOpposite)
{
    auto graph = makeGraph("abcdef", "ab bc cd de ef fa");
    GREarDecomp decomp(graph->digraph.get());
    decomp.buildEarDecomp(nullptr, nullptr);
    EXPECT_EQ(decomp.pSNode(), (*graph)['a']);
    // In the ring, b and f are one step from a, c and e are two, and d is three, the farthest.
    EXPECT_EQ(decomp.pTNode(), (*graph)['d']);
}

TEST(GREarDecomp, ABlockRunsFromItsLastToItsFirstCutVertexCopy)
{
    // b and d are cut vertices, so the triangle b, c, d is the one block with three nodes and
    // holds a copy of both.
    auto graph = makeGraph("abcde", "ab bc cd db de");
    graph->digraph->buildBlockTree();
    GRNode* triangle = nullptr;
    for (GRNode* node : GRDListObjects<GRNode>(*graph->digraph->pBlockTree()->pNodeDList())) {
        // Cut vertices are nodes of the block tree too and are passed over before the block's
        // digraph is used.
        if (!node->isCutvertex() && node->pBiconnectedDigraph()->numberOfNodes() == 3)
            triangle = node;
    }
    ASSERT_NE(triangle, nullptr);
    GRDList* copies = triangle->pListOfCutvertices();
    ASSERT_EQ(copies->itemsInDList(), 2);
    {
        // The inner scope ends the decomposition before the graph is restored from the block tree
        // whose digraph it works on.
        GREarDecomp decomp(triangle->pBiconnectedDigraph());
        decomp.buildEarDecomp(nullptr, nullptr);
        EXPECT_EQ(decomp.pTNode(), copies->pFirstDListOb()->pObject());
        EXPECT_EQ(decomp.pSNode(), copies->pLastDListOb()->pObject());
    }
    graph->digraph->restoreGraphFromBlockTree();
}

TEST(GREarDecomp, StopsOnInputThatIsNotBiconnected)
{
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        // No path leads back from d or e to the triangle except through c, so proper ears cannot
        // cover them. The search must still end, with at least one ear listed.
        auto graph = makeGraph("abcde", "ab bc ca cd de");
        graph->digraph->pExpert()->earDecompType(type);
        GREarDecomp decomp(graph->digraph.get());
        decomp.buildEarDecomp((*graph)['a'], (*graph)['b']);
        EXPECT_GE(decomp.pEarDecompDList()->itemsInDList(), 1);
    }
}

} // namespace
