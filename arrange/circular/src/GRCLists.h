#pragma once

// Private shortcuts of the circular style's sources: lists as vectors, appending
// to a list, and a node's cluster and size through its circular view.

#include "gr/GRDList.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/plain/GRCircular.h"

#include <vector>

class GRCluster;
class GRNode;

namespace grc {

// The list's objects, first to last; a snapshot the caller may change the list
// under.
template <class T> std::vector<T*> itemsOf(GRDList* list)
{
    std::vector<T*> items;
    items.reserve(static_cast<std::size_t>(list->itemsInDList()));
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        items.push_back(static_cast<T*>(cell->pObject()));
    return items;
}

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
