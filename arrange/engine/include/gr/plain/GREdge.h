/* Plain functions of edges and pads; usable from C and C++. */
#ifndef GR_PLAIN_GREDGE_H
#define GR_PLAIN_GREDGE_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GREdge GREdge;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GRPad GRPad;
typedef GR_PLAIN_CLASS GRPathDigraph GRPathDigraph;

#ifdef __cplusplus
extern "C" {
#endif

void GREdgeVCopy(GREdge* edge, GREdge* source);
/* Ends: 1 from, 2 to, 3 both. Answers the edge. */
GREdge* connectEdge(GREdge* edge, GRNode* from, GRNode* to, int end);
/* The nodes stay remembered, so the edge can be connected again. */
void disconnectEdge(GREdge* edge, int end);
GRPad* pFromPad(GREdge* edge);
GRPad* pToPad(GREdge* edge);
GRNode* pFromNode(GREdge* edge);
GRNode* pToNode(GREdge* edge);
void positionPads(GREdge* edge);
void occlude(GREdge* edge);
int isPathEdge(GREdge* edge);
GRPathDigraph* pParentPathDigraph(GREdge* edge);
GRPathDigraph* pChildPathDigraph(GREdge* edge);
int needsArrowTail(GREdge* edge);
int needsArrowHead(GREdge* edge);
GREdge* GREdgeCastDown(void* pointer);

int connected(GRPad* pad);
long getPadX(GRPad* pad);
long getPadY(GRPad* pad);
GRPad* GRPadCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
