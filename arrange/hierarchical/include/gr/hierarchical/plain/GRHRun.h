/* Plain functions of the layered run: the level list of a layered digraph
   and the records of tree expansion; usable from C and C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHRUN_H
#define GR_HIERARCHICAL_PLAIN_GRHRUN_H

#ifdef __cplusplus
class GRDList;
class GRHDigraph;
class GRExpNode;
class GRLinkNodeBin;
extern "C" {
#else
typedef struct GRDList GRDList;
typedef struct GRHDigraph GRHDigraph;
typedef struct GRExpNode GRExpNode;
typedef struct GRLinkNodeBin GRLinkNodeBin;
#endif

/* The levels, first level first; null for a null digraph. */
GRDList* pHLevelDList(GRHDigraph* digraph);
GRExpNode* GRExpNodeCastDown(void* pointer);
GRLinkNodeBin* GRLinkNodeBinCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
