#pragma once

#include "gr/GRDList.h"

#include <cstdint>

// One bin of a binary tree of bins that shares the space around a node among
// the subtrees hanging at it. A bin covers the range of a list between its
// left and right key cells; splitting it at an item makes two children that
// share its space. The tree owns its children.
class GRBinPackMgr : public GRObject {
public:
    GRBinPackMgr() = default;
    // Copies weight, space and the keys; never the factor or the children.
    GR_COPY_PROTOCOL(GRBinPackMgr);
    ~GRBinPackMgr() override;

    // Splits the bin at the item: the missing children get the two halves of
    // the space (a space below 1 is passed on whole) and five times the factor.
    virtual void haveBabies(GRDListOb* item);
    virtual GRBinPackMgr* newBinPackMgr();
    virtual void calculateSpace();

    // A bin without both children answers itself; otherwise the roomier
    // subtree's answer, the right one on a tie. Every bin remembers its answer
    // until a space or a child below it changes, so that filling a tree of n
    // bins one by one costs its depth per bin, not n.
    GRBinPackMgr* pRoomiestBinPackMgr();
    void deleteSubTrees();

    long weight() const { return weight_; }
    long weight(long value) { return weight_ = value; }
    long space() const { return space_; }
    long space(long value)
    {
        space_ = value;
        forgetRoomiest();
        return space_;
    }
    // 64-bit, saturating: five times per level soon passes 32 bits.
    std::int64_t factor() const { return factor_; }
    std::int64_t factor(std::int64_t value) { return factor_ = value; }
    GRBinPackMgr* pLeftBinPackMgr() const { return left_; }
    GRBinPackMgr* pLeftBinPackMgr(GRBinPackMgr* bin) { return adopt(left_, bin); }
    GRBinPackMgr* pRightBinPackMgr() const { return right_; }
    GRBinPackMgr* pRightBinPackMgr(GRBinPackMgr* bin) { return adopt(right_, bin); }
    GRDListOb* pLeftKeyDListOb() const { return leftKey_; }
    GRDListOb* pLeftKeyDListOb(GRDListOb* cell) { return leftKey_ = cell; }
    GRDListOb* pRightKeyDListOb() const { return rightKey_; }
    GRDListOb* pRightKeyDListOb(GRDListOb* cell) { return rightKey_ = cell; }

private:
    GRBinPackMgr* adopt(GRBinPackMgr*& slot, GRBinPackMgr* bin);
    // Drops the remembered answers of this bin and of the bins above it.
    void forgetRoomiest();

    long weight_ = 0;
    long space_ = 0;
    std::int64_t factor_ = 1;
    GRBinPackMgr* left_ = nullptr;
    GRBinPackMgr* right_ = nullptr;
    GRDListOb* leftKey_ = nullptr;
    GRDListOb* rightKey_ = nullptr;
    // The bin whose child this is, and the remembered answer of a bin with
    // both children (null: not known).
    GRBinPackMgr* parent_ = nullptr;
    GRBinPackMgr* roomiest_ = nullptr;
};

// The hierarchical style's bin: the nodes placed in it and its place in its
// level. Its children are plain bins.
class GRHBinPackMgr : public GRBinPackMgr {
public:
    GRHBinPackMgr() = default;
    GR_COPY_PROTOCOL(GRHBinPackMgr);
    // Deletes the link records of its node list.
    ~GRHBinPackMgr() override;

    GRDList* pNodeDList() { return &nodes_; }
    int leftNeighbors() const { return leftNeighbors_; }
    int leftNeighbors(int value) { return leftNeighbors_ = value; }
    int rightNeighbors() const { return rightNeighbors_; }
    int rightNeighbors(int value) { return rightNeighbors_ = value; }
    int rankInHLevel() const { return rankInHLevel_; }
    int rankInHLevel(int value) { return rankInHLevel_ = value; }

private:
    GRDList nodes_;
    int leftNeighbors_ = 0;
    int rightNeighbors_ = 0;
    int rankInHLevel_ = 0;
};
