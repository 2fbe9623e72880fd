/* Plain functions of the layered style's path digraphs; usable from C and C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHPATHDIGRAPH_H
#define GR_HIERARCHICAL_PLAIN_GRHPATHDIGRAPH_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRSharedView GRSharedView;
typedef GR_PLAIN_CLASS GRHPathDigraph GRHPathDigraph;

#ifdef __cplusplus
extern "C" {
#endif

/* The factory the style registry calls; the shared view must not be null. */
GRHPathDigraph* newHPathDigraph(GRSharedView* shared);
GRHPathDigraph* GRHPathDigraphCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
