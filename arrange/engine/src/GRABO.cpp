/*
 * Orients a digraph's edges without cycles from a start node s towards an end node t. A single
 * block goes through an ear decomposition to the calculator that the constructor chose. Any other
 * graph is split into a block tree, each block is oriented by a temporary GRABO of its own, and
 * the graph is then restored from the tree. leavesInBlockTree_ is counted along the way.
 */
#include "gr/GRABO.h"

#include "GRExpertChoices.h"
#include "gr/GRABOwDList.h"
#include "gr/GRABOwPO.h"
#include "gr/GRCopy.h"
#include "gr/GRDFS.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREarDecomp.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

GRABO::GRABO(GRDigraph* digraph)
    : digraph_(digraph)
{
    aboCalculator_.reset(newABOCalculator(digraph));
}

GR_COPY_DEFINE(GRABO, GRObject());

GRABO::~GRABO() = default;

void GRABO::GRABOmemberCopy(const GRABO& other)
{
    if (&other == this)
        return;
    // Each builder owns its calculator: a copy makes its own.
    aboCalculator_.reset();
    digraph_ = other.digraph_;
    aboCalculator_.reset(newABOCalculator(digraph_));
}

int GRABO::usesEarDecomp()
{
    // Every calculator made here works from ears (aboType 2 is taken as 0).
    return 1;
}

GREarDecomp* GRABO::newEarDecomp(GRDigraph* digraph)
{
    return new GREarDecomp(digraph);
}

GRABOCalculator* GRABO::newABOCalculator(GRDigraph* digraph)
{
    if (!digraph)
        return nullptr;
    // Setting 1 picks the partial order calculator; every other value falls through to the ordered
    // list. The caller owns the result.
    if (expertAboType(digraph) == 1)
        return new GRABOwPO(digraph);
    return new GRABOwDList(digraph);
}

void GRABO::buildAcyclicBipolarOrientation(GRNode* s, GRNode* t, int oneBlock)
{
    if (!digraph_ || !aboCalculator_)
        return;
    // connectedABO calls back with oneBlock set to 1, so this detour is taken at most once per
    // request.
    if (!oneBlock) {
        connectedABO(s, t);
        return;
    }
    if (!usesEarDecomp()) {
        aboCalculator_->buildBiconnectedABO(s, t);
    } else {
        GREarDecomp* decomp = newEarDecomp(digraph_);
        decomp->buildEarDecomp(s, t);
        decomp->pEarTraversal()->deleteTravInfos(nullptr);
        aboCalculator_->buildABOFromEarDecomp(decomp);
        delete decomp;
    }
    digraph_->yield();
}

void GRABO::connectedABO(GRNode* s, GRNode* t)
{
    digraph_->buildBlockTree();
    GRDigraph* blockTree = digraph_->pBlockTree();
    // Fewer than two tree nodes means there is no cut vertex to split at, so the digraph is
    // oriented as one block.
    if (blockTree->pNodeDList()->itemsInDList() < 2) {
        leavesInBlockTree_ = 1;
        buildAcyclicBipolarOrientation(s, t, 1);
        digraph_->restoreGraphFromBlockTree();
        return;
    }

    // Each copy remembers its cut vertex for the walk, so that a block finds
    // the copy it is entered through among its own copies.
    for (GRNode* node : GRDListObjects<GRNode>(*blockTree->pNodeDList())) {
        if (!node->isCutvertex())
            continue;
        for (GRNode* copy : GRDListObjects<GRNode>(*node->pListOfBlockCopies()))
            copy->pIUserField(node);
    }
    {
        // The inner scope ends the walk before the graph is restored from the block tree whose
        // nodes it visited.
        GRDFS walk(blockTree, 2, 0);
        walk.depthFirstSearch();
        orientBlocks(walk, s, t);
    }
    digraph_->restoreGraphFromBlockTree();
}

void GRABO::orientBlocks(GRDFS& walk, GRNode* s, GRNode* t)
{
    for (GRNode* block : GRDListObjects<GRNode>(*walk.pTraversalDList())) {
        if (block->isCutvertex())
            continue;
        GRDigraph* blockDigraph = block->pBiconnectedDigraph();
        GRNode* parent = walk.pTravInfo(block)->pParent();
        GRNode* blockS = nullptr;
        // The caller's s wins in the block that holds it. Any other block starts at its copy of
        // the cut vertex through which the walk entered, and a root block without s starts with
        // null.
        if (s && s->pDigraph() == blockDigraph) {
            blockS = s;
        } else if (parent) {
            for (GRNode* copy : GRDListObjects<GRNode>(*block->pListOfCutvertices())) {
                if (copy->pIUserField() == parent) {
                    blockS = copy;
                    break;
                }
            }
        } else {
            ++leavesInBlockTree_;
        }
        int made = 0;
        // When t lies in this block it is used as it is, made stays 0 and nothing is discarded
        // below.
        GRNode* blockT = t && t->pDigraph() == blockDigraph ? t : pBlockTNode(block, blockS, made);
        // The marks have to go before the block is oriented, because GRABOwDList keeps its cells
        // in the same user field and would take a leftover cut vertex for a cell.
        for (GRNode* copy : GRDListObjects<GRNode>(*block->pListOfCutvertices()))
            copy->pIUserField(nullptr);
        {
            GRABO blockOrientation(blockDigraph);
            blockOrientation.buildAcyclicBipolarOrientation(blockS, blockT, 1);
        }
        if (made)
            blockDigraph->discardNode(blockT);
        digraph_->yield();
    }
}

GRNode* GRABO::pBlockSNode(GRNode* block, GRNode* parentCutvertex)
{
    return pCopyInBlock(block, parentCutvertex);
}

GRNode* GRABO::pCopyInBlock(GRNode* block, GRNode* cutvertex)
{
    if (!block || !cutvertex || !cutvertex->isCutvertex())
        return nullptr;
    // Searches from the cut vertex's side, for the copy whose block tree node is the given block;
    // null if the cut vertex doesn't touch that block.
    for (GRNode* copy : GRDListObjects<GRNode>(*cutvertex->pListOfBlockCopies())) {
        if (copy->pBlockTreeNode() == block)
            return copy;
    }
    return nullptr;
}

GRNode* GRABO::pBlockTNode(GRNode* block, GRNode* s, int& made)
{
    made = 0;
    GRNode* first = nullptr;
    long others = 0;
    for (GRNode* copy : GRDListObjects<GRNode>(*block->pListOfCutvertices())) {
        if (copy == s)
            continue;
        if (!first)
            first = copy;
        ++others;
    }
    // No cut vertex besides the entry makes the block a leaf of the tree, and its end is left
    // open.
    if (others == 0) {
        ++leavesInBlockTree_;
        return nullptr;
    }
    // With copies a, b and c and entry a, others is 2: choice 1 joins b and c to a new sink, any
    // other choice answers b.
    if (others == 1 || expertBlockTChoice(digraph_) != 1)
        return first;
    // A temporary sink joined from every other cut vertex copy, so that all of
    // them come before the block's end.
    GRDigraph* blockDigraph = block->pBiconnectedDigraph();
    GRNode* sink = blockDigraph->addNode();
    for (GRNode* copy : GRDListObjects<GRNode>(*block->pListOfCutvertices())) {
        if (copy != s)
            blockDigraph->addEdge(copy, sink);
    }
    // Tells orientBlocks to discard the sink once the block is oriented.
    made = 1;
    return sink;
}
