/*
 * Checks how a level keeps its nodes, counts crossings, sorts by barycentres and places nodes
 * across and along the flow. Most tests put nodes with known positions on a level, call one step
 * and compare with numbers worked out by hand; two use seeded random input against a slower,
 * simpler calculation. Barycentre index 0 stands for the parents' side and 2 for the children's. Y
 * grows upwards, so lower levels have smaller y, and frames are 24 larger than their nodes unless
 * a test changes the spacing.
 */
#include "GRHDataFixture.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Nodes = std::vector<GRNode*>;

TEST(GRHLevelTest, MembershipKeepsSizesAndBackPointers)
{
    GRHData d;
    GRHLevel* level = d.level(0);
    GRNode* a = d.node(0, 0, 16, 30);
    GRNode* b = d.node(100, 0, 20, 10);
    GRNode* c = d.node(100, 0, 8, 50);
    for (GRNode* node : {a, b, c})
        level->insertNodeByPosition(node);

    // A node at the x of others goes after them.
    EXPECT_EQ(GRHData::order(level), (Nodes{a, b, c}));
    // The widths add up, 16 + 20 + 8 = 44, while the height is that of the tallest node. The solid
    // width also counts 24 of spacing for each of the three nodes.
    EXPECT_EQ(level->pBoundsRect()->width(), 44);
    EXPECT_EQ(level->pBoundsRect()->height(), 50);
    EXPECT_EQ(level->pSolidWidthFrameRect()->width(), 44 + 3 * 24);
    EXPECT_EQ(pIHNode(c)->pHLevel(), level);

    // removeNode hands back the list cell and the caller deletes it; removeFromLevel below needs
    // no such step.
    delete level->removeNode(pIHNode(b)->pHLevelDListOb());
    EXPECT_EQ(level->pBoundsRect()->height(), 50) << "removing a lower node keeps the height";
    pIHNode(c)->removeFromLevel();
    // With the 50 high node gone, the height has to be found again among the nodes left, here only
    // the 30 high one.
    EXPECT_EQ(level->pBoundsRect()->height(), 30) << "removing the tallest shrinks it";
    EXPECT_EQ(pIHNode(c)->pHLevel(), nullptr);

    // A level given back by hand (as a piece hands its levels back) is
    // still left properly.
    pIHNode(a)->pHLevel(nullptr);
    pIHNode(a)->pHLevel(level);
    pIHNode(a)->removeFromLevel();
    EXPECT_EQ(level->pHNodeDList()->itemsInDList(), 0);
    level->insertNodeByPosition(a);

    // Entering another level takes the node out of this one.
    GRHLevel* other = d.level(1);
    other->insertNodeByPosition(a);
    EXPECT_EQ(level->pHNodeDList()->itemsInDList(), 0);
    EXPECT_EQ(level->pBoundsRect()->width(), 0);
    EXPECT_EQ(pIHNode(a)->pHLevel(), other);
}

TEST(GRHLevelTest, CountsNodesConstrainedAcrossTheFlow)
{
    GRHData d;
    GRHLevel* level = d.level(0);
    GRNode* fixed = d.node(0);
    // The constraint is set before the node enters the level, so the insertion does the counting;
    // leaving takes the count, and the level's own constraint, back.
    pIHNode(fixed)->pHConstraint()->setConstrained(4);
    level->insertNode(nullptr, fixed);
    EXPECT_EQ(level->perpendicularToFlowConstrainedNodes(), 1);
    EXPECT_EQ(level->parallelToFlowConstrainedNodes(), 0);
    EXPECT_TRUE(level->pHConstraint()->perpendicularToFlowConstrained());
    pIHNode(fixed)->removeFromLevel();
    EXPECT_EQ(level->perpendicularToFlowConstrainedNodes(), 0);
    EXPECT_FALSE(level->pHConstraint()->perpendicularToFlowConstrained());
}

// Builds a level whose nodes have out-edges to targets at the given x.
GRHLevel* levelWithTargets(GRHData& d, const std::vector<std::vector<long>>& targets)
{
    GRHLevel* level = d.level(0);
    long x = 0;
    for (const auto& row : targets) {
        // Sources stand at 100, 200 and so on, so their order matches the rows. Each target is a
        // node of its own at y -100 and joins no level, which means the counts rest on the x of
        // the edge ends alone.
        GRNode* node = d.node(x += 100);
        level->insertNodeByPosition(node);
        for (long target : row)
            d.edge(node, d.node(target, -100));
    }
    return level;
}

TEST(GRHLevelTest, CountsCrossingsToTheNextLevel)
{
    struct Case {
        const char* name;
        std::vector<std::vector<long>> targets;
        long crossings;
    };
    // Two edges cross when the source further left has the target further right. In {{0, 20},
    // {10}} the edge to 20 crosses the one to 10 and the edge to 0 does not, giving 1. In {{30,
    // 20}, {10, 0}} both left edges cross both right ones, giving 2 * 2 = 4.
    const Case cases[] = {
        {"equal x is no crossing", {{0}, {0}}, 0},
        {"edges of one node never cross", {{10, 0}}, 0},
        {"one crossing", {{10}, {0}}, 1},
        {"only the pair out of order", {{0, 20}, {10}}, 1},
        {"every pair", {{30, 20}, {10, 0}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GRHData d;
        EXPECT_EQ(levelWithTargets(d, c.targets)->numberOfCrossings(), c.crossings);
    }
}

TEST(GRHLevelTest, CrossingCountMatchesPairwiseCountAndIsCachedUntilTheOrderChanges)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 60; ++trial) {
        GRHData d;
        std::vector<std::vector<long>> targets(1 + random() % 6);
        // Rows may stay empty and targets fall on only six x values, so nodes without edges and
        // equal targets come up often.
        for (auto& row : targets)
            for (unsigned k = random() % 4; k > 0; --k)
                row.push_back(static_cast<long>(random() % 6) * 10);
        long expected = 0;
        for (std::size_t u = 0; u < targets.size(); ++u)
            for (std::size_t v = u + 1; v < targets.size(); ++v)
                for (long e : targets[u])
                    for (long f : targets[v])
                        expected += f < e;
        // The comparison is strict, so equal targets add nothing, and pairs within one row are
        // never compared.
        GRHLevel* level = levelWithTargets(d, targets);
        ASSERT_EQ(level->numberOfCrossings(), expected) << "trial " << trial;
    }

    GRHData d;
    GRHLevel* level = levelWithTargets(d, {{10}, {0}});
    // The real count is 1, because 10 comes before 0. Planting 5 shows that the getter returns the
    // stored value, and that the sort below really drops it.
    level->numberOfCrossings(5);
    EXPECT_EQ(level->numberOfCrossings(), 5);
    Nodes nodes = GRHData::order(level);
    // Raising the first node's barycentre to 50 puts it behind the second, whose barycentre was
    // never set. With the order turned round the targets read 0, 10 and nothing crosses.
    pIHNode(nodes[0])->barycenter(0, 50);
    EXPECT_EQ(level->sortByBarycenters(0), 1);
    EXPECT_EQ(level->numberOfCrossings(), 0);
}

TEST(GRHLevelTest, SortsByBarycentreWithTheOtherDirectionBreakingTies)
{
    GRHData d;
    GRHLevel* level = d.level(0);
    GRNode* a = d.node(0);
    GRNode* b = d.node(10);
    GRNode* c = d.node(20);
    // Each pair holds the values for directions 0 and 2. Nodes b and c tie at 10 in direction 0,
    // so direction 2 decides and c with 20 goes before b with 30; a with 50 comes last.
    const int barycenters[][2] = {{50, 0}, {10, 30}, {10, 20}};
    int i = 0;
    for (GRNode* node : {a, b, c}) {
        level->insertNodeByPosition(node);
        pIHNode(node)->barycenter(0, barycenters[i][0]);
        pIHNode(node)->barycenter(2, barycenters[i++][1]);
    }
    EXPECT_EQ(level->sortByBarycenters(0), 1);
    EXPECT_EQ(GRHData::order(level), (Nodes{c, b, a}));
    // The result tells whether the order changed, so a second sort of the same list gives 0.
    EXPECT_EQ(level->sortByBarycenters(0), 0);
}

// A level keeps its nodes' views in list order between sweeps; a list
// reordered by hand is read as it is now.
TEST(GRHLevelTest, SortingReadsTheListAsItIsNow)
{
    GRHData d;
    GRHLevel* level = d.level(0);
    const Nodes nodes{d.node(0), d.node(100), d.node(200)};
    int barycenter = 10;
    for (GRNode* node : nodes) {
        level->insertNodeByPosition(node);
        // The barycentres become 110, 210 and 310, already in list order, so the first sort
        // changes nothing.
        pIHNode(node)->barycenter(0, barycenter += 100);
    }
    EXPECT_EQ(level->sortByBarycenters(0), 0);
    GRDList* list = level->pHNodeDList();
    GRDListOb* last = list->removeFromDList(list->pLastDListOb());
    // Inserting after null puts the cell at the front, so the list now starts with the node of the
    // largest barycentre.
    list->insertIntoDList(nullptr, last);
    EXPECT_EQ(level->sortByBarycenters(0), 1);
    EXPECT_EQ(GRHData::order(level), nodes);
    list->insertIntoDList(nullptr, list->removeFromDList(list->pLastDListOb()));
    // Positioning does not sort: the nodes are laid out in list order even though the first one
    // wants the rightmost place. A caller who wants barycentre order has to sort beforehand.
    level->positionByBarycenters(0);
    EXPECT_LT(nodes[2]->x(), nodes[0]->x());
    EXPECT_LT(nodes[0]->x(), nodes[1]->x());
}

TEST(GRHLevelTest, NodesThatWantOnePlaceFormOneClumpCentredOnIt)
{
    GRHData d;
    GRHLevel* level = d.level(0);
    Nodes nodes;
    for (long x : {0, 1, 2, 500}) {
        nodes.push_back(d.node(x));
        level->insertNodeByPosition(nodes.back());
        // Three nodes want 100 and the last wants 400, far enough away to stay a clump of its own.
        pIHNode(nodes.back())->barycenter(0, x < 500 ? 100 : 400);
    }
    level->positionByBarycenters(0);
    // Frames are 40 wide; the merged clump's mass centre is the mean offset
    // of its frame centres, 60, from its left side.
    EXPECT_EQ(nodes[0]->x(), 60);
    EXPECT_EQ(nodes[1]->x(), 100);
    EXPECT_EQ(nodes[2]->x(), 140);
    EXPECT_EQ(nodes[3]->x(), 400);
    EXPECT_EQ(pIHNode(nodes[3])->pFrame()->x(), 400);
    // Clumps live only during the positioning; none may be left on the level for the next pass.
    EXPECT_EQ(level->pHClumpDList()->itemsInDList(), 0);
}

TEST(GRHLevelTest, FixedNodesHoldTheLevelTogether)
{
    GRHData d;
    GRHLevel* level = d.level(0);
    Nodes nodes;
    const long xs[] = {-50, 0, 30, 60, 100, 150};
    const long widths[] = {10, 20, 10, 10, 20, 10};
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(d.node(xs[i], 0, widths[i]));
        // The two 20 wide nodes, at 0 and 100, are the fixed ones.
        if (widths[i] == 20)
            pIHNode(nodes.back())->pHConstraint()->setConstrained(4);
        level->insertNodeByPosition(nodes.back());
    }
    level->positionHorizontally();
    // Leftwards from the first fixed node, the two between spread over the
    // 80 between the fixed cores, rightwards after the last.
    const long expected[] = {-39, 0, 42, 82, 100, 139};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(nodes[i]->x(), expected[i]) << "node " << i;
}

TEST(GRHLevelTest, NodesWithoutWidthBetweenFixedNodesKeepTheirPlacesInOrder)
{
    GRHData d;
    d.tailor()->hnodeSpacing(0);
    GRHLevel* level = d.level(0);
    Nodes nodes;
    for (long x : {0, 40, 50, 100}) {
        // The nodes at 0 and 100 are 20 wide and fixed, those at 40 and 50 have no width. With the
        // spacing at 0 their frames have none either, so the widths in the gap add up to zero.
        nodes.push_back(d.node(x, 0, x % 100 ? 0 : 20));
        if (x % 100 == 0)
            pIHNode(nodes.back())->pHConstraint()->setConstrained(4);
        level->insertNodeByPosition(nodes.back());
    }
    level->positionHorizontally();
    // Both end up on the right side of the fixed node at 0, which is 0 + 20 / 2 = 10.
    EXPECT_EQ(nodes[1]->x(), 10);
    EXPECT_EQ(nodes[2]->x(), 10);
}

TEST(GRHLevelTest, FirstLevelLiesOnTheZeroLineAndJustifiesItsNodes)
{
    GRHData d;
    d.tailor()->hlevelJustification(GR_TOP_JUSTIFIED);
    GRHLevel* level = d.level(0);
    // The starting heights 77 and -30 are arbitrary and must have no effect on the result.
    GRNode* small = d.node(0, 77, 16, 10);
    GRNode* tall = d.node(50, -30, 16, 30);
    level->insertNodeByPosition(small);
    level->insertNodeByPosition(tall);
    level->positionVertically();
    EXPECT_EQ(tall->y(), 0);
    // The tall node reaches up to 0 + 15, so the small one, 5 high on each side of its centre, has
    // to sit at 10 to share that top.
    EXPECT_EQ(small->y(), 10);
    EXPECT_EQ(small->top(), tall->top());
    EXPECT_EQ(pIHNode(small)->pFrame()->y(), 10);
    EXPECT_EQ(level->pFrameRect()->y(), 0);
    EXPECT_EQ(level->pFrameRect()->height(), 30 + 24);
    EXPECT_EQ(level->pTopFrameBoundingRect()->bottom(), 0);
    EXPECT_EQ(level->pBottomFrameBoundingRect()->top(), 0);
}

TEST(GRHLevelTest, SingleStretchableNodeGrowsOnBothSides)
{
    GRHData d;
    GRHLevel* level = d.level(0);
    GRNode* wide = d.node(0);
    pIHNode(wide)->stretchable(1);
    level->insertNodeByPosition(wide);
    d.edge(wide, d.node(-200, -100));
    d.edge(wide, d.node(200, -100));
    // The 2 picks the children's side, where the outer nodes stand at -200 and 200.
    level->finalStretchStretchables(2);
    // Out to the outer children's frames and the stretchable size beyond.
    EXPECT_EQ(pIHNode(wide)->pFrame()->left(), -260);
    EXPECT_EQ(pIHNode(wide)->pFrame()->right(), 260);
    EXPECT_EQ(wide->width(), 520 - 24);
    EXPECT_EQ(wide->x(), 0);
}

} // namespace

namespace {

TEST(GRHLevelTest, MinimumSlopeRaisesTheTopFrameUnlessDisabled)
{
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        GRHData d;
        // Without level spacing the frames are as high as the nodes, so the smallest possible rise
        // is easy to tell from one forced by the slope.
        d.tailor()->hlevelSpacing(0);
        d.tailor()->disableMinimumSlopePercent(disabled);
        std::vector<GRHLevel*> levels = digraphLevels(d, 2);
        GRNode* parent = d.node(0, 0, 16, 4);
        GRNode* child = d.node(100, 0, 16, 4);
        d.edge(parent, child);
        levels[0]->insertNodeByPosition(parent);
        levels[1]->insertNodeByPosition(child);
        levels[0]->positionVertically();
        levels[1]->positionVertically();
        const long rise
            = levels[0]->pBottomFrameBoundingRect()->height() + levels[1]->pTopFrameBoundingRect()->height();
        // Disabled, only half of each 4 high node lies between the two level lines: 2 + 2 = 4.
        // Enabled, the rise grows to 20 for the 100 the edge runs sideways.
        EXPECT_EQ(rise, disabled ? 4 : 20);
        EXPECT_LT(child->y(), parent->y());
    }
}

TEST(GRHLevelTest, EmptyLevelBetweenOverlappingFramesCollapsesOntoTheLevelAbove)
{
    GRHData d;
    std::vector<GRHLevel*> levels = digraphLevels(d, 3);
    levels[0]->insertNodeByPosition(d.node(0, 0, 40, 16));
    // The level above has to be placed first, because the empty level takes its line from that
    // level's frame.
    levels[0]->position();
    levels[1]->positionVertically();
    const long line = levels[0]->pFrameRect()->bottom();
    EXPECT_EQ(levels[1]->pFrameRect()->y(), line);
    EXPECT_EQ(levels[1]->pTopFrameBoundingRect()->y(), line);
    EXPECT_EQ(levels[1]->pBottomFrameBoundingRect()->y(), line);
}

TEST(GRHLevelTest, NeighbouringLevelsReachEachOtherThroughTheDigraph)
{
    GRHData d;
    std::vector<GRHLevel*> levels = digraphLevels(d, 5);
    GRNode* node = d.node(0);
    levels[0]->insertNodeByPosition(node);
    for (int number : {2, 4}) {
        GRNode* child = d.node(0);
        levels[number]->insertNodeByPosition(child);
        d.edge(node, child);
    }
    // The children's levels 2 and 4 average 3, and no child lies there, so level 3 is the answer.
    EXPECT_EQ(pIHNode(node)->pHillFlattenerHLevel(), levels[3]);
    EXPECT_EQ(pIHNode(pIHNode(node)->pNearestChildNode())->pHLevel(), levels[2]);
    auto* longEdge = static_cast<GREdge*>(node->pOutEdgeDList()->pLastDListOb()->pObject());
    levels[1]->insertNodeByPosition(d.node(0));
    levels[3]->insertNodeByPosition(d.node(0));
    levels[3]->insertNodeByPosition(d.node(0));
    // The edge runs from level 0 to level 4, and the levels strictly between hold 1 + 1 + 2 nodes;
    // its two ends are not counted.
    EXPECT_EQ(pIHEdge(longEdge)->nodesInclusiveInSpan(), 4);

    // The level above learns that the next level changed.
    levels[0]->numberOfCrossings(9);
    levels[1]->sortByBarycenters(0);
    levels[1]->center(500);
    EXPECT_EQ(levels[0]->numberOfCrossings(), 0);
    levels[1]->numberOfCrossings(7);
    GRHData::order(levels[2])[0]->moveTo(-50, 0);
    EXPECT_EQ(levels[1]->numberOfCrossings(), 0) << "a node of the next level moved";
}

} // namespace

namespace {

// Where the walk from the last node back to the first not right of the new
// node puts it, as a list of x values.
std::vector<long> xsAfterInserting(GRHData& d, GRHLevel* level, long x)
{
    // The node stays on the level, so every expectation in the test below builds on the insertions
    // before it.
    level->insertNodeByPosition(d.node(x));
    std::vector<long> xs;
    for (GRNode* node : GRHData::order(level))
        xs.push_back(node->x());
    return xs;
}

TEST(GRHLevelTest, InsertionByPositionFollowsTheWalkFromTheBack)
{
    GRHData d;
    GRHLevel* sorted = d.level(0);
    for (long x : {0, 10, 20, 30})
        sorted->insertNodeByPosition(d.node(x));
    EXPECT_EQ(xsAfterInserting(d, sorted, 15), (std::vector<long>{0, 10, 15, 20, 30}));
    EXPECT_EQ(xsAfterInserting(d, sorted, -5), (std::vector<long>{-5, 0, 10, 15, 20, 30}));
    EXPECT_EQ(xsAfterInserting(d, sorted, 10), (std::vector<long>{-5, 0, 10, 10, 15, 20, 30}));
    // A node moved by hand, past the level's knowledge, still counts where it is now.
    GRHData::order(sorted).back()->pRect()->x(5);
    EXPECT_EQ(xsAfterInserting(d, sorted, 25), (std::vector<long>{-5, 0, 10, 10, 15, 20, 5, 25}));

    GRHLevel* unsorted = d.level(1);
    for (long x : {30, 0, 20})
        unsorted->insertNode(unsorted->pHNodeDList()->pLastDListOb(), d.node(x));
    // From the back, 20 is right of 10 and 0 is not, so the node lands between them; the 30 in
    // front is never looked at.
    EXPECT_EQ(xsAfterInserting(d, unsorted, 10), (std::vector<long>{30, 0, 10, 20}));
    EXPECT_EQ(xsAfterInserting(d, unsorted, 25), (std::vector<long>{30, 0, 10, 20, 25}));
}

} // namespace

namespace {

TEST(GRHLevelTest, ClumpsEndAsRepeatedFullPassesLeaveThem)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 40; ++trial) {
        GRHData d;
        GRHLevel* fast = d.level(0);
        GRHLevel* reference = d.level(1);
        const int count = 2 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            const long width = 4 + static_cast<long>(random() % 60);
            const int barycenter = static_cast<int>(random() % 400);
            // Both levels get nodes of the same width, order and barycentre, so any difference in
            // the result comes from the way clumps are merged.
            for (GRHLevel* level : {fast, reference}) {
                GRNode* node = d.node(i, 0, width);
                level->insertNode(level->pHNodeDList()->pLastDListOb(), node);
                pIHNode(node)->barycenter(0, barycenter);
            }
        }
        fast->positionByBarycenters(0);

        reference->formInitialHClumps(0);
        // A merge moves the clump and can make it overlap a neighbour already passed, so full
        // passes repeat until one merges nothing.
        for (bool merged = true; merged;) {
            merged = false;
            GRDList* clumps = reference->pHClumpDList();
            for (GRDListOb* cell
                 = clumps->pFirstDListOb() ? clumps->pFirstDListOb()->pNextDListOb() : nullptr;
                 cell;) {
                // The following cell is read first because a merge may take the current one out of
                // the list.
                GRDListOb* next = cell->pNextDListOb();
                merged |= reference->mergeTwoAdjacentClumps(
                              static_cast<GRHClump*>(cell->pPrevDListOb()->pObject()),
                              static_cast<GRHClump*>(cell->pObject()), 0)
                    != 0;
                cell = next;
            }
        }
        reference->positionHClumps(0);
        // Clumps formed by hand also have to be cleared by hand, after the positions have been
        // taken from them.
        reference->deleteHClumps();

        const std::vector<GRNode*> a = GRHData::order(fast);
        const std::vector<GRNode*> b = GRHData::order(reference);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(a[i]->x(), b[i]->x()) << "trial " << trial << " node " << i;
    }
}

} // namespace
