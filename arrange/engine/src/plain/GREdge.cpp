#include "gr/plain/GREdge.h"

#include "gr/GREdge.h"

extern "C" {

void GREdgeVCopy(GREdge* edge, GREdge* source)
{
    if (edge)
        edge->vCopy(source);
}

GREdge* connectEdge(GREdge* edge, GRNode* from, GRNode* to, int end)
{
    if (edge)
        edge->connect(from, to, end);
    return edge;
}

void disconnectEdge(GREdge* edge, int end)
{
    if (edge)
        edge->disconnect(end, 1);
}

GRPad* pFromPad(GREdge* edge)
{
    return edge ? edge->pFromPad() : nullptr;
}

GRPad* pToPad(GREdge* edge)
{
    return edge ? edge->pToPad() : nullptr;
}

GRNode* pFromNode(GREdge* edge)
{
    return edge ? edge->pFromNode() : nullptr;
}

GRNode* pToNode(GREdge* edge)
{
    return edge ? edge->pToNode() : nullptr;
}

void positionPads(GREdge* edge)
{
    if (edge)
        edge->positionPads();
}

void occlude(GREdge* edge)
{
    if (edge)
        edge->occlude();
}

int isPathEdge(GREdge* edge)
{
    return edge ? edge->isPathEdge() : 0;
}

GRPathDigraph* pParentPathDigraph(GREdge* edge)
{
    return edge ? edge->pParentPathDigraph() : nullptr;
}

GRPathDigraph* pChildPathDigraph(GREdge* edge)
{
    return edge ? edge->pChildPathDigraph() : nullptr;
}

int needsArrowTail(GREdge* edge)
{
    return edge ? edge->needsArrowTail() : 0;
}

int needsArrowHead(GREdge* edge)
{
    return edge ? edge->needsArrowHead() : 0;
}

GREdge* GREdgeCastDown(void* pointer)
{
    return static_cast<GREdge*>(pointer);
}

int connected(GRPad* pad)
{
    return pad ? pad->connected() : 0;
}

long getPadX(GRPad* pad)
{
    return pad ? pad->x() : 0;
}

long getPadY(GRPad* pad)
{
    return pad ? pad->y() : 0;
}

GRPad* GRPadCastDown(void* pointer)
{
    return static_cast<GRPad*>(pointer);
}
}
