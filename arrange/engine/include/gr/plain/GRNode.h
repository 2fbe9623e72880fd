/* Plain functions of nodes; usable from C and C++. */
#ifndef GR_PLAIN_GRNODE_H
#define GR_PLAIN_GRNODE_H

#ifdef __cplusplus
class GRDList;
class GRNode;
class GRRect;
extern "C" {
#else
typedef struct GRDList GRDList;
typedef struct GRNode GRNode;
typedef struct GRRect GRRect;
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
