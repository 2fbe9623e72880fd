#include "gr/GRBFS.h"

#include "gr/GRCopy.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

GRBFS::GRBFS() = default;

GRBFS::GRBFS(GRDigraph* digraph, int seedMode, int topological)
    : GRTraversal(digraph, seedMode, topological)
{
}

GR_COPY_DEFINE(GRBFS, GRTraversal());

void GRBFS::GRBFSmemberCopy(const GRBFS& other)
{
    if (&other != this)
        GRTraversal::operator=(other);
}

void GRBFS::postInitTopologicalSort()
{
    GRTraversal::postInitTopologicalSort();
    // Children were visited after their parents, so a backward walk finishes
    // every subtree before its root.
    for (GRDListOb* cell = pTraversalDList()->pLastDListOb(); cell; cell = cell->pPrevDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        if (GRNode* parent = pTravInfo(node)->pParent())
            vPostRecursion(parent, node);
    }
}
