/*
 * Decides which of two nodes comes first by growing one breadth-first search from both at once.
 * findSmallerNode() runs the search twice with different seed modes, and preInitTopologicalSort()
 * clears the shared totals at the start of each run. While the base class walks, vTouched() either
 * ends the run with a direct answer or adds a distance ratio to those totals, which are compared
 * afterwards.
 */
#include "gr/GRPOBFS.h"

#include "gr/GRCopy.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

GRPOBFS::GRPOBFS(GRDigraph* digraph, int seedMode, int topological)
    : GRSeedBFS(digraph, static_cast<GRDList*>(nullptr), seedMode, topological)
{
}

GR_COPY_DEFINE(GRPOBFS, GRSeedBFS(nullptr, static_cast<GRDList*>(nullptr), 1, 0));

void GRPOBFS::GRPOBFSmemberCopy(const GRPOBFS& other)
{
    if (&other == this)
        return;
    GRSeedBFS::operator=(other);
    meetRatioSum_ = other.meetRatioSum_;
    numberMeets_ = other.numberMeets_;
    firstNode_ = other.firstNode_;
    secondNode_ = other.secondNode_;
    smallerNode_ = other.smallerNode_;
}

void GRPOBFS::preInitTopologicalSort()
{
    meetRatioSum_ = 0;
    numberMeets_ = 0;
    stop_ = 0;
    // A result left from an earlier search must not answer for this one.
    smallerNode_ = nullptr;
    GRDList* seeds = pSeedDList(firstNode_);
    seeds->addIntoDList(seeds->pLastDListOb(), secondNode_);
    GRSeedBFS::preInitTopologicalSort();
}

int GRPOBFS::continueTraversal()
{
    return stop_ == 0;
}

GRDListOb* GRPOBFS::chooseDisconnectedSubDigraphRoot()
{
    // Ending here keeps the search to what the two seeds reach; no fresh root is picked for the
    // rest.
    stop_ = 1;
    return nullptr;
}

void GRPOBFS::vTouched(GRNode* parent, GRNode* child)
{
    if (child == firstNode_ || child == secondNode_) {
        smallerNode_ = child;
        stop_ = 1;
        return;
    }
    GRDistInfo* parentInfo = pDistInfo(parent);
    GRDistInfo* childInfo = pDistInfo(child);
    if (!parentInfo->pSeedNode() || !childInfo->pSeedNode()
        || parentInfo->pSeedNode() == childInfo->pSeedNode())
        return;
    // The numerator is always the distance from the first node.
    double parentDistance = parentInfo->distance() + 1.0;
    // With the child 2 away from the first node and the parent 3 away from the second, the ratio
    // is 2 / (3 + 1) = 0.5.
    double childDistance = childInfo->distance();
    meetRatioSum_ += childInfo->pSeedNode() == firstNode_ ? childDistance / parentDistance
                                                          : parentDistance / childDistance;
    numberMeets_ += 1;
    // Without a seed the child fails the test above, so it counts as one meeting only.
    childInfo->pSeedNode(nullptr);
}

GRNode* GRPOBFS::findSmallerNode(GRNode* first, GRNode* second)
{
    firstNode_ = first;
    secondNode_ = second;
    seedMode(3);
    breadthFirstSearch();
    if (smallerNode_)
        return smallerNode_;
    // Copied out now, since the second search resets both totals.
    const double againstMeets = numberMeets_;
    const double againstRatio = againstMeets ? meetRatioSum_ / againstMeets : 0;
    seedMode(1);
    breadthFirstSearch();
    const double alongMeets = numberMeets_;
    const double alongRatio = alongMeets ? meetRatioSum_ / alongMeets : 0;
    if (!againstMeets || !alongMeets)
        return nullptr;
    if (alongRatio > againstRatio)
        return first;
    if (alongRatio < againstRatio)
        return second;
    return nullptr;
}
