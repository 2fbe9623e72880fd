#pragma once

// The traversal marks of nodes and edges, as the algorithms read and write them.

#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

inline bool isTouched(const GRNode* node)
{
    return node->touched() != 0;
}

inline void setTouched(GRNode* node, bool touched)
{
    node->touched(touched ? 1 : 0);
}

inline bool isTraversed(const GREdge* edge)
{
    return edge->traversed() != 0;
}

inline void setTraversed(GREdge* edge, bool traversed)
{
    edge->traversed(traversed ? 1 : 0);
}

inline bool hasRecordMark(const GRNode* node)
{
    return node->hasTravInfo() != 0;
}

inline void setRecordMark(GRNode* node, bool mark)
{
    node->hasTravInfo(mark ? 1 : 0);
}

// The end of the edge that is not the given node (the head when the node is the tail).
inline GRNode* otherEnd(GREdge* edge, GRNode* node)
{
    return edge->pFromNode() == node ? edge->pToNode() : edge->pFromNode();
}

// An edge may lead out of the digraph being traversed (to a node taken out of
// it, say). Such a node carries no record of the traversal and takes no part
// in its run: following the edge would read a record that is not there and
// leave marks that the run does not clear.
inline bool isPartOfRun(const GRTraversal* traversal, GRNode* node)
{
    return hasRecordMark(node)
        && static_cast<GRTravInfo*>(node->pIUserField())->pOwnerTraversal() == traversal;
}
