#pragma once

// Private shortcuts of the circular style's sources: appending
// to a list, a node's cluster and size through its circular view, and
// a walk over a tree of sub sites.

#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <vector>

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

// Visits every cluster below root, each before its own children and the
// children in their order, on an explicit stack: a tree of sub sites can be
// as deep as the digraph is long.
template <class Visit> void forEachBelow(GRCluster* root, Visit visit)
{
    std::vector<GRCluster*> stack;
    const auto pushChildren = [&stack](GRCluster* cluster) {
        GRDList* children = cluster->pChildDList();
        for (GRDListOb* cell = children->pLastDListOb(); cell; cell = cell->pPrevDListOb())
            stack.push_back(static_cast<GRCluster*>(cell->pObject()));
    };
    pushChildren(root);
    while (!stack.empty()) {
        GRCluster* cluster = stack.back();
        stack.pop_back();
        visit(cluster);
        pushChildren(cluster);
    }
}

} // namespace grc
