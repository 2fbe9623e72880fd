/*
 * Moves nodes, edges and the paths of bent edges in and out of a digraph while keeping their
 * pointers, the navigation records and the style view in step. Inserting and removing change only
 * who holds an object; discarding removes it and then deletes it. A bent edge takes its path
 * digraph along, and a segment given to an edge method stands for the bent edge that owns it.
 * Navigation records are dropped while the object is still held, because they are looked up
 * through its digraph. Operations that reset marks or user fields reach into the paths as well.
 */
#include "GRDigraphStyle.h"
#include "GRLinkedCell.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNavigator.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRStyleDigraph.h"

namespace {

// The bent edge a segment draws, when a digraph holds it.
GREdge* ownerOf(GREdge* segment)
{
    GRPathDigraph* path = segment->pParentPathDigraph();
    return path ? path->pOwnerEdge() : nullptr;
}

// The navigation edges of a view that navigates somewhere.
GRDList* navigationEdgesOf(GRView* view)
{
    // The navigator is only queried, so a view that has none gives nullptr here.
    GRFromNavigator* navigator = view->pQueryFromNavigator();
    GRNode* node = navigator ? navigator->getpNavigationNode() : nullptr;
    return node ? node->pOutEdgeDList() : nullptr;
}

} // namespace

GRNode* GRDigraph::insertNode(GRNode* node)
{
    // A node that still has a parent comes back unchanged; to change digraphs it must be removed
    // from the old one first.
    if (!node || node->pParentBDigraph())
        return node;
    needsRecalculation(1);
    node->setpDigraph(this);
    GRBDigraph::insertNode(node);
    // Runs before the edges are added to the recalculation digraph, so a relationship dropped here
    // is not recorded there.
    preventCyclicNavigationRelationshipOnInsert(node);
    if (navigationMgr_) {
        if (GRDList* edges = navigationEdgesOf(node)) {
            for (GREdge* edge : GRDListObjects<GREdge>(*edges))
                navigationMgr_->addToRecalculationDigraph(navigationMgr_->pRecalculationDigraph(), edge);
        }
        if (node->hasCollapsedDigraphs()) {
            node->updateCollapsedDigraphs();
            setDigraphDrawingOrderOf(this);
        }
    }
    if (GRStyleDigraph* view = pStyleDigraph())
        view->insertNode(node);
    incrementalUpdateBounds(node);
    return node;
}

GRNode* GRDigraph::removeNode(GRNode* node)
{
    if (!node || node->pParentBDigraph() != this)
        return node;
    needsRecalculation(1);
    // The recalculation edges are found through the digraph that holds the
    // node, so they go before the node does.
    GRDList* edges = navigationMgr_ ? navigationEdgesOf(node) : nullptr;
    if (edges) {
        if (GRDigraph* recalculation = navigationMgr_->pQueryRecalculationDigraph()) {
            for (GREdge* edge : GRDListObjects<GREdge>(*edges))
                navigationMgr_->discardFromRecalculationDigraph(recalculation, edge);
        }
    }
    GRBDigraph::removeNode(node);
    // A non-null edge list implies a navigation manager. The digraphs collapsed into the node
    // leave this drawing with it.
    if (edges && node->hasCollapsedDigraphs()) {
        forgetCollapsedDigraphsOf(node);
        setDigraphDrawingOrderOf(this);
    }
    return node;
}

void GRDigraph::discardNode(GRNode* node)
{
    // A bend node belongs to its path digraph, which still lists it.
    if (!node || node->pDigraph() != this || node->isPathNode())
        return;
    if (navigationMgr_) {
        // Edges of the inter digraph that end at the node go first, or they would point to a
        // deleted node.
        if (GRDigraph* inter = navigationMgr_->pQueryInterDigraph()) {
            for (GREdge* edge : GRDListObjects<GREdge>(*inter->pEdgeDList())) {
                if (edge->pFromNode() == node || edge->pToNode() == node)
                    inter->discardEdge(edge);
            }
        }
        if (GRFromNavigator* navigator = node->pQueryFromNavigator())
            navigator->discardNavigationRelationships();
    }
    removeNode(node);
    delete node;
}

GREdge* GRDigraph::insertEdge(GREdge* edge, GRNode* from, GRNode* to)
{
    if (!edge || (from && from->isPathNode()) || (to && to->isPathNode()))
        return edge;
    // An edge another digraph holds stays there.
    if (!edge->isPathEdge() && edge->pParentBDigraph())
        return edge;
    needsRecalculation(1);
    if (!edge->isPathEdge()) {
        edge->setpDigraph(this);
        GREdge* inserted = GRBDigraph::insertEdge(edge, from, to);
        if (inserted) {
            preventCyclicNavigationRelationshipOnInsert(edge);
            // Puts back the path the edge brought along; an edge without one passes nullptr, which
            // does nothing.
            insertPathDigraph(edge, edge->pChildPathDigraph());
        }
        return inserted;
    }
    GREdge* owner = ownerOf(edge);
    if (owner && owner->pDigraph() == this) {
        // An owner that is already held comes straight back from this call; one without a parent
        // is inserted.
        insertEdge(owner, from, to);
        // End code 3 means both ends, 1 the source and 2 the target. The bent edge lets go of its
        // nodes and the segment takes them, so the two are not connected at once.
        owner->disconnect(3, 1);
        edge->connect(from, to, 3);
    }
    return edge;
}

GREdge* GRDigraph::removeEdge(GREdge* edge)
{
    if (!edge)
        return nullptr;
    if (edge->isPathEdge()) {
        GREdge* owner = ownerOf(edge);
        if (owner && owner->pDigraph() == this)
            removeEdge(owner);
        return edge;
    }
    // Another digraph's edge is left to that digraph.
    if (edge->pParentBDigraph() && edge->pParentBDigraph() != this)
        return edge;
    needsRecalculation(1);
    // The path leaves the digraph's list but stays attached to the edge, which is how insertEdge()
    // can bring it back later.
    removePathDigraph(edge->pChildPathDigraph());
    return GRBDigraph::removeEdge(edge);
}

void GRDigraph::discardEdge(GREdge* edge)
{
    if (!edge)
        return;
    // A segment stands for its bent edge: discarding it discards that edge,
    // whose path digraph deletes the segment with the rest of the path.
    if (edge->isPathEdge()) {
        GREdge* owner = ownerOf(edge);
        if (owner && owner->pDigraph() == this)
            discardEdge(owner);
        return;
    }
    // removeEdge() would leave another digraph's edge in place, so deleting it here would leave
    // that digraph with a dangling entry.
    if (edge->pDigraph() != this)
        return;
    // While the edge is held its relationships leave the recalculation
    // digraph too.
    if (GRFromNavigator* navigator = edge->pQueryFromNavigator(); navigator && navigationMgr_)
        navigator->discardNavigationRelationships();
    removeEdge(edge);
    delete edge;
}

void GRDigraph::updateEdgePointers(GRDigraph* digraph, GRBDigraph*)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*pEdgeDList())) {
        // The two pointers differ for a path's contents: bend nodes and segments name the outer
        // digraph as their digraph, but the path itself as their parent.
        edge->setpDigraph(digraph);
        edge->setpParentBDigraph(this);
        if (GRPathDigraph* path = edge->pChildPathDigraph())
            path->updatePointers(digraph, path);
    }
}

void GRDigraph::nullInternalUserFields()
{
    // The base class covers this digraph's own nodes and edges; bend nodes and segments are
    // reached through the paths. Copying reads these fields as pointers to copies, so a stale
    // value would be taken for one.
    GRBDigraph::nullInternalUserFields();
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(pathDigraphs_))
        path->nullInternalUserFields();
}

void GRDigraph::deleteAllTravInfos()
{
    GRBDigraph::deleteAllTravInfos();
    for (GRDListOb* cell = pathDigraphs_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        static_cast<GRPathDigraph*>(cell->pObject())->deleteAllTravInfos();
}

void GRDigraph::markAllNodesUnTouched()
{
    GRBDigraph::markAllNodesUnTouched();
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(pathDigraphs_))
        path->markAllNodesUnTouched();
}

void GRDigraph::markAllEdgesUnTraversed()
{
    GRBDigraph::markAllEdgesUnTraversed();
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(pathDigraphs_))
        path->markAllEdgesUnTraversed();
}

// ---- Path digraphs ----

GRPathDigraph* GRDigraph::addPathDigraph(GREdge* edge)
{
    if (!edge)
        return nullptr;
    // The edge gets an empty path; one it had goes first.
    if (GRPathDigraph* old = edge->pChildPathDigraph()) {
        if (old->pDigraph() == this) {
            discardPathDigraph(old);
        } else {
            // discardPathDigraph() ignores a path of another digraph, so the link is cut on both
            // sides and the path deleted directly.
            edge->pChildPathDigraph(nullptr);
            old->pOwnerEdge(nullptr);
            delete old;
        }
    }
    return insertPathDigraph(edge, newPathDigraph());
}

GRPathDigraph* GRDigraph::insertPathDigraph(GREdge* edge, GRPathDigraph* path)
{
    if (!edge)
        return nullptr;
    if (!path)
        return nullptr;
    // Inserting a path that is already listed does not link it twice; it only sets the pointers
    // again and tells the view.
    if (!gr::isLinkedInto(pathDigraphs_, path, path->listCell_))
        gr::linkLast(pathDigraphs_, path, path->listCell_);
    edge->pChildPathDigraph(path);
    path->pOwnerEdge(edge);
    path->setpDigraph(this);
    path->updatePointers(this, path);
    if (GRStyleDigraph* view = pStyleDigraph())
        view->drawInsertPathDigraph(edge, path);
    return path;
}

GRPathDigraph* GRDigraph::removePathDigraph(GRPathDigraph* path)
{
    if (!path)
        return nullptr;
    GRStyleDigraph* view = pStyleDigraph();
    // The view hears of the removal while the path is still connected and listed.
    if (view)
        view->removePathDigraph(path);
    path->disconnect();
    const bool wasListed = gr::unlink(pathDigraphs_, path, path->listCell_);
    // The drawing is updated only for a path that really was in this digraph's list. A view
    // without a tailor counts as keeping drawing lists.
    if (wasListed && path->pDigraph() == this && view) {
        GRTailor* tailor = view->pQueryTailor();
        if (!tailor || tailor->generateDrawingLists())
            view->drawRemovePathDigraph(path);
    }
    return path;
}

void GRDigraph::discardPathDigraph(GRPathDigraph* path)
{
    if (!path || path->pDigraph() != this)
        return;
    removePathDigraph(path);
    // The edge and its path point to each other, so both pointers are cleared before the path is
    // deleted.
    if (GREdge* owner = path->pOwnerEdge()) {
        owner->pChildPathDigraph(nullptr);
        path->pOwnerEdge(nullptr);
    }
    delete path;
}

void GRDigraph::discardPathDigraphs()
{
    while (GRDListOb* cell = pathDigraphs_.pFirstDListOb()) {
        const long before = pathDigraphs_.itemsInDList();
        discardPathDigraph(static_cast<GRPathDigraph*>(cell->pObject()));
        // A path that names another digraph is not discarded and stays first in the list; without
        // this test the loop would never end.
        if (pathDigraphs_.itemsInDList() >= before)
            return;
    }
}

// Expects each source edge to hold its copy in the internal user field, so the edges must be
// copied before and the fields cleared only after. An edge without a copy is skipped, and a path
// the copy already had is replaced.
void GRDigraph::copyPaths(GRDList* paths)
{
    if (!paths)
        return;
    for (GRDListOb* cell = paths->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* path = static_cast<GRPathDigraph*>(cell->pObject());
        GREdge* owner = path->pOwnerEdge();
        auto* copy = owner ? static_cast<GREdge*>(owner->pIUserField()) : nullptr;
        if (!copy)
            continue;
        if (GRPathDigraph* copied = addPathDigraph(copy))
            copied->vCopy(path);
    }
    yield();
}
