/*
 * Runs depth-first and breadth-first traversals over small graphs with letters for nodes, and
 * compares visits and hook calls with expected strings. The Logger template overrides the hooks
 * and writes each call as an event; other tests read the traversal list after the run. A traversal
 * hangs records on the nodes it visits and takes them off when it is destroyed, so some tests give
 * it an inner scope and look at the graph afterwards. Mode 1 follows the edges, 2 ignores their
 * direction and 3 goes against them.
 */
#include "GRTestGraphs.h"
#include "gr/GRBFS.h"
#include "gr/GRBiconn.h"
#include "gr/GRDFS.h"
#include "gr/GRPOBFS.h"
#include "gr/GRSeedBFS.h"
#include "gr/GRTravInfo.h"

#include <gtest/gtest.h>

namespace {

// Writes every hook call as a short event: "u(-a)" for vUnTouched(0, a),
// "pre(a)", "post(a)", "rec(a,b)", "t(a,c)", "dis(-)".
template <class Base> class Logger : public Base {
public:
    // The graph is kept by reference for its node letters, so it has to outlive the logger.
    Logger(TestGraph& graph, int mode, int topological)
        : Base(graph.digraph.get(), mode, topological)
        , graph_(graph)
    {
    }
    void vUnTouched(GRNode* parent, GRNode* child) override { log("u", parent, child); }
    void vTouched(GRNode* parent, GRNode* child) override { log("t", parent, child); }
    void vPostRecursion(GRNode* parent, GRNode* child) override { log("rec", parent, child); }
    void vDisconnectedSubDigraph(GRNode* node) override { log("dis", nullptr, node); }
    std::string events;

protected:
    // A null first node is left out and a null second one is written as a dash, so a start reads
    // u(a) and the closing call dis(-).
    void log(const char* what, GRNode* a, GRNode* b)
    {
        events += std::string(events.empty() ? "" : " ") + what + "(";
        if (a)
            events += std::string(1, graph_.nameOf(a)) + ",";
        events += b ? std::string(1, graph_.nameOf(b)) : std::string("-");
        events += ")";
    }
    TestGraph& graph_;
};

// Adds the two hooks that depth-first search calls around a node's subtree; breadth-first runs use
// the plain Logger.
class DFSLogger : public Logger<GRDFS> {
public:
    using Logger<GRDFS>::Logger;
    void preorderDepthFirstSearch(GRNode* node) override { log("pre", nullptr, node); }
    void postorderDepthFirstSearch(GRNode* node) override { log("post", nullptr, node); }
};

using BFSLogger = Logger<GRBFS>;

TEST(GRTraversal, DepthFirstHooksComeInRecursionOrder)
{
    auto graph = makeGraph("abc", "ab ac bc");
    DFSLogger search(*graph, 1, 0);
    search.depthFirstSearch();
    // c is reached through b first, so when a gets to its own edge to c the node is already
    // visited and t(a,c) is logged. The closing dis(-) tells that no further component was found.
    EXPECT_EQ(search.events,
        "u(a) pre(a) u(a,b) pre(b) u(b,c) pre(c) post(c) rec(b,c) post(b) rec(a,b) t(a,c) post(a) dis(-)");
    EXPECT_EQ(graph->namesOf(search.pTraversalDList()), "abc");
}

TEST(GRTraversal, BreadthFirstHooksAndTheClosingPass)
{
    auto graph = makeGraph("abc", "ab ac bc");
    BFSLogger search(*graph, 1, 0);
    search.breadthFirstSearch();
    // The rec events come after the whole search, in the reverse of the order of discovery. The
    // start node a gets none, having no parent.
    EXPECT_EQ(search.events, "u(a) u(a,b) u(a,c) t(b,c) dis(-) rec(a,c) rec(a,b)");
    EXPECT_EQ(graph->namesOf(search.pTraversalDList()), "abc");
}

TEST(GRTraversal, EmptyDigraphCallsNoHook)
{
    TestGraph graph;
    DFSLogger search(graph, 2, 0);
    search.depthFirstSearch();
    // Without nodes even the closing dis(-) is left out.
    EXPECT_EQ(search.events, "");
    EXPECT_EQ(search.pTraversalDList()->itemsInDList(), 0);
}

TEST(GRTraversal, SelfLoopIsNeverFollowed)
{
    auto graph = makeGraph("ab", "aa ab");
    DFSLogger search(*graph, 1, 0);
    search.depthFirstSearch();
    EXPECT_EQ(search.events, "u(a) pre(a) u(a,b) pre(b) post(b) rec(a,b) post(a) dis(-)");
}

TEST(GRTraversal, SeedsAndComponentRootsByMode)
{
    // In the first row the loop is the one edge into c, so c starts along with a, and b and d
    // follow: acbd. In the third, x comes in through the edge bx and is the one node of degree
    // one; from b the outgoing edge to c is taken before the incoming one from a. Mode 3 starts
    // where no edge leaves, at b in the last row.
    struct Case {
        const char* name;
        const char* nodes;
        const char* edges;
        int mode;
        const char* visits;
    } cases[] = {
        {"roots and a node with only loops", "abcd", "ab cc cd", 1, "acbd"},
        {"no roots: the first node starts", "abc", "ab bc ca", 1, "abc"},
        {"undirected starts at degree one", "abcd", "ab bc cd da bx", 2, "xbcad"},
        {"an isolated node is its own component", "abc", "ab", 2, "abc"},
        {"leaves against the edges", "abc", "ab cb", 3, "bac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto graph = makeGraph(c.nodes, c.edges);
        GRBFS search(graph->digraph.get(), c.mode, 0);
        search.breadthFirstSearch();
        EXPECT_EQ(graph->namesOf(search.pTraversalDList()), c.visits);
    }
}

TEST(GRTraversal, TopologicalRunBreaksCyclesForTheRunOnly)
{
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        auto graph = makeGraph("abcde", "ab bc cd db de ea");
        // Both b-c-d and a-b-c-d-e are cycles, so no node is without a predecessor until edges
        // have been reversed.
        GRBFS search(graph->digraph.get(), mode, 1);
        search.breadthFirstSearch();
        std::string visits = graph->namesOf(search.pTraversalDList());
        EXPECT_EQ(std::multiset<char>(visits.begin(), visits.end()),
            std::multiset<char>({'a', 'b', 'c', 'd', 'e'}));
        // Each edge reversed to break a cycle is reversed once, and back afterwards.
        std::set<GREdge*> reversed;
        // The list still names the reversed edges after the run, although their reversed() marks
        // are back at 0.
        for (GREdge* edge : GRDListObjects<GREdge>(*search.pReversedEdgeDList()))
            EXPECT_TRUE(reversed.insert(edge).second);
        EXPECT_FALSE(reversed.empty());
        for (GREdge* edge : graph->edges)
            EXPECT_EQ(edge->reversed(), 0);
        EXPECT_EQ(graph->nameOf(graph->edges[0]->pFromNode()), 'a');
        EXPECT_EQ(graph->nameOf(graph->edges[3]->pToNode()), 'b');
    }
}

TEST(GRTraversal, TopologicalOrderFiresANodeAfterAllItsPredecessors)
{
    auto graph = makeGraph("abcde", "ab ac bd ce de");
    GRBFS search(graph->digraph.get(), 1, 0);
    search.traverseTopologically();
    // e has two predecessors and waits for the later one. Breadth first ends with c, d, e; depth
    // first comes to e through d, but holds it back until c is done.
    EXPECT_EQ(graph->namesOf(search.pTraversalDList()), "abcde");
    GRDFS deep(graph->digraph.get(), 1, 0);
    deep.traverseTopologically();
    EXPECT_EQ(graph->namesOf(deep.pTraversalDList()), "abdce");
}

TEST(GRTraversal, ARecordStacksOnAnotherAndComesOffAgain)
{
    auto graph = makeGraph("ab", "ab");
    GRNode* a = (*graph)['a'];
    int outside = 0;
    // Traversal records take over pIUserField(), so a value is put there first to see it come back
    // at the end.
    a->pIUserField(&outside);
    {
        GRBFS outer(graph->digraph.get(), 1, 0);
        outer.breadthFirstSearch();
        GRTravInfo* outerRecord = outer.pTravInfo(a);
        {
            GRDFS inner(graph->digraph.get(), 1, 0);
            inner.depthFirstSearch();
            EXPECT_NE(inner.pTravInfo(a), outerRecord);
            // The inner record remembers what the field held before, which lets its removal put
            // the outer record back. For this the scopes have to close innermost first.
            EXPECT_EQ(inner.pTravInfo(a)->pHistoryIUserField(), outerRecord);
        }
        EXPECT_EQ(outer.pTravInfo(a), outerRecord);
    }
    EXPECT_EQ(a->pIUserField(), &outside);
    EXPECT_EQ(a->hasTravInfo(), 0);
}

TEST(GRTraversal, EdgesOutOfTheDigraphAreNotFollowed)
{
    struct Case {
        bool deep;
        int mode;
        int topological;
    } cases[] = {{false, 1, 0}, {true, 1, 0}, {false, 2, 0}, {true, 2, 0}, {true, 3, 0}, {false, 1, 1},
        {false, 3, 1}, {true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << (c.deep ? "depth" : "breadth") << " mode " << c.mode << " topological " << c.topological);
        // x and y are taken out of the digraph, and the edges to them are
        // hooked back onto a and b: a and b now lead out of the digraph.
        auto graph = makeGraph("xaby", "xa ab by");
        GRNode* x = (*graph)['x'];
        GRNode* y = (*graph)['y'];
        graph->digraph->removeNode(x);
        graph->digraph->removeNode(y);
        // The last argument picks the end at which the edge is hooked on: with 2 it enters a's
        // incoming list, with 1 b's outgoing list.
        graph->edges[0]->connect(x, (*graph)['a'], 2);
        graph->edges[2]->connect((*graph)['b'], y, 1);
        ASSERT_EQ((*graph)['a']->pInEdgeDList()->itemsInDList(), 1);
        ASSERT_EQ((*graph)['b']->pOutEdgeDList()->itemsInDList(), 1);
        // y carries a record of a traversal of its own, which this run leaves alone.
        GRBFS elsewhere(nullptr, 1, 0);
        elsewhere.pTravInfo(y, elsewhere.newTravInfo());
        {
            // Scoped so that the traversal is destroyed, and its records are gone, before the
            // checks below.
            std::unique_ptr<GRTraversal> search;
            if (c.deep)
                search = std::make_unique<GRDFS>(graph->digraph.get(), c.mode, c.topological);
            else
                search = std::make_unique<GRBFS>(graph->digraph.get(), c.mode, c.topological);
            search->traverse();
            std::string visits = graph->namesOf(search->pTraversalDList());
            EXPECT_EQ(std::multiset<char>(visits.begin(), visits.end()), std::multiset<char>({'a', 'b'}));
        }
        EXPECT_EQ(elsewhere.pTravInfo(y)->pParent(), nullptr);
        // Attached by hand above, so taken off by hand before y returns to the digraph.
        elsewhere.deleteTravInfoOfNode(y);
        EXPECT_EQ(x->hasTravInfo(), 0);
        for (GREdge* edge : graph->edges) {
            EXPECT_EQ(edge->traversed(), 0);
            EXPECT_EQ(edge->reversed(), 0);
        }
        EXPECT_EQ(graph->edges[0]->pFromNode(), x);
        EXPECT_EQ(graph->edges[2]->pToNode(), y);
        // Back into the digraph, which then owns them again.
        graph->digraph->insertNode(x);
        graph->digraph->insertNode(y);
    }
}

TEST(GRSeedBFS, SeedsOfAnotherDigraphFallBackToTheMode)
{
    auto graph = makeGraph("abc", "ab bc");
    auto other = makeGraph("x", "");
    GRSeedBFS search(graph->digraph.get(), (*other)['x'], 1, 0);
    search.breadthFirstSearch();
    EXPECT_EQ(graph->namesOf(search.pTraversalDList()), "abc");
    // The foreign seed is passed over and mode 1 starts at a, so b has distance 1 and c has 2.
    EXPECT_EQ(search.pDistInfo((*graph)['c'])->distance(), 2);
    // From b along the edges; a starts a component of its own at distance 0.
    EXPECT_EQ(search.pFurthestNodeFrom((*graph)['b']), (*graph)['c']);
}

TEST(GRPOBFS, FindsTheSmallerNodeAndForgetsItBetweenQuestions)
{
    auto graph = makeGraph("abcd", "ab");
    GRPOBFS search(graph->digraph.get(), 1, 0);
    EXPECT_EQ(search.findSmallerNode((*graph)['a'], (*graph)['b']), (*graph)['a']);
    EXPECT_EQ(search.findSmallerNode((*graph)['b'], (*graph)['a']), (*graph)['a']);
    // Incomparable nodes whose searches never meet: no answer, not the last one.
    EXPECT_EQ(search.findSmallerNode((*graph)['c'], (*graph)['d']), nullptr);
}

TEST(GRTraversal, DeepPathDoesNotExhaustTheCallStack)
{
    // A recursive search would need up to 100000 nested calls on this path. Each node but the two
    // ends separates it, which gives 99998 cutvertices.
    TestGraph graph;
    GRNode* previous = graph.digraph->addNode();
    for (int i = 1; i < 100000; ++i) {
        GRNode* next = graph.digraph->addNode();
        graph.digraph->addEdge(previous, next);
        previous = next;
    }
    GRBiconn search(graph.digraph.get(), 2);
    search.depthFirstSearch();
    EXPECT_EQ(search.pTraversalDList()->itemsInDList(), 100000);
    EXPECT_EQ(search.pCutverticesDList()->itemsInDList(), 99998);
}

} // namespace
