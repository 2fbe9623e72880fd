// Collapsing digraphs into the nodes that navigate to them, and expanding.
#include "GraphTestSupport.h"
#include "NestingFixtures.h"
#include "gr/GRNavigator.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRStyleDigraph.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A manager with an outer digraph whose node `node` (40 x 40 at (300, 50))
// navigates to `inner`, a digraph with one 120 x 20 node at the origin: its
// frame is 200 x 100.
struct OneLevel {
    // The manager must stay the first member, because the initialisers below call it and members
    // are initialised in the order of their declaration.
    GRNavigationMgr manager;
    GRDigraph* outer = manager.addDigraph();
    GRDigraph* inner = manager.addDigraph();
    GRNode* node = outer->addNode();
    GRNode* innerNode = inner->addNode();

    OneLevel()
    {
        node->moveTo(300, 50);
        // The frame adds 40 on each side of this node: 120 + 80 gives 200, and 20 + 80 gives 100.
        // Later expectations for width and height rest on these numbers.
        innerNode->resize(120, 20);
        manager.addNavigationRelationship(node, inner);
    }
};

TEST(GRCollapse, ANodeWithoutRelationshipsHasNothingToCollapse)
{
    OneLevel one;
    GRNode* plain = one.outer->addNode();
    EXPECT_EQ(plain->collapse(1), 10);
    EXPECT_EQ(plain->expand(1), 9);
    GRDigraph alone(nullptr, 0);
    EXPECT_EQ(alone.addNode()->collapse(1), 10);
    // This node has a relationship but nothing collapsed, and expand answers 8, as against 9 for
    // the node with no relationship. The codes of collapse and expand have to be read separately,
    // since 9 means something else from collapse.
    EXPECT_EQ(one.node->expand(1), 8);
}

TEST(GRCollapse, BottomUpTheNodeTakesTheSizeOfWhatItShows)
{
    OneLevel one;
    // In these tests 7 is the answer when a digraph was actually collapsed or expanded.
    EXPECT_EQ(one.node->collapse(1), 7);
    EXPECT_EQ(one.inner->pCollapsedIntoNode(), one.node);
    EXPECT_EQ(one.node->hasCollapsedDigraphs(), 1);
    EXPECT_EQ(one.node->width(), 200);
    EXPECT_EQ(one.node->height(), 100);
    // Mapped at scale 1 onto the node's place.
    EXPECT_EQ(one.innerNode->x(), 300);
    EXPECT_EQ(one.innerNode->y(), 50);
    EXPECT_EQ(one.innerNode->width(), 120);
    // The node's own rectangle stays in the coordinates of its digraph, while x() and y() give the
    // place where it is currently shown. Expanding can therefore go back without any inverse
    // calculation.
    EXPECT_EQ(one.innerNode->pRect()->x(), 0);

    // Nothing new; the inner digraph was never laid out, so it needs it.
    EXPECT_EQ(one.node->collapse(1), 9);
    // These two settings make the inner digraph look as if it had been laid out and were up to
    // date, which changes the answer from 9 to 8. Flagging it for recalculation brings back 9.
    one.inner->lastLayoutStyle(0);
    one.inner->needsRecalculation(0);
    EXPECT_EQ(one.node->collapse(1), 8);
    one.inner->needsRecalculation(1);
    EXPECT_EQ(one.node->collapse(1), 9);

    EXPECT_EQ(one.node->expand(1), 7);
    EXPECT_EQ(one.node->width(), 40);
    EXPECT_EQ(one.node->height(), 40);
    EXPECT_EQ(one.inner->isCollapsed(), 0);
    EXPECT_EQ(one.innerNode->x(), 0);
    // The rectangle kept for the node's former size is dropped once that size is restored, so a
    // later collapse starts afresh.
    EXPECT_EQ(one.node->pQueryHistoryRect(), nullptr);
}

TEST(GRCollapse, TopDownTheDrawingIsScaledIntoTheNode)
{
    OneLevel one;
    one.manager.topDown(1);
    EXPECT_EQ(one.node->collapse(1), 7);
    EXPECT_EQ(one.node->width(), 40);
    EXPECT_EQ(one.node->height(), 40);
    // The node keeps its 40 x 40, and the 200 x 100 frame has to fit inside. The factors are 0.2
    // across and 0.4 down, and the smaller is used for both. The inner node becomes 24 x 4 around
    // (300, 50), so it runs from 288 to 312 and from 48 to 52.
    EXPECT_EQ(one.innerNode->left(), 288);
    EXPECT_EQ(one.innerNode->right(), 312);
    EXPECT_EQ(one.innerNode->bottom(), 48);
    EXPECT_EQ(one.innerNode->top(), 52);
    one.node->expand(1);
    EXPECT_EQ(one.innerNode->left(), -60);
}

TEST(GRCollapse, MovingAndResizingTheNodeCarriesItsDrawing)
{
    OneLevel one;
    one.node->collapse(1);
    one.node->move(10, -5);
    EXPECT_EQ(one.innerNode->x(), 310);
    EXPECT_EQ(one.innerNode->y(), 45);
    one.manager.topDown(1);
    // The collapse had made the node 200 x 100, so this halves it, and the inner node shrinks from
    // 120 to 60 with it.
    one.node->resize(100, 50);
    EXPECT_EQ(one.innerNode->width(), 60);
}

TEST(GRCollapse, ADigraphIsCollapsedIntoOneNodeAtATime)
{
    OneLevel one;
    GRNode* second = one.outer->addNode();
    one.manager.addNavigationRelationship(second, one.inner);
    EXPECT_EQ(one.node->collapse(1), 7);
    // The digraph is already shown in the first node, so the second gets nothing, and the first
    // collapse is left as it was.
    EXPECT_EQ(second->collapse(1), 8);
    EXPECT_EQ(second->hasCollapsedDigraphs(), 0);
    EXPECT_EQ(one.inner->pCollapsedIntoNode(), one.node);
}

TEST(GRCollapse, ADigraphIsNeverCollapsedIntoItself)
{
    OneLevel one;
    // This closes a circle: outer leads to inner and inner leads back to outer. Once inner is
    // shown inside outer, collapsing outer into innerNode would place outer within itself, so it
    // has to be refused.
    one.manager.addNavigationRelationship(one.innerNode, one.outer);
    EXPECT_EQ(one.node->collapse(1), 7);
    EXPECT_EQ(one.innerNode->collapse(1), 8);
    EXPECT_EQ(one.outer->isCollapsed(), 0);
}

TEST(GRCollapse, DiscardingACollapsedRelationshipExpandsFirst)
{
    OneLevel one;
    one.node->collapse(1);
    // The collapse must be undone while the relationship still exists. Otherwise the node would
    // keep its width of 200 and the inner nodes their mapped places.
    EXPECT_EQ(one.manager.discardNavigationRelationship(one.node, one.inner), &one.manager);
    EXPECT_EQ(one.node->width(), 40);
    EXPECT_EQ(one.innerNode->x(), 0);
}

TEST(GRCollapse, DiscardingTheCollapsedNodeLetsItsDrawingGo)
{
    OneLevel one;
    one.node->collapse(1);
    one.outer->discardNode(one.node);
    // The inner digraph must forget the deleted node, or it would hold a dangling pointer and go
    // on showing its nodes at the old place.
    EXPECT_EQ(one.inner->isCollapsed(), 0);
    EXPECT_EQ(one.innerNode->x(), 0);
    EXPECT_EQ(one.manager.pNavigationDigraph()->numberOfNodes(), 0);
}

TEST(GRCollapse, ANodeCollapsesSeveralDigraphsSideBySide)
{
    LineStyleInstalled line(0);
    OneLevel one;
    GRDigraph* more = one.manager.addDigraph();
    // The same node size gives a second 200 x 100 frame, so the line comes to 200 + 20 + 200 =
    // 420.
    more->addNode()->resize(120, 20);
    one.manager.addNavigationRelationship(one.node, more);
    EXPECT_EQ(one.node->collapse(1), 7);
    GRDList collapsed;
    one.node->buildCollapsedDigraphDList(&collapsed);
    EXPECT_EQ(objectsOf(&collapsed), listOf(one.inner, more));
    // Two 200 x 100 frames in a line, 20 apart.
    EXPECT_EQ(one.node->width(), 420);
    EXPECT_LT(one.innerNode->right(), more->getFirstNode()->left());
}

TEST(GRCollapse, AnInnerDigraphIsLaidOutOnCollapseOnlyWhenAsked)
{
    LineStyleInstalled line(0);
    for (int layOut : {0, 1}) {
        OneLevel one;
        one.inner->addNode();
        one.manager.layoutNavigateToDigraphsOnCollapse(layOut);
        one.node->collapse(1);
        // A digraph that has never been laid out reports -1. A fresh fixture for each setting
        // keeps the first round from affecting the second.
        EXPECT_EQ(one.inner->lastLayoutStyle(), layOut ? 0 : -1);
    }
}

TEST(GRCollapse, ThreeLevelsCollapseAndExpandBackExactly)
{
    for (int topDown : {0, 1}) {
        Nest nest;
        nest.manager.topDown(topDown);
        const auto before = snapshot({nest.a, nest.b, nest.c});
        const GRRect frame = *nest.a->pFrameBoundingRect();

        nest.manager.collapseAll();
        EXPECT_EQ(nest.b->pCollapsedIntoNode(), nest.a1);
        EXPECT_EQ(nest.c->pCollapsedIntoNode(), nest.b1);
        // The answer is the node of the asked digraph that encloses c1, however deep c1 lies: a1
        // in a, and b1 in b. A node lying directly in the asked digraph, such as a2, has no
        // enclosing node and gives null.
        EXPECT_EQ(nest.a->pContainsNode(nest.c1), nest.a1);
        EXPECT_EQ(nest.b->pContainsNode(nest.c1), nest.b1);
        EXPECT_EQ(nest.a->pContainsNode(nest.a2), nullptr);
        GRDList drawn;
        nest.a->buildDrawDigraphDList(&drawn);
        EXPECT_EQ(objectsOf(&drawn), listOf(nest.a, nest.b, nest.c));
        if (!topDown) {
            EXPECT_EQ(nest.a1->width(), nest.b->pFrameBoundingRect()->width());
            EXPECT_EQ(nest.b1->width(), nest.c->pFrameBoundingRect()->width());
        } else {
            EXPECT_EQ(nest.a1->width(), 40);
        }
        // The innermost nodes lie inside the outermost node.
        for (GRNode* inner : {nest.c1, nest.c2}) {
            EXPECT_GE(inner->left(), nest.a1->left());
            EXPECT_LE(inner->right(), nest.a1->right());
            // Coordinates grow upwards here, so bottom is the smaller value and top the larger.
            EXPECT_GE(inner->bottom(), nest.a1->bottom());
            EXPECT_LE(inner->top(), nest.a1->top());
        }

        nest.manager.expandAll();
        EXPECT_EQ(nest.b->isCollapsed() + nest.c->isCollapsed(), 0);
        EXPECT_EQ(snapshot({nest.a, nest.b, nest.c}), before);
        EXPECT_EQ(*nest.a->pFrameBoundingRect(), frame);
        EXPECT_EQ(nest.c1->x(), nest.c1->pRect()->x());
        nest.a->buildDrawDigraphDList(&drawn);
        // The list was not emptied, and the call appends: three digraphs from the collapsed state
        // plus a alone make 4.
        EXPECT_EQ(objectsOf(&drawn).size(), 4u);
    }
}

TEST(GRCollapse, APointIsConvertedThroughTheNestedDrawings)
{
    // Bottom-up every drawing is shown at scale 1, so nothing is rounded.
    Nest nest;
    nest.manager.collapseAll();

    long x = nest.c1->x();
    long y = nest.c1->y();
    // The point goes in with the coordinates of a and comes back with those of the digraph
    // returned, because x and y are changed in place. They have to be set again before the next
    // conversion.
    EXPECT_EQ(nest.a->positionWithinMostCollapsedGraph(x, y), nest.c);
    EXPECT_EQ(x, nest.c1->pRect()->x());
    EXPECT_EQ(y, nest.c1->pRect()->y());

    x = nest.c1->x();
    y = nest.c1->y();
    // The conversion stops at b although the point lies deeper. In b's own coordinates it falls
    // inside b1, the node that shows c.
    EXPECT_EQ(nest.a->positionWithinInputCollapsedGraph(nest.b, x, y), nest.b);
    const GRPoint inB(x, y);
    EXPECT_TRUE(nest.b1->pRect()->within(&inB));

    x = nest.a2->x();
    y = nest.a2->y();
    // No collapsed drawing lies under a2, so the result is null and the point is left unchanged.
    EXPECT_EQ(nest.a->positionWithinMostCollapsedGraph(x, y), nullptr);
    EXPECT_EQ(x, nest.a2->x());
}

TEST(GRCollapse, AStandAloneDigraphCollapsesNothingAndLaysNothingOut)
{
    LineStyleInstalled line(0);
    GRDigraph alone(nullptr, 0);
    alone.addNode();
    alone.collapse();
    alone.expand();
    // A style is installed, so a layout could have run; the -1 shows that none did.
    EXPECT_EQ(alone.lastLayoutStyle(), -1);
    EXPECT_EQ(alone.isCollapsed(), 0);
    GRDList drawn;
    alone.buildDrawDigraphDList(&drawn);
    EXPECT_EQ(objectsOf(&drawn), listOf(&alone));
}

TEST(GRCollapse, ACopiedCollapsedNodeHasItsFormerSize)
{
    OneLevel one;
    one.node->collapse(1);
    GRDList nodes;
    GRDList edges;
    nodes.addIntoDList(nullptr, one.node);
    GRDigraph* clip = one.manager.addDigraph();
    one.outer->copy(&nodes, &edges, clip);
    GRNode* copy = clip->getFirstNode();
    // The copy takes the size from before the collapse, 40 and not 200. It keeps the relationship
    // because the clip has the same manager.
    EXPECT_EQ(copy->width(), 40);
    EXPECT_EQ(copy->hasNavigateToDigraphs(), 1);

    // A clip without a manager cannot navigate anywhere: the copy keeps none.
    GRDigraph alone(nullptr, 0);
    one.outer->copy(&nodes, &edges, &alone);
    EXPECT_EQ(alone.getFirstNode()->hasNavigateToDigraphs(), 0);
}

// The yield function captures nothing, so it reaches the digraph and the running maximum through
// these two globals.
GRDigraph* watched = nullptr;
long mostEdgesSeen = 0;

TEST(GRCollapse, EdgesBetweenDigraphsHoldTheirNodesTogetherDuringALayout)
{
    LineStyleInstalled line(0);
    OneLevel one;
    GRNode* far = one.outer->addNode();
    // The edge joins nodes of two digraphs, so outer does not count it among its own edges. With
    // inner collapsed, it still has to pull node and far together.
    ASSERT_NE(one.manager.addEdge(one.innerNode, far), nullptr);
    one.node->collapse(1);

    watched = one.outer;
    mostEdgesSeen = 0;
    one.outer->yieldFunction([] { mostEdgesSeen = std::max(mostEdgesSeen, watched->numberOfEdges()); });
    one.outer->needsRecalculation(1);
    EXPECT_EQ(one.outer->layout(), GR_LAYOUT_DONE);
    // The layout holds one temporary edge in outer while it works. It is gone when layout returns,
    // so only the maximum recorded by the yield function shows that it existed.
    EXPECT_EQ(mostEdgesSeen, 1);
    EXPECT_EQ(one.outer->numberOfEdges(), 0);
    EXPECT_EQ(one.outer->pStyleDigraph()->pInterGraphEdgeDList()->itemsInDList(), 0);
}

} // namespace
