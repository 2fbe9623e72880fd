#include "GRHLevelFixture.h"
#include "gr/hierarchical/GRHTailor.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(f.view()->numberOfCrossings(), 2);
}

class GRHScheduleTest : public ::testing::TestWithParam<int> { };

TEST_P(GRHScheduleTest, SweepsUntangleTheLevels)
{
    Crossed f;
    f.view()->pExpert()->highQuality(GetParam());
    f.view()->minimizeEdgeCrossings();
    EXPECT_EQ(f.view()->numberOfCrossings(), 0);
    // Each level keeps its nodes and they do not overlap.
    for (int level = 0; level < 3; ++level) {
        std::vector<int> order = f.order(level);
        ASSERT_EQ(order.size(), 2u);
        EXPECT_LE(f.nodes[order[0]]->right(), f.nodes[order[1]]->left());
    }
}

INSTANTIATE_TEST_SUITE_P(Quality, GRHScheduleTest, ::testing::Values(0, 1));

TEST(GRHCrossingReductionTest, IncrementalLayoutMayKeepEveryOrder)
{
    Crossed f;
    f.view()->pTailor()->incrementalLayout(1);
    f.view()->pHTailor()->reduceCrossingsOnIncremental(0);
    f.view()->minimizeEdgeCrossings();
    EXPECT_EQ(f.order(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(f.view()->numberOfCrossings(), 2);
}

TEST(GRHCrossingReductionTest, OneEdgeIsLeftAlone)
{
    LevelFixture f(3, {{0, 2}});
    f.placeRows({{0, 1}, {2}});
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
    f.node(1)->barycenter(0, -10);
    EXPECT_EQ(f.view()->computeAndPosition(nullptr, 1, 0), 0);
    EXPECT_EQ(f.order(0), (std::vector<int>{1, 0}));
    EXPECT_EQ(f.nodes[0]->x(), x);
}

TEST(GRHCrossingReductionTest, StartLevelsAndTheWidestLevel)
{
    LevelFixture f(4, {{0, 1}, {0, 2}, {0, 3}});
    f.placeRows({{0}, {1, 2, 3}});
    GRHDigraph* view = f.view();
    EXPECT_EQ(view->findStartLevel(2)->pObject(), f.levelAt(0));
    EXPECT_EQ(view->findStartLevel(0)->pObject(), f.levelAt(1));
    EXPECT_EQ(view->findStartLevel(1)->pObject(), f.levelAt(1));
    EXPECT_EQ(view->findStartLevel(3), nullptr);
    EXPECT_EQ(GRHDigraph::oppositeDirection(0), 2);
}
