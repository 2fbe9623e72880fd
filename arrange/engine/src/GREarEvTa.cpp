/*
 * Finds ears step by step on top of the depth-first search in GREarDFS. During the search a node's
 * record learns which descendant gives its lowest ancestor, and in postorder three cursors are set
 * to its first child, in-edge and out-edge. Ear finding then moves these cursors forward, so a
 * later call resumes where the last one stopped. createNextEars works on the last reached node and
 * drops it once its cursors run out.
 */
#include "gr/GREarEvTa.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GREarDecomp.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

GREarEvTa::GREarEvTa(GRDigraph* digraph)
    : GREarDFS(digraph)
{
}

GR_COPY_DEFINE(GREarEvTa, GREarDFS(nullptr));

void GREarEvTa::GREarEvTamemberCopy(const GREarEvTa& other)
{
    if (&other != this)
        GREarDFS::operator=(other);
}

GRTravInfo* GREarEvTa::newTravInfo()
{
    return new GREvTaInfo(this);
}

GREvTaInfo* GREarEvTa::pEvTaInfo(GRNode* node) const
{
    return static_cast<GREvTaInfo*>(pTravInfo(node));
}

void GREarEvTa::preorderDepthFirstSearch(GRNode* node)
{
    GREarDFS::preorderDepthFirstSearch(node);
    GREvTaInfo* info = pEvTaInfo(node);
    // Still unset after the base search means that neither hook below recorded a descendant, so
    // the node stands for itself.
    if (!info->pDescendantToLowest())
        info->pDescendantToLowest(node);
}

void GREarEvTa::postorderDepthFirstSearch(GRNode* node)
{
    GREarDFS::postorderDepthFirstSearch(node);
    GREvTaInfo* info = pEvTaInfo(node);
    info->pUncheckedChildDListOb(info->pChildDList()->pFirstDListOb());
    info->pUncheckedInEdgeDListOb(node->pInEdgeDList()->pFirstDListOb());
    info->pUncheckedOutEdgeDListOb(node->pOutEdgeDList()->pFirstDListOb());
}

void GREarEvTa::newLowFromBelow(GRNode* parent, GRNode* child)
{
    // Takes the child's answer, not the child: if c below b below a has the lowest edge, b and
    // then a both get c.
    pEvTaInfo(parent)->pDescendantToLowest(pEvTaInfo(child)->pDescendantToLowest());
}

void GREarEvTa::newLowFromAbove(GRNode* node, GRNode*)
{
    pEvTaInfo(node)->pDescendantToLowest(node);
}

// Returns 0 only when the reached list is empty; 1 says that a node was worked on, even if it gave
// no ear.
int GREarEvTa::createNextEars()
{
    GRDList* reached = pEarDecomp()->pReachedDList();
    GRDListOb* cell = reached->pLastDListOb();
    if (!cell)
        return 0;
    auto* node = static_cast<GRNode*>(cell->pObject());
    findEarsFromNode(node, 1);
    GREvTaInfo* info = pEvTaInfo(node);
    if (!info->pUncheckedChildDListOb() && !info->pUncheckedInEdgeDListOb()
        && !info->pUncheckedOutEdgeDListOb()) {
        // The removed cell is freed here, so the record's pointer to it must be cleared as well.
        delete reached->removeFromDList(info->pPlaceInReachedDList());
        info->pPlaceInReachedDList(nullptr);
    }
    return 1;
}

int GREarEvTa::findEarsFromNode(GRNode* node, int stopAtFirst)
{
    GREvTaInfo* info = pEvTaInfo(node);
    while (GRDListOb* cell = info->pUncheckedChildDListOb()) {
        // Advanced before the child is examined, so a skipped child or one that gave an ear is not
        // offered again.
        info->pUncheckedChildDListOb(cell->pNextDListOb());
        auto* child = static_cast<GRNode*>(cell->pObject());
        GREvTaInfo* childInfo = pEvTaInfo(child);
        if (childInfo->reached())
            continue;
        GRDList* ear = pFindNewEar(childInfo->pLowestAncestor(), childInfo->pDescendantToLowest());
        GRDList* ears = pEarDecomp()->pEarDecompDList();
        ears->addIntoDList(ears->pLastDListOb(), ear);
        return 1;
    }
    return GREarDFS::findEarsFromNode(node, stopAtFirst);
}

GRDListOb* GREarEvTa::pFirstInEdgeDListOb(GRNode* node)
{
    return pEvTaInfo(node)->pUncheckedInEdgeDListOb();
}

GRDListOb* GREarEvTa::pFirstOutEdgeDListOb(GRNode* node)
{
    return pEvTaInfo(node)->pUncheckedOutEdgeDListOb();
}

void GREarEvTa::notifyIncomingEdgeChecked(GRNode* node, GRDListOb* cell)
{
    pEvTaInfo(node)->pUncheckedInEdgeDListOb(cell->pNextDListOb());
}

void GREarEvTa::notifyOutgoingEdgeChecked(GRNode* node, GRDListOb* cell)
{
    pEvTaInfo(node)->pUncheckedOutEdgeDListOb(cell->pNextDListOb());
}
