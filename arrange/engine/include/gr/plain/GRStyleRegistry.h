/* The style registry and the style-view getters; usable from C and C++. */
#ifndef GR_PLAIN_GRSTYLEREGISTRY_H
#define GR_PLAIN_GRSTYLEREGISTRY_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRSharedView GRSharedView;
typedef GR_PLAIN_CLASS GRStyleDigraph GRStyleDigraph;
typedef GR_PLAIN_CLASS GRStyleNode GRStyleNode;
typedef GR_PLAIN_CLASS GRStyleEdge GRStyleEdge;
typedef GR_PLAIN_CLASS GRStylePathDigraph GRStylePathDigraph;
typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GREdge GREdge;

#ifdef __cplusplus
extern "C" {
#endif

/* Layout styles: 0 hierarchical, 1 circular, 2 symmetric, 3 orthogonal. */
int IsLayoutStyleInstalled(int style);
/* A new view of the style for the shared view's object; null for a style
   that is not installed. */
GRStyleDigraph* newStyleDigraph(GRSharedView* shared, int style);
GRStyleNode* newStyleNode(GRSharedView* shared, int style);
GRStyleEdge* newStyleEdge(GRSharedView* shared, int style);
GRStylePathDigraph* newStylePathDigraph(GRSharedView* shared, int style);
/* The generic edge and path views, for styles that have none of their own. */
GRStyleEdge* newIStyleEdge(GRSharedView* shared);
GRStylePathDigraph* newIStylePathDigraph(GRSharedView* shared);

/* The object's view of one style, made on first use; null for a null object. */
GRStyleDigraph* pHDigraph(GRDigraph* digraph);
GRStyleDigraph* pCGraph(GRDigraph* digraph);
GRStyleDigraph* pSGraph(GRDigraph* digraph);
GRStyleDigraph* pODigraph(GRDigraph* digraph);
GRStyleNode* pHNode(GRNode* node);
GRStyleNode* pCNode(GRNode* node);
GRStyleNode* pSNode(GRNode* node);
GRStyleNode* pONode(GRNode* node);
GRStyleEdge* pHEdge(GREdge* edge);
GRStyleEdge* pCEdge(GREdge* edge);
GRStyleEdge* pOEdge(GREdge* edge);

#ifdef __cplusplus
}
#endif

#endif
