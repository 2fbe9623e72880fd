// The digraph's side of nesting: its navigator, the node it is collapsed into,
// collapsing and expanding all its nodes, the digraphs drawn inside it, the
// fold digraph, and converting points through nested drawings.
#include "GRDigraphModelFile.h"
#include "GRDigraphStyle.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNavigator.h"
#include "gr/GRNode.h"
#include "gr/GRSubjectView.h"
#include "gr/GRTransform.h"

namespace {

// Whether the point lies within the rectangle the node covers in the
// outermost drawing.
bool coversPoint(GRNode* node, const GRPoint& point)
{
    const GRRect covered(
        GRPoint(node->x(), node->y()), node->right() - node->left(), node->top() - node->bottom());
    return covered.within(&point);
}

GRObject* firstDependentOf(GRObject* object)
{
    GRDListOb* cell = object->pSubjectView()->pDependentObjectDList()->pFirstDListOb();
    return cell ? cell->pObject() : nullptr;
}

} // namespace

// Creates the navigator on first use. Code that only wants to know whether there is one tests
// toNavigator_ itself, so that asking does not create it.
GRToNavigator* GRDigraph::pToNavigator()
{
    if (!toNavigator_)
        toNavigator_ = new GRToNavigator(this);
    return toNavigator_;
}

void GRDigraph::initCollapsedTransform()
{
    delete collapsedTransform_;
    collapsedTransform_ = newTransform(this);
}

// Goes backwards along navigation: the navigation node that stands for this digraph has an
// incoming edge for a relationship, and the collapsed one starts at the navigation node of the
// view sought. Gives nullptr when nothing has navigated here or no such edge is collapsed.
GRNode* GRDigraph::pCollapsedIntoNode()
{
    GRNode* node = toNavigator_ ? toNavigator_->getpNavigationNode() : nullptr;
    if (!node)
        return nullptr;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
        if (!edge->collapsed())
            continue;
        // Only nodes collapse, so a collapsed relationship starts at a node.
        if (GRObject* view = edge->pFromNode()->pParentObject())
            return static_cast<GRNode*>(view);
    }
    return nullptr;
}

// Climbs outwards one nesting level per turn until it meets a node that lives in this digraph. If
// n lies in C, C is collapsed into b of B, and B into a of A, then A answers a for n: the first
// turn finds b, the second a. The climb starts above the node itself, so the node passed in is not
// tested.
GRNode* GRDigraph::pContainsNode(GRNode* node)
{
    while (node) {
        GRDigraph* digraph = node->pLiveDigraph();
        GRNode* outer = digraph ? digraph->pCollapsedIntoNode() : nullptr;
        if (outer && outer->pLiveDigraph() == this)
            return outer;
        node = outer;
    }
    return nullptr;
}

void GRDigraph::nodesCollapsed(GRDList* nodes)
{
    if (!nodes)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList())) {
        if (node->hasCollapsedDigraphs())
            nodes->addIntoDList(nodes->pLastDListOb(), node);
    }
}

void GRDigraph::collapse()
{
    bool changed = false;
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList())) {
        const int result = node->collapse(0);
        // The result is stored first, so every node is collapsed even after a change has been
        // seen. The layout and the drawing order then follow once for the whole digraph, not once
        // per node.
        changed = changed || result == 7 || result == 9;
    }
    if (!changed || !navigationMgr_)
        return;
    if (!navigationMgr_->topDown())
        layout();
    setDigraphDrawingOrderOf(this);
}

void GRDigraph::expand()
{
    bool changed = false;
    // The call stands to the left of the || on purpose: the other way round, the first change
    // would short-circuit the test and the remaining nodes would not be expanded.
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList()))
        changed = node->expand(0) == 7 || changed;
    if (!changed || !navigationMgr_)
        return;
    if (!navigationMgr_->topDown())
        layout();
    setDigraphDrawingOrderOf(this);
}

// Carries the collapsed state of this digraph over to its dependent one: for each node with
// collapsed digraphs here, the first dependent node is collapsed. The layout runs on the dependent
// digraph, and this one is left as it is.
void GRDigraph::collapseDependent()
{
    bool someCollapsed = false;
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList())) {
        if (!node->hasCollapsedDigraphs())
            continue;
        someCollapsed = true;
        // A node copied without copy dependence has no dependent to collapse.
        if (GRObject* dependent = firstDependentOf(node))
            static_cast<GRNode*>(dependent)->collapse(1);
    }
    auto* dependent = static_cast<GRDigraph*>(firstDependentOf(this));
    GRNavigationMgr* manager = dependent ? dependent->pNavigationMgr() : nullptr;
    if (someCollapsed && manager && !manager->topDown())
        dependent->layout();
}

void GRDigraph::fileHasCoordinatesCollapse()
{
    bool someCollapsed = false;
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList())) {
        const int result = node->topologicalCollapse();
        if (result == 7 || result == 9) {
            node->geometricCollapse();
            someCollapsed = true;
        }
    }
    if (!someCollapsed || !navigationMgr_)
        return;
    // With coordinates from the model file no layout is run, since it would replace the positions
    // that were read.
    if (!navigationMgr_->topDown() && !modelFileHasCoordinates(this))
        layout();
    setDigraphDrawingOrderOf(this);
}

void GRDigraph::buildDrawDigraphDList(GRDList* digraphs)
{
    if (!digraphs)
        return;
    digraphs->addIntoDList(digraphs->pLastDListOb(), this);
    buildDrawDigraphDListRecursive(digraphs);
}

// Lists the direct inner digraphs before descending into each of them, so an outer digraph comes
// before those drawn inside it. If A draws B and C, and B draws D, the order is A, B, C, D. The
// nesting must be free of cycles, or the recursion would not end.
void GRDigraph::buildDrawDigraphDListRecursive(GRDList* digraphs)
{
    if (!digraphs)
        return;
    for (GRDigraph* inner : GRDListObjects<GRDigraph>(drawDigraphs_))
        digraphs->addIntoDList(digraphs->pLastDListOb(), inner);
    for (GRDigraph* inner : GRDListObjects<GRDigraph>(drawDigraphs_))
        inner->buildDrawDigraphDListRecursive(digraphs);
}

// Whether or not the drawing lists are kept, a digraph that goes must leave
// no reference behind.
void GRDigraph::deleteRefsToDigraph(GRDigraph* digraph)
{
    // Loops because the digraph may be listed more than once; the removed cell is handed over and
    // has to be deleted here.
    while (GRDListOb* cell = drawDigraphs_.searchAndRemoveFromDList(digraph))
        delete cell;
}

void GRDigraph::notifyToExpand()
{
    if (!navigationMgr_)
        return;
    // The outer digraph is found through the navigation edge marked collapsed, so this has to run
    // while that mark is still set; otherwise the outer digraph would keep its reference.
    if (GRNode* node = pCollapsedIntoNode()) {
        if (GRDigraph* outer = node->pLiveDigraph())
            outer->deleteRefsToDigraph(this);
    }
    initCollapsedTransform();
}

void GRDigraph::forgetCollapsedDigraphsOf(GRNode* node)
{
    GRDList inner;
    node->buildCollapsedDigraphDList(&inner);
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(inner))
        deleteRefsToDigraph(digraph);
}

// A view put into a digraph it navigates to could end up with that digraph nested inside itself.
// Only the relationship to this digraph is dropped; those to other digraphs stay.
void GRDigraph::preventCyclicNavigationRelationshipOnInsert(GRView* view)
{
    GRFromNavigator* navigator = view ? view->pQueryFromNavigator() : nullptr;
    if (!navigationMgr_ || !navigator || !navigator->hasNavigateToDigraphs())
        return;
    GRDList digraphs;
    navigator->buildNavigateToDigraphDList(&digraphs);
    if (digraphs.searchDList(this))
        navigationMgr_->discardNavigationRelationship(view, this);
}

namespace {

template <class View> void discardRelationshipsOf(GRDList* views)
{
    for (View* view : GRDListObjects<View>(*views)) {
        if (GRFromNavigator* navigator = view->pQueryFromNavigator())
            navigator->discardNavigationRelationships();
    }
}

} // namespace

void GRDigraph::discardNavigationInformation()
{
    if (!navigationMgr_ || !navigationMgr_->hasNavigationInformationToDiscard(this))
        return;
    discardRelationshipsOf<GREdge>(pEdgeDList());
    discardRelationshipsOf<GRNode>(pNodeDList());
    // Folded views belong to this digraph too.
    if (foldDigraph_) {
        discardRelationshipsOf<GREdge>(foldDigraph_->pEdgeDList());
        discardRelationshipsOf<GRNode>(foldDigraph_->pNodeDList());
    }
    if (toNavigator_)
        toNavigator_->discardNavigationRelationships();
}

GRDigraph* GRDigraph::positionWithinMostCollapsedGraph(long& x, long& y)
{
    return positionWithinInputCollapsedGraph(nullptr, x, y);
}

// Finds the innermost digraph drawn at the point and converts x and y into its coordinates. The
// search goes no deeper than stop; a null stop searches the whole list. When nothing is hit, the
// result is nullptr and x and y are unchanged.
GRDigraph* GRDigraph::positionWithinInputCollapsedGraph(GRDigraph* stop, long& x, long& y)
{
    GRDList digraphs;
    buildDrawDigraphDList(&digraphs);
    // Keeps the original position: the nodes are compared in the outermost drawing, while x and y
    // change from level to level.
    const GRPoint point(x, y);
    bool hit = false;
    // Walks from the inner end back to stop, so a point covered only by digraphs listed before
    // stop counts as a miss.
    for (GRDListOb* cell = digraphs.pLastDListOb(); cell && !hit; cell = cell->pPrevDListOb()) {
        auto* digraph = static_cast<GRDigraph*>(cell->pObject());
        GRNode* node = digraph->pCollapsedIntoNode();
        hit = node && coversPoint(node, point);
        if (digraph == stop)
            break;
    }
    if (!hit)
        return nullptr;
    GRDigraph* answer = nullptr;
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(digraphs)) {
        GRNode* node = digraph->pCollapsedIntoNode();
        if (node && coversPoint(node, point)) {
            // The conversions build on one another, outer before inner. For a point in D, drawn
            // inside B, x and y pass through B's transform and then D's, and D is the answer.
            GRTransform* transform = digraph->pCollapsedTransform();
            x = transform->xToWorld(x);
            y = transform->yToWorld(y);
            answer = digraph;
        }
        if (digraph == stop)
            break;
    }
    return answer;
}
