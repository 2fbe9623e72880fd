#include "gr/plain/GRStyleRegistry.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

extern "C" {

GRStyleDigraph* pHDigraph(GRDigraph* digraph)
{
    return digraph ? digraph->pHDigraph() : nullptr;
}

GRStyleDigraph* pCGraph(GRDigraph* digraph)
{
    return digraph ? digraph->pCGraph() : nullptr;
}

GRStyleDigraph* pSGraph(GRDigraph* digraph)
{
    return digraph ? digraph->pSGraph() : nullptr;
}

GRStyleDigraph* pODigraph(GRDigraph* digraph)
{
    return digraph ? digraph->pODigraph() : nullptr;
}

GRStyleNode* pHNode(GRNode* node)
{
    return node ? node->pHNode() : nullptr;
}

GRStyleNode* pCNode(GRNode* node)
{
    return node ? node->pCNode() : nullptr;
}

GRStyleNode* pSNode(GRNode* node)
{
    return node ? node->pSNode() : nullptr;
}

GRStyleNode* pONode(GRNode* node)
{
    return node ? node->pONode() : nullptr;
}

GRStyleEdge* pHEdge(GREdge* edge)
{
    return edge ? edge->pHEdge() : nullptr;
}

GRStyleEdge* pCEdge(GREdge* edge)
{
    return edge ? edge->pCEdge() : nullptr;
}

GRStyleEdge* pOEdge(GREdge* edge)
{
    return edge ? edge->pOEdge() : nullptr;
}
}
