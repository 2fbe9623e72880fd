/*
 * Finds the blocks and cutvertices of a digraph during one depth-first search, then can turn them
 * into a block tree. The search hooks number the nodes, track the lowest node number each subtree
 * reaches, and close a block when a subtree cannot get above its parent. Closing a block stores
 * its number on its edges. buildBlockTreeFromMarkings works from those numbers and from
 * cutverticesDList_, so the search has to finish first; it changes the digraph itself, replacing
 * each cutvertex by one copy per block.
 */
#include "gr/GRBiconn.h"

#include "GRMarks.h"
#include "gr/GRConn.h"
#include "gr/GRCopy.h"
#include "gr/GRDListQS.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTravInfo.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int blockMark(GREdge* edge)
{
    auto* mark = static_cast<GRInt*>(edge->pIUserField());
    return mark ? static_cast<int>(mark->value()) : 0;
}

} // namespace

GRBiconn::GRBiconn(GRDigraph* digraph, int seedMode)
    : GRDFS(digraph, seedMode, 0)
{
}

GR_COPY_DEFINE(GRBiconn, GRDFS());

GRBiconn::~GRBiconn()
{
    rootDList_.deleteAllFromDList();
    cutverticesDList_.deleteAllFromDList();
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    deleteBDigraphEdgeTravInfos(digraph);
    // Path digraphs have edge lists of their own, so their marks need a separate pass.
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList()))
        deleteBDigraphEdgeTravInfos(path);
    if (!digraph->hasBlockTree())
        return;
    // The blocks have left the digraph: take records and marks off them too.
    GRDigraph* blockTree = digraph->pBlockTree();
    deleteTravInfos(blockTree);
    for (GRNode* node : GRDListObjects<GRNode>(*blockTree->pNodeDList())) {
        if (!node->isCutvertex())
            deleteTravInfos(node->pBiconnectedDigraph());
    }
}

void GRBiconn::GRBiconnmemberCopy(const GRBiconn& other)
{
    if (&other == this)
        return;
    GRDFS::operator=(other);
    blockNumber_ = other.blockNumber_;
}

GRBicInfo* GRBiconn::pBicInfo(GRNode* node) const
{
    return static_cast<GRBicInfo*>(pTravInfo(node));
}

GRTravInfo* GRBiconn::newTravInfo()
{
    return new GRBicInfo(this);
}

void GRBiconn::deleteBDigraphTravInfos(GRBDigraph* digraph)
{
    GRDFS::deleteBDigraphTravInfos(digraph);
    deleteBDigraphEdgeTravInfos(digraph);
}

void GRBiconn::deleteBDigraphEdgeTravInfos(GRBDigraph* digraph)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList()))
        deleteTravInfo(edge);
}

void GRBiconn::deleteTravInfo(GREdge* edge)
{
    delete static_cast<GRInt*>(edge->pIUserField());
    edge->pIUserField(nullptr);
}

// Allocates the mark without freeing an earlier one, so the edge must be unmarked on entry.
// deleteTravInfo releases it and sets the pointer back to null, which is how markIncidentEdges
// recognizes an unmarked edge.
void GRBiconn::markEdge(GREdge* edge)
{
    edge->pIUserField(new GRInt(blockNumber_));
    vMark(edge, blockNumber_);
}

// Callers test isCutvertex first, so a node enters the list once. A second entry would make
// splitCutvertex run again on a node already taken out of the digraph.
void GRBiconn::markCutvertex(GRNode* node)
{
    cutverticesDList_.addIntoDList(nullptr, node);
    node->isCutvertex(1);
}

void GRBiconn::preInitTopologicalSort()
{
    GRDFS::preInitTopologicalSort();
    GRDigraph* digraph = pDigraph();
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList()))
        node->isCutvertex(0);
    blockNumber_ = 0;
    // A loop on a node with other edges is a block of its own; the search never
    // follows loops.
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        if (!edge->isReflexive())
            continue;
        GRNode* node = edge->pFromNode();
        // A loop adds 2 to the degree, being listed at both ends. A node with one loop and nothing
        // else has degree 2 and is skipped; one further edge makes it 3, and the loop gets its own
        // block.
        if (node->degree() <= 2)
            continue;
        increaseBlockNumber();
        markEdge(edge);
        if (!node->isCutvertex())
            markCutvertex(node);
    }
}

void GRBiconn::vUnTouched(GRNode* parent, GRNode* child)
{
    pBicInfo(child)->travNumber(travCounter_++);
    if (parent)
        pBicInfo(parent)->pChildDList()->addIntoDList(nullptr, child);
    else
        rootDList_.addIntoDList(nullptr, child);
}

void GRBiconn::preorderDepthFirstSearch(GRNode* node)
{
    GRBicInfo* info = pBicInfo(node);
    // A node starts as its own lowest ancestor, so low begins at its own number and can only fall
    // from there.
    if (!info->pLowestAncestor())
        info->pLowestAncestor(node);
}

int GRBiconn::low(GRNode* node) const
{
    GRNode* lowest = pBicInfo(node)->pLowestAncestor();
    // Without a recorded ancestor the largest int is returned, so any real number compares as
    // lower.
    return lowest ? pBicInfo(lowest)->travNumber() : 2147483647;
}

void GRBiconn::vTouched(GRNode* node, GRNode* reached)
{
    GRBicInfo* info = pBicInfo(node);
    // The tree edge back to the parent is no second route upward. Counting it would give every
    // child its parent's number and hide blocks nested further down.
    if (info->pParent() == reached)
        return;
    if (pBicInfo(reached)->travNumber() < low(node)) {
        info->pLowestAncestor(reached);
        newLowFromAbove(node, reached);
    }
}

// Runs when the child's subtree is finished, so low(child) is final. Take nodes 0-1-2 joined in a
// triangle, with 3 hanging from 2, numbered in that order. Finishing 3 gives low 3 >= 2, so edge
// 2-3 is a block and 2 a cutvertex. Finishing 2 passes low 0 up to 1, and 0 >= 1 fails. Finishing
// 1 gives 0 >= 0, which closes the triangle as the second block.
void GRBiconn::vPostRecursion(GRNode* parent, GRNode* child)
{
    GRBicInfo* parentInfo = pBicInfo(parent);
    GRBicInfo* childInfo = pBicInfo(child);
    parentInfo->descendants(parentInfo->descendants() + childInfo->descendants());
    if (low(child) < low(parent)) {
        parentInfo->pLowestAncestor(childInfo->pLowestAncestor());
        newLowFromBelow(parent, child);
    }
    if (low(child) >= parentInfo->travNumber()) {
        vNewBlock(parent, child);
        // Any child of a root passes the test above, so it proves nothing about the root;
        // postInitTopologicalSort decides roots by their child count.
        if (parentInfo->pParent() && !parent->isCutvertex())
            markCutvertex(parent);
    }
}

void GRBiconn::postInitTopologicalSort()
{
    GRDFS::postInitTopologicalSort();
    // Two depth-first children of a root are connected only through it, so more than one child
    // makes it a cutvertex. The flag may already be set because of a loop.
    for (GRNode* root : GRDListObjects<GRNode>(rootDList_)) {
        if (pBicInfo(root)->pChildDList()->itemsInDList() > 1 && !root->isCutvertex())
            markCutvertex(root);
    }
}

// Called after the parent's lowest ancestor has been replaced by the child's; newLowFromAbove is
// the counterpart for an edge that reaches a lower number directly. Neither does anything here.
void GRBiconn::newLowFromBelow(GRNode*, GRNode*)
{
}

void GRBiconn::newLowFromAbove(GRNode*, GRNode*)
{
}

void GRBiconn::vNewBlock(GRNode*, GRNode* child)
{
    increaseBlockNumber();
    markEdgesBelow(child);
}

void GRBiconn::vMark(GREdge*, int)
{
}

void GRBiconn::markEdgesBelow(GRNode* node)
{
    // Post-order over the depth-first children that still have unmarked edges:
    // inner blocks were closed (and their subtrees cleared) before this one.
    struct Open {
        GRNode* node;
        GRDListOb* child;
    };
    std::vector<Open> open;
    pBicInfo(node)->hasUnmarkedEdges(0);
    open.push_back({node, pBicInfo(node)->pChildDList()->pFirstDListOb()});
    while (!open.empty()) {
        Open& top = open.back();
        if (GRDListOb* cell = top.child) {
            // The cursor advances before the push below, because push_back may reallocate the
            // vector and leave top dangling.
            top.child = cell->pNextDListOb();
            auto* child = static_cast<GRNode*>(cell->pObject());
            GRBicInfo* info = pBicInfo(child);
            // A cleared flag means the child's subtree belongs to a block closed earlier, so the
            // walk does not enter it again.
            if (info->hasUnmarkedEdges()) {
                info->hasUnmarkedEdges(0);
                open.push_back({child, info->pChildDList()->pFirstDListOb()});
            }
            continue;
        }
        GRNode* done = top.node;
        open.pop_back();
        markIncidentEdges(done);
    }
}

// Edges closed with an inner block keep their number; the rest belong to the block being closed.
// In the triangle example, 2-3 already has a mark when node 2 is handled, so just the triangle's
// edges get the new one.
void GRBiconn::markIncidentEdges(GRNode* node)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
        if (!edge->pIUserField())
            markEdge(edge);
    }
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
        if (!edge->pIUserField())
            markEdge(edge);
    }
}

// Needs both edge lists sorted with the lowest marks in front, as splitCutvertex leaves them. With
// in-marks 1, 1, 3 and out-marks 2, 3 it picks block 1 and collects the two in-edges; the out-list
// stops at its first edge.
void GRBiconn::findEdgesInOneBlock(GRNode* node, GRDList* result)
{
    GRDListOb* firstIn = node->pInEdgeDList()->pFirstDListOb();
    GRDListOb* firstOut = node->pOutEdgeDList()->pFirstDListOb();
    if (!firstIn && !firstOut)
        return;
    int block = 0;
    if (firstIn && firstOut)
        block = std::min(blockMark(static_cast<GREdge*>(firstIn->pObject())),
            blockMark(static_cast<GREdge*>(firstOut->pObject())));
    else
        block = blockMark(static_cast<GREdge*>((firstIn ? firstIn : firstOut)->pObject()));
    for (GRDListOb* cell = firstIn; cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (blockMark(edge) != block)
            break;
        result->addIntoDList(nullptr, edge);
    }
    for (GRDListOb* cell = firstOut; cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (blockMark(edge) != block)
            break;
        // A loop is listed at both ends; it was taken with the in-edges.
        if (!edge->isReflexive())
            result->addIntoDList(nullptr, edge);
    }
}

void GRBiconn::splitCutvertex(GRNode* cutvertex)
{
    GRDigraph* digraph = pDigraph();
    GRMarkSort sorter;
    sorter.msortDList(cutvertex->pOutEdgeDList());
    sorter.msortDList(cutvertex->pInEdgeDList());
    char suffix[16];
    for (int k = 1; cutvertex->degree() > 0; ++k) {
        GRNode* copy = digraph->addNode();
        copy->vCopy(cutvertex);
        std::snprintf(suffix, sizeof suffix, " %d", k);
        copy->pNameText()->append(suffix);
        cutvertex->pListOfBlockCopies()->addIntoDList(nullptr, copy);
        copy->isCutvertex(1);

        // The edges are collected first because moving them changes the very lists that
        // findEdgesInOneBlock walks.
        GRDList edges;
        findEdgesInOneBlock(cutvertex, &edges);
        if (!edges.pFirstDListOb())
            break;
        for (GREdge* edge : GRDListObjects<GREdge>(edges)) {
            // An edge inside a path digraph is not moved itself; the edge that owns the path is
            // moved in its place.
            GREdge* moving = edge->isPathEdge() ? edge->pParentPathDigraph()->pOwnerEdge() : edge;
            GRNode* tail = moving->pFromNode();
            GRNode* head = moving->pToNode();
            digraph->removeEdge(moving);
            if (tail == cutvertex && head == cutvertex)
                digraph->insertEdge(moving, copy, copy);
            else if (tail == cutvertex)
                digraph->insertEdge(moving, copy, head);
            else
                digraph->insertEdge(moving, tail, copy);
        }
    }
    // The node leaves the digraph but is still needed: buildBlockTreeFromMarkings inserts this
    // same object into the block tree.
    digraph->removeNode(cutvertex);
    digraph->yield();
}

void GRBiconn::buildBlockTreeFromMarkings()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    for (GRNode* cutvertex : GRDListObjects<GRNode>(cutverticesDList_))
        splitCutvertex(cutvertex);

    // Every block is now a component of its own: split them off into the
    // digraph of connected digraphs of a moment, which becomes the block tree.
    GRDigraph* saved
        = digraph->hasDigraphOfConnectedDigraphs() ? digraph->pDigraphOfConnectedDigraphs() : nullptr;
    // Clearing the slot keeps the existing digraph of connected digraphs apart from the one GRConn
    // produces; it is put back once the block tree has been taken out.
    digraph->pDigraphOfConnectedDigraphs(nullptr);
    {
        GRConn components(digraph, 2);
        components.depthFirstSearch();
    }
    GRDigraph* blockTree = digraph->pDigraphOfConnectedDigraphs();
    digraph->pBlockTree(blockTree);
    digraph->pDigraphOfConnectedDigraphs(saved);

    // Must precede the insertion of cutvertices: until then the tree's node list holds just
    // blocks, each with a digraph to walk. The back pointers set here let the next loop find the
    // block of each copy.
    for (GRNode* block : GRDListObjects<GRNode>(*blockTree->pNodeDList())) {
        for (GRNode* node : GRDListObjects<GRNode>(*block->pBiconnectedDigraph()->pNodeDList()))
            node->pBlockTreeNode(block);
    }
    for (GRNode* cutvertex : GRDListObjects<GRNode>(cutverticesDList_)) {
        blockTree->insertNode(cutvertex);
        for (GRNode* copy : GRDListObjects<GRNode>(*cutvertex->pListOfBlockCopies())) {
            GRNode* block = copy->pBlockTreeNode();
            if (!block)
                continue;
            // Tree edges run from cutvertex to block. A cutvertex shared by two blocks has two
            // copies and so gets two edges.
            blockTree->addEdge(cutvertex, block);
            block->pListOfCutvertices()->addIntoDList(nullptr, copy);
        }
    }
    digraph->yield();
}
