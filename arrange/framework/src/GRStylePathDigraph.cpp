/*
 * Adapts the general digraph style to a path, the chain of nodes and edges that stands for one
 * edge. It passes nodes and edges on to the drawing lists only as far as the tailor asks for them,
 * and it can cut a long edge into segments joined by bend nodes. The cutting loop in
 * convertLongSpanEdge leaves the decisions to small functions: whether to cut, at which end, how
 * large the bend is and where it goes. With the answers given here no edge is cut.
 */
#include "gr/framework/GRStylePathDigraph.h"

#include "GRPieceNames.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPad.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"

GRStylePathDigraph::GRStylePathDigraph(GRSharedView* sharedView)
    : GRStyleBDigraph(sharedView)
{
}

GR_COPY_DEFINE(GRStylePathDigraph, GRStyleBDigraph(nullptr));

GRStylePathDigraph::~GRStylePathDigraph() = default;

void GRStylePathDigraph::GRStylePathDigraphmemberCopy(const GRStylePathDigraph& other)
{
    GRStyleBDigraph::operator=(other);
}

GRPathDigraph* GRStylePathDigraph::pPathDigraph() const
{
    return static_cast<GRPathDigraph*>(pSubject());
}

namespace {

GRTailor* tailorOf(GRPathDigraph* path)
{
    GRDigraph* digraph = path ? path->pDigraph() : nullptr;
    return digraph ? digraph->pTailor() : nullptr;
}

} // namespace

void GRStylePathDigraph::setNodeDrawingOrder()
{
    GRTailor* tailor = tailorOf(pPathDigraph());
    // Without a path, digraph or tailor the order is left alone, since tailorOf answers null for
    // all three.
    if (tailor && tailor->generatePathNodeDrawingLists())
        GRStyleBDigraph::setNodeDrawingOrder();
}

GRNode* GRStylePathDigraph::insertNodeIntoDrawingList(GRNode* node)
{
    GRTailor* tailor = tailorOf(pPathDigraph());
    // Nodes need both settings, while edges below need only generateDrawingLists. A path can
    // therefore have its edges drawn without its bend nodes. The node is returned either way.
    if (tailor && tailor->generateDrawingLists() && tailor->generatePathNodeDrawingLists())
        GRStyleBDigraph::insertNodeIntoDrawingList(node);
    return node;
}

GREdge* GRStylePathDigraph::insertEdgeIntoDrawingList(GREdge* edge)
{
    GRTailor* tailor = tailorOf(pPathDigraph());
    if (tailor && tailor->generateDrawingLists())
        GRStyleBDigraph::insertEdgeIntoDrawingList(edge);
    return edge;
}

void GRStylePathDigraph::xSpaceForMultiEdges(long width)
{
    GRPathDigraph* path = pPathDigraph();
    if (!path)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*path->pNodeDList())) {
        // Only the width is made uniform and each node keeps its own height. ySpaceForMultiEdges
        // does the opposite.
        node->resize(width, node->height());
    }
}

void GRStylePathDigraph::ySpaceForMultiEdges(long height)
{
    GRPathDigraph* path = pPathDigraph();
    if (!path)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*path->pNodeDList())) {
        node->resize(node->width(), height);
    }
}

// Each cut replaces the edge's cut end by a new bend node and continues on the
// new segment; a loop rather than recursion, so a long chain cannot exhaust
// the stack.
GRNode* GRStylePathDigraph::convertLongSpanEdge(GREdge* edge, int mode)
{
    GRPathDigraph* path = pPathDigraph();
    GRNode* first = nullptr;
    // The loop ends only when the test answers 0, so a replacement for spanEdgeContinueTest must
    // refuse a segment that is short enough.
    while (path && edge && spanEdgeContinueTest(edge, mode)) {
        // Mode 2 holds for the first test only; the remaining segments are tested with mode 0.
        if (mode == 2)
            mode = 0;
        GRNode* bend = path->addNode();
        sizeDummyRepAggregateMultiEdge(bend);
        GREdge* segment = path->newEdge();
        segment->vCopy(edge);
        grframework::nameAsOneCopy(segment);
        // The new piece belongs to the path, as the first one does.
        segment->setpParentBDigraph(path);
        // Both ends are noted before anything is disconnected, because the new segment and the
        // placing of the bend still need them.
        GRNode* source = edge->pFromNode();
        GRNode* target = edge->pToNode();
        // With answer 1, an edge from A to D becomes A to b1 and the new segment runs from b1 to
        // D; the next cut gives b1 to b2 and b2 to D. With answer 2 the edge keeps its target and
        // the segment takes over the source, so the cuts move towards A.
        const int end = disconnectWhichEnd(edge);
        if (end == 2) {
            if (edge->pFromPad()->connected())
                edge->disconnect(1, 1);
            edge->connect(bend, nullptr, 1);
            segment->connect(source, bend, 3);
        } else {
            if (edge->pToPad()->connected())
                edge->disconnect(2, 1);
            edge->connect(nullptr, bend, 2);
            segment->connect(bend, target, 3);
        }
        position(source, target, bend, end);
        // The segment must be connected by now, since its end nodes are read here.
        path->splineAddIntoDList(segment, segment->pFromNode(), segment->pToNode());
        insertEdgeIntoDrawingList(segment);
        // The caller gets the bend of the first cut, or null when nothing was cut.
        if (!first)
            first = bend;
        edge = segment;
    }
    return first;
}

int GRStylePathDigraph::spanEdgeContinueTest(GREdge*, int)
{
    // Zero stops convertLongSpanEdge before its first cut.
    return 0;
}

int GRStylePathDigraph::position(GRNode* a, GRNode* b, GRNode* node, int type)
{
    if (node) {
        // Type 1 puts the node at a and type 2 at b. Other types, or a missing end node, leave it
        // where it is.
        if (type == 1 && a)
            node->moveTo(a->pRect()->x(), a->pRect()->y());
        else if (type == 2 && b)
            node->moveTo(b->pRect()->x(), b->pRect()->y());
    }
    return type;
}

int GRStylePathDigraph::disconnectWhichEnd(GREdge*)
{
    // 1 cuts at the target end, 2 at the source end.
    return 1;
}

void GRStylePathDigraph::sizeDummyRepAggregateMultiEdge(GRNode*)
{
}

void GRStylePathDigraph::disconnectFromSource()
{
    GREdge* edge = pSourceEdge();
    if (edge && edge->pFromPad()->connected())
        edge->disconnect(1, 1);
}

void GRStylePathDigraph::disconnectFromTarget()
{
    GREdge* edge = pTargetEdge();
    if (edge && edge->pToPad()->connected())
        edge->disconnect(2, 1);
}

GREdge* GRStylePathDigraph::pSourceEdge()
{
    GRPathDigraph* path = pPathDigraph();
    if (!path)
        return nullptr;
    GRNode* source = path->pSourceNode();
    for (GREdge* edge : GRDListObjects<GREdge>(*path->pEdgeDList())) {
        if (edge->pFromNode() == source)
            return edge;
    }
    return nullptr;
}

GREdge* GRStylePathDigraph::pTargetEdge()
{
    GRPathDigraph* path = pPathDigraph();
    if (!path)
        return nullptr;
    GRNode* target = path->pTargetNode();
    // The search runs backwards because the target edge is expected near the end of the list. If
    // several edges reach the target, the last one is found.
    for (GRDListOb* cell = path->pEdgeDList()->pLastDListOb(); cell; cell = cell->pPrevDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (edge->pToNode() == target)
            return edge;
    }
    return nullptr;
}
