/* Plain functions of shared views and style views; usable from C and C++. */
#ifndef GR_PLAIN_GRSHAREDVIEW_H
#define GR_PLAIN_GRSHAREDVIEW_H

#ifdef __cplusplus
class GRSharedView;
class GRSharedBDigraph;
class GRSharedDigraph;
class GRSharedNode;
class GRSharedEdge;
class GRSharedPathDigraph;
class GRStyleView;
class GRStyleBDigraph;
extern "C" {
#else
typedef struct GRSharedView GRSharedView;
typedef struct GRSharedBDigraph GRSharedBDigraph;
typedef struct GRSharedDigraph GRSharedDigraph;
typedef struct GRSharedNode GRSharedNode;
typedef struct GRSharedEdge GRSharedEdge;
typedef struct GRSharedPathDigraph GRSharedPathDigraph;
typedef struct GRStyleView GRStyleView;
typedef struct GRStyleBDigraph GRStyleBDigraph;
#endif

GRSharedView* GRSharedViewCastDown(void* pointer);
GRSharedBDigraph* GRSharedBDigraphCastDown(void* pointer);
GRSharedDigraph* GRSharedDigraphCastDown(void* pointer);
GRSharedNode* GRSharedNodeCastDown(void* pointer);
GRSharedEdge* GRSharedEdgeCastDown(void* pointer);
GRSharedPathDigraph* GRSharedPathDigraphCastDown(void* pointer);
GRStyleView* GRStyleViewCastDown(void* pointer);
GRStyleBDigraph* GRStyleBDigraphCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
