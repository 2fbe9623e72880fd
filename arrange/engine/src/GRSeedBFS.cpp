/*
 * Runs a breadth-first search from chosen seed nodes and records per node its distance and the
 * seed it was reached from. seedTraversalQDList() fills the queue, vUnTouched() derives a child's
 * record from its parent's, and pFurthestNodeFrom() reads the distances afterwards. The seed list
 * is either borrowed from the caller or owned, as ownsSeedDList_ tells, and only an owned one is
 * deleted here.
 */
#include "gr/GRSeedBFS.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

GRSeedBFS::GRSeedBFS(GRDigraph* digraph, GRDList* seeds, int seedMode, int topological)
    : GRBFS(digraph, seedMode, topological)
    , seedDList_(seeds)
{
}

GRSeedBFS::GRSeedBFS(GRDigraph* digraph, GRNode* seed, int seedMode, int topological)
    : GRBFS(digraph, seedMode, topological)
{
    pSeedDList(seed);
}

GR_COPY_DEFINE(GRSeedBFS, GRBFS());

GRSeedBFS::~GRSeedBFS()
{
    dropOwnedSeeds();
}

void GRSeedBFS::GRSeedBFSmemberCopy(const GRSeedBFS& other)
{
    if (&other == this)
        return;
    GRBFS::operator=(other);
    dropOwnedSeeds();
    // An owned list is copied so that each traversal deletes only its own.
    if (other.ownsSeedDList_ && other.seedDList_) {
        seedDList_ = new GRDList(*other.seedDList_);
        ownsSeedDList_ = 1;
    } else {
        // A borrowed list is shared, so it must outlive both traversals.
        seedDList_ = other.seedDList_;
    }
}

void GRSeedBFS::dropOwnedSeeds()
{
    if (ownsSeedDList_)
        delete seedDList_;
    seedDList_ = nullptr;
    ownsSeedDList_ = 0;
}

GRDList* GRSeedBFS::pSeedDList(GRDList* seeds)
{
    // An owned list is deleted before seeds is stored, so seeds must not be that same list.
    dropOwnedSeeds();
    return seedDList_ = seeds;
}

GRDList* GRSeedBFS::pSeedDList(GRNode* seed)
{
    dropOwnedSeeds();
    seedDList_ = new GRDList;
    seedDList_->addIntoDList(nullptr, seed);
    ownsSeedDList_ = 1;
    return seedDList_;
}

void GRSeedBFS::seedTraversalQDList()
{
    GRDList* queue = pTraversalQDList();
    if (seedDList_) {
        for (GRNode* node : GRDListObjects<GRNode>(*seedDList_)) {
            // Seeds from another digraph are ignored; if none remain, the base class seeds the
            // queue.
            if (node->pDigraph() == pDigraph())
                queue->addIntoDList(queue->pLastDListOb(), node);
        }
    }
    if (!queue->pFirstDListOb()) {
        GRTraversal::seedTraversalQDList();
        return;
    }
    markTouched(queue);
}

void GRSeedBFS::vUnTouched(GRNode* parent, GRNode* child)
{
    GRDistInfo* info = pDistInfo(child);
    if (!parent) {
        info->distance(0);
        info->pSeedNode(child);
        return;
    }
    GRDistInfo* parentInfo = pDistInfo(parent);
    // This value is the largest 32-bit int, so adding 1 would overflow; such a parent leaves the
    // child's record alone.
    if (parentInfo->distance() != 2147483647) {
        info->pSeedNode(parentInfo->pSeedNode());
        info->distance(parentInfo->distance() + 1);
    }
}

GRTravInfo* GRSeedBFS::newTravInfo()
{
    return new GRDistInfo(this);
}

GRDistInfo* GRSeedBFS::pDistInfo(GRNode* node) const
{
    return static_cast<GRDistInfo*>(pTravInfo(node));
}

GRNode* GRSeedBFS::pFurthestNodeFrom(GRNode* node)
{
    if (node)
        pSeedDList(node);
    breadthFirstSearch();
    GRNode* furthest = nullptr;
    int distance = 0;
    for (GRNode* visited : GRDListObjects<GRNode>(*pTraversalDList())) {
        int d = pDistInfo(visited)->distance();
        // The strict test skips the seeds at 0 and keeps the first of equals: distances 0, 1, 2, 2
        // give the third node, and seeds alone give null.
        if (d != 2147483647 && d > distance) {
            distance = d;
            furthest = visited;
        }
    }
    return furthest;
}
