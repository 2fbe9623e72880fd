/*
 * Gives C callers the nodes and edges at the source and target of a path digraph, and the edge
 * that owns it.
 */
#include "gr/plain/GRPathDigraph.h"

#include "gr/GRPathDigraph.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_GETTER(GRNode*, GRPathDigraph, pSourceNode, pSourceNode, nullptr)
GR_PLAIN_GETTER(GRNode*, GRPathDigraph, pTargetNode, pTargetNode, nullptr)
GR_PLAIN_GETTER(GREdge*, GRPathDigraph, pSourceEdge, pSourceEdge, nullptr)
GR_PLAIN_GETTER(GREdge*, GRPathDigraph, pTargetEdge, pTargetEdge, nullptr)
GR_PLAIN_GETTER(GREdge*, GRPathDigraph, getpOwnerEdge, pOwnerEdge, nullptr)

GR_PLAIN_CAST_DOWN(GRPathDigraph)
}
