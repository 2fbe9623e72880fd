#pragma once

#include "gr/GRDList.h"

#include <memory>

class GRDigraph;
class GRNode;
class GRTraversal;
class GREarInfo;

// Splits a biconnected digraph, taken as undirected, into ears: a first ear of
// two chosen nodes s and t, then paths whose ends lie on earlier ears and whose
// inner nodes are new, until every node lies on an ear. The search strategy
// comes from the digraph's expert (earDecompType: 0 depth-first, 1 breadth-first,
// 2 Even-Tarjan; any other value is taken as 1), and so does the choice of s and
// t when the caller gives none (stChoice). On input that is not biconnected the
// decomposition stops when no further ear can be found, keeping the ears so far.
class GREarDecomp : public GRObject {
public:
    explicit GREarDecomp(GRDigraph* digraph);
    // A copy takes the digraph and makes a strategy of its own; it has no ears.
    GR_COPY_PROTOCOL(GREarDecomp);
    ~GREarDecomp() override;

    // Either node may be null: it is then chosen.
    void buildEarDecomp(GRNode* s, GRNode* t);
    // Fills whichever reference is null, the second first, then the first relative to it.
    void setSAndTNode(GRNode*& first, GRNode*& second);
    // The first node of the node list adjacent neither to the node nor equal to it.
    GRNode* pNonadjacentNode(GRNode* node);
    void findEars();
    void preEarDecomp();
    void createFirstEar();
    int earDecompositionFinished();
    // Answers 0 when the strategy could add no ear.
    int createNextEars();
    // A new strategy as the digraph's expert names it now, owned by the
    // caller; the decomposition goes on with its own.
    GRTraversal* newEarTraversal(GRDigraph* digraph);

    GRDigraph* pDigraph() const { return digraph_; }
    GRTraversal* pEarTraversal() const { return earTraversal_.get(); }
    GRDList* pReachedDList() { return &reachedDList_; }
    GRDList* pPotentialUnreachedDList() { return &potentialUnreachedDList_; }
    // Each ear is a GRDList of nodes from one end to the other, owned here.
    GRDList* pEarDecompDList() { return &earDecompDList_; }
    GRNode* pSNode() const { return sNode_; }
    GRNode* pSNode(GRNode* node) { return sNode_ = node; }
    GRNode* pTNode() const { return tNode_; }
    GRNode* pTNode(GRNode* node) { return tNode_ = node; }

private:
    void deleteEars();
    GRTraversal* newEarTraversal(GRDigraph* digraph, int strategy);
    void makeOwnTraversal();
    GREarInfo* pEarInfo(GRNode* node) const;
    GRNode* furthestNodeFrom(GRNode* node);
    // Of the nodes whose furthest node lies furthest away, the first listed.
    bool mostEccentricNode(GRNode*& found);

    GRDigraph* digraph_ = nullptr;
    std::unique_ptr<GRTraversal> earTraversal_;
    int strategy_ = 1;
    GRDList reachedDList_;
    GRDList potentialUnreachedDList_;
    GRDList earDecompDList_;
    GRNode* sNode_ = nullptr;
    GRNode* tNode_ = nullptr;
};
