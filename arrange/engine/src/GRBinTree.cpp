/*
 * Keeps a binary tree whose in-order sequence is also the order of the underlying linked list.
 * Insertions hang the new cell as a leaf next to its list neighbour, and removals splice the tree
 * before unlinking the cell, so both views stay in step. There is no rebalancing; compare uses
 * parent links to order two cells without walking the list.
 */
#include "gr/GRBinTree.h"

#include "gr/GRCopy.h"

namespace {

GRBinTreeOb* treeCell(GRDListOb* cell)
{
    return static_cast<GRBinTreeOb*>(cell);
}

} // namespace

GR_COPY_DEFINE(GRBinTree, GRDList());

GRBinTree::~GRBinTree()
{
    deleteAllFromBinTree();
}

void GRBinTree::GRBinTreememberCopy(const GRBinTree& other)
{
    if (&other == this)
        return;
    deleteAllFromBinTree();
    // Appending hangs each cell to the right of the last one, so the copy keeps the order but
    // becomes a chain to the right, whatever shape the source had.
    for (GRDListOb* cell = other.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        addIntoBinTreeAfter(nullptr, cell->pObject());
}

GRBinTreeOb* GRBinTree::insertIntoBinTreeAfter(GRBinTreeOb* after, GRBinTreeOb* cell)
{
    if (!cell)
        return nullptr;
    cell->left_ = cell->right_ = cell->parent_ = nullptr;
    cell->mark_ = 0;
    if (root_) {
        if (!after)
            after = treeCell(pLastDListOb());
        if (!after->right_) {
            after->right_ = cell;
            cell->parent_ = after;
        } else {
            // With a right subtree present, the list successor is that subtree's leftmost cell, so
            // its left slot is free. If A has right child C and C has left child B, a cell
            // inserted after A goes to the left of B.
            GRBinTreeOb* next = treeCell(after->pNextDListOb());
            next->left_ = cell;
            cell->parent_ = next;
        }
    } else {
        root_ = cell;
        after = nullptr;
    }
    insertIntoDList(after, cell);
    return cell;
}

GRBinTreeOb* GRBinTree::insertIntoBinTreeBefore(GRBinTreeOb* before, GRBinTreeOb* cell)
{
    if (!cell)
        return nullptr;
    cell->left_ = cell->right_ = cell->parent_ = nullptr;
    cell->mark_ = 0;
    GRDListOb* after = nullptr;
    if (root_) {
        if (!before)
            before = treeCell(pFirstDListOb());
        after = before->pPrevDListOb();
        // The first cell in order has no left child, so the else branch never meets a null
        // predecessor.
        if (!before->left_) {
            before->left_ = cell;
            cell->parent_ = before;
        } else {
            GRBinTreeOb* previous = treeCell(after);
            previous->right_ = cell;
            cell->parent_ = previous;
        }
    } else {
        root_ = cell;
    }
    insertIntoDList(after, cell);
    return cell;
}

GRBinTreeOb* GRBinTree::addIntoBinTreeAfter(GRBinTreeOb* after, GRObject* object)
{
    return insertIntoBinTreeAfter(after, new GRBinTreeOb(object));
}

GRBinTreeOb* GRBinTree::addIntoBinTreeBefore(GRBinTreeOb* before, GRObject* object)
{
    return insertIntoBinTreeBefore(before, new GRBinTreeOb(object));
}

GRBinTreeOb* GRBinTree::removeFromBinTree(GRBinTreeOb* cell)
{
    if (!cell)
        return nullptr;
    if (cell->left_ && cell->right_) {
        // The in-order successor has no left child; the left subtree moves there.
        GRBinTreeOb* successor = treeCell(cell->pNextDListOb());
        successor->left_ = cell->left_;
        cell->left_->parent_ = successor;
        cell->left_ = nullptr;
    }
    // At most one child is left by now, so it can take the cell's place. Removing 2 from above 1
    // and 3 hangs 1 under 3 and moves 3 up.
    GRBinTreeOb* child = cell->left_ ? cell->left_ : cell->right_;
    GRBinTreeOb* parent = cell->parent_;
    if (!parent)
        root_ = child;
    else if (parent->left_ == cell)
        parent->left_ = child;
    else
        parent->right_ = child;
    if (child)
        child->parent_ = parent;
    cell->left_ = cell->right_ = cell->parent_ = nullptr;
    removeFromDList(cell);
    // The cell is unlinked but not deleted; the caller receives it.
    return cell;
}

void GRBinTree::deleteAllFromBinTree()
{
    deleteAllFromDList();
    root_ = nullptr;
}

// Returns -1 if a comes before b in order, 1 if after, and 0 for the same cell or for cells with
// no common root. With 2 above 1 and 3, compare(1, 3) marks 1, 3 and 2; b's climber then finds 2
// marked, having come from its right, and the answer is -1.
int GRBinTree::compare(GRBinTreeOb* a, GRBinTreeOb* b)
{
    if (a == b)
        return 0;
    // Both climb toward the root in turn, marking what they leave; the first to
    // stand on the other's mark has found the lowest common ancestor.
    GRBinTreeOb* climberA = a;
    GRBinTreeOb* climberB = b;
    GRBinTreeOb* fromA = nullptr;
    GRBinTreeOb* fromB = nullptr;
    int answer = 0;
    while (climberA || climberB) {
        if (climberA) {
            if (climberA->mark_) {
                answer = climberA->left_ == fromA ? -1 : 1;
                break;
            }
            climberA->mark_ = 1;
            fromA = climberA;
            climberA = climberA->parent_;
        }
        if (climberB) {
            if (climberB->mark_) {
                answer = climberB->right_ == fromB ? -1 : 1;
                break;
            }
            climberB->mark_ = 1;
            fromB = climberB;
            climberB = climberB->parent_;
        }
    }
    // Marks must be zero again before the next call. This walk also clears those above the meeting
    // point, so the second can stop there.
    for (GRBinTreeOb* cell = a; cell && cell->mark_; cell = cell->parent_)
        cell->mark_ = 0;
    for (GRBinTreeOb* cell = b; cell && cell->mark_; cell = cell->parent_)
        cell->mark_ = 0;
    return answer;
}
