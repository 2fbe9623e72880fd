#pragma once

#include "gr/GRABOCalculator.h"
#include "gr/GRBinTree.h"

// Keeps a total order of the block's nodes in an order tree: the first ear in
// its own order (s first, t last), the inner nodes of every later ear between
// its two ends; then every edge is oriented along the order. While a node is
// ordered its internal user field holds its cell. The order is filled by the
// calculator only: its cells also carry labels that compare in constant time.
class GRABOwDList : public GRABOwEarDecomp {
public:
    explicit GRABOwDList(GRDigraph* digraph);
    // A copy takes the digraph; its order starts empty.
    GR_COPY_PROTOCOL(GRABOwDList);

    void postEarOrientation(GRDList* ear) override;
    GRNode* pSmallerNode(GRNode* a, GRNode* b) override;
    // Edges are turned only once the order is complete.
    void reverseEdgesOfEar(GRDList* ear) override;
    void processEdgesNotInEar() override;

    // Cells strictly between the two (to the end when the second is not met).
    long numberBetweenInDList(GRDList* list, GRDListOb* from, GRDListOb* to);
    void mergeIntoABOBinTree(GRDList* ear, GRBinTreeOb* after, long between);

    GRBinTree* pABOBinTree() { return &aboBinTree_; }
    GRBinTreeOb* pBinTreeOb(GRNode* node) const;
    GRBinTreeOb* pBinTreeOb(GRNode* node, GRBinTreeOb* cell);

private:
    class LabelledCell;

    GRBinTreeOb* order(GRNode* node, GRBinTreeOb* after);
    // A label between the cell's and its successor's, relabelling a stretch of
    // the order when they are adjacent.
    unsigned long long labelAfter(LabelledCell* cell);

    GRBinTree aboBinTree_;
};
