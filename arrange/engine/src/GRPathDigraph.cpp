/*
 * Holds the chain of nodes and edges that a bent edge is drawn with, kept between the end nodes of
 * ownerEdge_. New parts come from digraph_, and insertEdge() lets splineAddIntoDList() choose the
 * place in the edge list so that the list follows the chain; sortNodes() derives the node order
 * from it. Questions about the end segments go to the style view when there is one and otherwise
 * to a scan of the edge list.
 */
#include "gr/GRPathDigraph.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRSharedPathDigraph.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/GRStylePathDigraph.h"

#include <vector>

GRPathDigraph::GRPathDigraph(GRDigraph* digraph)
{
    GRPathDigraphinit(digraph);
}

GRPathDigraph::GRPathDigraph(GRPathDigraph& other)
    : GRBDigraph()
{
    pSharedView(newSharedView(this));
    GRPathDigraphmemberCopy(other);
}

GR_ASSIGN_DEFINE_FROM(GRPathDigraph, GRPathDigraph&);

GRPathDigraph::~GRPathDigraph()
{
    // The topology goes while the owner edge can still name the end nodes; the edge is released
    // last, and only if it still points to this path.
    emptyTopology();
    GRBDigraph::emptyContents();
    if (ownerEdge_ && ownerEdge_->pChildPathDigraph() == this)
        ownerEdge_->pChildPathDigraph(nullptr);
}

void GRPathDigraph::GRPathDigraphinit(GRDigraph* digraph)
{
    digraph_ = digraph;
    ownerEdge_ = nullptr;
    pSharedView(newSharedView(this));
}

void GRPathDigraph::GRPathDigraphmemberCopy(GRPathDigraph& other)
{
    if (&other == this)
        return;
    // Both sides are cleared before and after the copy, which is why other cannot be const.
    // digraph_ and ownerEdge_ are not assigned here.
    nullInternalUserFields();
    other.nullInternalUserFields();
    GRBDigraph::operator=(other);
    nullInternalUserFields();
    other.nullInternalUserFields();
}

GRDigraph* GRPathDigraph::setpDigraph(GRDigraph* digraph)
{
    return digraph_ = digraph;
}

GRDigraph* GRPathDigraph::pDigraph() const
{
    return digraph_;
}

GREdge* GRPathDigraph::newEdge()
{
    return digraph_ ? digraph_->newEdge() : nullptr;
}

GRNode* GRPathDigraph::newNode()
{
    return digraph_ ? digraph_->newNode() : nullptr;
}

GRSharedView* GRPathDigraph::newSharedView(GRObject* subject)
{
    return new GRSharedPathDigraph(subject);
}

int GRPathDigraph::vLayoutStyle()
{
    // A path is drawn in its digraph's style only while that digraph holds
    // the bent edge; a removed edge's path talks to no digraph.
    if (!digraph_ || !ownerEdge_ || !ownerEdge_->pParentBDigraph())
        return -1;
    return digraph_->layoutStyle();
}

GRStylePathDigraph* GRPathDigraph::pStylePathDigraph(int style)
{
    GRSharedView* shared = pSharedView();
    return shared ? static_cast<GRStylePathDigraph*>(shared->pStyleView(style)) : nullptr;
}

GRStylePathDigraph* GRPathDigraph::pStylePathDigraph()
{
    return static_cast<GRStylePathDigraph*>(pStyleBDigraph());
}

GRStylePathDigraph* GRPathDigraph::pHPathDigraph()
{
    return pStylePathDigraph(0);
}

GRStylePathDigraph* GRPathDigraph::pSPathDigraph()
{
    return pStylePathDigraph(2);
}

GRStylePathDigraph* GRPathDigraph::pOPathDigraph()
{
    return pStylePathDigraph(3);
}

// ---- Topology ----

GRNode* GRPathDigraph::addNode()
{
    GRNode* node = newNode();
    if (!node)
        return nullptr;
    insertNode(node);
    // The view's dummy node is the pattern for new nodes; without a view the node stays as
    // newNode() made it.
    if (GRStyleDigraph* view = digraph_ ? digraph_->pStyleDigraph() : nullptr)
        node->vCopy(view->pDummyNode());
    return node;
}

GRNode* GRPathDigraph::insertNode(GRNode* node)
{
    if (!node)
        return nullptr;
    // A node that already has a parent stays there, so the returned pointer does not prove that it
    // was added to this path.
    if (node->pParentBDigraph())
        return node;
    GRBDigraph::insertNode(node);
    node->setpDigraph(digraph_);
    return node;
}

GREdge* GRPathDigraph::addEdge(GRNode* from, GRNode* to)
{
    GREdge* edge = newEdge();
    if (!edge)
        return nullptr;
    if (!insertEdge(edge, from, to)) {
        // A refused edge was never linked in, so it is still ours to delete.
        delete edge;
        return nullptr;
    }
    edge->vCopy(ownerEdge_);
    return edge;
}

GREdge* GRPathDigraph::insertEdge(GREdge* edge, GRNode* from, GRNode* to)
{
    if (!edge || !from || !to || edge->pParentBDigraph())
        return nullptr;
    // The place is found before the pads are connected, because the search reads pad state and
    // node degrees to tell a new edge from one already linked to its nodes.
    GRDListOb* cell = splineAddIntoDList(edge, from, to);
    if (!cell)
        return nullptr;
    if (GRStyleBDigraph* view = pStyleBDigraph())
        view->insertEdgeIntoDrawingList(edge);
    edge->setpParentBDigraph(this);
    edge->setpDigraph(digraph_);
    // Mode 1 is for the from pad and 2 for the to pad; a pad already connected is left alone.
    if (!edge->pFromPad()->connected())
        edge->connect(from, to, 1);
    if (!edge->pToPad()->connected())
        edge->connect(from, to, 2);
    return edge;
}

// Finds the cell after which the edge belongs, null meaning the front. The list runs in drawing
// order: for A to x to y to B it is Ax, xy, yB, and when the edges are reversed it is yB, xy, Ax.
// The cases below therefore swap before and after for reversed edges.
GRDListOb* GRPathDigraph::splineAddIntoDList(GREdge* edge, GRNode* from, GRNode* to)
{
    if (!edge || !from || !to)
        return nullptr;
    GRDList& edges = *pEdgeDList();
    const bool reversed = edge->reversed();
    GRDListOb* after = nullptr;
    if (from == pSourceNode()) {
        after = reversed ? edges.pLastDListOb() : nullptr;
    } else if (to == pTargetNode()) {
        after = reversed ? nullptr : edges.pLastDListOb();
    } else {
        if (from->pParentBDigraph() != this || to->pParentBDigraph() != this)
            return nullptr;
        // Either both pads are free and the edge would be the only one out of from and into to, or
        // both are connected and it already is. Anything else could fork the chain or leave it
        // half linked, and is refused.
        const bool fresh = !edge->pFromPad()->connected() && from->outDegree() == 0
            && !edge->pToPad()->connected() && to->inDegree() == 0;
        const bool linked = edge->pFromPad()->connected() && from->outDegree() == 1
            && edge->pToPad()->connected() && to->inDegree() == 1;
        if (!fresh && !linked)
            return nullptr;
        if (from->inDegree() == 1) {
            auto* previous = static_cast<GREdge*>(from->pInEdgeDList()->pFirstDListOb()->pObject());
            GRDListOb* previousCell = cellOfEdge(previous);
            if (!previousCell)
                return nullptr;
            // A reversed neighbour comes later in the list, so the new edge goes just before it.
            after = previous->reversed() ? previousCell->pPrevDListOb() : previousCell;
        } else if (to->outDegree() == 1) {
            auto* next = static_cast<GREdge*>(to->pOutEdgeDList()->pFirstDListOb()->pObject());
            GRDListOb* nextCell = cellOfEdge(next);
            if (!nextCell)
                return nullptr;
            after = next->reversed() ? nextCell : nextCell->pPrevDListOb();
        } else {
            // With no neighbour on either side yet, the edge starts a piece at the end of the
            // list.
            after = edges.pLastDListOb();
        }
    }
    return linkEdgeAfter(after, edge);
}

void GRPathDigraph::sortNodes()
{
    GRDList& nodes = *pNodeDList();
    if (nodes.itemsInDList() < 2)
        return;
    std::vector<GRNode*> chain;
    chain.reserve(static_cast<std::size_t>(nodes.itemsInDList()));
    for (GRDListOb* cell = pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        // The head is the end reached later in list order. An end node of the owner edge that is
        // not in this path is passed over.
        GRNode* head = edge->reversed() ? edge->pFromNode() : edge->pToNode();
        if (head && head->pParentBDigraph() == this)
            chain.push_back(head);
    }
    // The same cells are relinked in chain order, so each node keeps its cell.
    for (GRNode* node : chain) {
        // Moving each node to the end in turn sorts the list: c, a, b with the chain a, b, c
        // becomes c, b, a, then c, a, b, then a, b, c. Nodes outside the chain stay in front.
        if (GRDListOb* cell = cellOfNode(node)) {
            nodes.removeFromDList(cell);
            nodes.insertIntoDList(nodes.pLastDListOb(), cell);
        }
    }
}

void GRPathDigraph::emptyTopology()
{
    if (GRStyleBDigraph* view = pStyleBDigraph())
        view->emptyTopology();
    GRBDigraph::emptyTopology();
}

void GRPathDigraph::move(long dx, long dy)
{
    moveWithoutOcclude(dx, dy);
    // The outer pad of an end segment belongs to a node outside this path and is shifted here if
    // it is not connected. When one segment spans the whole path, the two blocks shift one pad
    // each.
    if (GREdge* source = pSourceEdge()) {
        GRNode* from = source->pFromNode();
        if (!from || from->pParentBDigraph() != this) {
            if (!source->pFromPad()->connected()) {
                GRPoint* point = source->pFromPad()->pPoint();
                point->x(point->x() + dx);
                point->y(point->y() + dy);
            }
        } else if (!source->pToPad()->connected()) {
            GRPoint* point = source->pToPad()->pPoint();
            point->x(point->x() + dx);
            point->y(point->y() + dy);
        }
    }
    if (GREdge* target = pTargetEdge()) {
        GRNode* to = target->pToNode();
        if (!to || to->pParentBDigraph() != this) {
            if (!target->pToPad()->connected()) {
                GRPoint* point = target->pToPad()->pPoint();
                point->x(point->x() + dx);
                point->y(point->y() + dy);
            }
        } else if (!target->pFromPad()->connected()) {
            GRPoint* point = target->pFromPad()->pPoint();
            point->x(point->x() + dx);
            point->y(point->y() + dy);
        }
    }
}

GRNode* GRPathDigraph::pPrimeNode(const GRBDigraph* other, GREdge* edge, GRNode* node)
{
    if (!node)
        return nullptr;
    // The end nodes belong to the owner edge and are not copied with the path, so they stand for
    // themselves.
    if (node == pSourceNode() || node == pTargetNode())
        return node;
    if (GRNode* copy = GRBDigraph::pPrimeNode(other, edge, node))
        return copy;
    const auto* otherPath = static_cast<const GRPathDigraph*>(other);
    if (otherPath && otherPath->digraph_ && digraph_)
        return digraph_->pPrimeNode(otherPath->digraph_, edge, node);
    return nullptr;
}

// ---- Ends and connection ----

GRNode* GRPathDigraph::pSourceNode()
{
    return ownerEdge_ ? ownerEdge_->pFromNode() : nullptr;
}

GRNode* GRPathDigraph::pTargetNode()
{
    return ownerEdge_ ? ownerEdge_->pToNode() : nullptr;
}

GREdge* GRPathDigraph::firstSegmentFromSource()
{
    GRNode* source = pSourceNode();
    if (!source)
        return nullptr;
    for (GREdge* edge : GRDListObjects<GREdge>(*pEdgeDList())) {
        if (edge->pFromNode() == source)
            return edge;
    }
    return nullptr;
}

GREdge* GRPathDigraph::lastSegmentToTarget()
{
    GRNode* target = pTargetNode();
    if (!target)
        return nullptr;
    for (GRDListOb* cell = pEdgeDList()->pLastDListOb(); cell; cell = cell->pPrevDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (edge->pToNode() == target)
            return edge;
    }
    return nullptr;
}

GREdge* GRPathDigraph::pSourceEdge()
{
    // A view's answer counts even when it is null; the edge list is scanned only without a view.
    GRStylePathDigraph* view = pStylePathDigraph();
    return view ? view->pSourceEdge() : firstSegmentFromSource();
}

GREdge* GRPathDigraph::pTargetEdge()
{
    GRStylePathDigraph* view = pStylePathDigraph();
    return view ? view->pTargetEdge() : lastSegmentToTarget();
}

void GRPathDigraph::disconnectFromSource()
{
    if (GRStylePathDigraph* view = pStylePathDigraph()) {
        view->disconnectFromSource();
        return;
    }
    GREdge* source = firstSegmentFromSource();
    if (source && source->pFromPad()->connected())
        source->disconnect(1, 1);
}

void GRPathDigraph::disconnectFromTarget()
{
    if (GRStylePathDigraph* view = pStylePathDigraph()) {
        view->disconnectFromTarget();
        return;
    }
    GREdge* target = lastSegmentToTarget();
    if (target && target->pToPad()->connected())
        target->disconnect(2, 1);
}

void GRPathDigraph::connectToSource()
{
    GREdge* source = pSourceEdge();
    // Both end nodes are passed on, but mode 1 is for the from pad; once that is connected,
    // another call does nothing.
    if (source && !source->pFromPad()->connected())
        source->connect(pSourceNode(), pTargetNode(), 1);
}

void GRPathDigraph::connectToTarget()
{
    GREdge* target = pTargetEdge();
    if (target && !target->pToPad()->connected())
        target->connect(pSourceNode(), pTargetNode(), 2);
}

void GRPathDigraph::connect()
{
    connectToSource();
    connectToTarget();
}

void GRPathDigraph::disconnect()
{
    disconnectFromSource();
    disconnectFromTarget();
}

int GRPathDigraph::validTopology()
{
    if (!digraph_)
        return 0;
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList())) {
        if (node->pDigraph() != digraph_ || node->pParentBDigraph() != this)
            return 0;
    }
    // A self-loop is exempt from the direction and end checks below.
    const bool loop = ownerEdge_ && ownerEdge_->isReflexive();
    for (GRDListOb* cell = pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (edge->pDigraph() != digraph_ || edge->pParentBDigraph() != this)
            return 0;
        if (ownerEdge_ && !loop && edge->reversed() != ownerEdge_->reversed())
            return 0;
    }
    // Only one of the two may hold the end nodes: while the owner edge is connected at both pads,
    // the path's end segments must name the same nodes with their outer pads unconnected.
    if (ownerEdge_ && !loop && ownerEdge_->pFromPad()->connected() && ownerEdge_->pToPad()->connected()) {
        if (GREdge* source = pSourceEdge()) {
            if (source->pFromNode() != ownerEdge_->pFromNode() || source->pFromPad()->connected())
                return 0;
        }
        if (GREdge* target = pTargetEdge()) {
            if (target->pToNode() != ownerEdge_->pToNode() || target->pToPad()->connected())
                return 0;
        }
    }
    return 1;
}
