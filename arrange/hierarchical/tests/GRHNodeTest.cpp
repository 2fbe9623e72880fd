/*
 * Checks a node's layered view: barycentres from its neighbours, constraints, orientation changes,
 * staggering, copying and moving parents to higher levels. Each test builds a few nodes in a
 * GRHData, reaches the view through pIHNode and compares plain numbers. The view acts on the node
 * it belongs to, so many checks read the node's own x, y and width after a call on the view.
 */
#include "GRHDataFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(GRHNodeTest, BarycentreUsesPortsInRangeAndTheCentreOtherwise)
{
    struct Case {
        int port;
        int expected;
    };
    // The parent spans 0 to 80, and three ports split that into four parts of 20, so port 2 lies
    // at 40 and port 3 at 60. Ports 0 and 4 are outside 1 to 3 and fall back to the centre at 40.
    const Case cases[] = {{2, 40}, {1, 20}, {3, 60}, {0, 40}, {4, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        GRHData d;
        GRNode* parent = d.node(40, 100, 80);
        GRNode* child = d.node(300);
        pIHNode(parent)->numberOfOutPorts(3);
        pIHEdge(d.edge(parent, child))->fromPortNumber(c.port);
        EXPECT_EQ(pIHNode(child)->computeBarycenter(0, 1, -1), c.expected);
    }
}

TEST(GRHNodeTest, MarkedNeighboursAreSkippedUntilOnlyTheLastRemains)
{
    GRHData d;
    GRNode* child = d.node(0);
    for (long x : {0, 100, 200}) {
        GRNode* parent = d.node(x, 100);
        // All three parents are marked, so skipping them all would leave nothing to average. The
        // last one counts anyway, which gives 200 where the plain mean would be 100.
        pIHNode(parent)->needsRecalculation(1);
        d.edge(parent, child);
    }
    pIHNode(child)->needsRecalculation(1);
    EXPECT_EQ(pIHNode(child)->computeBarycenter(0, 0, -1), 200);
    // Computing the barycentre also clears the node's own mark, so nodes worked out later can
    // count it.
    EXPECT_EQ(pIHNode(child)->needsRecalculation(), 0);
}

TEST(GRHNodeTest, BarycentreOfBothDirectionsWeighsByDegree)
{
    GRHData d;
    GRNode* node = d.node(0);
    d.edge(d.node(50, 100), node);
    d.edge(d.node(150, 100), node);
    d.edge(node, d.node(40, -100));
    GRHNode* view = pIHNode(node);
    EXPECT_EQ(view->computeBarycenter(0, 0, 0), 100);
    // The one child at 40 and the two parents with mean 100 are weighted by their number of edges:
    // (40 + 200) / 3 = 80.
    EXPECT_EQ(view->computeBarycenter(2, 0, 1), (1 * 40 + 2 * 100) / 3);
    // Only the children's own mean is stored for direction 2, not the combined 80.
    EXPECT_EQ(view->barycenter(2), 40);
}

TEST(GRHNodeTest, NodeFixedAlongTheFlowKeepsItsHeight)
{
    GRHData d;
    GRHLevel* level = d.level(0);
    GRNode* node = d.node(0, 30);
    pIHNode(node)->pHConstraint()->setConstrained(2);
    // The constraint works on the separate coordinates: the move to x 50 goes through while y
    // stays at 30, for the frame as well.
    node->moveTo(50, 70);
    EXPECT_EQ(node->x(), 50);
    EXPECT_EQ(node->y(), 30);
    EXPECT_EQ(pIHNode(node)->pFrame()->y(), 30);
    level->insertNodeByPosition(node);
    level->insertNodeByPosition(d.node(100, 0, 16, 40));
    // This level would otherwise put its nodes on its own line, so the height has to survive the
    // positioning too.
    level->positionVertically();
    EXPECT_EQ(node->y(), 30);
}

TEST(GRHNodeTest, HillFlattenerIsNoneWhenAChildLiesInTheMeanLevel)
{
    GRHData d;
    GRNode* node = d.node(0);
    d.level(0)->insertNodeByPosition(node);
    // The children's levels 1 and 2 average 1.5, and whichever way that is rounded, a child
    // already lies there.
    for (int number : {1, 2}) {
        GRNode* child = d.node(0, -100);
        d.level(number)->insertNodeByPosition(child);
        d.edge(node, child);
    }
    EXPECT_EQ(pIHNode(node)->pHillFlattenerHLevel(), nullptr);
}

TEST(GRHNodeTest, TurnsIntoTheWorkingFrameAndBack)
{
    struct Case {
        int orientation;
        long x, y, width;
    };
    // A 30 by 40 node at (10, 20) in the caller's frame, seen in the working
    // frame of each orientation.
    const Case cases[] = {
        {GR_TOP_TO_BOTTOM, 10, 20, 30},
        {GR_BOTTOM_TO_TOP, 10, -20, 30},
        {GR_LEFT_TO_RIGHT, 20, -10, 40},
        {GR_RIGHT_TO_LEFT, 20, 10, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        GRHData d;
        GRNode* node = d.node(10, 20, 30, 40);
        GRHNode* view = pIHNode(node);
        // Read off the cases, left to right turns (x, y) into (y, -x) and right to left into (y,
        // x), both swapping width and height, while bottom to top only negates y.
        view->preprocessOrientation(c.orientation);
        EXPECT_EQ(node->x(), c.x);
        EXPECT_EQ(node->y(), c.y);
        EXPECT_EQ(node->width(), c.width);
        // Right to left needs both steps, and the reflection has to come first: (20, 10) becomes
        // (20, -10), which the rotation turns into (10, 20). The other way round the signs would
        // come out wrong.
        if (c.orientation == GR_BOTTOM_TO_TOP || c.orientation == GR_RIGHT_TO_LEFT)
            view->postprocessOrientationReflection();
        if (c.orientation == GR_LEFT_TO_RIGHT || c.orientation == GR_RIGHT_TO_LEFT)
            view->postprocessOrientationRotation();
        EXPECT_EQ(node->x(), 10);
        EXPECT_EQ(node->y(), 20);
        EXPECT_EQ(node->width(), 30);
    }
}

TEST(GRHNodeTest, StaggersEverySecondLoneVisibleEndOfAnInvertibleNode)
{
    GRHData d;
    d.tailor()->staggerEndNodesBy(12);
    GRHLevel* above = d.level(0);
    GRHLevel* below = d.level(2);
    GRNode* hub = d.node(0);
    pIHNode(hub)->invertible(1);
    std::vector<GRNode*> ends;
    // The ends are created out of order on purpose, so the staggering cannot rely on the order of
    // the edges.
    for (long x : {300, 0, 200, 100}) {
        ends.push_back(d.node(x, -100));
        d.edge(hub, ends.back());
    }
    // This second edge means the end at 300 is no longer a lone end, so it has to keep its place.
    d.edge(d.node(500, -200), ends[0]);
    // Either level may be missing; null stands for no level above the hub.
    pIHNode(hub)->staggerAround(nullptr, below);
    // In midpoint order the ends at 0, 100, 200 and 300: the second moves,
    // the fourth has a second edge and stays.
    EXPECT_EQ(ends[3]->y(), -88);
    EXPECT_EQ(ends[0]->y(), -100);
    EXPECT_EQ(ends[1]->y(), -100);
    EXPECT_EQ(ends[2]->y(), -100);
    pIHNode(hub)->invertible(0);
    pIHNode(hub)->staggerAround(above, below);
    EXPECT_EQ(ends[3]->y(), -88) << "only an invertible node staggers";
}

TEST(GRHNodeTest, ACopiedViewJoinsALevelOnlyByBeingInserted)
{
    GRHData d;
    GRHLevel* level = d.level(0);
    GRNode* original = d.node(0);
    level->insertNodeByPosition(original);

    // The copy takes no level, since the level's list has no cell for it.
    GRHNode detached(*pIHNode(original));
    EXPECT_EQ(detached.pHLevel(), nullptr);

    GRNode* sibling = d.node(50);
    // Here the receiving node belongs to the same digraph, so vCopy really inserts it and the
    // count rises to 2.
    pIHNode(sibling)->vCopy(pIHNode(original));
    EXPECT_EQ(pIHNode(sibling)->pHLevel(), level);
    EXPECT_EQ(level->pHNodeDList()->itemsInDList(), 2);

    GRHData elsewhere;
    GRNode* stranger = elsewhere.node(0);
    // The level belongs to the other digraph, so the stranger stays off the levels altogether.
    pIHNode(stranger)->vCopy(pIHNode(original));
    EXPECT_EQ(pIHNode(stranger)->pHLevel(), nullptr);
}

TEST(GRHNodeTest, PortSettersMarkOnlyChangesAndTheirPlainFunctionsTakeNull)
{
    GRHData d;
    GRHNode* view = pIHNode(d.node(0));
    d.digraph.lastLayoutStyle(0);
    d.digraph.needsRecalculation(0);
    // The node already has 0 in-ports, so setting 0 changes nothing and must not ask for a new
    // layout.
    view->numberOfInPorts(0);
    EXPECT_FALSE(d.digraph.needsRecalculation());
    view->numberOfInPorts(2);
    EXPECT_TRUE(d.digraph.needsRecalculation());
    // On null the functions do not agree on one result: this setter gives its argument back, while
    // setStretchable returns 0.
    EXPECT_EQ(setNumberOfOutPorts(nullptr, 3), 3);
    EXPECT_EQ(getNumberOfInPorts(nullptr), 0);
    EXPECT_EQ(setStretchable(nullptr, 1), 0);
}

} // namespace

namespace {

TEST(GRHNodeTest, ParentsMoveUpAboveTheNodeLevelByLevel)
{
    GRHData d;
    std::vector<GRHLevel*> levels = digraphLevels(d, 3);
    GRNode* grandparent = d.node(-50);
    GRNode* parent = d.node(50);
    GRNode* node = d.node(10);
    d.edge(grandparent, parent);
    d.edge(parent, node);
    // All three start on level 2 although edges run between them, which is the state the call has
    // to sort out.
    for (GRNode* n : {grandparent, parent, node})
        levels[2]->insertNodeByPosition(n);
    pIHNode(node)->moveParentsUpToNewLevels();
    auto number = [](GRNode* n) { return pIHNode(n)->pHLevel()->number(); };
    // Two levels go in above the node, so its number grows from 2 to 4, and each ancestor sits one
    // level above its child.
    EXPECT_EQ(number(grandparent), 2);
    EXPECT_EQ(number(parent), 3);
    EXPECT_EQ(number(node), 4);
    // Each parent moves to the x of its only child, so the node's 10 travels up to the
    // grandparent.
    EXPECT_EQ(parent->x(), 10);
    EXPECT_EQ(grandparent->x(), 10);
}

TEST(GRHNodeTest, ACycleLeftInTheDigraphDoesNotMoveParentsUpForEver)
{
    GRHData d;
    std::vector<GRHLevel*> levels = digraphLevels(d, 2);
    GRNode* a = d.node(0);
    GRNode* b = d.node(10);
    d.edge(a, b);
    d.edge(b, a);
    levels[1]->insertNodeByPosition(a);
    levels[1]->insertNodeByPosition(b);
    // Each node is the other's parent, so following parents upwards without a limit would add
    // levels for ever.
    pIHNode(b)->moveParentsUpToNewLevels();
    EXPECT_NE(pIHNode(a)->pHLevel(), nullptr);
    EXPECT_NE(pIHNode(b)->pHLevel(), nullptr);
    // The digraph began with two levels, so the call may add at most three before it gives up.
    EXPECT_LE(d.view->pHLevelDList()->itemsInDList(), 5);
}

} // namespace
