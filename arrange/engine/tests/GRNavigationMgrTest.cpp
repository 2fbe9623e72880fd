/*
 * Checks the manager that holds a set of digraphs and the relationships by which a node or edge of
 * one navigates to another. A relationship is kept twice: as an edge in the navigation digraph,
 * between nodes standing for the view and its target, and as an edge in the recalculation digraph,
 * which has a node for each held digraph and steers the order of layout. The tests make and break
 * relationships, or copy, collapse and delete digraphs, and then check that these records still
 * agree with the views.
 */
#include "gr/GRNavigationMgr.h"

#include "GraphTestSupport.h"
#include "NestingFixtures.h"
#include "gr/GRNavigator.h"
#include "gr/GRRecalcDFS.h"
#include "gr/GRSubjectView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Null covers two cases, a view with no from-navigator and a navigator with no navigation node, so
// the caller need not tell them apart.
GRNode* navigationNodeOf(GRView* view)
{
    return view->pQueryFromNavigator() ? view->pQueryFromNavigator()->getpNavigationNode() : nullptr;
}

std::vector<GRObject*> navigateTo(GRView* view)
{
    GRDList digraphs;
    view->pFromNavigator()->buildNavigateToDigraphDList(&digraphs);
    return objectsOf(&digraphs);
}

std::vector<GRObject*> navigateFrom(GRDigraph* digraph)
{
    GRDList views;
    digraph->pToNavigator()->buildNavigateFromViewDList(&views);
    return objectsOf(&views);
}

TEST(GRNavigationMgr, StartsEmptyWithItsDefaults)
{
    GRNavigationMgr manager;
    EXPECT_EQ(manager.topDown(), 0);
    EXPECT_EQ(manager.layoutNavigateToDigraphsOnCollapse(), 0);
    EXPECT_EQ(manager.restoreNodeSizesOnExpand(), 1);
    EXPECT_EQ(manager.generateAllGraphDrawingLists(), 1);
    EXPECT_EQ(manager.untitledIndex(), 1);
    EXPECT_EQ(manager.pDigraphDList()->itemsInDList(), 0);
    EXPECT_EQ(manager.pQueryNavigationDigraph(), nullptr);
    EXPECT_EQ(manager.recalculateAll(), GR_LAYOUT_UNCHANGED);
    EXPECT_EQ(manager.peekModelFile("a.mdl"), 0);
}

TEST(GRNavigationMgr, HoldsADigraphOnceAndRefusesItsOwn)
{
    GRNavigationMgr manager;
    GRDigraph* digraph = manager.addDigraph();
    EXPECT_EQ(digraph->pNavigationMgr(), &manager);
    // Inserting a held digraph again succeeds but adds no second list entry and no second
    // recalculation node.
    EXPECT_EQ(manager.insertDigraph(digraph), digraph);
    EXPECT_EQ(manager.pDigraphDList()->itemsInDList(), 1);
    EXPECT_EQ(manager.pRecalculationDigraph()->numberOfNodes(), 1);

    EXPECT_EQ(manager.insertDigraph(nullptr), nullptr);
    EXPECT_EQ(manager.insertDigraph(manager.pNavigationDigraph()), nullptr);
    EXPECT_EQ(manager.insertDigraph(manager.pRecalculationDigraph()), nullptr);

    GRNavigationMgr other;
    EXPECT_EQ(other.insertDigraph(digraph), nullptr);
    EXPECT_EQ(digraph->pNavigationMgr(), &manager);
}

// Two digraphs under one manager and a node of the outer one, free to
// navigate to the inner one.
struct OuterAndInner : testing::Test {
    GRNavigationMgr manager;
    GRDigraph* outer = manager.addDigraph();
    GRDigraph* inner = manager.addDigraph();
    GRNode* node = outer->addNode();
};

TEST_F(OuterAndInner, ARemovedDigraphLosesItsRelationshipsAndItsManager)
{
    ASSERT_EQ(manager.addNavigationRelationship(node, inner), &manager);

    // Removal hands the digraph back undeleted and undoes its relationships. The navigation
    // digraph is left empty, while the recalculation digraph keeps the one node that stands for
    // outer.
    EXPECT_EQ(manager.removeDigraph(inner), inner);
    EXPECT_EQ(inner->pNavigationMgr(), nullptr);
    EXPECT_EQ(node->hasNavigateToDigraphs(), 0);
    EXPECT_EQ(manager.pNavigationDigraph()->numberOfNodes(), 0);
    EXPECT_EQ(manager.pRecalculationDigraph()->numberOfNodes(), 1);
    EXPECT_EQ(manager.removeDigraph(inner), nullptr);
    // Not held here, so not deleted here either.
    manager.discardDigraph(inner);
    // Puts the digraph back under the manager, so that the next discard does delete it and outer
    // alone remains.
    EXPECT_EQ(manager.insertDigraph(inner), inner);
    manager.discardDigraph(inner);
    EXPECT_EQ(manager.pDigraphDList()->itemsInDList(), 1);
}

TEST_F(OuterAndInner, ARelationshipExistsOnceAndNeverToTheViewsOwnDigraph)
{
    GREdge* edge = outer->addEdge(node, outer->addNode());

    // Success returns the manager, refusal returns null. The second call repeats a relationship,
    // and the third would lead the node to the digraph it is in. An edge is a view of its own, so
    // its relationship to inner is not a repeat.
    EXPECT_EQ(manager.addNavigationRelationship(node, inner), &manager);
    EXPECT_EQ(manager.addNavigationRelationship(node, inner), nullptr);
    EXPECT_EQ(manager.addNavigationRelationship(node, outer), nullptr);
    EXPECT_EQ(manager.addNavigationRelationship(edge, inner), &manager);
    EXPECT_EQ(manager.pNavigationDigraph()->numberOfEdges(), 2);
    EXPECT_EQ(navigateTo(node), listOf(inner));
    EXPECT_EQ(navigateFrom(inner), listOf(node, edge));
    EXPECT_EQ(navigationNodeOf(node)->pParentObject(), node);

    // Has no manager, so neither it nor its nodes can take part in a relationship here.
    GRDigraph stranger(nullptr, 0);
    EXPECT_EQ(manager.addNavigationRelationship(node, &stranger), nullptr);
    EXPECT_EQ(manager.addNavigationRelationship(stranger.addNode(), inner), nullptr);

    // The recalculation digraph joins outer to inner once per relationship.
    GRDigraph* recalculation = manager.pRecalculationDigraph();
    GRNode* outerNode = manager.pFindRecalculationNode(recalculation, outer);
    GRNode* innerNode = manager.pFindRecalculationNode(recalculation, inner);
    EXPECT_EQ(outerNode->outDegree(), 2);
    EXPECT_EQ(recalculation->pExistingEdge(outerNode, innerNode)->pToNode(), innerNode);
}

TEST_F(OuterAndInner, DiscardingTheOnlyRelationshipRemovesTheNavigationNodes)
{
    manager.addNavigationRelationship(node, inner);

    EXPECT_EQ(manager.discardNavigationRelationship(node, inner), &manager);
    EXPECT_EQ(node->hasNavigateToDigraphs(), 0);
    // With no relationship left, the navigation nodes of both ends go, not just the edge between
    // them.
    EXPECT_EQ(navigationNodeOf(node), nullptr);
    EXPECT_EQ(inner->pToNavigator()->getpNavigationNode(), nullptr);
    EXPECT_EQ(manager.pNavigationDigraph()->numberOfNodes(), 0);
    EXPECT_EQ(manager.pRecalculationDigraph()->numberOfEdges(), 0);
    EXPECT_EQ(manager.discardNavigationRelationship(node, inner), nullptr);
}

TEST_F(OuterAndInner, InsertingANodeIntoTheDigraphItNavigatesToDropsTheRelationship)
{
    manager.addNavigationRelationship(node, inner);
    // Outside a digraph the node gives the recalculation digraph nothing to lead from, so that
    // edge goes at once. After the insertion the relationship would lead to the node's own
    // digraph, which addNavigationRelationship refuses as well.
    outer->removeNode(node);
    EXPECT_EQ(manager.pRecalculationDigraph()->numberOfEdges(), 0);
    inner->insertNode(node);
    EXPECT_EQ(node->hasNavigateToDigraphs(), 0);
}

TEST(GRNavigationMgr, AnEdgeBetweenDigraphsLivesInTheInterDigraph)
{
    GRNavigationMgr manager;
    GRDigraph* left = manager.addDigraph();
    GRDigraph* right = manager.addDigraph();
    GRNode* a = left->addNode();
    GRNode* b = right->addNode();

    // The ends decide where an edge lives: in their digraph if they share one, in the
    // inter-digraph if they are in two held digraphs, and nowhere, with null returned, if an end
    // is outside the manager.
    GREdge* between = manager.addEdge(a, b);
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(between->pParentBDigraph(), manager.pInterDigraph());
    EXPECT_EQ(between->pFromNode(), a);
    EXPECT_EQ(between->pToNode(), b);
    // An edge between digraphs is not counted here, so a degree of 0 does not mean that no edge
    // ends at the node.
    EXPECT_EQ(a->degree() + b->degree(), 0);

    GREdge* within = manager.addEdge(a, left->addNode());
    EXPECT_EQ(within->pParentBDigraph(), left);
    GRDigraph stranger(nullptr, 0);
    EXPECT_EQ(manager.addEdge(a, stranger.addNode()), nullptr);

    // Discarding an end node takes the edge between digraphs with it.
    left->discardNode(a);
    EXPECT_EQ(manager.pInterDigraph()->numberOfEdges(), 0);
}

// Records the digraphs in the order the search lays them out.
class OrderRecorder : public GRRecalcDFS {
public:
    using GRRecalcDFS::GRRecalcDFS;
    // Notes the digraph and then runs the base version, so the search still does its real work
    // while it is watched.
    void layoutAndUpdateCollapsedNode(GRDigraph* digraph) override
    {
        order.push_back(digraph);
        GRRecalcDFS::layoutAndUpdateCollapsedNode(digraph);
    }
    std::vector<GRDigraph*> order;
};

TEST(GRNavigationMgr, RecalculationLaysInnerDigraphsOutFirst)
{
    Nest nest;
    OrderRecorder search(nest.manager.pRecalculationDigraph());
    search.depthFirstSearch();
    // In the nesting a leads to b and b leads to c. A digraph is handled after those it leads to,
    // so c comes first and a last.
    EXPECT_EQ(search.order, (std::vector<GRDigraph*>{nest.c, nest.b, nest.a}));
}

TEST(GRNavigationMgr, RecalculatesOnlyWhatNeedsIt)
{
    Nest nest;
    EXPECT_EQ(nest.a->needsRecalculation(), 0);
    EXPECT_EQ(nest.manager.recalculateAll(), GR_LAYOUT_UNCHANGED);

    // The last layout style tells which digraphs were laid out.
    for (GRDigraph* digraph : {nest.a, nest.b, nest.c})
        digraph->lastLayoutStyle(-1);
    GRDList some;
    some.addIntoDList(nullptr, nest.a);
    some.addIntoDList(nullptr, nest.c);
    // Setting the style to -1 made the three digraphs due again. b lies between a and c but is not
    // listed, so it keeps -1, and that leaves work for recalculateAll further down; the call after
    // that finds none.
    EXPECT_EQ(nest.manager.recalculateGraphs(&some), GR_LAYOUT_DONE);
    EXPECT_EQ(nest.a->lastLayoutStyle(), GR_STYLE_HIERARCHICAL);
    EXPECT_EQ(nest.b->lastLayoutStyle(), -1);
    EXPECT_EQ(nest.c->lastLayoutStyle(), GR_STYLE_HIERARCHICAL);
    EXPECT_EQ(nest.manager.recalculateGraphs(&some), GR_LAYOUT_UNCHANGED);
    EXPECT_EQ(nest.manager.recalculateAll(), GR_LAYOUT_DONE);
    EXPECT_EQ(nest.manager.recalculateAll(), GR_LAYOUT_UNCHANGED);
}

TEST(GRNavigationMgr, ACopyJoinsTheCopiesAsTheSourcesAreJoined)
{
    Nest nest;
    nest.manager.topDown(1);
    GRNavigationMgr copy(nest.manager);
    EXPECT_EQ(copy.topDown(), 1);
    ASSERT_EQ(copy.pDigraphDList()->itemsInDList(), 3);
    auto digraphs = objectsOf(copy.pDigraphDList());
    auto* a = static_cast<GRDigraph*>(digraphs[0]);
    auto* b = static_cast<GRDigraph*>(digraphs[1]);
    auto* c = static_cast<GRDigraph*>(digraphs[2]);
    EXPECT_EQ(navigateTo(a->getFirstNode()), listOf(b));
    EXPECT_EQ(navigateTo(b->getFirstNode()), listOf(c));
    // Still the one source view: the copied relationships join copies to copies and add nothing to
    // the sources.
    EXPECT_EQ(navigateFrom(nest.b), listOf(nest.a1));
    EXPECT_EQ(copy.pNavigationDigraph()->numberOfEdges(), 2);
    // The map from sources to copies is gone from both sides.
    EXPECT_EQ(nest.a->pIUserField(), nullptr);
    EXPECT_EQ(nest.a1->pIUserField(), nullptr);
    EXPECT_EQ(a->getFirstNode()->pIUserField(), nullptr);
    EXPECT_EQ(nest.a->nullInternalUserFieldsPostMemberCopy(), 1);
}

TEST(GRNavigationMgr, ACopyDependentCopyCollapsesWhatIsCollapsedInItsSource)
{
    Nest nest;
    nest.manager.isCopyDependent(1);
    ASSERT_EQ(nest.b1->collapse(1), 7);
    {
        GRNavigationMgr copy(nest.manager);
        auto* b = static_cast<GRDigraph*>(objectsOf(copy.pDigraphDList())[1]);
        EXPECT_EQ(b->getFirstNode()->hasCollapsedDigraphs(), 1);
        // This tie to the source node is what lets the copy find out that b1 is collapsed and
        // collapse its own node.
        EXPECT_EQ(b->getFirstNode()->pSubjectView()->pDependentOnObject(), nest.b1);
    }
    // Without copy dependence nothing depends on a node, so nothing collapses.
    nest.manager.isCopyDependent(0);
    // b1 is still collapsed in the source at this point; what differs is the missing dependence.
    GRNavigationMgr copy(nest.manager);
    auto* b = static_cast<GRDigraph*>(objectsOf(copy.pDigraphDList())[1]);
    EXPECT_EQ(b->getFirstNode()->hasCollapsedDigraphs(), 0);
}

// Deletes the nesting's digraphs in every order, collapsed, each either
// directly or through its manager; nothing may be left pointing at them.
TEST(GRNavigationMgr, DigraphsOfANestingGoInAnyOrder)
{
    // Must start sorted, since next_permutation stops after the last order; three digraphs give
    // six orders.
    std::vector<int> order{0, 1, 2};
    // Counts on across the orders. As an order has three steps, the alternation shifts: the first
    // goes discard, delete, discard and the second delete, discard, delete.
    int round = 0;
    do {
        Nest nest;
        nest.manager.collapseAll();
        // Confirms that digraphs do point at nodes of other digraphs before the deletions start.
        ASSERT_EQ(nest.c->pCollapsedIntoNode(), nest.b1);
        GRDigraph* digraphs[] = {nest.a, nest.b, nest.c};
        for (int index : order) {
            if (round++ % 2)
                delete digraphs[index];
            else
                nest.manager.discardDigraph(digraphs[index]);
            // Clears the slot so that the loop skips it and a search for the old address fails.
            digraphs[index] = nullptr;
            for (GRDigraph* left : digraphs) {
                if (!left)
                    continue;
                if (GRNode* into = left->pCollapsedIntoNode()) {
                    EXPECT_NE(std::find(std::begin(digraphs), std::end(digraphs), into->pLiveDigraph()),
                        std::end(digraphs));
                }
                for (GRNode* node : {left->getFirstNode(), left->getLastNode()})
                    EXPECT_LE(node->left(), node->right());
                GRDList drawn;
                left->buildDrawDigraphDList(&drawn);
                for (GRObject* inner : objectsOf(&drawn))
                    EXPECT_NE(std::find(std::begin(digraphs), std::end(digraphs), inner), std::end(digraphs));
            }
        }
        // The manager is still alive here, so its internal digraphs must have been emptied by the
        // deletions themselves, not by its destructor.
        EXPECT_EQ(nest.manager.pDigraphDList()->itemsInDList(), 0);
        EXPECT_EQ(nest.manager.pNavigationDigraph()->numberOfNodes(), 0);
        EXPECT_EQ(nest.manager.pRecalculationDigraph()->numberOfNodes(), 0);
    } while (std::next_permutation(order.begin(), order.end()));
}

// A copy of a copy-dependent manager depends on it and is discarded with it;
// the leak check would see it otherwise.
TEST(GRNavigationMgr, ACopyDependentCopyGoesWithItsSource)
{
    auto nest = std::make_unique<Nest>();
    nest->manager.isCopyDependent(1);
    nest->manager.collapseAll();
    // Not deleted in this test: destroying the source discards it, and a delete here would free it
    // twice.
    auto* copy = new GRNavigationMgr(nest->manager);
    EXPECT_EQ(copy->pSubjectView()->pDependentOnObject(), &nest->manager);
    nest.reset();
}

} // namespace
