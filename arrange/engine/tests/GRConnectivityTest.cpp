/*
 * Runs the depth-first searches and the block tree over small graphs built by makeGraph from
 * strings of one-letter node names. A table of fixtures holds the expected counts, and
 * forEachFixture hands each test body a freshly built graph, since the operations move nodes and
 * edges about. The searches keep their results on the graph only while the search object lives, so
 * the order of construction, reading and destruction matters in every such test. The remaining
 * tests use graphs of their own to pin exact numbering, list order and copy names.
 */
#include "GRTestGraphs.h"
#include "gr/GRBiconn.h"
#include "gr/GRClusterBiconn.h"
#include "gr/GRConn.h"
#include "gr/GRGeometry.h"
#include "gr/GRTravInfo.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// The node string lists one letter per node and the edge string one letter pair per edge,
// from-node first. Blocks and block nodes are counted apart because they differ when a component
// has no cut vertex or no edge.
struct Fixture {
    const char* name;
    const char* nodes;
    const char* edges;
    int components;
    const char* cutvertices; // sorted names
    int blocks; // block numbers handed out
    int blockNodes; // block nodes of the block tree
    int treeEdges;
};

// In the self-loop row, ab with ba, bb, bc and cc make four blocks; b lies in three of them and c
// in two, which gives the 3 + 2 = 5 tree edges. A connected graph without a cut vertex gets a
// block number but an empty tree, hence 1, 0, 0. In the disconnected row, f has no edge and so no
// block number, yet it gets a block node: 2 blocks, 3 block nodes.
const Fixture fixtures[] = {
    {"path", "abcd", "ab bc cd", 1, "bc", 3, 3, 4},
    {"cycle", "abcd", "ab bc cd da", 1, "", 1, 0, 0},
    {"two cycles sharing a cut vertex", "abcde", "ab bc ca cd de ec", 1, "c", 2, 2, 2},
    {"K4", "abcd", "ab ac ad bc bd cd", 1, "", 1, 0, 0},
    {"tree", "abcdef", "ab ac bd be cf", 1, "abc", 5, 5, 7},
    {"self-loops and multi-edges", "abc", "ab ba bb bc cc", 1, "bc", 4, 4, 5},
    {"disconnected", "abcdef", "ab bc ca de", 3, "", 2, 3, 0},
};

// Runs `check` on a graph built afresh from each fixture, traced by its name.
template <class Check> void forEachFixture(Check&& check)
{
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        auto graph = makeGraph(f.nodes, f.edges);
        check(f, *graph);
    }
}

// The order of the cut vertex list depends on the path of the search, so the names are sorted
// before they are compared with the table.
std::string sortedNames(const TestGraph& graph, GRDList* nodes)
{
    std::string names = graph.namesOf(nodes);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GRConn, SplitsIntoComponentsOnlyWhenThereAreSeveral)
{
    forEachFixture([](const Fixture& f, TestGraph& graph) {
        GRDigraph* digraph = graph.digraph.get();
        const long nodes = digraph->numberOfNodes();
        const long edges = digraph->numberOfEdges();
        {
            // The inner scope destroys the search before the checks, which expect no traversal
            // info to remain on the nodes.
            GRConn components(digraph, 2);
            components.depthFirstSearch();
        }
        GRDigraph* held = digraph->pDigraphOfConnectedDigraphs();
        // A connected graph is left where it is: the digraph of components stays empty and the
        // nodes are not moved.
        if (f.components == 1) {
            EXPECT_EQ(held->numberOfNodes(), 0);
            EXPECT_EQ(digraph->numberOfNodes(), nodes);
            return;
        }
        EXPECT_EQ(digraph->numberOfNodes(), 0);
        EXPECT_EQ(digraph->numberOfEdges(), 0);
        ASSERT_EQ(held->numberOfNodes(), f.components);
        // Summing over the components shows that the split neither loses nor duplicates a node or
        // an edge.
        long movedNodes = 0;
        long movedEdges = 0;
        for (GRNode* holder : GRDListObjects<GRNode>(*held->pNodeDList())) {
            GRDigraph* component = holder->pConnectedDigraph();
            movedNodes += component->numberOfNodes();
            movedEdges += component->numberOfEdges();
            EXPECT_EQ(component->validTopology(), 1);
            for (GRNode* node : GRDListObjects<GRNode>(*component->pNodeDList()))
                EXPECT_EQ(node->hasTravInfo(), 0);
        }
        EXPECT_EQ(movedNodes, nodes);
        EXPECT_EQ(movedEdges, edges);
    });
}

TEST(GRConn, ComponentsKeepNodeListOrder)
{
    // The edge runs from f to a, yet the expected part is "af": nodes keep the order of the
    // original list, not that of edges or visits. The components likewise follow their first nodes
    // a, b and c.
    auto graph = makeGraph("abcdef", "fa cd eb");
    {
        GRConn components(graph->digraph.get(), 2);
        components.depthFirstSearch();
    }
    std::string parts;
    for (GRNode* holder :
        GRDListObjects<GRNode>(*graph->digraph->pDigraphOfConnectedDigraphs()->pNodeDList()))
        parts += graph->namesOf(holder->pConnectedDigraph()->pNodeDList()) + " ";
    EXPECT_EQ(parts, "af be cd ");
}

TEST(GRBiconn, FindsCutVerticesAndBlocks)
{
    forEachFixture([](const Fixture& f, TestGraph& graph) {
        GRBiconn search(graph.digraph.get(), 2);
        search.depthFirstSearch();
        EXPECT_EQ(sortedNames(graph, search.pCutverticesDList()), f.cutvertices);
        EXPECT_EQ(search.blockNumber(), f.blocks);
        // Each edge, self-loops and parallel edges included, carries its block number in the user
        // field, counted from 1.
        for (GREdge* edge : graph.edges) {
            auto* mark = static_cast<GRInt*>(edge->pIUserField());
            ASSERT_NE(mark, nullptr);
            EXPECT_GE(mark->value(), 1);
            EXPECT_LE(mark->value(), f.blocks);
        }
    });
}

TEST(GRBiconn, NumbersTriangleWithPendantEdge)
{
    auto graph = makeGraph("abcd", "ab bc ca cd");
    GRBiconn search(graph->digraph.get(), 2);
    search.depthFirstSearch();
    std::string numbers;
    // The letters are in visiting order: the search starts at d, the last node listed, and goes on
    // to c, a and b. Each pair is the visit number from 0 and the size of the subtree including
    // the node itself, so d has 0/4 and the leaf b 3/1.
    for (char name : std::string("dcab")) {
        GRBicInfo* info = search.pBicInfo((*graph)[name]);
        numbers += std::to_string(info->travNumber()) + "/" + std::to_string(info->descendants()) + " ";
    }
    EXPECT_EQ(numbers, "0/4 1/3 2/2 3/1 ");
    EXPECT_EQ(graph->namesOf(search.pCutverticesDList()), "c");
    std::string marks;
    for (GREdge* edge : graph->edges)
        marks += std::to_string(static_cast<GRInt*>(edge->pIUserField())->value());
    // The triangle's three edges are finished before the search backs up to d, so they get block 1
    // and the pendant edge cd gets block 2.
    EXPECT_EQ(marks, "1112");
}

TEST(GRBiconn, RootIsACutVertexOnlyWithTwoChildren)
{
    // Only a search rooted at b tries the root rule, so b is listed first and the search is given
    // 1. From a or c, b would be a cut vertex as an inner node.
    auto two = makeGraph("bac", "ba bc");
    GRBiconn twoChildren(two->digraph.get(), 1);
    twoChildren.depthFirstSearch();
    EXPECT_EQ(two->namesOf(twoChildren.pCutverticesDList()), "b");
    auto one = makeGraph("ab", "ab");
    GRBiconn oneChild(one->digraph.get(), 1);
    oneChild.depthFirstSearch();
    EXPECT_EQ(oneChild.pCutverticesDList()->itemsInDList(), 0);
}

TEST(GRBiconn, MarksAreDeletedWithTheSearch)
{
    auto graph = makeGraph("abc", "ab bc");
    {
        // The marks and the traversal info live as long as this object, so a caller must read them
        // before it goes out of scope.
        GRBiconn search(graph->digraph.get(), 2);
        search.depthFirstSearch();
    }
    for (GREdge* edge : graph->edges)
        EXPECT_EQ(edge->pIUserField(), nullptr);
    for (GRNode* node : GRDListObjects<GRNode>(*graph->digraph->pNodeDList()))
        EXPECT_EQ(node->hasTravInfo(), 0);
}

using Ends = std::vector<std::tuple<GREdge*, GRNode*, GRNode*>>;

// Holds pointers rather than names, so two snapshots are equal only if each edge is back on the
// very same nodes, not on copies of them.
Ends endsOf(TestGraph& graph)
{
    Ends ends;
    for (GREdge* edge : graph.edges)
        ends.emplace_back(edge, edge->pFromNode(), edge->pToNode());
    return ends;
}

TEST(GRDigraph, BlockTreeAndItsRestore)
{
    forEachFixture([](const Fixture& f, TestGraph& graph) {
        GRDigraph* digraph = graph.digraph.get();
        // Taken before the build, which moves edges from cut vertices onto their copies.
        const Ends before = endsOf(graph);
        const long nodes = digraph->numberOfNodes();
        digraph->buildBlockTree();
        GRDigraph* tree = digraph->pBlockTree();
        long blockNodes = 0;
        long cutvertices = 0;
        for (GRNode* node : GRDListObjects<GRNode>(*tree->pNodeDList())) {
            if (node->isCutvertex()) {
                ++cutvertices;
                // Tree edges run from a cut vertex to the blocks containing it, one for each of
                // its copies, so nothing enters a cut vertex.
                EXPECT_EQ(node->inDegree(), 0);
                EXPECT_EQ(node->outDegree(), node->pListOfBlockCopies()->itemsInDList());
            } else {
                ++blockNodes;
                EXPECT_EQ(node->pBiconnectedDigraph()->validTopology(), 1);
            }
        }
        EXPECT_EQ(blockNodes, f.blockNodes);
        EXPECT_EQ(cutvertices, static_cast<long>(std::string(f.cutvertices).size()));
        EXPECT_EQ(tree->numberOfEdges(), f.treeEdges);

        digraph->restoreGraphFromBlockTree();
        EXPECT_FALSE(digraph->hasBlockTree());
        EXPECT_EQ(digraph->numberOfNodes(), nodes);
        EXPECT_EQ(endsOf(graph), before);
        EXPECT_EQ(digraph->validTopology(), 1);
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            EXPECT_EQ(node->pBlockTreeNode(), nullptr);
            EXPECT_EQ(node->hasTravInfo(), 0);
        }
    });
}

TEST(GRDigraph, ASelfLoopMovesToOneCopyOnce)
{
    auto graph = makeGraph("ab", "aa ab");
    GRNode* a = (*graph)['a'];
    GREdge* loop = graph->edges[0];
    graph->digraph->buildBlockTree();
    // The loop aa and the edge ab are separate blocks, which makes a a cut vertex with one copy in
    // each.
    ASSERT_EQ(a->pListOfBlockCopies()->itemsInDList(), 2);
    EXPECT_EQ(loop->pFromNode(), loop->pToNode());
    EXPECT_NE(loop->pFromNode(), a);
    // Both ends of the loop sit on one copy. A loop moved once per end would show up here as a
    // degree above 1.
    EXPECT_EQ(loop->pFromNode()->inDegree(), 1);
    EXPECT_EQ(loop->pFromNode()->outDegree(), 1);
    graph->digraph->restoreGraphFromBlockTree();
    EXPECT_EQ(loop->pFromNode(), a);
    EXPECT_EQ(loop->pToNode(), a);
    // The loop counts twice, once in and once out, and ab once.
    EXPECT_EQ(a->degree(), 3);
}

TEST(GRDigraph, CopiesOfACutVertexAreNamedAfterIt)
{
    auto graph = makeGraph("abc", "ab bc");
    graph->digraph->buildBlockTree();
    std::vector<std::string> names;
    for (GRNode* copy : GRDListObjects<GRNode>(*(*graph)['b']->pListOfBlockCopies()))
        names.push_back(copy->pNameText()->pString());
    // Both the text and the order are fixed: the copy numbered 2 comes before the copy numbered 1.
    EXPECT_EQ(names, (std::vector<std::string>{"Copy Of b 2", "Copy Of b 1"}));
    graph->digraph->restoreGraphFromBlockTree();
}

TEST(GRClusterBiconn, ClustersOfAPathBlockTree)
{
    auto graph = makeGraph("abc", "ab bc");
    graph->digraph->buildBlockTree();
    std::string clusters;
    {
        // The walk works on the block tree, so it ends before the restore below takes that tree
        // away.
        GRClusterBiconn walk(graph->digraph->pBlockTree());
        walk.depthFirstSearch();
        for (GRDList* cluster : GRDListObjects<GRDList>(*walk.pClusterDList()))
            clusters += graph->namesOf(cluster) + " ";
    }
    // The cut vertex b forms a cluster of its own and is left out of the clusters of its two
    // blocks, so each node is named once.
    EXPECT_EQ(clusters, "a c b ");
    graph->digraph->restoreGraphFromBlockTree();
}

} // namespace
