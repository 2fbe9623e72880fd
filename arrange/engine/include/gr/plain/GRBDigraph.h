/* Plain functions of the basic digraph; usable from C and C++. */
#ifndef GR_PLAIN_GRBDIGRAPH_H
#define GR_PLAIN_GRBDIGRAPH_H

#include "gr/plain/GRPlainTypes.h"

/* Lets C code read and edit the nodes and edges of a basic digraph through free functions that
   take the digraph first. The add functions take no element and answer one, while the insert
   functions are handed an element that already exists. */
typedef GR_PLAIN_CLASS GRBDigraph GRBDigraph;
typedef GR_PLAIN_CLASS GRDList GRDList;
typedef GR_PLAIN_CLASS GREdge GREdge;
typedef GR_PLAIN_CLASS GRNode GRNode;

#ifdef __cplusplus
extern "C" {
#endif

GRDList* pEdgeDList(GRBDigraph* digraph);
GRDList* pDrawEdgeDList(GRBDigraph* digraph);
GRDList* pNodeDList(GRBDigraph* digraph);
GRDList* pDrawNodeDList(GRBDigraph* digraph);
GREdge* addEdge(GRBDigraph* digraph, GRNode* from, GRNode* to);
GREdge* insertEdge(GRBDigraph* digraph, GREdge* edge, GRNode* from, GRNode* to);
/* Both answer the digraph. */
GRBDigraph* discardEdge(GRBDigraph* digraph, GREdge* edge);
GRBDigraph* discardNode(GRBDigraph* digraph, GRNode* node);
/* Unlike discardEdge, this answers an edge, so the caller can go on to pass it to insertEdge. */
GREdge* removeEdge(GRBDigraph* digraph, GREdge* edge);
GRNode* addNode(GRBDigraph* digraph);
GRNode* insertNode(GRBDigraph* digraph, GRNode* node);
GRNode* removeNode(GRBDigraph* digraph, GRNode* node);
int edgeExists(GRBDigraph* digraph, GRNode* from, GRNode* to);
/* Answers a single edge; where several may join the two nodes, buildExistingEdgeDList takes a list
   for them. */
GREdge* pExistingEdge(GRBDigraph* digraph, GRNode* from, GRNode* to);
/* Answers the list. */
GRDList* buildExistingEdgeDList(GRBDigraph* digraph, GRNode* from, GRNode* to, GRDList* result);
GRBDigraph* GRBDigraphCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
