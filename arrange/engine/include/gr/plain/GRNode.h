/* Plain functions of nodes; usable from C and C++. */
#ifndef GR_PLAIN_GRNODE_H
#define GR_PLAIN_GRNODE_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRDList GRDList;
typedef GR_PLAIN_CLASS GREdge GREdge;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GRRect GRRect;

#ifdef __cplusplus
extern "C" {
#endif

void GRNodeVCopy(GRNode* node, GRNode* source);
/* The rectangle itself, in world coordinates. */
GRRect* pNodeRect(GRNode* node);
/* Both answer 1 for a null node. */
int setAllowOcclusion(GRNode* node, int on);
int getAllowOcclusion(GRNode* node);
GRDList* pInEdgeDList(GRNode* node);
GRDList* pOutEdgeDList(GRNode* node);
/* Each answers the node. */
GRNode* moveNodeTo(GRNode* node, long x, long y);
GRNode* moveNode(GRNode* node, long dx, long dy);
GRNode* resizeNode(GRNode* node, long width, long height);
/* Collapsing answers 7 something newly collapsed, 8 nothing new, 9 nothing new
   but an inner digraph needs recalculation, 10 no relationship; expanding 7
   expanded, 8 nothing collapsed, 9 no relationship. Both 0 for a null node. */
int collapseNode(GRNode* node);
int expandNode(GRNode* node);
int hasCollapsedDigraphs(GRNode* node);
/* Fills the list and answers it; null for a null node. */
GRDList* buildCollapsedDigraphDList(GRNode* node, GRDList* digraphs);
/* The fold functions answer 2 for a null node and 0 otherwise; unfoldEdge
   answers 2 as well when the edge is not a folded edge of the node. */
int foldChildren(GRNode* node, GRDList* nodes, GRDList* edges, int remove);
int foldParents(GRNode* node, GRDList* nodes, GRDList* edges, int remove);
int unfoldChildren(GRNode* node, int levels, GRDList* nodes, GRDList* edges, int bringBack);
int unfoldParents(GRNode* node, int levels, GRDList* nodes, GRDList* edges, int bringBack);
int buildFoldedEdgeDList(GRNode* node, GRDList* edges);
int unfoldEdge(GRNode* node, GREdge* edge);
int isPathNode(GRNode* node);
/* 40 for a null node. */
long getNodeWidth(GRNode* node);
long getNodeHeight(GRNode* node);
long getNodeLeft(GRNode* node);
long getNodeRight(GRNode* node);
long getNodeBottom(GRNode* node);
long getNodeTop(GRNode* node);
long getNodeX(GRNode* node);
long getNodeY(GRNode* node);
GRNode* GRNodeCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
