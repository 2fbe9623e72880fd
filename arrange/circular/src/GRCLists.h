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

// Visits the places of a row of `count` by taking its middle one out again
// and again (the left one of the two middles of an even row) until two are
// left. What is taken out is always a run in the middle, so the next middle
// is the place just before the run or just after it.
template <class Visit> void fromTheMiddle(std::size_t count, Visit visit)
{
    if (count <= 2)
        return;
    std::size_t before = (count + 1) / 2 - 1;
    std::size_t after = before + 1;
    visit(before);
    for (std::size_t left = count - 1; left > 2; --left) {
        if ((left + 1) / 2 - 1 < before)
            visit(--before);
        else
            visit(after++);
    }
}

} // namespace grc
