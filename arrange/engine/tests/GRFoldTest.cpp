// Folding what hangs below or above a node into the fold digraph and bringing
// it back.
#include "GRTestGraphs.h"
#include "GraphTestSupport.h"
#include "gr/GRTailor.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The tree r -> a, r -> b, a -> c, b -> d under the parent x -> r.
std::unique_ptr<TestGraph> tree()
{
    return makeGraph("xrabcd", "xr ra rb ac bd");
}

std::string edgeNames(TestGraph& graph, GRDList* edges)
{
    // Lists the edges in list order as pairs of from and to letters, such as "xr ra".
    std::string text;
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        text += text.empty() ? "" : " ";
        text += graph.nameOf(edge->pFromNode());
        text += graph.nameOf(edge->pToNode());
    }
    return text;
}

bool allConnected(GRDigraph* digraph)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        // A folded edge is back for good only when both pads are connected again; being in the
        // edge list is not enough.
        if (!edge->pFromPad()->connected() || !edge->pToPad()->connected())
            return false;
    }
    return true;
}

TEST(GRFold, FoldingTheChildrenHidesEverythingBelowAndUnfoldingBringsItBack)
{
    auto graph = tree();
    GRDigraph* digraph = graph->digraph.get();
    GRNode* r = graph->node('r');
    // The two lists are optional, and the last argument decides whether the fold is really carried
    // out.
    r->foldChildren(nullptr, nullptr, 1);
    EXPECT_EQ(graph->namesOf(digraph->pNodeDList()), "xr");
    EXPECT_EQ(edgeNames(*graph, digraph->pEdgeDList()), "xr");
    GRDigraph* folded = digraph->pQueryFoldDigraph();
    ASSERT_NE(folded, nullptr);
    EXPECT_EQ(folded->pOwnerOfDigraph(), digraph);
    EXPECT_EQ(graph->namesOf(folded->pNodeDList()), "abcd");

    GRDList waiting;
    r->buildFoldedEdgeDList(&waiting);
    // The latest addition comes first. ac and bd are folded as well but wait for a and b, not for
    // r.
    EXPECT_EQ(edgeNames(*graph, &waiting), "rb ra");

    // A level of -1 means all levels.
    r->unfoldChildren(-1, nullptr, nullptr, 1);
    EXPECT_EQ(digraph->numberOfNodes(), 6);
    EXPECT_EQ(digraph->numberOfEdges(), 5);
    EXPECT_TRUE(allConnected(digraph));
    // The fold digraph stays in existence after it has been emptied.
    EXPECT_EQ(folded->numberOfNodes() + folded->numberOfEdges(), 0);
    EXPECT_EQ(r->outDegree(), 2);
}

TEST(GRFold, WithoutTheFlagOnlyTheListsAreFilled)
{
    auto graph = tree();
    GRDList nodes;
    GRDList edges;
    graph->node('a')->foldChildren(&nodes, &edges, 0);
    EXPECT_EQ(graph->namesOf(&nodes), "c");
    EXPECT_EQ(edgeNames(*graph, &edges), "ac");
    EXPECT_EQ(graph->digraph->numberOfNodes(), 6);
    EXPECT_EQ(graph->digraph->pQueryFoldDigraph(), nullptr);
    // Collecting the nodes must not leave its marks behind, or a later search could take c for
    // visited.
    EXPECT_EQ(graph->node('c')->touched(), 0);

    graph->node('r')->foldParents(&nodes, &edges, 0);
    // The lists still held c and ac from the call before, so the method empties them before
    // filling them.
    EXPECT_EQ(graph->namesOf(&nodes), "x");
}

TEST(GRFold, UnfoldingOneLevelBringsBackTheDirectChildrenOnly)
{
    auto graph = tree();
    GRNode* r = graph->node('r');
    r->foldChildren(nullptr, nullptr, 1);
    GRDList nodes;
    GRDList edges;
    // The same dry run works for unfolding: a and b are listed while the digraph keeps its two
    // visible nodes.
    r->unfoldChildren(1, &nodes, &edges, 0);
    EXPECT_EQ(graph->namesOf(&nodes), "ab");
    EXPECT_EQ(graph->digraph->numberOfNodes(), 2);

    r->unfoldChildren(1, &nodes, &edges, 1);
    EXPECT_EQ(graph->namesOf(graph->digraph->pNodeDList()), "xrab");
    EXPECT_TRUE(allConnected(graph->digraph.get()));
    GRDList waiting;
    graph->node('a')->buildFoldedEdgeDList(&waiting);
    // a came back without its child, so ac now waits at a, which is visible again.
    EXPECT_EQ(edgeNames(*graph, &waiting), "ac");

    // Two levels from x reach through r and a to c and d.
    graph->node('x')->unfoldChildren(3, nullptr, nullptr, 1);
    // Counted from x, r is level 1, a and b are level 2, and c and d are level 3.
    EXPECT_EQ(graph->digraph->numberOfNodes(), 6);
    EXPECT_TRUE(allConnected(graph->digraph.get()));
}

TEST(GRFold, LevelsAreCountedThroughVisibleAndFoldedNodes)
{
    auto graph = makeGraph("rabcd", "ra ab bc cd");
    GRNode* r = graph->node('r');
    graph->node('a')->foldChildren(nullptr, nullptr, 1);
    // a is already visible but still uses up level 1, so b is level 2, c is level 3 and d stays
    // folded.
    r->unfoldChildren(3, nullptr, nullptr, 1);
    EXPECT_EQ(graph->namesOf(graph->digraph->pNodeDList()), "rabc");
    // 0 and -2 bring nothing back: d stays folded and four nodes remain. The unfold with -1 then
    // resets the graph for the next round.
    for (int nothing : {0, -2}) {
        graph->node('c')->foldChildren(nullptr, nullptr, 1);
        r->unfoldChildren(nothing, nullptr, nullptr, 1);
        EXPECT_EQ(graph->digraph->numberOfNodes(), 4);
        r->unfoldChildren(-1, nullptr, nullptr, 1);
    }
}

TEST(GRFold, AnUndirectedDrawingFoldsTheWholeConnectedPart)
{
    // Without directions a is reached against its edge, and c over b. z has no edges and so stays.
    auto graph = makeGraph("rabcz", "ar rb cb");
    graph->digraph->pTailor()->undirected(1);
    graph->node('r')->foldChildren(nullptr, nullptr, 1);
    EXPECT_EQ(graph->namesOf(graph->digraph->pNodeDList()), "rz");
}

TEST(GRFold, ASelfLoopOfTheNodeIsFoldedToo)
{
    // r itself stays visible, so its loop must be folded and reconnected without r being moved.
    auto graph = makeGraph("ra", "rr ra");
    graph->node('r')->foldChildren(nullptr, nullptr, 1);
    EXPECT_EQ(graph->digraph->numberOfEdges(), 0);
    graph->node('r')->unfoldChildren(-1, nullptr, nullptr, 1);
    EXPECT_EQ(graph->digraph->numberOfEdges(), 2);
    EXPECT_TRUE(allConnected(graph->digraph.get()));
}

TEST(GRFold, OneEdgeBringsBackItsNodeAlone)
{
    auto graph = tree();
    GRNode* r = graph->node('r');
    r->foldChildren(nullptr, nullptr, 1);
    // The edges keep the order given to tree(): index 1 is ra and index 3 is ac.
    GREdge* ra = graph->edges[1];
    EXPECT_EQ(graph->node('x')->unfoldEdge(ra), nullptr);
    // ac hangs from a, which is folded itself, so r cannot bring it back; nor can x bring back ra.
    EXPECT_EQ(r->unfoldEdge(graph->edges[3]), nullptr);

    EXPECT_EQ(r->unfoldEdge(ra), ra);
    EXPECT_EQ(graph->namesOf(graph->digraph->pNodeDList()), "xra");
    EXPECT_TRUE(allConnected(graph->digraph.get()));
    GRDList waiting;
    graph->node('a')->buildFoldedEdgeDList(&waiting);
    EXPECT_EQ(edgeNames(*graph, &waiting), "ac");
    // The edge is no longer folded, so a second request finds nothing.
    EXPECT_EQ(r->unfoldEdge(ra), nullptr);
}

TEST(GRFold, EdgesWaitingForANodeThatWentAreDeletedByTheNextUnfold)
{
    auto graph = makeGraph("xyra", "xr yr ra");
    // r goes with all its edges, so yr is folded too although y stays visible.
    graph->node('x')->foldChildren(nullptr, nullptr, 1);
    EXPECT_EQ(graph->namesOf(graph->digraph->pNodeDList()), "xy");
    // Now yr waits for a node that is gone, and the next unfold has to delete it instead of
    // connecting it.
    graph->digraph->discardNode(graph->node('y'));
    graph->node('x')->unfoldChildren(-1, nullptr, nullptr, 1);
    EXPECT_EQ(edgeNames(*graph, graph->digraph->pEdgeDList()), "xr ra");
    EXPECT_EQ(graph->digraph->pQueryFoldDigraph()->numberOfEdges(), 0);
    EXPECT_TRUE(allConnected(graph->digraph.get()));
}

// The address sanitizer watches these: folded edges remember visible nodes
// that go before or after the fold digraph.
TEST(GRFold, FoldedEdgesNeverDangle)
{
    // Variant 0 just destroys the digraph with folded parts, 1 first discards the node the folded
    // edges wait for, and 2 folds that node as well and then discards x.
    for (int variant = 0; variant < 3; ++variant) {
        auto graph = tree();
        graph->node('r')->foldChildren(nullptr, nullptr, 1);
        if (variant == 1)
            graph->digraph->discardNode(graph->node('r'));
        if (variant == 2) {
            graph->node('x')->foldChildren(nullptr, nullptr, 1);
            graph->digraph->discardNode(graph->node('x'));
        }
        // Destroying the digraph here ends the visible and the folded nodes within the loop, while
        // the edges between them are still disconnected.
        graph->digraph.reset();
    }
}

} // namespace

// A layout marks nodes as scratch; a fold after it must take only what hangs
// below the node, in every style.
TEST(GRFold, FoldingAfterALayoutLeavesUnrelatedNodesInPlace)
{
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        // z is connected to nothing, so finding it folded would mean that marks left by the layout
        // had been taken for the fold's own.
        auto graph = makeGraph("rabz", "ra ab");
        GRDigraph* digraph = graph->digraph.get();
        digraph->layoutStyle(style);
        ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
        graph->node('r')->foldChildren(nullptr, nullptr, 1);
        EXPECT_EQ(graph->namesOf(digraph->pNodeDList()), "rz");
        graph->node('r')->unfoldChildren(-1, nullptr, nullptr, 1);
        EXPECT_EQ(digraph->numberOfNodes(), 4);
        EXPECT_EQ(digraph->numberOfEdges(), 2);
    }
}
