#pragma once

#include "gr/GRObject.h"

#include <memory>

class GRABOCalculator;
class GRDFS;
class GRDigraph;
class GREarDecomp;
class GRNode;

// Acyclic bipolar orientation: gives every edge a direction such that the
// digraph has no cycle and every biconnected block one source and one sink. The
// blocks are oriented one by one, each from the copy of the cut vertex through
// which a depth-first walk of the block tree entered it; within a block an ear
// decomposition is turned into an order by the calculator that the expert's
// aboType chooses (0 a total order, 1 a partial order; 2, which names no
// calculator, is taken as 0).
class GRABO : public GRObject {
public:
    explicit GRABO(GRDigraph* digraph);
    // A copy takes the digraph only and makes a calculator of its own.
    GR_COPY_PROTOCOL(GRABO);
    ~GRABO() override;

    virtual int usesEarDecomp();
    virtual GREarDecomp* newEarDecomp(GRDigraph* digraph);
    virtual GRABOCalculator* newABOCalculator(GRDigraph* digraph);

    // s and t may be null. With oneBlock 0 the digraph is taken block by block.
    void buildAcyclicBipolarOrientation(GRNode* s, GRNode* t, int oneBlock);
    void connectedABO(GRNode* s, GRNode* t);
    GRNode* pBlockSNode(GRNode* block, GRNode* parentCutvertex);
    // made is set to 1 when a temporary sink was added to the block.
    GRNode* pBlockTNode(GRNode* block, GRNode* s, int& made);
    // The copy of the cut vertex inside the block, or null.
    GRNode* pCopyInBlock(GRNode* block, GRNode* cutvertex);

    GRDigraph* pDigraph() const { return digraph_; }
    GRABOCalculator* pABOCalculator() const { return aboCalculator_.get(); }
    int leavesInBlockTree() const { return leavesInBlockTree_; }

private:
    // Orients each block of the block tree in the walk's order.
    void orientBlocks(GRDFS& walk, GRNode* s, GRNode* t);

    GRDigraph* digraph_ = nullptr;
    std::unique_ptr<GRABOCalculator> aboCalculator_;
    int leavesInBlockTree_ = 0;
};
