/*
 * Checks how crossings between neighbouring levels are counted and removed. Most tests seat nodes
 * with placeRows, set options on the view's expert or tailor objects, run minimizeEdgeCrossings or
 * single computeAndPosition sweeps, and read back orders and positions. Options and constraints
 * have to be in place before the sweep that reads them. The last test runs two separately built
 * copies of a random digraph through two routes and compares the results.
 */
#include "GRHLevelFixture.h"
#include "gr/hierarchical/GRHTailor.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// Two crossing pairs: a->y, b->x over the order (a b)(x y), and the same one
// level further down.
struct Crossed : LevelFixture {
    Crossed()
        : LevelFixture(6, {{0, 3}, {1, 2}, {2, 5}, {3, 4}})
    {
        placeRows({{0, 1}, {2, 3}, {4, 5}});
    }
};

} // namespace

TEST(GRHCrossingReductionTest, CountsCrossingsBetweenNeighbouringLevels)
{
    Crossed f;
    // One crossing per gap: 0->3 against 1->2, and 2->5 against 3->4.
    EXPECT_EQ(f.view()->numberOfCrossings(), 2);
}

class GRHScheduleTest : public ::testing::TestWithParam<int> { };

TEST_P(GRHScheduleTest, SweepsUntangleTheLevels)
{
    Crossed f;
    f.view()->pExpert()->highQuality(GetParam());
    f.view()->minimizeEdgeCrossings();
    // Zero is reachable by turning the middle level alone: over (0 1)(3 2)(4 5) no two edges
    // cross.
    EXPECT_EQ(f.view()->numberOfCrossings(), 0);
    // Each level keeps its nodes and they do not overlap.
    for (int level = 0; level < 3; ++level) {
        std::vector<int> order = f.order(level);
        // An assertion rather than an expectation, because the next line indexes both entries.
        ASSERT_EQ(order.size(), 2u);
        EXPECT_LE(f.nodes[order[0]]->right(), f.nodes[order[1]]->left());
    }
}

INSTANTIATE_TEST_SUITE_P(Quality, GRHScheduleTest, ::testing::Values(0, 1));

TEST(GRHCrossingReductionTest, IncrementalLayoutMayKeepEveryOrder)
{
    Crossed f;
    f.view()->pTailor()->incrementalLayout(1);
    // With this switched off in an incremental layout, the step must leave the orders alone, so
    // both crossings stay.
    f.view()->pHTailor()->reduceCrossingsOnIncremental(0);
    f.view()->minimizeEdgeCrossings();
    EXPECT_EQ(f.order(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(f.view()->numberOfCrossings(), 2);
}

TEST(GRHCrossingReductionTest, OneEdgeIsLeftAlone)
{
    LevelFixture f(3, {{0, 2}});
    f.placeRows({{0, 1}, {2}});
    // A place far from the drafted one, so that a sweep moving the node would show.
    f.nodes[0]->moveTo(-500, f.nodes[0]->y());
    f.digraph.running(1);
    f.view()->minimizeEdgeCrossings();
    EXPECT_EQ(f.nodes[0]->x(), -500);
    // The step still reports its share.
    EXPECT_EQ(f.digraph.percentageComplete(), 13);
    f.digraph.running(0);
}

TEST(GRHCrossingReductionTest, SingleFixedLevelIsOnlySortedByItsBarycentres)
{
    LevelFixture f(2, {{0, 1}});
    f.node(0)->pHConstraint()->setConstrained(2);
    f.placeRows({{0, 1}});
    const long x = f.nodes[0]->x();
    f.node(0)->barycenter(0, 10);
    // The barycentres are set by hand and disagree with the order: -10 sorts node 1 before node 0,
    // whose value is 10.
    f.node(1)->barycenter(0, -10);
    EXPECT_EQ(f.view()->computeAndPosition(nullptr, 1, 0), 0);
    EXPECT_EQ(f.order(0), (std::vector<int>{1, 0}));
    // Node 0 is constrained, so it changes its rank in the level but not its x.
    EXPECT_EQ(f.nodes[0]->x(), x);
}

TEST(GRHCrossingReductionTest, StartLevelsAndTheWidestLevel)
{
    LevelFixture f(4, {{0, 1}, {0, 2}, {0, 3}});
    f.placeRows({{0}, {1, 2, 3}});
    GRHDigraph* view = f.view();
    // Argument 2 gives the first level, 0 the last and 1 the one with most nodes. Here the last
    // level is also the widest, with three nodes against one, so 0 and 1 agree. Other values give
    // null.
    EXPECT_EQ(view->findStartLevel(2)->pObject(), f.levelAt(0));
    EXPECT_EQ(view->findStartLevel(0)->pObject(), f.levelAt(1));
    EXPECT_EQ(view->findStartLevel(1)->pObject(), f.levelAt(1));
    EXPECT_EQ(view->findStartLevel(3), nullptr);
    EXPECT_EQ(GRHDigraph::oppositeDirection(0), 2);
}

// The draft schedule reads every node's neighbours from arrays gathered
// before its sweeps; the same two sweeps run one by one follow the edge lists.
// Both leave the same orders, places and barycentres, with stretchable nodes,
// nodes fixed across the flow, parallel edges and an edge within a level.
TEST(GRHCrossingReductionTest, GatheredNeighboursSweepLikeTheEdgeLists)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // The mapping from generator to range is left to the standard library, so a seed may give
        // another digraph on another platform. Both runs below share one set of rows and arcs, so
        // the comparison holds all the same.
        auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
        // Two to six rows of one to eight nodes, numbered on from row to row.
        std::vector<std::vector<int>> rows(std::size_t(2 + pick(5)));
        int count = 0;
        for (auto& row : rows)
            for (int i = 1 + pick(8); i > 0; --i)
                row.push_back(count++);
        std::vector<std::pair<int, int>> arcs;
        for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
            for (int e = 2 + pick(12); e > 0; --e) {
                arcs.emplace_back(rows[r][std::size_t(pick(int(rows[r].size())))],
                    rows[r + 1][std::size_t(pick(int(rows[r + 1].size())))]);
                // Doubles the arc just added when the countdown passes a multiple of 5: starting
                // from 12, this happens at 10 and at 5.
                if (e % 5 == 0)
                    arcs.push_back(arcs.back());
            }
        }
        // There are at least two rows, so rows[1] exists; an edge within it needs two nodes.
        if (seed % 4 == 0 && rows[1].size() > 1)
            arcs.emplace_back(rows[1][0], rows[1][1]);
        std::vector<std::unique_ptr<LevelFixture>> both;
        for (int run = 0; run < 2; ++run) {
            both.push_back(std::make_unique<LevelFixture>(count, arcs));
            LevelFixture& f = *both.back();
            for (int i = 0; i < count; ++i) {
                if (i % 7 == 3)
                    f.node(i)->stretchable(1);
                // A node can be both stretchable and fixed; 38 is the first such index (38 % 7 = 3
                // and 38 % 11 = 5).
                if (i % 11 == 5)
                    f.node(i)->pHConstraint()->setConstrained(4);
            }
            f.placeRows(rows);
            if (run == 0) {
                f.view()->decreaseEdgeCrossingsDraftQuality();
            } else {
                // These two calls have to follow the draft schedule's own directions, 0 and then
                // 2; another order could end in other positions.
                f.view()->computeAndPosition(nullptr, 1, 0);
                f.view()->computeAndPosition(nullptr, 1, 2);
            }
        }
        for (std::size_t level = 0; level < rows.size(); ++level)
            EXPECT_EQ(both[0]->order(int(level)), both[1]->order(int(level)));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(both[0]->nodes[std::size_t(i)]->x(), both[1]->nodes[std::size_t(i)]->x());
            // The comparison is exact, so both routes have to do the same arithmetic and not
            // merely come close.
            for (int d = 0; d < 3; ++d)
                EXPECT_EQ(both[0]->node(i)->barycenter(d), both[1]->node(i)->barycenter(d));
        }
    }
}
