/*
 * Keeps the orthogonal side of an edge's path, the bends and segments between its source and
 * target. Removing a node or edge first clears the layout data in its orthogonal view, then leaves
 * the removal to the base class. Other steps give bends their final size, put the segments in
 * order from source to target and pass orientation postprocessing on to the views. The work on a
 * path is skipped when there is no path digraph, and the plain functions at the end create and
 * cast these objects.
 */
#include "gr/orthogonal/GROPathDigraph.h"

#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/orthogonal/GROEdge.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/plain/GROrthogonal.h"

#include <vector>

GROPathDigraph::GROPathDigraph(GRSharedView* sharedView)
    : GRStylePathDigraph(sharedView)
{
}

GROPathDigraph::GROPathDigraph(const GROPathDigraph&) = default;
GROPathDigraph& GROPathDigraph::operator=(const GROPathDigraph&) = default;

GROPathDigraph::~GROPathDigraph() = default;

void GROPathDigraph::vCopy(GRObject* other)
{
    // The cast is unchecked, so the other object must be a GROPathDigraph; null and self leave
    // this one unchanged.
    if (other && other != this)
        *this = *static_cast<GROPathDigraph*>(other);
}

GRNode* GROPathDigraph::removeNode(GRNode* node)
{
    // The view is cleared while the node is still in the path; a null node goes straight to the
    // base class.
    if (auto* view = node ? static_cast<GRONode*>(node->pONode()) : nullptr)
        view->deleteEmbeddingInformation();
    return GRStylePathDigraph::removeNode(node);
}

GREdge* GROPathDigraph::removeEdge(GREdge* edge)
{
    if (auto* view = edge ? static_cast<GROEdge*>(edge->pOEdge()) : nullptr)
        view->deletePlaceInformation();
    return GRStylePathDigraph::removeEdge(edge);
}

void GROPathDigraph::emptyTopology()
{
    GRStylePathDigraph::emptyTopology();
}

int GROPathDigraph::spanEdgeContinueTest(GREdge*, int)
{
    return 0;
}

int GROPathDigraph::position(GRNode* a, GRNode* b, GRNode* node, int type)
{
    return GRStylePathDigraph::position(a, b, node, type);
}

// Widens the bend to make room for the edges aggregated in the path's owner edge. With width 1,
// spacing 10 and 3 listed edges it becomes 31 wide. The amount is added to the current width, so a
// second call without a fresh copy of the dummy node widens it again.
void GROPathDigraph::sizeDummyRepAggregateMultiEdge(GRNode* node)
{
    GRPathDigraph* path = pPathDigraph();
    GREdge* owner = path ? path->pOwnerEdge() : nullptr;
    GRDigraph* digraph = path ? path->pDigraph() : nullptr;
    GRStyleDigraph* style = digraph ? digraph->pStyleDigraph() : nullptr;
    if (!node || !owner || !style)
        return;
    const long k = owner->pMultiEdgeDList()->itemsInDList();
    if (k > 0)
        node->resize(node->width() + style->multiEdgeSpacing() * k, node->height());
}

// Each bend keeps its place: only the dummy node's size and settings pass.
void GROPathDigraph::setFinalDummyNodeAttributes()
{
    GRPathDigraph* path = pPathDigraph();
    GRDigraph* digraph = path ? path->pDigraph() : nullptr;
    GRStyleDigraph* style = digraph ? digraph->pStyleDigraph() : nullptr;
    if (!style)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*path->pNodeDList())) {
        // The copy below overwrites the rectangle, so the centre is saved first and written back
        // after it.
        const long x = node->pRect()->x();
        const long y = node->pRect()->y();
        node->vCopy(style->pDummyNode());
        node->pRect()->x(x);
        node->pRect()->y(y);
        // Must follow the copy, which would otherwise replace the widened size.
        sizeDummyRepAggregateMultiEdge(node);
    }
}

// Follows the chain from the source; path edges off the chain keep their
// order behind it, so none is lost.
void GROPathDigraph::sortEdges()
{
    GRPathDigraph* path = pPathDigraph();
    if (!path || path->numberOfEdges() < 2)
        return;
    GRDList* edges = path->pEdgeDList();
    std::vector<GRDListOb*> rest;
    rest.reserve(static_cast<std::size_t>(edges->itemsInDList()));
    for (GRDListOb* cell : GRDListCells(*edges))
        rest.push_back(cell);
    std::vector<GRDListOb*> chain;
    chain.reserve(rest.size());
    GRNode* current = path->pSourceNode();
    GRNode* target = path->pTargetNode();
    bool moved = true;
    // Each further pass needs an edge taken in the one before, so a broken chain ends the loop,
    // and a cycle does too because taken cells leave rest.
    while (current && current != target && moved) {
        moved = false;
        // One scan can take several edges when they already lie in order. For a chain a, b, c
        // stored as c, b, a, it takes three scans, one edge each.
        for (auto it = rest.begin(); it != rest.end();) {
            auto* edge = static_cast<GREdge*>((*it)->pObject());
            if (edge->pFromNode() == current) {
                chain.push_back(*it);
                it = rest.erase(it);
                current = edge->pToNode();
                moved = true;
                if (current == target)
                    break;
            } else {
                ++it;
            }
        }
    }
    chain.insert(chain.end(), rest.begin(), rest.end());
    // The same cells are relinked, so each edge keeps its cell.
    for (GRDListOb* cell : chain) {
        // Moving each cell to the back once, in the new order, leaves the whole list in that
        // order: c, b, a becomes c, a, b and then a, b, c. The last cell is looked up after the
        // removal, since the removed cell may have been the last.
        edges->removeFromDList(cell);
        edges->insertIntoDList(edges->pLastDListOb(), cell);
    }
}

// Edges without an orthogonal view are passed over, as in the two walks below.
void GROPathDigraph::postprocessEdgeOrientationRotation()
{
    if (GRPathDigraph* path = pPathDigraph())
        for (GREdge* edge : GRDListObjects<GREdge>(*path->pEdgeDList())) {
            if (auto* view = static_cast<GROEdge*>(edge->pOEdge()))
                view->postprocessOrientationRotation();
        }
}

void GROPathDigraph::postprocessEdgeOrientationTranslation()
{
    if (GRPathDigraph* path = pPathDigraph())
        for (GREdge* edge : GRDListObjects<GREdge>(*path->pEdgeDList())) {
            if (auto* view = static_cast<GROEdge*>(edge->pOEdge()))
                view->postprocessOrientationTranslation();
        }
}

void GROPathDigraph::postprocessNodeOrientationRotation()
{
    if (GRPathDigraph* path = pPathDigraph())
        for (GRNode* node : GRDListObjects<GRNode>(*path->pNodeDList())) {
            if (auto* view = static_cast<GRONode*>(node->pONode()))
                view->postprocessOrientation();
        }
}

// ---- Plain functions ----

extern "C" {

GROPathDigraph* newOPathDigraph(GRSharedView* shared)
{
    return new GROPathDigraph(shared);
}

// A cast from void* adjusts nothing, so the pointer must have been a GROPathDigraph pointer when
// it was converted.
GROPathDigraph* GROPathDigraphCastDown(void* pointer)
{
    return static_cast<GROPathDigraph*>(pointer);
}

} // extern "C"
