#include "gr/plain/GRNode.h"

#include "gr/GRNode.h"

extern "C" {

void GRNodeVCopy(GRNode* node, GRNode* source)
{
    if (node)
        node->vCopy(source);
}

GRRect* pNodeRect(GRNode* node)
{
    return node ? node->pRect() : nullptr;
}

int setAllowOcclusion(GRNode* node, int on)
{
    return node ? node->allowOcclusion(on) : 1;
}

int getAllowOcclusion(GRNode* node)
{
    return node ? node->allowOcclusion() : 1;
}

GRDList* pInEdgeDList(GRNode* node)
{
    return node ? node->pInEdgeDList() : nullptr;
}

GRDList* pOutEdgeDList(GRNode* node)
{
    return node ? node->pOutEdgeDList() : nullptr;
}

GRNode* moveNodeTo(GRNode* node, long x, long y)
{
    if (node)
        node->moveTo(x, y);
    return node;
}

GRNode* moveNode(GRNode* node, long dx, long dy)
{
    if (node)
        node->move(dx, dy);
    return node;
}

GRNode* resizeNode(GRNode* node, long width, long height)
{
    if (node)
        node->resize(width, height);
    return node;
}

int collapseNode(GRNode* node)
{
    return node ? node->collapse(1) : 0;
}

int expandNode(GRNode* node)
{
    return node ? node->expand(1) : 0;
}

int hasCollapsedDigraphs(GRNode* node)
{
    return node ? node->hasCollapsedDigraphs() : 0;
}

GRDList* buildCollapsedDigraphDList(GRNode* node, GRDList* digraphs)
{
    if (!node)
        return nullptr;
    node->buildCollapsedDigraphDList(digraphs);
    return digraphs;
}

int foldChildren(GRNode* node, GRDList* nodes, GRDList* edges, int remove)
{
    if (!node)
        return 2;
    node->foldChildren(nodes, edges, remove);
    return 0;
}

int foldParents(GRNode* node, GRDList* nodes, GRDList* edges, int remove)
{
    if (!node)
        return 2;
    node->foldParents(nodes, edges, remove);
    return 0;
}

int unfoldChildren(GRNode* node, int levels, GRDList* nodes, GRDList* edges, int bringBack)
{
    if (!node)
        return 2;
    node->unfoldChildren(levels, nodes, edges, bringBack);
    return 0;
}

int unfoldParents(GRNode* node, int levels, GRDList* nodes, GRDList* edges, int bringBack)
{
    if (!node)
        return 2;
    node->unfoldParents(levels, nodes, edges, bringBack);
    return 0;
}

int buildFoldedEdgeDList(GRNode* node, GRDList* edges)
{
    if (!node)
        return 2;
    node->buildFoldedEdgeDList(edges);
    return 0;
}

int unfoldEdge(GRNode* node, GREdge* edge)
{
    return node && node->unfoldEdge(edge) ? 0 : 2;
}

int isPathNode(GRNode* node)
{
    return node ? node->isPathNode() : 0;
}

long getNodeWidth(GRNode* node)
{
    return node ? node->width() : 40;
}

long getNodeHeight(GRNode* node)
{
    return node ? node->height() : 40;
}

long getNodeLeft(GRNode* node)
{
    return node ? node->left() : 0;
}

long getNodeRight(GRNode* node)
{
    return node ? node->right() : 0;
}

long getNodeBottom(GRNode* node)
{
    return node ? node->bottom() : 0;
}

long getNodeTop(GRNode* node)
{
    return node ? node->top() : 0;
}

long getNodeX(GRNode* node)
{
    return node ? node->x() : 0;
}

long getNodeY(GRNode* node)
{
    return node ? node->y() : 0;
}

GRNode* GRNodeCastDown(void* pointer)
{
    return static_cast<GRNode*>(pointer);
}
}
