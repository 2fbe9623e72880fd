/* Plain functions of the layered run: the level list of a layered digraph
   and the records of tree expansion; usable from C and C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHRUN_H
#define GR_HIERARCHICAL_PLAIN_GRHRUN_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRDList GRDList;
typedef GR_PLAIN_CLASS GRHDigraph GRHDigraph;
typedef GR_PLAIN_CLASS GRExpNode GRExpNode;
typedef GR_PLAIN_CLASS GRLinkNodeBin GRLinkNodeBin;

#ifdef __cplusplus
extern "C" {
#endif

/* The levels, first level first; null for a null digraph. */
GRDList* pHLevelDList(GRHDigraph* digraph);
GRExpNode* GRExpNodeCastDown(void* pointer);
GRLinkNodeBin* GRLinkNodeBinCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
