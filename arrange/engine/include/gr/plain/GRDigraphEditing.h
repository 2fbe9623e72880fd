/* Plain functions of the digraph's topology, editing and copying services;
   usable from C and C++. */
#ifndef GR_PLAIN_GRDIGRAPHEDITING_H
#define GR_PLAIN_GRDIGRAPHEDITING_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
typedef GR_PLAIN_CLASS GRDList GRDList;
typedef GR_PLAIN_CLASS GRRect GRRect;

#ifdef __cplusplus
extern "C" {
#endif

/* 0 for a null digraph. */
int validTopology(GRDigraph* digraph);
int repairTopology(GRDigraph* digraph, GRDList* edges);
void buildCycleEdgeDList(GRDigraph* digraph, GRDList* edges);
GRDigraph* pDigraphOfConnectedDigraphs(GRDigraph* digraph);
/* Move the drawing by an offset, or its centre to a point; answer the digraph. */
GRDigraph* moveDigraph(GRDigraph* digraph, long dx, long dy);
GRDigraph* moveDigraphTo(GRDigraph* digraph, long x, long y);
/* Nothing unless both digraphs are given. */
void copyAttributes(GRDigraph* digraph, GRDigraph* other);
/* Always answer 0. */
int copyWithinQueryRect(GRDigraph* digraph, GRRect* rect, GRDList* nodes, GRDList* edges, int clear);
int copyNotWithinQueryRect(GRDigraph* digraph, GRRect* rect, GRDList* nodes, GRDList* edges, int clear);
void cutSelected(GRDigraph* digraph, GRDList* nodes, GRDList* edges, GRDigraph* clip);
void copySelected(GRDigraph* digraph, GRDList* nodes, GRDList* edges, GRDigraph* clip);
void duplicateSelected(
    GRDigraph* digraph, GRDList* nodes, GRDList* edges, GRDList* newNodes, GRDList* newEdges);
void clearSelected(GRDigraph* digraph, GRDList* nodes, GRDList* edges);
void pasteSelected(GRDigraph* digraph, GRDigraph* clip, long x, long y, GRDList* newNodes, GRDList* newEdges);

#ifdef __cplusplus
}
#endif

#endif
