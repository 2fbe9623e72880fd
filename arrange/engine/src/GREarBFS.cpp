#include "gr/GREarBFS.h"
#include "gr/GRCopy.h"

#include "gr/GRDigraph.h"
#include "gr/GREarDecomp.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

GREarBFS::GREarBFS(GRDigraph* digraph, int seedMode, int topological, GRDList* seeds)
    : GRSeedBFS(digraph, seeds, seedMode, topological)
{
}

GR_COPY_DEFINE(GREarBFS, GRSeedBFS(nullptr, static_cast<GRDList*>(nullptr), 2, 0));

void GREarBFS::GREarBFSmemberCopy(const GREarBFS& other)
{
    if (&other == this)
        return;
    GRSeedBFS::operator=(other);
    earDecomp_ = other.earDecomp_;
    stopBFS_ = other.stopBFS_;
}

GRTravInfo* GREarBFS::newTravInfo()
{
    return new GREarInfo(this);
}

GREarInfo* GREarBFS::pEarInfo(GRNode* node) const
{
    return static_cast<GREarInfo*>(pTravInfo(node));
}

int GREarBFS::continueTraversal()
{
    return stopBFS_ == 0;
}

void GREarBFS::preEarDecomp()
{
    newTravInfos(nullptr);
}

void GREarBFS::createFirstEar()
{
    GRDList* reached = earDecomp_->pReachedDList();
    GRNode* s = earDecomp_->pSNode();
    GRNode* t = earDecomp_->pTNode();
    pEarInfo(s)->pPlaceInReachedDList(reached->addIntoDList(reached->pLastDListOb(), s));
    pEarInfo(t)->pPlaceInReachedDList(reached->addIntoDList(reached->pLastDListOb(), t));
}

int GREarBFS::createNextEars()
{
    stopBFS_ = 0;
    pSeedDList(earDecomp_->pReachedDList());
    breadthFirstSearch();
    return stopBFS_;
}

void GREarBFS::vTouched(GRNode* parent, GRNode* child)
{
    GREarInfo* parentInfo = pEarInfo(parent);
    GREarInfo* childInfo = pEarInfo(child);
    if (parentInfo->pSeedNode() == childInfo->pSeedNode())
        return;
    if (!parentInfo->pParent() && !childInfo->pParent())
        return;
    // The ear runs from the reached node above the parent, through the parent
    // and the child, to the reached node above the child.
    GRDList* reached = earDecomp_->pReachedDList();
    auto* ear = new GRDList;
    GRNode* walk = parent;
    while (walk && !pEarInfo(walk)->isInEar()) {
        ear->addIntoDList(nullptr, walk);
        pEarInfo(walk)->pPlaceInReachedDList(reached->addIntoDList(nullptr, walk));
        walk = pEarInfo(walk)->pParent();
    }
    if (walk)
        ear->addIntoDList(nullptr, walk);
    walk = child;
    while (walk && !pEarInfo(walk)->isInEar()) {
        ear->addIntoDList(ear->pLastDListOb(), walk);
        pEarInfo(walk)->pPlaceInReachedDList(reached->addIntoDList(nullptr, walk));
        walk = pEarInfo(walk)->pParent();
    }
    if (walk)
        ear->addIntoDList(ear->pLastDListOb(), walk);
    GRDList* ears = earDecomp_->pEarDecompDList();
    ears->addIntoDList(ears->pLastDListOb(), ear);
    stopBFS_ = 1;
}
