#pragma once

// Private shortcuts of the circular style's sources: appending
// to a list, and a node's cluster and size through its circular view.

#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/plain/GRCircular.h"


class GRCluster;
class GRNode;

namespace grc {

inline void append(GRDList* list, GRObject* object)
{
    list->addIntoDList(list->pLastDListOb(), object);
}

// Null for a node without a circular view or cluster.
inline GRCluster* clusterOf(GRNode* node)
{
    GRCNode* view = pICNode(node);
    return view ? view->pCluster() : nullptr;
}

inline double halfOf(GRNode* node)
{
    return pICNode(node)->halfDiagonalLengthPlus();
}

} // namespace grc
