/*
 * Grows an ear decomposition from a depth-first search tree rooted at s. preEarDecomp has to run
 * first to number the nodes; createFirstEar then puts s and t on the decomposition's reached list,
 * and repeated createNextEars calls use that list up. A call scans the front node for edges to
 * descendants below its children and closes an ear by climbing parents from there to a node
 * already in an ear. The new inner nodes join the reached list and get their own turn.
 */
#include "gr/GREarDFS.h"

#include "GRMarks.h"
#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GREarDecomp.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

GREarDFS::GREarDFS(GRDigraph* digraph)
    : GRBiconn(digraph, 2)
{
}

GR_COPY_DEFINE(GREarDFS, GRBiconn(nullptr, 2));

void GREarDFS::GREarDFSmemberCopy(const GREarDFS& other)
{
    if (&other == this)
        return;
    GRBiconn::operator=(other);
    earDecomp_ = other.earDecomp_;
}

GRTravInfo* GREarDFS::newTravInfo()
{
    return new GREarInfo(this);
}

GREarInfo* GREarDFS::pEarInfo(GRNode* node) const
{
    // The downcast relies on newTravInfo creating GREarInfo records.
    return static_cast<GREarInfo*>(pTravInfo(node));
}

void GREarDFS::seedTraversalQDList()
{
    // s is numbered 0 and t 1 as its only child, and the search from t numbers
    // every other node, so depth-first numbers and subtree sizes answer which
    // node lies below which.
    GRNode* s = earDecomp_->pSNode();
    GRNode* t = earDecomp_->pTNode();
    setTouched(s, true);
    vUnTouched(nullptr, s);
    pTraversalQDList()->addIntoDList(nullptr, s);
    setTouched(t, true);
    vUnTouched(s, t);
    traversalWrapper(t);
    // Has to follow the search from t, whose subtree is complete only then; t counts as a child of
    // s whether or not an edge joins them.
    vPostRecursion(s, t);
}

void GREarDFS::vNewBlock(GRNode*, GRNode*)
{
}

void GREarDFS::preEarDecomp()
{
    depthFirstSearch();
}

void GREarDFS::createFirstEar()
{
    GRDList* reached = earDecomp_->pReachedDList();
    GRNode* s = earDecomp_->pSNode();
    GRNode* t = earDecomp_->pTNode();
    pEarInfo(s)->pPlaceInReachedDList(reached->addIntoDList(reached->pLastDListOb(), s));
    pEarInfo(t)->pPlaceInReachedDList(reached->addIntoDList(reached->pLastDListOb(), t));
}

bool GREarDFS::isDescendantOf(GRNode* node, GRNode* other) const
{
    int number = pBicInfo(node)->travNumber();
    int otherNumber = pBicInfo(other)->travNumber();
    // A node is not its own descendant: with number 3 and 4 descendants, 4 to 6 pass while 3 and 7
    // fail.
    return otherNumber > number && otherNumber < number + pBicInfo(node)->descendants();
}

int GREarDFS::createNextEars()
{
    GRDList* reached = earDecomp_->pReachedDList();
    GRDListOb* cell = reached->pFirstDListOb();
    if (!cell)
        return 0;
    auto* node = static_cast<GRNode*>(cell->pObject());
    findEarsFromNode(node, 0);
    // The node leaves only after its scan, because a climb may end at the node itself and then
    // needs its place to insert behind.
    delete reached->removeFromDList(pEarInfo(node)->pPlaceInReachedDList());
    pEarInfo(node)->pPlaceInReachedDList(nullptr);
    return 1;
}

// Answers 1 only when it stopped early; with stopAtFirst 0 it answers 0 even if it added ears.
int GREarDFS::scanEdges(GRNode* node, GRDListOb* cell, bool incoming, int stopAtFirst)
{
    while (cell) {
        GRDListOb* following = cell->pNextDListOb();
        auto* edge = static_cast<GREdge*>(cell->pObject());
        GRNode* other = otherEnd(edge, node);
        bool found = false;
        // The parent test passes over edges to the node's own children, which would otherwise
        // count as descendants.
        if (isPartOfRun(this, other) && isDescendantOf(node, other) && pEarInfo(other)->pParent() != node) {
            GRDList* ear = pFindNewEar(node, other);
            GRDList* ears = earDecomp_->pEarDecompDList();
            ears->addIntoDList(ears->pLastDListOb(), ear);
            found = true;
        }
        if (incoming)
            notifyIncomingEdgeChecked(node, cell);
        else
            notifyOutgoingEdgeChecked(node, cell);
        if (found && stopAtFirst)
            return 1;
        cell = following;
    }
    return 0;
}

int GREarDFS::findEarsFromNode(GRNode* node, int stopAtFirst)
{
    if (scanEdges(node, pFirstInEdgeDListOb(node), true, stopAtFirst))
        return 1;
    return scanEdges(node, pFirstOutEdgeDListOb(node), false, stopAtFirst);
}

GRDList* GREarDFS::pFindNewEar(GRNode* node, GRNode* descendant)
{
    auto* ear = new GRDList;
    ear->addIntoDList(nullptr, node);
    // The new inner nodes, from the descendant upwards, wait in a scratch list.
    GRDList scratch;
    GRNode* walk = descendant;
    // A descendant already in an ear ends the climb at once, leaving an ear of just the two end
    // nodes.
    while (walk && !pEarInfo(walk)->isInEar()) {
        ear->addIntoDList(ear->pLastDListOb(), walk);
        pEarInfo(walk)->pPlaceInReachedDList(scratch.addIntoDList(scratch.pLastDListOb(), walk));
        walk = pEarInfo(walk)->pParent();
    }
    if (walk)
        ear->addIntoDList(ear->pLastDListOb(), walk);
    // Each goes in directly after the end node, so they read from its side down.
    GRDList* reached = earDecomp_->pReachedDList();
    // If node 0 has an edge to 4, and 4 climbs through 3 and 2 to 1, the ear is 0, 4, 3, 2, 1 and
    // the reached list gets 2, 3, 4 after 1.
    GRDListOb* after = walk ? pEarInfo(walk)->pPlaceInReachedDList() : nullptr;
    while (GRDListOb* cell = scratch.pFirstDListOb())
        reached->insertIntoDList(after, scratch.removeFromDList(cell));
    return ear;
}

GRDListOb* GREarDFS::pFirstInEdgeDListOb(GRNode* node)
{
    return node->pInEdgeDList()->pFirstDListOb();
}

GRDListOb* GREarDFS::pFirstOutEdgeDListOb(GRNode* node)
{
    return node->pOutEdgeDList()->pFirstDListOb();
}

void GREarDFS::notifyIncomingEdgeChecked(GRNode*, GRDListOb*)
{
}

void GREarDFS::notifyOutgoingEdgeChecked(GRNode*, GRDListOb*)
{
}
