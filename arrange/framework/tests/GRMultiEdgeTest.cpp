// Parallel edges, two-cycles and self-loops.
#include "TestStyles.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace {

// Parallel edges ten units apart.
class SpacedLine : public LineOnFramework {
public:
    using LineOnFramework::LineOnFramework;
    // The offsets expected in SideBySideNodesSpreadVertically follow from this 10: two routes lie
    // 5 to either side of the middle. The number of parallel edges that fit on a node depends on
    // it too.
    long vMultiEdgeSpacing() override { return 10; }
    // Static, so a test can read it without reaching the view that did the positioning. Tests set
    // it to -1 before a run, which tells a run that never got to positioning from one that saw no
    // edges.
    static long edgesWhilePositioning;
    // Counts before handing on to the base, so the number is what the style gets to see:
    // representatives only, with grouped edges and self-loops already out of the digraph.
    void positionDraft() override
    {
        edgesWhilePositioning = pDigraph()->numberOfEdges();
        LineOnFramework::positionDraft();
    }
};
long SpacedLine::edgesWhilePositioning = -1;

class MultiEdges : public testing::Test {
protected:
    // The cast is unchecked and holds only while the installed style derives from GRStyleDigraph.
    GRStyleDigraph* view() { return static_cast<GRStyleDigraph*>(digraph->pStyleDigraph()); }
    std::vector<GREdge*> parallel(GRNode* from, GRNode* to, int count)
    {
        std::vector<GREdge*> edges;
        for (int i = 0; i < count; ++i)
            edges.push_back(digraph->addEdge(from, to));
        return edges;
    }

    // Declared before the digraph, so the style is installed first and removed last: the digraph
    // is created and destroyed while its style is still there.
    StyleInstalled<SpacedLine> style{0};
    OwnedDigraph digraph;
};

TEST_F(MultiEdges, GroupsAsManyAsFitAndSpreadsTheRestOverTheRepresentatives)
{
    auto [a, b] = addNodes<2>(digraph);
    // Five edges meet four slots, so one representative is not enough. e[0] and e[4] stay in the
    // digraph and the other three are dealt out in turn: e[1] to e[0], e[2] to e[4], e[3] to e[0]
    // again.
    const std::vector<GREdge*> e = parallel(a, b, 5);
    ASSERT_EQ(view()->slotsAvailable(e[0]), 4);

    view()->preprocessMultiEdges();
    EXPECT_THAT(objects<GREdge>(digraph->pEdgeDList()), testing::ElementsAre(e[0], e[4]));
    EXPECT_THAT(objects<GREdge>(e[0]->pMultiEdgeDList()), testing::ElementsAre(e[1], e[3]));
    EXPECT_THAT(objects<GREdge>(e[4]->pMultiEdgeDList()), testing::ElementsAre(e[2]));
    // No postprocessing follows here, so the grouped edges never return to the digraph and the
    // test has to delete them. The lists are emptied first so that the representatives hold no
    // pointers to deleted edges.
    e[0]->pMultiEdgeDList()->deleteAllFromDList();
    e[4]->pMultiEdgeDList()->deleteAllFromDList();
    for (GREdge* edge : {e[1], e[2], e[3]})
        delete edge;
}

TEST_F(MultiEdges, ARunPutsEveryParallelEdgeBackWithItsOwnRoute)
{
    auto [a, b] = addNodes<2>(digraph);
    const std::vector<GREdge*> e = parallel(a, b, 5);
    SpacedLine::edgesWhilePositioning = -1;
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    // The two representatives of the grouping above; the other three edges are away until
    // postprocessing.
    EXPECT_EQ(SpacedLine::edgesWhilePositioning, 2);
    // The order counts as well as the number: the edges must stand as they were added, although
    // e[1] to e[3] left the list and came back.
    EXPECT_THAT(objects<GREdge>(digraph->pEdgeDList()), testing::ElementsAreArray(e));
    for (GREdge* edge : e) {
        EXPECT_EQ(edge->pMultiEdgeDList()->itemsInDList(), 0);
        EXPECT_TRUE(edge->pFromPad()->connected());
        EXPECT_TRUE(edge->pToPad()->connected());
        ASSERT_NE(edge->pChildPathDigraph(), nullptr);
        EXPECT_EQ(edge->pChildPathDigraph()->numberOfEdges(), 1);
    }
    // Detection is back on for the next run.
    EXPECT_EQ(digraph->pExpert()->detectMultiEdges(), 1);
}

TEST_F(MultiEdges, WithoutDetectionParallelEdgesStaySeparate)
{
    auto [a, b] = addNodes<2>(digraph);
    parallel(a, b, 3);
    digraph->pExpert()->detectMultiEdges(0);
    // Called directly first, to show that the switch is read by the grouping step itself; the full
    // run below then has to position all three edges.
    view()->preprocessMultiEdges();
    EXPECT_EQ(digraph->numberOfEdges(), 3);
    SpacedLine::edgesWhilePositioning = -1;
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(SpacedLine::edgesWhilePositioning, 3);
}

TEST_F(MultiEdges, UndirectedGroupingCountsEveryEdgeOnce)
{
    // Wide nodes leave room for all four edges, so e[0] is the single representative and its list
    // should hold the other three.
    GRNode* a = addNode(digraph, 200);
    GRNode* b = addNode(digraph, 200);
    digraph->pTailor()->undirected(1);
    std::vector<GREdge*> e = parallel(a, b, 3);
    // Runs against the others. Only because the digraph is undirected does it join their group.
    GREdge* back = digraph->addEdge(b, a);
    const int backReversed = back->reversed();

    view()->preprocessMultiEdges();
    const std::vector<GREdge*> members = objects<GREdge>(e[0]->pMultiEdgeDList());
    EXPECT_EQ(members.size(), 3u);
    // A set drops duplicates, so equal sizes prove that no edge was entered twice, as could happen
    // when edges are collected from both directions.
    EXPECT_EQ(std::set<GREdge*>(members.begin(), members.end()).size(), members.size());
    EXPECT_THAT(members, testing::Contains(back));

    // The opposite member follows the route in its own direction.
    view()->pathsForEachEdge();
    // The representative's path has to exist before this pass, since the members take their routes
    // from it. By the end of pass two the member list is empty and the digraph counts four edges
    // again.
    view()->postprocessMultiEdgesPassOne();
    EXPECT_EQ(back->pFromNode(), b);
    EXPECT_EQ(back->reversed(), backReversed);
    ASSERT_NE(back->pChildPathDigraph(), nullptr);
    view()->postprocessMultiEdgesPassTwo();
    EXPECT_EQ(e[0]->pMultiEdgeDList()->itemsInDList(), 0);
    EXPECT_EQ(digraph->numberOfEdges(), 4);
}

TEST_F(MultiEdges, SideBySideNodesSpreadVertically)
{
    auto [a, b] = addNodes<2>(digraph);
    GREdge* edge = digraph->addEdge(a, b);
    a->moveTo(0, 0);
    b->moveTo(100, 0);
    // The arguments after the edge are the route's index and the number of routes. With index i of
    // n the offset is (i - (n - 1) / 2) * 10, so 0 of 2 gives -5 and 1 of 2 gives 5.
    EXPECT_EQ(view()->xMultiEdgeMove(edge, 0, 2), 0);
    EXPECT_EQ(view()->yMultiEdgeMove(edge, 0, 2), -5);
    EXPECT_EQ(view()->yMultiEdgeMove(edge, 1, 2), 5);
    b->moveTo(0, 100);
    EXPECT_EQ(view()->xMultiEdgeMove(edge, 1, 2), 5);
    EXPECT_EQ(view()->yMultiEdgeMove(edge, 1, 2), 0);
    // On a diagonal the offset of 5 is shared between the axes: 5 / √2 is about 3.5, which comes
    // out as 3 in whole units.
    b->moveTo(100, 100);
    // Up and to the right, the x offset is negated: the routes stay
    // perpendicular to the line between the nodes.
    EXPECT_EQ(view()->xMultiEdgeMove(edge, 1, 2), -3);
    EXPECT_EQ(view()->yMultiEdgeMove(edge, 1, 2), 3);
    // Nodes on the same spot have no line between them to be perpendicular to; the answer is then
    // 0.
    b->moveTo(0, 0);
    EXPECT_EQ(view()->xMultiEdgeMove(edge, 1, 2), 0);
}

TEST_F(MultiEdges, TwoCyclesGetBentPathsUnlessUndirected)
{
    auto [a, b, c] = addNodes<3>(digraph);
    GREdge* ab = digraph->addEdge(a, b);
    GREdge* ba = digraph->addEdge(b, a);
    GREdge* bc = digraph->addEdge(b, c);
    // The undirected case has to come first, because the directed call leaves path digraphs on the
    // edges and the null check would no longer mean anything.
    digraph->pTailor()->undirected(1);
    view()->breakTwoCycles();
    EXPECT_EQ(ab->pChildPathDigraph(), nullptr);

    digraph->pTailor()->undirected(0);
    view()->breakTwoCycles();
    EXPECT_NE(ab->pChildPathDigraph(), nullptr);
    EXPECT_NE(ba->pChildPathDigraph(), nullptr);
    // No edge runs from c back to b, so this one is in no two-cycle and gets no path.
    EXPECT_EQ(bc->pChildPathDigraph(), nullptr);
    EXPECT_EQ(a->touched(), 0);
}

TEST_F(MultiEdges, ARunWithATwoCycleEndsConnected)
{
    auto [a, b] = addNodes<2>(digraph);
    GREdge* ab = digraph->addEdge(a, b);
    GREdge* ba = digraph->addEdge(b, a);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    for (GREdge* edge : {ab, ba}) {
        EXPECT_TRUE(edge->pFromPad()->connected());
        EXPECT_TRUE(edge->pToPad()->connected());
    }
    // Whatever the run did to deal with the cycle, each edge must end up pointing the way it was
    // added.
    EXPECT_EQ(ab->pFromNode(), a);
    EXPECT_EQ(ba->pFromNode(), b);
}

TEST_F(MultiEdges, SelfLoopsAreOutOfTheWayAndComeBackInPlace)
{
    auto [a, b] = addNodes<2>(digraph);
    GREdge* loop = digraph->addEdge(a, a);
    GREdge* ab = digraph->addEdge(a, b);
    GREdge* second = digraph->addEdge(b, b);
    // Apart from its loops this digraph is a tree, which detection would shrink to a single node,
    // leaving no edge to count during positioning.
    digraph->pExpert()->detectTrees(0);
    SpacedLine::edgesWhilePositioning = -1;
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(SpacedLine::edgesWhilePositioning, 1);
    // The loops were first and last in the list and have to return to those places, not simply be
    // appended after ab.
    EXPECT_THAT(objects<GREdge>(digraph->pEdgeDList()), testing::ElementsAre(loop, ab, second));
    EXPECT_TRUE(loop->pFromPad()->connected());
    EXPECT_TRUE(loop->pToPad()->connected());
    EXPECT_EQ(view()->pReflexiveEdgeDList()->itemsInDList(), 0);
}

} // namespace
