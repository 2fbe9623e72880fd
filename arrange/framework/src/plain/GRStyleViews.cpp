#include "gr/framework/plain/GRStyleViews.h"

#include "gr/framework/GRStyleNode.h"

extern "C" {

GRConstraint* pConstraint(GRStyleNode* node)
{
    return node ? node->pConstraint() : nullptr;
}

GRStyleNode* GRStyleNodeCastDown(void* pointer)
{
    return static_cast<GRStyleNode*>(pointer);
}

GRStyleEdge* GRStyleEdgeCastDown(void* pointer)
{
    return static_cast<GRStyleEdge*>(pointer);
}

GRStylePathDigraph* GRStylePathDigraphCastDown(void* pointer)
{
    return static_cast<GRStylePathDigraph*>(pointer);
}
}
