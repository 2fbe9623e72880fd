/* Plain functions of the layered style's path digraphs; usable from C and C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHPATHDIGRAPH_H
#define GR_HIERARCHICAL_PLAIN_GRHPATHDIGRAPH_H

#ifdef __cplusplus
class GRSharedView;
class GRHPathDigraph;
extern "C" {
#else
typedef struct GRSharedView GRSharedView;
typedef struct GRHPathDigraph GRHPathDigraph;
#endif

/* The factory the style registry calls; the shared view must not be null. */
GRHPathDigraph* newHPathDigraph(GRSharedView* shared);
GRHPathDigraph* GRHPathDigraphCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
