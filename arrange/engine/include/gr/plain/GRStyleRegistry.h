/* The style registry and the style-view getters; usable from C and C++. */
#ifndef GR_PLAIN_GRSTYLEREGISTRY_H
#define GR_PLAIN_GRSTYLEREGISTRY_H

#ifdef __cplusplus
class GRSharedView;
class GRStyleDigraph;
class GRStyleNode;
class GRStyleEdge;
class GRStylePathDigraph;
class GRDigraph;
class GRNode;
class GREdge;
extern "C" {
#else
typedef struct GRSharedView GRSharedView;
typedef struct GRStyleDigraph GRStyleDigraph;
typedef struct GRStyleNode GRStyleNode;
typedef struct GRStyleEdge GRStyleEdge;
typedef struct GRStylePathDigraph GRStylePathDigraph;
typedef struct GRDigraph GRDigraph;
typedef struct GRNode GRNode;
typedef struct GREdge GREdge;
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
