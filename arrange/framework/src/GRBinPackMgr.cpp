#include "gr/framework/GRBinPackMgr.h"
#include "gr/GRCopy.h"

#include <limits>
#include <vector>

namespace {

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
    weight_ = other.weight_;
    space_ = other.space_;
    leftKey_ = other.leftKey_;
    rightKey_ = other.rightKey_;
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
    GRBinPackMgr* left = left_->pRoomiestBinPackMgr();
    GRBinPackMgr* right = right_->pRoomiestBinPackMgr();
    return left->space_ > right->space_ ? left : right;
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
        bin->left_ = bin->right_ = nullptr;
        delete bin;
    }
}

GRHBinPackMgr::GRHBinPackMgr(const GRHBinPackMgr& other)
    : GRBinPackMgr(other)
{
    GRHBinPackMgrmemberCopy(other);
}

GRHBinPackMgr& GRHBinPackMgr::operator=(const GRHBinPackMgr& other)
{
    GRBinPackMgr::operator=(other);
    GRHBinPackMgrmemberCopy(other);
    return *this;
}

GRHBinPackMgr::~GRHBinPackMgr()
{
    nodes_.deepDeleteAllFromDList();
}

void GRHBinPackMgr::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRHBinPackMgr::GRHBinPackMgrmemberCopy(const GRHBinPackMgr&)
{
}
