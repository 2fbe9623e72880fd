#pragma once

#include "gr/GRDList.h"

class GRExpNode;
class GRHBinPackMgr;
class GRNode;

// Ties an expansion node to one bin it may fill. The record sits in two
// lists, the bin's and the node's; deleting it takes it out of those it is
// still linked into.
class GRLinkNodeBin : public GRObject {
public:
    GRLinkNodeBin() = default;
    GRLinkNodeBin(const GRLinkNodeBin& other);
    GRLinkNodeBin& operator=(const GRLinkNodeBin& other);
    ~GRLinkNodeBin() override;
    void vCopy(GRObject* other) override;

    GRHBinPackMgr* pOwnerBin() const { return ownerBin_; }
    GRHBinPackMgr* pOwnerBin(GRHBinPackMgr* bin) { return ownerBin_ = bin; }
    GRExpNode* pOwnerNode() const { return ownerNode_; }
    GRExpNode* pOwnerNode(GRExpNode* node) { return ownerNode_ = node; }
    GRDListOb* pBinNodeDListOb() const { return binNodeCell_; }
    GRDListOb* pBinNodeDListOb(GRDListOb* cell) { return binNodeCell_ = cell; }
    GRDListOb* pNodeBinDListOb() const { return nodeBinCell_; }
    GRDListOb* pNodeBinDListOb(GRDListOb* cell) { return nodeBinCell_ = cell; }

private:
    GRHBinPackMgr* ownerBin_ = nullptr;
    GRExpNode* ownerNode_ = nullptr;
    GRDListOb* binNodeCell_ = nullptr;
    GRDListOb* nodeBinCell_ = nullptr;
};

// A node of a level that still has tree nodes to receive in the adjacent
// level, with the gaps (bins) of that level it may put them in, left to
// right. Direction 0 expands toward the level above, 2 toward the level below.
class GRExpNode : public GRObject {
public:
    GRExpNode() = default;
    explicit GRExpNode(GRNode* node);
    // A copy takes the node, the degree and the bin list's records.
    GRExpNode(const GRExpNode& other);
    GRExpNode& operator=(const GRExpNode& other);
    // Deletes every link of the bin list.
    ~GRExpNode() override;
    void vCopy(GRObject* other) override;

    // No degree, no bins, no flags.
    void init();
    GRNode* pNode() const { return node_; }
    GRDList* pBinDList() { return &bins_; }
    int expandDegree() const { return expandDegree_; }
    int expandDegree(int degree) { return expandDegree_ = degree; }
    // Counts the edges in direction d whose far end lies in another digraph.
    void computeExpandDegree(int d);
    // Degree per bin.
    double binUsage() const;

    void computePossibleAddLeafPlaces(GRDList* bins, int d);
    // The leftmost valley of the crossing sums, appended to places.
    void findPlacesWithFewestCrossings(GRDList* bins, GRDList* places);
    void connectBinsWithNode(GRDList* places);
    void computeNumberOfBins(int& left, int& right);
    // Keeps no more bins than the degree, balanced around the node.
    void pruneBins();
    int hasConflictToLeft(GRExpNode* left);
    // Both keep the node's last bin.
    void deleteLeftmostBin();
    void deleteRightmostBin();
    // Builds the chosen bins into one balanced bin-pack tree, which becomes
    // the view's in-edge (d 0) or out-edge (d 2) manager.
    void copyBinsIntoOneBin(int d);

    int possibleConflictLeftBin() const { return flag(0); }
    int possibleConflictLeftBin(int on) { return flag(0, on); }
    int possibleConflictRightBin() const { return flag(1); }
    int possibleConflictRightBin(int on) { return flag(1, on); }
    int testLeftBinFirst() const { return flag(2); }
    int testLeftBinFirst(int on) { return flag(2, on); }

    // The bins of the first and last link; null when there are none.
    GRHBinPackMgr* pFirstBin() const;
    GRHBinPackMgr* pLastBin() const;

private:
    int flag(int bit) const { return (flags_ >> bit) & 1u; }
    int flag(int bit, int on);
    void deleteLinks();

    GRNode* node_ = nullptr;
    GRDList bins_;
    int expandDegree_ = 0;
    unsigned flags_ = 0;
};
