/*
 * Follows nodes from their first level assignment through the steps that correct it: strong edges,
 * spreading of chains, overlap of fixed nodes, turning of upward edges, bends for long edges and
 * moving of roots. Most tests call topologicalBuildLevels first, because the later steps move
 * nodes between levels that must already exist; others seat them with placeRows. Results are read
 * as level numbers by node index, counted from 0 at the top. Steps run on the view directly,
 * without layout(), so each test sets up the options it needs.
 */
#include "GRHLevelFixture.h"
#include "gr/GRPathDigraph.h"
#include "gr/hierarchical/GRHBFS.h"
#include "gr/hierarchical/GRHTailor.h"

#include <gtest/gtest.h>
#include <random>

TEST(GRHLevelListTest, NumbersFollowPositionsThroughInsertionAndRemoval)
{
    LevelFixture f(0, {});
    GRHDigraph* view = f.view();
    GRHLevel* first = view->addHLevel(nullptr);
    GRHLevel* third = view->addHLevel(first);
    // Goes in right after first and so pushes third from 1 to 2, although third was made earlier.
    GRHLevel* second = view->addHLevel(first);
    EXPECT_EQ(first->number(), 0);
    EXPECT_EQ(second->number(), 1);
    EXPECT_EQ(third->number(), 2);
    // The second argument is a distance from the given level: 2 steps on from first is third,
    // while 3 steps back from third leaves the list and gives null.
    EXPECT_EQ(view->pFindHLevel(first, 2), third);
    EXPECT_EQ(view->pFindHLevel(third, -3), nullptr);
    // The query form gives null past the end, where pNextHLevel would add a level.
    EXPECT_EQ(view->pQueryNextHLevel(third), nullptr);
    // Takes the address of the pointer and clears it, so the caller is not left with a dangling
    // one. The levels behind move up by one.
    view->discardHLevel(&second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third->number(), 1);
    // Asking past either end makes the level.
    GRHLevel* made = view->pPrevHLevel(first);
    // The new level goes in front and takes number 0, so third moves from 1 to 2.
    EXPECT_EQ(made->number(), 0);
    EXPECT_EQ(third->number(), 2);
    EXPECT_EQ(view->pNextHLevel(third)->number(), 3);
    // No level ever received a node, so all of them go.
    view->discardEmptyHLevels();
    EXPECT_EQ(view->pHLevelDList()->itemsInDList(), 0);
}

struct LevelCase {
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores
    // and needs it to be unique in the suite.
    const char* name;
    int nodes;
    std::vector<std::pair<int, int>> arcs;
    int averaged;
    // The expected level of each node, by node index.
    std::vector<int> levels;
};

class GRHBuildLevelsTest : public ::testing::TestWithParam<LevelCase> { };

TEST_P(GRHBuildLevelsTest, NodesLieOneLevelBelowTheirLowestParent)
{
    const LevelCase& c = GetParam();
    LevelFixture f(c.nodes, c.arcs);
    f.view()->pHExpert()->averagedLevelAssignment(c.averaged);
    f.view()->topologicalBuildLevels();
    EXPECT_EQ(f.levels(), c.levels);
    // The search object used for building must be gone once the levels stand.
    EXPECT_EQ(f.view()->pHBFS(), nullptr);
}

// Counted from 0, node 4 can stand on level 0 as a source or on level 2 right above node 3.
// Averaging gives (0 + 2) / 2 = 1; without it the node stays on 0. In the cycle, 2->0 does not
// push node 0 down.
INSTANTIATE_TEST_SUITE_P(Cases, GRHBuildLevelsTest,
    ::testing::Values(LevelCase{"shortcut", 3, {{0, 1}, {1, 2}, {0, 2}}, 0, {0, 1, 2}},
        LevelCase{"twoSources", 4, {{0, 2}, {1, 2}, {2, 3}}, 0, {0, 0, 1, 2}},
        LevelCase{"cycle", 3, {{0, 1}, {1, 2}, {2, 0}}, 0, {0, 1, 2}}, LevelCase{"loose", 2, {}, 0, {0, 0}},
        // The source of a side branch lies between its place from the sources
        // (level 1) and from the sinks (level 3), rounded down.
        LevelCase{"averaged", 5, {{0, 1}, {1, 2}, {2, 3}, {4, 3}}, 1, {0, 1, 2, 3, 1}},
        LevelCase{"notAveraged", 5, {{0, 1}, {1, 2}, {2, 3}, {4, 3}}, 0, {0, 1, 2, 3, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(GRHStrongEdgeTest, StrongEdgePullsItsSourceDownToItsTarget)
{
    // a->b->c->t and a strong s->t: s ends right above t.
    LevelFixture f(5, {{0, 1}, {1, 2}, {2, 3}, {4, 3}});
    f.view()->pHExpert()->hasStrongEdges(1);
    f.edge(3)->strength(2);
    // The order matters: the two steps after this one shift nodes between levels that the build
    // has made.
    f.view()->topologicalBuildLevels();
    f.view()->pushDownParents();
    f.view()->pullUpChildren();
    EXPECT_EQ(f.levels(), (std::vector<int>{0, 1, 2, 3, 2}));
}

TEST(GRHStrongEdgeTest, ContradictingStrongEdgesStillTerminate)
{
    // u->v strong beside u->w->v cannot keep u and v on neighbouring levels.
    LevelFixture f(3, {{0, 2}, {0, 1}, {1, 2}});
    f.view()->pHExpert()->hasStrongEdges(1);
    f.view()->pHTailor()->properHierarchy(1);
    f.edge(0)->strength(2);
    f.view()->topologicalBuildLevels();
    f.view()->pushDownParents();
    f.view()->pullUpChildren();
    // Node 1 has to fit between 0 and 2, so no layering gives the strong edge a span of 1. The
    // exact levels are therefore left open; finishing with every node on a level is what counts.
    for (int level : f.levels())
        EXPECT_GE(level, 0);
}

TEST(GRHStrongEdgeTest, ConflictLevellingKeepsEveryEdgeGoingDown)
{
    // The compaction's use: a conflict digraph with strong runs of one node.
    LevelFixture f(7, {{0, 1}, {1, 2}, {0, 3}, {3, 4}, {4, 2}, {5, 6}, {6, 2}, {5, 4}});
    f.view()->pHExpert()->hasStrongEdges(1);
    f.view()->pHTailor()->properHierarchy(1);
    f.edge(1)->strength(2);
    f.edge(5)->strength(2);
    f.view()->topologicalBuildLevels();
    f.view()->pushDownParents();
    f.view()->pullUpChildren();
    for (GREdge* edge : f.edges) {
        const int from = static_cast<GRHNode*>(edge->pFromNode()->pHNode())->pHLevel()->number();
        const int to = static_cast<GRHNode*>(edge->pToNode()->pHNode())->pHLevel()->number();
        EXPECT_LT(from, to);
    }
    // The path 0->3->4->2 holds node 2 at least three levels below node 0, so node 1 cannot stay
    // right under node 0: the strong edge draws it down to the level above node 2.
    EXPECT_EQ(f.level(2) - f.level(1), 1);
    EXPECT_EQ(f.level(6) - f.level(5), 1);
}

TEST(GRHDistributeTest, ChainsSpreadOverTheLevelsTheySpan)
{
    // a->b->c besides a six-edge path from a to c: b moves from level 1 to
    // 0 + 6 / 2 = 3. The six-edge path has ratio 1 and stays.
    LevelFixture f(8, {{0, 1}, {1, 2}, {0, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 2}});
    f.view()->topologicalBuildLevels();
    // Pins the start, so that the 3 expected below can only come from the spreading.
    ASSERT_EQ(f.level(1), 1);
    f.view()->distributeBetweenLevels();
    EXPECT_EQ(f.levels(), (std::vector<int>{0, 3, 6, 1, 2, 3, 4, 5}));
    // Moving the chain must not change the digraph: it still has its eight edges, and node 1 one
    // in and one out.
    EXPECT_EQ(f.digraph.numberOfEdges(), 8);
    EXPECT_EQ(f.nodes[1]->inDegree(), 1);
    EXPECT_EQ(f.nodes[1]->outDegree(), 1);
}

TEST(GRHDistributeTest, ChainThatFillsItsSpanStays)
{
    LevelFixture f(4, {{0, 1}, {1, 2}, {0, 3}, {3, 2}});
    f.view()->topologicalBuildLevels();
    f.view()->distributeBetweenLevels();
    // Both chains have two edges over a span of two levels, a ratio of 1, so nodes 1 and 3 have
    // nowhere to spread.
    EXPECT_EQ(f.levels(), (std::vector<int>{0, 1, 2, 1}));
}

TEST(GRHVerticalOverlapTest, FixedNodesWithoutEdgesShareLevelsWhereTheyOverlap)
{
    LevelFixture f(3, {});
    f.nodes[0]->moveTo(0, 0);
    f.nodes[1]->moveTo(50, 5);
    f.nodes[2]->moveTo(0, -100);
    for (int i = 0; i < 3; ++i)
        f.node(i)->pHConstraint()->setConstrained(2);
    f.view()->verticalOverlapWithoutEdges();
    // Heights 0 and 5 overlap and share a level although the x values differ; the node at -100 is
    // clear of both and starts the next level.
    EXPECT_EQ(f.levels(), (std::vector<int>{0, 0, 1}));
}

TEST(GRHVerticalOverlapTest, OneFreeNodeLevelsThemAllByTheSearch)
{
    LevelFixture f(3, {});
    f.nodes[2]->moveTo(0, -100);
    f.node(0)->pHConstraint()->setConstrained(2);
    f.node(2)->pHConstraint()->setConstrained(2);
    f.view()->verticalOverlapWithoutEdges();
    // Node 1 is free, so heights no longer decide: without edges all three are sources and land on
    // level 0, even the one at -100.
    EXPECT_EQ(f.levels(), (std::vector<int>{0, 0, 0}));
}

TEST(GRHProperHierarchyTest, TwoLevelsHaveNoLongSpanEdges)
{
    LevelFixture f(3, {{0, 1}, {0, 2}});
    f.view()->topologicalBuildLevels();
    f.view()->detectLongSpanEdges();
    EXPECT_EQ(f.view()->pLongSpanEdgeDList()->itemsInDList(), 0);
}

TEST(GRHPointDownTest, UpwardEdgesAreTurned)
{
    LevelFixture f(3, {{0, 1}, {1, 2}});
    // The rows are upside down: node 0 ends lowest, so both edges point up before the call.
    f.placeRows({{2}, {1}, {0}});
    f.view()->makeEdgesPointDown();
    EXPECT_EQ(f.edges[0]->pFromNode(), f.nodes[1]);
    // The flag records the turn, so that the edge can be given its own direction back later.
    EXPECT_TRUE(f.edges[0]->reversed());
    EXPECT_TRUE(f.edge(1)->pointsDown());
    // A second call leaves them.
    f.view()->makeEdgesPointDown();
    EXPECT_EQ(f.edges[0]->pFromNode(), f.nodes[1]);
}

// An edge that cannot point down (a self-loop, or one along a level between
// nodes at one height) turns on every call.
TEST(GRHPointDownTest, EdgesThatCannotPointDownTurnEveryTime)
{
    LevelFixture f(3, {{0, 0}, {1, 2}});
    f.placeRows({{0, 1, 2}});
    f.view()->makeEdgesPointDown();
    EXPECT_TRUE(f.edges[0]->reversed());
    EXPECT_TRUE(f.edges[1]->reversed());
    f.view()->makeEdgesPointDown();
    // Each call flips the flag, so it goes from false to true and back; an even number of calls
    // leaves these edges as they were.
    EXPECT_FALSE(f.edges[0]->reversed());
    EXPECT_FALSE(f.edges[1]->reversed());
}

TEST(GRHIncrementalLevelsTest, EarlierNodesKeepTheirLinesAndNewOnesHangBelow)
{
    // a and b were laid out before, one line apart; c is new at the origin.
    LevelFixture f(4, {{0, 1}, {1, 2}});
    f.nodes[0]->moveTo(10, 0);
    f.nodes[1]->moveTo(10, -50);
    // Only 3 below node 1's line, but not marked as laid before: it ends on level 2 and not on
    // that line.
    f.nodes[3]->moveTo(40, -53);
    f.node(0)->isPreviouslyLaid(1);
    f.node(1)->isPreviouslyLaid(1);
    f.view()->pTailor()->incrementalLayout(1);
    f.view()->topologicalBuildLevels();
    EXPECT_EQ(f.levels(), (std::vector<int>{0, 1, 2, 2}));
    // The new node started at x 0 and takes over the 10 of its parent, node 1.
    EXPECT_EQ(f.nodes[2]->x(), 10);
}

TEST(GRHProperHierarchyTest, LongEdgesGetOneBendPerCrossedLevel)
{
    LevelFixture f(4, {{0, 1}, {1, 2}, {2, 3}, {0, 3}});
    f.view()->topologicalBuildLevels();
    f.view()->positionDraft();
    f.view()->makeProperHierarchy();
    GRPathDigraph* path = f.edges[3]->pChildPathDigraph();
    ASSERT_NE(path, nullptr);
    // The edge 0->3 crosses levels 1 and 2, hence two bends.
    EXPECT_EQ(path->numberOfNodes(), 2);
    // The list of long edges is used up once they have been cut into bends.
    EXPECT_EQ(f.view()->pLongSpanEdgeDList()->itemsInDList(), 0);
}

struct DummyWidthCase {
    const char* name;
    long width;
    int longEdges;
    long expected;
};

class GRHDummyWidthTest : public ::testing::TestWithParam<DummyWidthCase> { };

// Bends take the mean node width while they are few, and narrow as they grow
// in number; they are never narrower than 1.
TEST_P(GRHDummyWidthTest, BendWidthFollowsTheNumberOfBends)
{
    const DummyWidthCase& c = GetParam();
    std::vector<std::pair<int, int>> arcs{{0, 1}, {1, 2}, {2, 3}};
    // Every added 0->3 edge crosses two levels and so brings two bends: 1, 2 and 21 edges make 2,
    // 4 and 42 bends, for which widths of 20, 18 and 10 are expected.
    for (int i = 0; i < c.longEdges; ++i)
        arcs.emplace_back(0, 3);
    LevelFixture f(4, arcs, c.width);
    f.view()->topologicalBuildLevels();
    f.view()->detectLongSpanEdges();
    f.view()->setFinalDummyNodeAttributes();
    EXPECT_EQ(f.view()->pDummyNode()->width(), c.expected);
    // No makeProperHierarchy call follows to use up the list, so it is emptied by hand before the
    // fixture goes.
    f.view()->pLongSpanEdgeDList()->deleteAllFromDList();
}

INSTANTIATE_TEST_SUITE_P(Cases, GRHDummyWidthTest,
    ::testing::Values(DummyWidthCase{"fewBends", 20, 1, 20}, DummyWidthCase{"someBends", 20, 2, 18},
        DummyWidthCase{"manyBends", 20, 21, 10}, DummyWidthCase{"zeroWidths", 0, 1, 1}),
    [](const auto& info) { return info.param.name; });

TEST(GRHLevelEndsTest, RootsMoveToTheMeanLevelOfTheirChildren)
{
    // r's children lie on levels 2 and 4: r moves to level 3, and the empty
    // first level goes.
    LevelFixture f(5, {{0, 2}, {0, 4}});
    f.view()->pTailor()->undirected(1);
    f.placeRows({{0}, {1}, {2}, {3}, {4}});
    f.view()->levelRoots();
    // The root moves to (2 + 4) / 2 = 3. Dropping the old first level then lowers every number by
    // one, which leaves the root on 2 and the others on 0 to 3.
    EXPECT_EQ(f.levels(), (std::vector<int>{2, 0, 1, 2, 3}));
    // Node 2 now lies above the root, so the edge between them was turned to keep pointing down.
    EXPECT_EQ(f.edges[0]->pFromNode(), f.nodes[2]);
    // Directed layouts leave roots alone.
    LevelFixture g(3, {{0, 2}});
    g.placeRows({{0}, {1}, {2}});
    g.view()->levelRoots();
    EXPECT_EQ(g.levels(), (std::vector<int>{0, 1, 2}));
}

// The compaction's guarantee: on seeded random digraphs whose strong edges fit
// some layering, every edge goes down and every strong edge spans one level.
TEST(GRHStrongEdgeTest, SolvableStrongEdgesAreMet)
{
    // The standard fixes the output of this generator and the draws below are taken in a fixed
    // order, so the 200 digraphs are the same on every platform.
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        const int count = 3 + static_cast<int>(random() % 20);
        // A layering on levels 0 to 8 drawn first. It is one valid answer, which proves that the
        // strong edges chosen below can be met.
        std::vector<int> wanted(static_cast<std::size_t>(count));
        for (int& level : wanted)
            level = static_cast<int>(random() % 9);
        std::vector<std::pair<int, int>> arcs;
        std::vector<bool> strong;
        for (int k = 0; k < 3 * count; ++k) {
            const int a = static_cast<int>(random() % count);
            const int b = static_cast<int>(random() % count);
            // Keeps only arcs that go down in the drawn layering, so there are no cycles and no
            // self-loops.
            if (wanted[a] >= wanted[b])
                continue;
            arcs.emplace_back(a, b);
            // Only an arc over exactly one drawn level may be strong, and about three in four of
            // those are. The second draw happens only when the first condition holds.
            strong.push_back(wanted[b] == wanted[a] + 1 && random() % 4 != 0);
        }
        LevelFixture f(count, arcs);
        f.view()->pHExpert()->hasStrongEdges(1);
        f.view()->pHTailor()->properHierarchy(1);
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            if (strong[i])
                f.edge(static_cast<int>(i))->strength(2);
        }
        f.view()->topologicalBuildLevels();
        f.view()->pushDownParents();
        f.view()->pullUpChildren();
        SCOPED_TRACE(round);
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            // The span is checked and not the drawn levels, since other layerings can meet the
            // same edges.
            const int span = f.level(arcs[i].second) - f.level(arcs[i].first);
            EXPECT_GE(span, 1);
            if (strong[i]) {
                EXPECT_EQ(span, 1);
            }
        }
    }
}

TEST(GRHVerticalOverlapTest, FixedNodesOnLaterLevelsJoinTheLevelTheyOverlap)
{
    // a and c keep their y, which overlap; c leaves its own level for a's.
    LevelFixture f(3, {{1, 2}});
    f.placeRows({{0, 1}, {2}});
    // Nodes are moved after placeRows, which would otherwise set their places itself. Node 2 is
    // still on the second level while its height already overlaps node 0's.
    f.nodes[0]->moveTo(0, 0);
    f.nodes[2]->moveTo(100, 4);
    f.node(0)->pHConstraint()->setConstrained(2);
    f.node(2)->pHConstraint()->setConstrained(2);
    f.view()->verticalOverlapWithEdges();
    // Overlap of fixed nodes wins over the edge 1->2, whose ends now share a level.
    EXPECT_EQ(f.levels(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(f.order(0), (std::vector<int>{0, 1, 2}));
    // The second level lost its only node and has to go as well.
    EXPECT_EQ(f.view()->pHLevelDList()->itemsInDList(), 1);
}
