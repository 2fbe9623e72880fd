/* Plain functions of path digraphs; usable from C and C++. */
#ifndef GR_PLAIN_GRPATHDIGRAPH_H
#define GR_PLAIN_GRPATHDIGRAPH_H

#ifdef __cplusplus
class GREdge;
class GRNode;
class GRPathDigraph;
extern "C" {
#else
typedef struct GREdge GREdge;
typedef struct GRNode GRNode;
typedef struct GRPathDigraph GRPathDigraph;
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
