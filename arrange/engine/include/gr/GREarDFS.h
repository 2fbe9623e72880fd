#pragma once

#include "gr/GRBiconn.h"

class GREarDecomp;
class GREarInfo;

// Depth-first ear search: s is numbered first, t as its only child, and the
// search from t numbers every other node; then each reached node, front of the
// reached list first, yields one ear per back edge into it.
class GREarDFS : public GRBiconn {
public:
    explicit GREarDFS(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GREarDFS);

    GRTravInfo* newTravInfo() override;
    void seedTraversalQDList() override;
    // Ear searches mark no blocks.
    void vNewBlock(GRNode* parent, GRNode* child) override;

    // Answers 0 when no reached node is left to search.
    virtual int createNextEars();
    // Answers whether the search ended early, at the first ear (with the flag set).
    virtual int findEarsFromNode(GRNode* node, int stopAtFirst);
    virtual GRDList* pFindNewEar(GRNode* node, GRNode* descendant);
    virtual GRDListOb* pFirstInEdgeDListOb(GRNode* node);
    virtual GRDListOb* pFirstOutEdgeDListOb(GRNode* node);
    virtual void notifyIncomingEdgeChecked(GRNode* node, GRDListOb* cell);
    virtual void notifyOutgoingEdgeChecked(GRNode* node, GRDListOb* cell);

    void preEarDecomp();
    void createFirstEar();
    // Whether the second node lies strictly inside the first's depth-first subtree.
    bool isDescendantOf(GRNode* node, GRNode* other) const;
    GREarInfo* pEarInfo(GRNode* node) const;

    GREarDecomp* pEarDecomp() const { return earDecomp_; }
    GREarDecomp* pEarDecomp(GREarDecomp* decomp) { return earDecomp_ = decomp; }

private:
    int scanEdges(GRNode* node, GRDListOb* cell, bool incoming, int stopAtFirst);

    GREarDecomp* earDecomp_ = nullptr;
};
