#include "gr/plain/GRPathDigraph.h"

#include "gr/GRPathDigraph.h"

extern "C" {

GRNode* pSourceNode(GRPathDigraph* path)
{
    return path ? path->pSourceNode() : nullptr;
}

GRNode* pTargetNode(GRPathDigraph* path)
{
    return path ? path->pTargetNode() : nullptr;
}

GREdge* pSourceEdge(GRPathDigraph* path)
{
    return path ? path->pSourceEdge() : nullptr;
}

GREdge* pTargetEdge(GRPathDigraph* path)
{
    return path ? path->pTargetEdge() : nullptr;
}

GREdge* getpOwnerEdge(GRPathDigraph* path)
{
    return path ? path->pOwnerEdge() : nullptr;
}

GRPathDigraph* GRPathDigraphCastDown(void* pointer)
{
    return static_cast<GRPathDigraph*>(pointer);
}
}
