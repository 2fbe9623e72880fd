#pragma once

#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/orthogonal/GROEdge.h"
#include "gr/orthogonal/GRONode.h"

// The orthogonal view of a node or an edge, or null for none.
inline GRONode* oNode(GRNode* node)
{
    return node ? static_cast<GRONode*>(node->pONode()) : nullptr;
}

inline GROEdge* oEdge(GREdge* edge)
{
    return edge ? static_cast<GROEdge*>(edge->pOEdge()) : nullptr;
}
