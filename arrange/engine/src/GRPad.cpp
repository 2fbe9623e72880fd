/*
 * Holds one end of an edge: a point, the node it belongs to and whether it is connected. Changes
 * of node or connection go through updateWaiting(), which lists the pad with its node while it has
 * an edge and a node but no connection. position() and occlude() set the point itself, while x()
 * and y() show it through the node's collapsed transform.
 */
#include "gr/GRPad.h"

#include "gr/GRCopy.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

#include <algorithm>
#include <cstdlib>

GR_COPY_DEFINE(GRPad, GRObject());

GRPad::~GRPad()
{
    // With no node nothing is wanted, so the pad leaves the list before its memory goes.
    node_ = nullptr;
    updateWaiting();
}

void GRPad::GRPadmemberCopy(const GRPad& other)
{
    point_ = other.point_;
}

GRNode* GRPad::pNode(GRNode* node)
{
    node_ = node;
    updateWaiting();
    return node_;
}

int GRPad::connected(int value)
{
    connected_ = value;
    updateWaiting();
    return connected_;
}

void GRPad::updateWaiting()
{
    GRNode* wanted = edge_ && node_ && !connected_ ? node_ : nullptr;
    if (wanted == waitingOn_)
        return;
    if (waitingOn_) {
        if (waitingPrevious_)
            waitingPrevious_->waitingNext_ = waitingNext_;
        else
            waitingOn_->waitingPads_ = waitingNext_;
        if (waitingNext_)
            waitingNext_->waitingPrevious_ = waitingPrevious_;
        waitingPrevious_ = waitingNext_ = nullptr;
    }
    waitingOn_ = wanted;
    if (wanted) {
        waitingNext_ = wanted->waitingPads_;
        if (waitingNext_)
            waitingNext_->waitingPrevious_ = this;
        wanted->waitingPads_ = this;
    }
}

long GRPad::x() const
{
    return node_ ? node_->applyXCollapsedTransform(point_.x()) : point_.x();
}

long GRPad::y() const
{
    return node_ ? node_->applyYCollapsedTransform(point_.y()) : point_.y();
}

void GRPad::position()
{
    if (node_)
        point_ = *node_->pRect()->pCenterPoint();
}

void GRPad::occlude(GREdge* edge)
{
    if (!edge || !node_ || !node_->allowOcclusion() || !node_->isVisible())
        return;
    const bool isFrom = edge->pFromPad() == this;
    const GRRect& rect = *node_->pRect();
    const long long dx = edge->dxPads();
    const long long dy = edge->dyPads();
    const long long px = point_.x();
    const long long py = point_.y();

    // The room between the pad and the side of the node that faces the other pad.
    const bool towardsRight = isFrom == (dx > 0);
    const bool towardsTop = isFrom == (dy > 0);
    const long long ax = towardsRight ? rect.right() - px : px - rect.left();
    const long long ay = towardsTop ? rect.top() - py : py - rect.bottom();

    long long sx = 0;
    long long sy = 0;
    if (dx == 0) {
        sy = dy == 0 ? 0 : ay;
    } else if (dy == 0) {
        sx = ax;
    } else {
        // With 50 free sideways, 20 upwards, dx 200 and dy 100, sx is min(50, 200 * 20 / 100) = 40
        // and sy is min(20, 50 * 100 / 200) = 20, so the point stops at the top side.
        sx = std::min(ax, std::llabs(dx) * ay / std::llabs(dy));
        sy = std::min(ay, ax * std::llabs(dy) / std::llabs(dx));
    }

    const long long signX = (dx > 0) - (dx < 0);
    const long long signY = (dy > 0) - (dy < 0);
    // The differences run from the from pad to the to pad, so the to pad moves against them.
    const long long direction = isFrom ? 1 : -1;
    point_.x(static_cast<long>(px + direction * signX * sx));
    point_.y(static_cast<long>(py + direction * signY * sy));
}
