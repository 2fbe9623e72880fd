#pragma once

#include "gr/GRDList.h"

// A cell of an order tree: a list cell that is also a node of the binary tree
// whose in-order sequence is the list order.
class GRBinTreeOb : public GRDListOb {
public:
    explicit GRBinTreeOb(GRObject* object = nullptr);
    // A copy has no object and no links.
    GR_COPY_PROTOCOL(GRBinTreeOb);
    ~GRBinTreeOb() override;

    GRBinTreeOb* pLeftChild() const { return left_; }
    GRBinTreeOb* pRightChild() const { return right_; }
    GRBinTreeOb* pParent() const { return parent_; }
    GRBinTreeOb* pLeftChild(GRBinTreeOb* child) { return left_ = child; }
    GRBinTreeOb* pRightChild(GRBinTreeOb* child) { return right_ = child; }
    GRBinTreeOb* pParent(GRBinTreeOb* parent) { return parent_ = parent; }

private:
    friend class GRBinTree;

    GRBinTreeOb* left_ = nullptr;
    GRBinTreeOb* right_ = nullptr;
    GRBinTreeOb* parent_ = nullptr;
    int mark_ = 0;
};

// A list kept as an order tree as well, so that inserting next to a known cell
// is constant time and compare() needs no list scan. The tree is never
// rebalanced; every walk over it is iterative, so deep trees are harmless.
class GRBinTree : public GRDList {
public:
    GRBinTree() = default;
    // A copy is a proper tree over new cells for the other's objects, in order.
    GR_COPY_PROTOCOL(GRBinTree);
    ~GRBinTree() override;

    GRBinTreeOb* pRoot() const { return root_; }
    GRBinTreeOb* pRoot(GRBinTreeOb* root) { return root_ = root; }

    // A null position means after the last cell, respectively before the first.
    GRBinTreeOb* insertIntoBinTreeAfter(GRBinTreeOb* after, GRBinTreeOb* cell);
    GRBinTreeOb* insertIntoBinTreeBefore(GRBinTreeOb* before, GRBinTreeOb* cell);
    GRBinTreeOb* addIntoBinTreeAfter(GRBinTreeOb* after, GRObject* object);
    GRBinTreeOb* addIntoBinTreeBefore(GRBinTreeOb* before, GRObject* object);
    // Unlinks the cell from tree and list without deleting it.
    GRBinTreeOb* removeFromBinTree(GRBinTreeOb* cell);
    void deleteAllFromBinTree();

    // -1 when the first cell comes before the second, 1 after, 0 the same cell.
    int compare(GRBinTreeOb* a, GRBinTreeOb* b);

    // Diagnostic hooks; they print nothing.
    void printBinTree() { }
    void printBinTree(GRBinTreeOb*, int) { }

private:
    GRBinTreeOb* root_ = nullptr;
};
