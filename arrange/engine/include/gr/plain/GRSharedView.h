/* Plain functions of shared views and style views; usable from C and C++. */
#ifndef GR_PLAIN_GRSHAREDVIEW_H
#define GR_PLAIN_GRSHAREDVIEW_H

#include "gr/plain/GRPlainTypes.h"

/* Turns untyped pointers into typed pointers to shared views and style views, one cast function
   for each class. C has no overloading, so each class needs a function name of its own. In C the
   types stay incomplete, so a caller can hold and pass on the pointers but can't look inside them. */
typedef GR_PLAIN_CLASS GRSharedView GRSharedView;
typedef GR_PLAIN_CLASS GRSharedBDigraph GRSharedBDigraph;
typedef GR_PLAIN_CLASS GRSharedDigraph GRSharedDigraph;
typedef GR_PLAIN_CLASS GRSharedNode GRSharedNode;
typedef GR_PLAIN_CLASS GRSharedEdge GRSharedEdge;
typedef GR_PLAIN_CLASS GRSharedPathDigraph GRSharedPathDigraph;
typedef GR_PLAIN_CLASS GRStyleView GRStyleView;
typedef GR_PLAIN_CLASS GRStyleBDigraph GRStyleBDigraph;

#ifdef __cplusplus
extern "C" {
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
