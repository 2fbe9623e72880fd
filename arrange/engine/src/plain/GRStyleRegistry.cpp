/*
 * Gives C callers the style-specific counterparts of a digraph, node or edge, returned as the
 * common types GRStyleDigraph, GRStyleNode and GRStyleEdge. Digraphs and nodes have H, C, S and O
 * getters, while edges have H, C and O but no S.
 */
#include "gr/plain/GRStyleRegistry.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_GETTER(GRStyleDigraph*, GRDigraph, pHDigraph, pHDigraph, nullptr)
GR_PLAIN_GETTER(GRStyleDigraph*, GRDigraph, pCGraph, pCGraph, nullptr)
GR_PLAIN_GETTER(GRStyleDigraph*, GRDigraph, pSGraph, pSGraph, nullptr)
GR_PLAIN_GETTER(GRStyleDigraph*, GRDigraph, pODigraph, pODigraph, nullptr)
GR_PLAIN_GETTER(GRStyleNode*, GRNode, pHNode, pHNode, nullptr)
GR_PLAIN_GETTER(GRStyleNode*, GRNode, pCNode, pCNode, nullptr)
GR_PLAIN_GETTER(GRStyleNode*, GRNode, pSNode, pSNode, nullptr)
GR_PLAIN_GETTER(GRStyleNode*, GRNode, pONode, pONode, nullptr)
GR_PLAIN_GETTER(GRStyleEdge*, GREdge, pHEdge, pHEdge, nullptr)
GR_PLAIN_GETTER(GRStyleEdge*, GREdge, pCEdge, pCEdge, nullptr)
GR_PLAIN_GETTER(GRStyleEdge*, GREdge, pOEdge, pOEdge, nullptr)
}
