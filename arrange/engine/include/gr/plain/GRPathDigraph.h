/* Plain functions of path digraphs; usable from C and C++. */
#ifndef GR_PLAIN_GRPATHDIGRAPH_H
#define GR_PLAIN_GRPATHDIGRAPH_H

#include "gr/plain/GRPlainTypes.h"

/* Gives C and C++ callers one set of free functions to reach the end nodes, end edges and owner
   edge of a path digraph, which C sees as an opaque structure. */
typedef GR_PLAIN_CLASS GREdge GREdge;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GRPathDigraph GRPathDigraph;

#ifdef __cplusplus
extern "C" {
#endif

GRNode* pSourceNode(GRPathDigraph* path);
GRNode* pTargetNode(GRPathDigraph* path);
GREdge* pSourceEdge(GRPathDigraph* path);
GREdge* pTargetEdge(GRPathDigraph* path);
GREdge* getpOwnerEdge(GRPathDigraph* path);
GRPathDigraph* GRPathDigraphCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
