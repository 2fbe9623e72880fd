// The two derived digraphs: the digraph of connected digraphs (one node per
// component) and the block tree (one node per block and per cut vertex).
#include "GRDigraphStyle.h"
#include "gr/GRBiconn.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

void GRDigraph::releaseDerivedDigraphs()
{
    delete connectedDigraphs_;
    connectedDigraphs_ = nullptr;
    delete blockTree_;
    blockTree_ = nullptr;
}

// Tests the other digraph's members directly, because its getters would create a derived digraph
// merely by being asked. On this side the getters are wanted: they supply the target that is
// copied into.
void GRDigraph::copyDerivedDigraphs(GRDigraph& other)
{
    if (other.connectedDigraphs_)
        pDigraphOfConnectedDigraphs()->vCopy(other.connectedDigraphs_);
    if (other.blockTree_)
        pBlockTree()->vCopy(other.blockTree_);
}

GRDigraph* GRDigraph::pDigraphOfConnectedDigraphs()
{
    if (connectedDigraphs_)
        return connectedDigraphs_;
    // The setting is saved and put back at the end, so a caller that had already changed it finds
    // it as it was.
    const int saved = disableNeedsRecalculation();
    if (!running())
        disableNeedsRecalculation(1);
    // The member is set before the fill, so a nested call of this getter returns the digraph under
    // construction instead of starting a second one.
    connectedDigraphs_ = newDigraph();
    connectedDigraphs_->layoutStyle(GR_STYLE_HIERARCHICAL);
    connectedDigraphs_->pOwnerOfDigraph(this);
    initDigraphOfConnectedDigraphs(this, connectedDigraphs_);
    disableNeedsRecalculation(saved);
    return connectedDigraphs_;
}

// Replaces the pointer only; the digraph held before is not deleted here. After nullptr the getter
// builds a new one.
GRDigraph* GRDigraph::pDigraphOfConnectedDigraphs(GRDigraph* digraph)
{
    return connectedDigraphs_ = digraph;
}

GRDigraph* GRDigraph::pBlockTree()
{
    if (!blockTree_) {
        blockTree_ = newDigraph();
        blockTree_->layoutStyle(GR_STYLE_HIERARCHICAL);
        blockTree_->pOwnerOfDigraph(this);
    }
    return blockTree_;
}

GRDigraph* GRDigraph::pBlockTree(GRDigraph* digraph)
{
    return blockTree_ = digraph;
}

void GRDigraph::buildBlockTree()
{
    GRBiconn search(this, 2);
    search.depthFirstSearch();
    search.buildBlockTreeFromMarkings();
}

void GRDigraph::restoreGraphFromBlockTree()
{
    GRDigraph* blockTree = pBlockTree();
    for (GRNode* node : GRDListObjects<GRNode>(*blockTree->pNodeDList())) {
        if (node->isCutvertex())
            continue;
        GRDigraph* block = node->pBiconnectedDigraph();
        // A block without nodes has nothing to give back; its tree node stays for the second loop,
        // which discards it.
        if (!block->pNodeDList()->pFirstDListOb())
            continue;
        // The nodes and edges leave the block before it is deleted, and the pointer is cleared
        // before the tree node goes.
        moveDigraph(block);
        delete block;
        node->pBiconnectedDigraph(nullptr);
        blockTree->discardNode(node);
    }
    // What is left are the cut vertices: each takes the edges of its copies back.
    while (GRDListOb* cell = blockTree->pNodeDList()->pFirstDListOb()) {
        auto* cutvertex = static_cast<GRNode*>(cell->pObject());
        if (!cutvertex->isCutvertex()) {
            blockTree->discardNode(cutvertex);
            continue;
        }
        // The node must leave the tree first, since insertNode() ignores a node that still has a
        // parent.
        blockTree->removeNode(cutvertex);
        insertNode(cutvertex);
        GRDList* copies = cutvertex->pListOfBlockCopies();
        for (GRNode* copy : GRDListObjects<GRNode>(*copies)) {
            // Each disconnect shortens the copy's list, which ends the loop. With copies v1 and v2
            // of v, an edge a to v1 becomes a to v.
            while (GRDListOb* in = copy->pInEdgeDList()->pFirstDListOb()) {
                auto* edge = static_cast<GREdge*>(in->pObject());
                edge->disconnect(2, 1);
                edge->connect(nullptr, cutvertex, 2);
            }
            while (GRDListOb* out = copy->pOutEdgeDList()->pFirstDListOb()) {
                auto* edge = static_cast<GREdge*>(out->pObject());
                edge->disconnect(1, 1);
                edge->connect(cutvertex, nullptr, 1);
            }
            // discardNode() acts only on nodes of this digraph, so the blocks have to be moved
            // back before this loop.
            discardNode(copy);
        }
        copies->deleteAllFromDList();
    }
    delete blockTree;
    blockTree_ = nullptr;
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList()))
        node->pBlockTreeNode(nullptr);
    yield();
}
