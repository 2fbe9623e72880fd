/*
 * Checks how the hierarchical view of a path digraph decides whether an edge is cut, which end a
 * bend goes to and where the bend then stands. All tests but the self-loop one start from Path, an
 * edge from (0, 0) to (90, -100) with its path and view, and put its ends on levels as needed. The
 * table tests build a new Path for each row, so no level, constraint or flag carries over.
 */
#include "gr/hierarchical/GRHPathDigraph.h"

#include "GRHDataFixture.h"
#include "gr/GRPathDigraph.h"

#include <gtest/gtest.h>

namespace {

// Members initialise in declaration order and the later ones use those above them, so the order
// must stay.
struct Path : GRHData {
    GRNode* a = node(0, 0);
    GRNode* b = node(90, -100);
    GREdge* owner = edge(a, b);
    GRPathDigraph* path = digraph.addPathDigraph(owner);
    GRHPathDigraph* view = static_cast<GRHPathDigraph*>(path->pHPathDigraph());
};

// A copy takes the base only: a new copy starts with sort key 0 and a copy
// into an existing view keeps that view's key.
TEST(GRHPathDigraphTest, CopiesLeaveTheSortKey)
{
    Path p;
    p.view->longSpanEdgeSortKey(5);
    GRHPathDigraph made(*p.view);
    EXPECT_EQ(made.longSpanEdgeSortKey(), 0);
    GRHPathDigraph assigned(nullptr);
    // The keys 5 and 9 differ, so a key taken over by either way of copying would show up as 5.
    assigned.longSpanEdgeSortKey(9);
    assigned = *p.view;
    EXPECT_EQ(assigned.longSpanEdgeSortKey(), 9);
    static_cast<GRObject&>(assigned).vCopy(p.view);
    EXPECT_EQ(assigned.longSpanEdgeSortKey(), 9);
}

TEST(GRHPathDigraphTest, CutsWhileTheSegmentCrossesALevelGap)
{
    struct Case {
        const char* name;
        int sourceLevel; // -1: none
        int targetLevel;
        int which;
        bool visibleTarget;
        bool randomize;
        int cut;
    };
    // Several rows differ in one input only: levels 1 and 2 need no cut until which is 2, a hidden
    // target turns off the cut within one level, and randomize turns it off for levels 1 and 3.
    const Case cases[] = {
        {"two gaps", 1, 3, 0, true, false, 1},
        {"adjacent levels", 1, 2, 0, true, false, 0},
        {"adjacent levels, first cut", 1, 2, 2, true, false, 1},
        {"one level", 2, 2, 0, true, false, 1},
        {"one level, hidden end", 2, 2, 0, false, false, 0},
        {"no levels", -1, -1, 0, true, false, 1},
        {"no target level, hidden target", 1, -1, 0, false, false, 0},
        {"no source level, hidden target", -1, 1, 0, false, false, 0},
        {"randomized", 1, 3, 0, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path p;
        if (c.sourceLevel >= 0)
            p.level(c.sourceLevel)->insertNodeByPosition(p.a);
        // When both ends share a level, the source's level is the last one added, so levels.back()
        // puts b on that same object.
        if (c.targetLevel >= 0)
            (c.targetLevel == c.sourceLevel ? p.levels.back().get() : p.level(c.targetLevel))
                ->insertNodeByPosition(p.b);
        p.b->visible(c.visibleTarget);
        p.tailor()->randomize(c.randomize);
        EXPECT_EQ(p.view->spanEdgeContinueTest(p.owner, c.which), c.cut);
    }
}

TEST(GRHPathDigraphTest, BendGoesToTheEndWithTheFreeSide)
{
    struct Case {
        bool sourceFixed, targetFixed, levelFixed;
        long sourceX;
        int end;
    };
    // With one end fixed, a fixed source gives 1 and a fixed target 2; another fixed node on the
    // source's level also gives 1. With both fixed, the source's x decides: b stands at 90, so -50
    // is 140 away and gives 2, while -150 is 240 away and gives 1.
    const Case cases[] = {
        {false, false, false, 0, 2},
        {false, false, true, 0, 1},
        {false, true, false, 0, 2},
        {true, false, false, 0, 1},
        {true, true, false, -50, 2},
        {true, true, false, -150, 1},
    };
    for (const Case& c : cases) {
        Path p;
        p.a->moveTo(c.sourceX, 0);
        GRHLevel* level = p.level(0);
        if (c.levelFixed) {
            GRNode* fixed = p.node(500);
            pIHNode(fixed)->pHConstraint()->setConstrained(4);
            level->insertNodeByPosition(fixed);
        }
        level->insertNodeByPosition(p.a);
        if (c.sourceFixed)
            pIHNode(p.a)->pHConstraint()->setConstrained(4);
        if (c.targetFixed)
            pIHNode(p.b)->pHConstraint()->setConstrained(4);
        EXPECT_EQ(p.view->disconnectWhichEnd(p.owner), c.end) << &c - cases;
    }
}

TEST(GRHPathDigraphTest, BendBetweenEndsOfOneLevelLiesHalfWayInThatLevel)
{
    Path p;
    GRHLevel* level = p.level(2);
    p.b->moveTo(90, 0);
    level->insertNodeByPosition(p.a);
    level->insertNodeByPosition(p.b);
    GRNode* bend = p.path->addNode();
    // The ends stand at 0 and 90, so the middle is 45, and the bend must enter the level's list
    // between them.
    p.view->position(p.a, p.b, bend, 1);
    EXPECT_EQ(bend->x(), 45);
    EXPECT_EQ(bend->y(), level->pBoundsRect()->y());
    EXPECT_EQ(pIHNode(bend)->pHLevel(), level);
    EXPECT_EQ(GRHData::order(level), (std::vector<GRNode*>{p.a, bend, p.b}));

    p.view->emptyTopology();
    EXPECT_EQ(GRHData::order(level), (std::vector<GRNode*>{p.a, p.b}));
}

TEST(GRHPathDigraphTest, BendForParallelEdgesIsWiderByTheirSpacing)
{
    Path p;
    for (int i = 0; i < 3; ++i)
        p.owner->pMultiEdgeDList()->addIntoDList(nullptr, p.edge(p.a, p.b));
    GRNode* bend = p.path->addNode();
    const long width = bend->width();
    p.view->sizeDummyRepAggregateMultiEdge(bend);
    EXPECT_EQ(bend->width(), width + 3 * p.view->pHDigraph()->multiEdgeSpacing());
}

TEST(GRHPathDigraphTest, ReversingASelfLoopsPathTurnsOnlyItsLastTwoSegments)
{
    GRHData d;
    GRNode* node = d.node(0);
    GREdge* loop = d.edge(node, node);
    GRPathDigraph* path = d.digraph.addPathDigraph(loop);
    GRNode* first = path->addNode();
    GRNode* second = path->addNode();
    GREdge* segments[]
        = {path->addEdge(node, first), path->addEdge(first, second), path->addEdge(second, node)};
    // The loop runs node, first, second, node. Turning the last two segments leaves node to first,
    // node to second and second to first, which has no cycle.
    path->pHPathDigraph()->reverseAllEdges();
    EXPECT_FALSE(segments[0]->reversed());
    EXPECT_TRUE(segments[1]->reversed());
    EXPECT_TRUE(segments[2]->reversed());
    EXPECT_EQ(static_cast<GRHPathDigraph*>(path->pHPathDigraph())->pTargetEdge(), segments[2])
        << "a reversed segment's far end is its source";
}

} // namespace

namespace {

TEST(GRHPathDigraphTest, LongEdgeGetsOneBendPerCrossedLevelOnTheLineBetweenItsEnds)
{
    Path p;
    std::vector<GRHLevel*> levels = digraphLevels(p, 5);
    levels[1]->insertNodeByPosition(p.a);
    levels[4]->insertNodeByPosition(p.b);
    GREdge* segment = p.path->addEdge(p.a, p.b);
    // Levels 2 and 3 lie a third and two thirds of the way between the ends, so from x 0 to 90 the
    // bends stand at 30 and 60; two bends make three segments.
    p.view->convertLongSpanEdge(segment, 0);
    ASSERT_EQ(p.path->numberOfNodes(), 2);
    ASSERT_EQ(levels[2]->pHNodeDList()->itemsInDList(), 1);
    ASSERT_EQ(levels[3]->pHNodeDList()->itemsInDList(), 1);
    EXPECT_EQ(GRHData::order(levels[2])[0]->x(), 30);
    EXPECT_EQ(GRHData::order(levels[3])[0]->x(), 60);
    EXPECT_EQ(p.path->numberOfEdges(), 3);
}

} // namespace
