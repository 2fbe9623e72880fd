/*
 * Gives C callers a node's edges, geometry, collapsing and folding. Collapsing and folding report
 * in different ways: collapseNode and expandNode return the member function's answer and give 0
 * for a null node, while the fold, unfold and folded-edge functions return 0 for done and 2 for no
 * node. The node and edge lists go to the member functions without a test.
 */
#include "gr/plain/GRNode.h"

#include "gr/GRNode.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_VCOPY(GRNode)

GR_PLAIN_GETTER(GRRect*, GRNode, pNodeRect, pRect, nullptr)

GR_PLAIN_SETTING(int, GRNode, AllowOcclusion, allowOcclusion, 1)

GR_PLAIN_GETTER(GRDList*, GRNode, pInEdgeDList, pInEdgeDList, nullptr)
GR_PLAIN_GETTER(GRDList*, GRNode, pOutEdgeDList, pOutEdgeDList, nullptr)

GR_PLAIN_CHAINED_XY(GRNode, moveNodeTo, moveTo, x, y)
GR_PLAIN_CHAINED_XY(GRNode, moveNode, move, dx, dy)
GR_PLAIN_CHAINED_XY(GRNode, resizeNode, resize, width, height)

int collapseNode(GRNode* node)
{
    // The argument is fixed at 1 here and in expandNode, so C callers cannot choose it.
    return node ? node->collapse(1) : 0;
}

int expandNode(GRNode* node)
{
    return node ? node->expand(1) : 0;
}

GR_PLAIN_GETTER(int, GRNode, hasCollapsedDigraphs, hasCollapsedDigraphs, 0)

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
    // 0 says that a node was there, not that any child was folded.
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
    // The sense is turned round: a true answer from the node becomes 0, and both a null node and a
    // false answer become 2.
    return node && node->unfoldEdge(edge) ? 0 : 2;
}

GR_PLAIN_GETTER(int, GRNode, isPathNode, isPathNode, 0)
GR_PLAIN_GETTER(long, GRNode, getNodeWidth, width, 40)
GR_PLAIN_GETTER(long, GRNode, getNodeHeight, height, 40)
GR_PLAIN_GETTER(long, GRNode, getNodeLeft, left, 0)
GR_PLAIN_GETTER(long, GRNode, getNodeRight, right, 0)
GR_PLAIN_GETTER(long, GRNode, getNodeBottom, bottom, 0)
GR_PLAIN_GETTER(long, GRNode, getNodeTop, top, 0)
GR_PLAIN_GETTER(long, GRNode, getNodeX, x, 0)
GR_PLAIN_GETTER(long, GRNode, getNodeY, y, 0)

GR_PLAIN_CAST_DOWN(GRNode)
}
