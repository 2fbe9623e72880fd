/*
 * Adapts the graph view to the path digraph of an edge. Its drawing lists are filled only as far
 * as the tailor of the enclosing digraph permits, which tailorOf() looks up. The two ends of the
 * path are found and disconnected through its first and last segments.
 */
#include "gr/GRStylePathDigraph.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"

namespace {

// Returns null when the path or its digraph is missing; callers then treat the drawing lists as
// switched off.
GRTailor* tailorOf(GRPathDigraph* path)
{
    GRDigraph* digraph = path ? path->pDigraph() : nullptr;
    return digraph ? digraph->pTailor() : nullptr;
}

} // namespace

GRStylePathDigraph::GRStylePathDigraph(GRSharedView* sharedView)
    : GRStyleBDigraph(sharedView)
{
}

GRStylePathDigraph::GRStylePathDigraph(const GRStylePathDigraph& other)
    : GRStyleBDigraph(nullptr)
{
    GRStylePathDigraphmemberCopy(other);
}

GRStylePathDigraph& GRStylePathDigraph::operator=(const GRStylePathDigraph& other)
{
    GRStylePathDigraphmemberCopy(other);
    return *this;
}

GRStylePathDigraph::~GRStylePathDigraph() = default;

void GRStylePathDigraph::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRStylePathDigraph*>(other);
}

void GRStylePathDigraph::GRStylePathDigraphmemberCopy(const GRStylePathDigraph& other)
{
    GRStyleBDigraph::operator=(other);
}

GRPathDigraph* GRStylePathDigraph::pPathDigraph() const
{
    return static_cast<GRPathDigraph*>(pSubject());
}

void GRStylePathDigraph::setNodeDrawingOrder()
{
    GRTailor* tailor = tailorOf(pPathDigraph());
    // When path nodes are not to be listed, the existing list is left as it is rather than
    // emptied.
    if (tailor && tailor->generatePathNodeDrawingLists())
        GRStyleBDigraph::setNodeDrawingOrder();
}

GRNode* GRStylePathDigraph::insertNodeIntoDrawingList(GRNode* node)
{
    GRTailor* tailor = tailorOf(pPathDigraph());
    // Path nodes need both flags, while edges need only the first.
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

GREdge* GRStylePathDigraph::pSourceEdge()
{
    GRPathDigraph* path = pPathDigraph();
    return path ? path->firstSegmentFromSource() : nullptr;
}

GREdge* GRStylePathDigraph::pTargetEdge()
{
    GRPathDigraph* path = pPathDigraph();
    return path ? path->lastSegmentToTarget() : nullptr;
}

void GRStylePathDigraph::disconnectFromSource()
{
    GREdge* source = pSourceEdge();
    // The pad is tested first so that an end already free is not disconnected a second time.
    if (source && source->pFromPad()->connected())
        source->disconnect(1, 1);
}

void GRStylePathDigraph::disconnectFromTarget()
{
    GREdge* target = pTargetEdge();
    if (target && target->pToPad()->connected())
        target->disconnect(2, 1);
}
