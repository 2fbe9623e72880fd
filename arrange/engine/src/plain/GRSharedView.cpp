#include "gr/plain/GRSharedView.h"

extern "C" {

GRSharedView* GRSharedViewCastDown(void* pointer)
{
    return static_cast<GRSharedView*>(pointer);
}

GRSharedBDigraph* GRSharedBDigraphCastDown(void* pointer)
{
    return static_cast<GRSharedBDigraph*>(pointer);
}

GRSharedDigraph* GRSharedDigraphCastDown(void* pointer)
{
    return static_cast<GRSharedDigraph*>(pointer);
}

GRSharedNode* GRSharedNodeCastDown(void* pointer)
{
    return static_cast<GRSharedNode*>(pointer);
}

GRSharedEdge* GRSharedEdgeCastDown(void* pointer)
{
    return static_cast<GRSharedEdge*>(pointer);
}

GRSharedPathDigraph* GRSharedPathDigraphCastDown(void* pointer)
{
    return static_cast<GRSharedPathDigraph*>(pointer);
}

GRStyleView* GRStyleViewCastDown(void* pointer)
{
    return static_cast<GRStyleView*>(pointer);
}

GRStyleBDigraph* GRStyleBDigraphCastDown(void* pointer)
{
    return static_cast<GRStyleBDigraph*>(pointer);
}
}
