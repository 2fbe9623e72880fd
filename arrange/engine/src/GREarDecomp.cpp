#include "gr/GREarDecomp.h"
#include "gr/GRCopy.h"

#include "GRExpertChoices.h"
#include "GRMarks.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREarBFS.h"
#include "gr/GREarEvTa.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRSeedBFS.h"
#include "gr/GRTravInfo.h"

GREarDecomp::GREarDecomp(GRDigraph* digraph)
    : digraph_(digraph)
{
    earTraversal_ = newEarTraversal(digraph);
}

GR_COPY_DEFINE(GREarDecomp, GRObject());

GREarDecomp::~GREarDecomp()
{
    deleteEars();
    delete earTraversal_;
}

void GREarDecomp::GREarDecompmemberCopy(const GREarDecomp& other)
{
    if (&other == this)
        return;
    // Each decomposition owns its strategy: a copy makes its own.
    deleteEars();
    reachedDList_.deleteAllFromDList();
    potentialUnreachedDList_.deleteAllFromDList();
    delete earTraversal_;
    digraph_ = other.digraph_;
    earTraversal_ = newEarTraversal(digraph_);
    sNode_ = other.sNode_;
    tNode_ = other.tNode_;
}

void GREarDecomp::deleteEars()
{
    for (GRDList* ear : GRDListObjects<GRDList>(earDecompDList_))
        delete ear;
    earDecompDList_.deleteAllFromDList();
}

GRTraversal* GREarDecomp::newEarTraversal(GRDigraph* digraph)
{
    if (!digraph)
        return nullptr;
    strategy_ = expertEarDecompType(digraph);
    if (strategy_ == 0) {
        auto* search = new GREarDFS(digraph);
        search->pEarDecomp(this);
        return search;
    }
    if (strategy_ == 2) {
        auto* search = new GREarEvTa(digraph);
        search->pEarDecomp(this);
        return search;
    }
    strategy_ = 1;
    auto* search = new GREarBFS(digraph, 2, 0, nullptr);
    search->pEarDecomp(this);
    return search;
}

GREarInfo* GREarDecomp::pEarInfo(GRNode* node) const
{
    return static_cast<GREarInfo*>(earTraversal_->pTravInfo(node));
}

void GREarDecomp::buildEarDecomp(GRNode* s, GRNode* t)
{
    if (!digraph_ || !earTraversal_)
        return;
    GRDList* nodes = digraph_->pNodeDList();
    if (nodes->itemsInDList() <= 1) {
        if (GRDListOb* only = nodes->pFirstDListOb()) {
            auto* ear = new GRDList;
            ear->addIntoDList(nullptr, only->pObject());
            earDecompDList_.addIntoDList(earDecompDList_.pLastDListOb(), ear);
        }
        return;
    }
    if (!s)
        setSAndTNode(s, t);
    else if (!t)
        setSAndTNode(t, s);
    sNode_ = s;
    tNode_ = t;
    findEars();
}

GRNode* GREarDecomp::furthestNodeFrom(GRNode* node)
{
    GRSeedBFS search(digraph_, node, 2, 0);
    return search.pFurthestNodeFrom(nullptr);
}

void GREarDecomp::setSAndTNode(GRNode*& first, GRNode*& second)
{
    GRDList* nodes = digraph_ ? digraph_->pNodeDList() : nullptr;
    if (!nodes || !nodes->pFirstDListOb())
        return;
    auto* firstNode = static_cast<GRNode*>(nodes->pFirstDListOb()->pObject());
    auto* lastNode = static_cast<GRNode*>(nodes->pLastDListOb()->pObject());

    // A block of a block tree starts and ends at copies of its cut vertices.
    GRNode* c1 = nullptr;
    GRNode* c2 = nullptr;
    if (GRNode* block = firstNode->pBlockTreeNode()) {
        GRDList* copies = block->pListOfCutvertices();
        if (GRDListOb* cell = copies->pFirstDListOb())
            c1 = static_cast<GRNode*>(cell->pObject());
        if (copies->itemsInDList() >= 2)
            c2 = static_cast<GRNode*>(copies->pLastDListOb()->pObject());
    }
    const int choice = expertStChoice(digraph_);

    if (!second) {
        if (c1) {
            second = c1;
        } else if (choice == 0) {
            first = firstNode;
            second = lastNode;
        } else if (choice == 1) {
            if (GRDListOb* cell = digraph_->pEdgeDList()->pFirstDListOb()) {
                auto* edge = static_cast<GREdge*>(cell->pObject());
                first = edge->pFromNode();
                second = edge->pToNode();
            }
        } else if (choice == 2) {
            for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
                second = pNonadjacentNode(node);
                if (second) {
                    first = node;
                    break;
                }
            }
        } else if (choice == 3) {
            first = firstNode;
            second = furthestNodeFrom(firstNode);
        } else if (choice == 4) {
            GRSeedBFS search(digraph_, static_cast<GRDList*>(nullptr), 2, 0);
            int best = 0;
            for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
                GRNode* furthest = search.pFurthestNodeFrom(node);
                if (!furthest)
                    continue;
                int distance = search.pDistInfo(furthest)->distance();
                if (distance > best) {
                    best = distance;
                    first = node;
                    second = furthest;
                }
            }
        }
        if (!second)
            second = firstNode;
    }
    if (!first) {
        if (c2 && c2 != second) {
            first = c2;
        } else if (c1 && c1 != second) {
            first = c1;
        } else if (choice == 1) {
            if (GRDListOb* cell = second->pOutEdgeDList()->pFirstDListOb())
                first = static_cast<GREdge*>(cell->pObject())->pToNode();
            else if (GRDListOb* cell = second->pInEdgeDList()->pFirstDListOb())
                first = static_cast<GREdge*>(cell->pObject())->pFromNode();
        } else if (choice == 2) {
            first = pNonadjacentNode(second);
        } else if (choice == 3 || choice == 4) {
            first = furthestNodeFrom(second);
        }
        if (!first)
            first = second == firstNode ? lastNode : firstNode;
    }
}

GRNode* GREarDecomp::pNonadjacentNode(GRNode* node)
{
    digraph_->markAllNodesUnTouched();
    setTouched(node, true);
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
        setTouched(edge->pFromNode(), true);
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
        setTouched(edge->pToNode(), true);
    GRNode* result = nullptr;
    for (GRNode* candidate : GRDListObjects<GRNode>(*digraph_->pNodeDList())) {
        if (!isTouched(candidate)) {
            result = candidate;
            break;
        }
    }
    digraph_->markAllNodesUnTouched();
    return result;
}

void GREarDecomp::findEars()
{
    preEarDecomp();
    createFirstEar();
    while (!earDecompositionFinished()) {
        if (!createNextEars())
            break;
        digraph_->yield();
    }
}

void GREarDecomp::preEarDecomp()
{
    reachedDList_.deleteAllFromDList();
    digraph_->buildAllNodeDList(&potentialUnreachedDList_);
    if (strategy_ == 1)
        static_cast<GREarBFS*>(earTraversal_)->preEarDecomp();
    else
        static_cast<GREarDFS*>(earTraversal_)->preEarDecomp();
}

void GREarDecomp::createFirstEar()
{
    auto* ear = new GRDList;
    ear->addIntoDList(nullptr, sNode_);
    ear->addIntoDList(ear->pLastDListOb(), tNode_);
    earDecompDList_.addIntoDList(nullptr, ear);
    if (strategy_ == 1)
        static_cast<GREarBFS*>(earTraversal_)->createFirstEar();
    else
        static_cast<GREarDFS*>(earTraversal_)->createFirstEar();
}

int GREarDecomp::earDecompositionFinished()
{
    while (GRDListOb* cell = potentialUnreachedDList_.pFirstDListOb()) {
        if (!pEarInfo(static_cast<GRNode*>(cell->pObject()))->isInEar())
            return 0;
        delete potentialUnreachedDList_.removeFromDList(cell);
    }
    return 1;
}

int GREarDecomp::createNextEars()
{
    if (strategy_ == 1)
        return static_cast<GREarBFS*>(earTraversal_)->createNextEars();
    return static_cast<GREarDFS*>(earTraversal_)->createNextEars();
}
