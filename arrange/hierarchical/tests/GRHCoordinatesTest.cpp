/*
 * Moves nodes by hand and checks where the final placement puts them, along with a few values left
 * by the draft placement. The tests seat the nodes on levels with placeRows first, since
 * positionFinal works on those levels, and then read coordinates and orders back through the
 * fixture.
 */
#include "GRHLevelFixture.h"
#include "gr/hierarchical/GRHTailor.h"

#include <gtest/gtest.h>

TEST(GRHCoordinatesTest, WithoutEdgesTheLevelsKeepTheirPlacement)
{
    LevelFixture f(2, {});
    f.placeRows({{0, 1}});
    f.nodes[0]->moveTo(-300, 7);
    f.view()->positionFinal();
    EXPECT_EQ(f.nodes[0]->x(), -300);
    EXPECT_EQ(f.nodes[0]->y(), 7);
}

TEST(GRHCoordinatesTest, ProperHierarchyFinalPlacementKeepsEveryOrder)
{
    LevelFixture f(6, {{0, 3}, {1, 2}, {2, 5}, {3, 4}});
    f.placeRows({{0, 1}, {2, 3}, {4, 5}});
    f.view()->positionFinal();
    // Both gaps still have a crossing here, so unchanged orders show that positionFinal moves
    // nodes without reordering levels.
    EXPECT_EQ(f.order(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(f.order(2), (std::vector<int>{4, 5}));
    // Soft edges sort once more.
    f.view()->pHExpert()->softEdges(1);
    f.view()->positionFinal();
    EXPECT_EQ(f.view()->numberOfCrossings(), 0);
}

TEST(GRHCoordinatesTest, DraftCentreIsZeroWithoutFixedLevels)
{
    LevelFixture f(2, {{0, 1}});
    // 55 is a marker: reading 0 after placeRows shows that the value was written again.
    f.digraph.pBoundingRect()->x(55);
    f.placeRows({{0}, {1}});
    EXPECT_EQ(f.digraph.pBoundingRect()->x(), 0);
    EXPECT_EQ(f.view()->smallestHeight(), 10);
    EXPECT_FALSE(f.view()->overlappingLevelFrames(f.levelAt(0), nullptr));
}

TEST(GRHCoordinatesTest, FinalPlacementCentresChildrenUnderParents)
{
    // A fork: the parent ends above the middle of its two children.
    LevelFixture f(3, {{0, 1}, {0, 2}});
    f.placeRows({{0}, {1, 2}});
    // The parent starts far off to the left, so only the placement can bring it over its children.
    f.nodes[0]->moveTo(-300, f.nodes[0]->y());
    f.view()->positionFinal();
    EXPECT_EQ(f.nodes[0]->x(), f.nodes[1]->x() + (f.nodes[2]->x() - f.nodes[1]->x()) / 2);
    EXPECT_LE(f.nodes[1]->right(), f.nodes[2]->left());
    EXPECT_GT(f.nodes[0]->y(), f.nodes[1]->y());
    EXPECT_EQ(f.nodes[1]->y(), f.nodes[2]->y());
}
