/*
 * Keeps a binary tree of bins, each with a space, a weight and a factor, and finds the leaf with
 * the most space below a given bin. haveBabies gives a bin its two children and divides its space
 * between them. pRoomiestBinPackMgr stores its answer in the inner bins it has to work out, so
 * haveBabies, adopt and deleteSubTrees must end by dropping the answers stored here and above.
 */
#include "gr/framework/GRBinPackMgr.h"

#include "gr/GRCopy.h"

#include <limits>
#include <vector>

namespace {

// Clamps at either end of the range instead of overflowing, which is undefined for signed numbers.
// The division truncates towards zero, so the largest factor still multiplied is
// 1844674407370955161, and its product ends in 805, just under the limit that ends in 807.
std::int64_t timesFive(std::int64_t factor)
{
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    if (factor > highest / 5)
        return highest;
    if (factor < lowest / 5)
        return lowest;
    return factor * 5;
}

} // namespace

GR_COPY_DEFINE(GRBinPackMgr, GRObject());

GRBinPackMgr::~GRBinPackMgr()
{
    deleteSubTrees();
}

void GRBinPackMgr::GRBinPackMgrmemberCopy(const GRBinPackMgr& other)
{
    // Child and parent links stay out of the copy: a bin deletes its children, so two bins must
    // not hold the same ones.
    weight_ = other.weight_;
    space_ = other.space_;
    leftKey_ = other.leftKey_;
    rightKey_ = other.rightKey_;
    forgetRoomiest();
}

void GRBinPackMgr::haveBabies(GRDListOb* item)
{
    long space = space_;
    if (!left_) {
        left_ = newBinPackMgr();
        left_->leftKey_ = leftKey_;
        left_->rightKey_ = item;
        left_->factor_ = timesFive(factor_);
        // Only a positive space is shared; a space below 1 goes whole to both.
        if (space >= 1) {
            // An odd space leaves the extra unit on the right: 7 becomes 3 and 4, and 1 becomes 0
            // and 1.
            left_->space_ = space / 2;
            space -= left_->space_;
        } else {
            left_->space_ = space;
        }
        left_->calculateSpace();
    }
    if (!right_) {
        right_ = newBinPackMgr();
        right_->leftKey_ = item;
        right_->rightKey_ = rightKey_;
        right_->factor_ = timesFive(factor_);
        right_->space_ = space;
        right_->calculateSpace();
    }
    left_->parent_ = this;
    right_->parent_ = this;
    forgetRoomiest();
}

GRBinPackMgr* GRBinPackMgr::newBinPackMgr()
{
    return new GRBinPackMgr;
}

void GRBinPackMgr::calculateSpace()
{
}

GRBinPackMgr* GRBinPackMgr::pRoomiestBinPackMgr()
{
    if (!left_ || !right_)
        return this;
    // A bin that lacks a child is its own answer; an inner bin answers with its stored leaf, or
    // null while that is still unknown.
    auto answerOf = [](GRBinPackMgr* bin) { return bin->left_ && bin->right_ ? bin->roomiest_ : bin; };
    // The bins without a known answer, children before their parents; a
    // stack rather than recursion, as a tree of equal spaces grows deep.
    std::vector<GRBinPackMgr*> pending{this};
    while (!pending.empty()) {
        GRBinPackMgr* bin = pending.back();
        if (bin->roomiest_) {
            pending.pop_back();
            continue;
        }
        GRBinPackMgr* left = answerOf(bin->left_);
        GRBinPackMgr* right = answerOf(bin->right_);
        // The bin stays on the stack below its children and is looked at again once they have
        // their answers.
        if (!left || !right) {
            if (!left)
                pending.push_back(bin->left_);
            if (!right)
                pending.push_back(bin->right_);
            continue;
        }
        // The strict comparison gives a tie to the right side, so 4 against 4 picks the right
        // leaf.
        bin->roomiest_ = left->space_ > right->space_ ? left : right;
        pending.pop_back();
    }
    return roomiest_;
}

GRBinPackMgr* GRBinPackMgr::adopt(GRBinPackMgr*& slot, GRBinPackMgr* bin)
{
    slot = bin;
    if (bin)
        bin->parent_ = this;
    forgetRoomiest();
    return bin;
}

void GRBinPackMgr::forgetRoomiest()
{
    roomiest_ = nullptr;
    // A known answer above means known answers all the way below it, so the
    // walk ends at the first bin that knows none.
    for (GRBinPackMgr* bin = parent_; bin && bin->roomiest_; bin = bin->parent_)
        bin->roomiest_ = nullptr;
}

void GRBinPackMgr::deleteSubTrees()
{
    // Iterative, so a deep tree of bins cannot exhaust the stack.
    std::vector<GRBinPackMgr*> pending;
    if (left_)
        pending.push_back(left_);
    if (right_)
        pending.push_back(right_);
    left_ = right_ = nullptr;
    while (!pending.empty()) {
        GRBinPackMgr* bin = pending.back();
        pending.pop_back();
        if (bin->left_)
            pending.push_back(bin->left_);
        if (bin->right_)
            pending.push_back(bin->right_);
        // The destructor of each bin calls deleteSubTrees again. With its links cleared it finds
        // no children to delete twice and no parent, perhaps already deleted, to walk up to.
        bin->left_ = bin->right_ = bin->parent_ = nullptr;
        delete bin;
    }
    forgetRoomiest();
}

GR_COPY_DEFINE(GRHBinPackMgr, GRBinPackMgr());

GRHBinPackMgr::~GRHBinPackMgr()
{
    nodes_.deepDeleteAllFromDList();
}

void GRHBinPackMgr::GRHBinPackMgrmemberCopy(const GRHBinPackMgr& other)
{
    GRBinPackMgr::operator=(other);
}
