#include "gr/orthogonal/GROPathDigraph.h"

#include "gr/orthogonal/plain/GROrthogonal.h"

GROPathDigraph::GROPathDigraph(GRSharedView* sharedView)
    : GRStylePathDigraph(sharedView)
{
}

GROPathDigraph::GROPathDigraph(const GROPathDigraph& other)
    : GRStylePathDigraph(other)
{
}

GROPathDigraph& GROPathDigraph::operator=(const GROPathDigraph& other)
{
    GRStylePathDigraph::operator=(other);
    return *this;
}

GROPathDigraph::~GROPathDigraph() = default;

void GROPathDigraph::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GROPathDigraph*>(other);
}

GRNode* GROPathDigraph::removeNode(GRNode* node)
{
    return GRStylePathDigraph::removeNode(node);
}

GREdge* GROPathDigraph::removeEdge(GREdge* edge)
{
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

void GROPathDigraph::sizeDummyRepAggregateMultiEdge(GRNode* node)
{
    GRStylePathDigraph::sizeDummyRepAggregateMultiEdge(node);
}

void GROPathDigraph::setFinalDummyNodeAttributes()
{
}

void GROPathDigraph::sortEdges()
{
}

void GROPathDigraph::postprocessEdgeOrientationRotation()
{
}

void GROPathDigraph::postprocessEdgeOrientationTranslation()
{
}

void GROPathDigraph::postprocessNodeOrientationRotation()
{
}

extern "C" {

GROPathDigraph* newOPathDigraph(GRSharedView* shared)
{
    return new GROPathDigraph(shared);
}

GROPathDigraph* GROPathDigraphCastDown(void* pointer)
{
    return static_cast<GROPathDigraph*>(pointer);
}

} // extern "C"
