// Moving nodes and edges between digraphs, moving a whole drawing, copying the
// style settings, and picking the objects in or out of a query rectangle.
#include "GRDigraphStyle.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTransform.h"
#include "gr/files/GRPSControl.h"

#include <vector>

void GRDigraph::moveDigraph(GRDigraph* other)
{
    // Moving a digraph into itself would never end.
    if (!other || other == this)
        return;
    // The drawing order is recorded up front, because the removals below take the objects away
    // from the other digraph. If either side keeps no drawing lists, both vectors stay empty and
    // the reordering loops do nothing.
    const bool keepDrawOrder = generatesDrawingLists(this) && generatesDrawingLists(other);
    std::vector<GRNode*> drawNodes;
    std::vector<GREdge*> drawEdges;
    if (keepDrawOrder) {
        for (GRNode* node : GRDListObjects<GRNode>(*other->pDrawNodeDList()))
            drawNodes.push_back(node);
        for (GREdge* edge : GRDListObjects<GREdge>(*other->pDrawEdgeDList()))
            drawEdges.push_back(edge);
    }
    std::vector<GREdge*> edges;
    edges.reserve(static_cast<std::size_t>(other->numberOfEdges()));
    for (GREdge* edge : GRDListObjects<GREdge>(*other->pEdgeDList()))
        edges.push_back(edge);
    // Edges leave before the nodes and return after them, so both ends are already here when an
    // edge is inserted. The other digraph is emptied but not deleted; that is left to the caller.
    for (GREdge* edge : edges)
        other->removeEdge(edge);
    while (GRDListOb* cell = other->pNodeDList()->pFirstDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        other->removeNode(node);
        insertNode(node);
    }
    // A removed edge still remembers its two nodes, and these are handed back as its ends.
    for (GREdge* edge : edges)
        insertEdge(edge, edge->pFromNode(), edge->pToNode());
    // The moved objects follow this digraph's own drawing order, in theirs.
    for (GRNode* node : drawNodes) {
        // Inserting may already have listed the node, so it is taken off and put last. If this
        // digraph draws A, B and the other drew D, C, the result is A, B, D, C.
        takeOffDrawNodeDList(node);
        appendToDrawNodeDList(node);
    }
    for (GREdge* edge : drawEdges) {
        // An edge that is not on the drawing list is not added to it.
        if (takeOffDrawEdgeDList(edge))
            appendToDrawEdgeDList(edge);
    }
    setDigraphDrawingOrderOf(this);
    tellStyleViewsOfMove(this, other);
}

void GRDigraph::move(long dx, long dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList()))
        node->moveWithoutOcclude(dx, dy);
    // Bend nodes are held by the paths, not by the node list, so the paths are shifted separately.
    // The bounds are updated once, after everything has moved.
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*pPathDigraphDList()))
        path->move(dx, dy);
    updateBounds();
    yield();
}

void GRDigraph::moveTo(long x, long y)
{
    // The offset is measured from the bounds, so they must be current: with the rectangle at (10,
    // 20), a move to (100, 50) shifts by 90 and 30.
    updateBounds();
    move(x - pBoundingRect()->x(), y - pBoundingRect()->y());
}

void GRDigraph::copyAttributes(GRDigraph* other)
{
    if (!other || other == this)
        return;
    copyStyleAttributes(this, other);
    pTransform()->vCopy(other->pTransform());
    // The grey levels, fonts and pages too, so that a digraph made from this one prints as it does.
    pPSControl()->vCopy(other->pPSControl());
    yieldFunction(other->yieldFunction());
}

void GRDigraph::copyWithinQueryRect(GRRect* rect, GRDList* nodes, GRDList* edges, int clear)
{
    copyQueryRect(rect, nodes, edges, clear, true);
}

void GRDigraph::copyNotWithinQueryRect(GRRect* rect, GRDList* nodes, GRDList* edges, int clear)
{
    copyQueryRect(rect, nodes, edges, clear, false);
}

// Either list may be null and is then skipped. Without clear the hits are appended behind what the
// list holds, with no test for duplicates. Where drawing lists are kept, the results come in
// drawing order.
void GRDigraph::copyQueryRect(GRRect* rect, GRDList* nodes, GRDList* edges, int clear, bool within)
{
    if (!rect)
        return;
    const bool drawingOrder = generatesDrawingLists(this);
    if (edges) {
        if (clear)
            edges->deleteAllFromDList();
        for (GREdge* edge : GRDListObjects<GREdge>(drawingOrder ? *pDrawEdgeDList() : *pEdgeDList())) {
            if ((edge->intersectsRect(rect, 0) != 0) == within)
                edges->addIntoDList(edges->pLastDListOb(), edge);
        }
    }
    if (nodes) {
        if (clear)
            nodes->deleteAllFromDList();
        for (GRNode* node : GRDListObjects<GRNode>(drawingOrder ? *pDrawNodeDList() : *pNodeDList())) {
            if (node->pRect()->intersects(rect) == within)
                nodes->addIntoDList(nodes->pLastDListOb(), node);
        }
    }
}
