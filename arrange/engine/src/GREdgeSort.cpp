/*
 * Sorts a node's in-edges or out-edges by the node at their far end. The two sort calls set a flag
 * that vCompare reads to pick that end, and nodeCompare decides the order. The base version treats
 * all nodes as equal; GRLongEdgeSort orders them by a cached number.
 */
#include "gr/GREdgeSort.h"

#include "gr/GRCache.h"
#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

GR_COPY_DEFINE(GREdgeSort, GRDListQS());

void GREdgeSort::GREdgeSortmemberCopy(const GREdgeSort& other)
{
    GRDListQS::operator=(other);
}

int GREdgeSort::vCompare(GRDListOb* a, GRDListOb* b)
{
    auto* first = static_cast<GREdge*>(a->pObject());
    auto* second = static_cast<GREdge*>(b->pObject());
    if (outEdges_)
        return nodeCompare(first->pToNode(), second->pToNode());
    return nodeCompare(first->pFromNode(), second->pFromNode());
}

int GREdgeSort::nodeCompare(GRNode*, GRNode*)
{
    return 0;
}

int GREdgeSort::sortInEdges(GRNode* node)
{
    outEdges_ = 0;
    return qsortDList(node ? node->pInEdgeDList() : nullptr);
}

int GREdgeSort::sortOutEdges(GRNode* node)
{
    outEdges_ = 1;
    return qsortDList(node ? node->pOutEdgeDList() : nullptr);
}

GR_COPY_DEFINE(GRLongEdgeSort, GREdgeSort());

void GRLongEdgeSort::GRLongEdgeSortmemberCopy(const GRLongEdgeSort& other)
{
    GREdgeSort::operator=(other);
}

int GRLongEdgeSort::nodeCompare(GRNode* a, GRNode* b)
{
    const auto* first = static_cast<GRLCache*>(a->pIUserField());
    const auto* second = static_cast<GRLCache*>(b->pIUserField());
    // A node without a cache ties with every other node.
    if (!first || !second)
        return 0;
    // Compared rather than subtracted, so values far apart cannot overflow.
    return first->variable() < second->variable() ? -1 : first->variable() > second->variable() ? 1 : 0;
}
