/*
 * Keeps a rectangle as a centre and a size, with y growing towards the top. The sides are worked
 * out from these, so each side setter rewrites both size and centre to hold the opposite side in
 * place. The size setters ignore negative values and the constructors clamp or order their input,
 * so a size never falls below zero.
 */
#include "gr/GRArithmetic.h"
#include "gr/GRCopy.h"
#include "gr/GRGeometry.h"
#include "gr/GRTransform.h"

#include <algorithm>
#include <cstdlib>

GRRect::GRRect() = default;

// A negative size becomes 0 here, whereas width() and height() would ignore it.
GRRect::GRRect(long width, long height)
    : width_(GRSaturate32(std::max(width, 0L)))
    , height_(GRSaturate32(std::max(height, 0L)))
{
}

GRRect::GRRect(const GRPoint& centre, long width, long height)
    : centre_(centre)
    , width_(GRSaturate32(std::max(width, 0L)))
    , height_(GRSaturate32(std::max(height, 0L)))
{
}

GRRect::GRRect(long x1, long y1, long x2, long y2)
    : width_(0)
    , height_(0)
{
    setCorners(x1, y1, x2, y2);
}

GR_COPY_DEFINE(GRRect, GRObject());

void GRRect::GRRectmemberCopy(const GRRect& other)
{
    centre_ = other.centre_;
    width(other.width_);
    height(other.height_);
}

const GRPoint* GRRect::pCenterPoint(const GRPoint* centre)
{
    if (centre)
        centre_ = *centre;
    return centre;
}

long GRRect::width(long value)
{
    if (value >= 0)
        width_ = GRSaturate32(value);
    return width_;
}

long GRRect::height(long value)
{
    if (value >= 0)
        height_ = GRSaturate32(value);
    return height_;
}

long GRRect::left(long value)
{
    // The right side is read before the width changes. With sides 0 and 10, left(4) gives width 6
    // and x = 4 + 3 = 7; a value beyond the right side changes nothing.
    const long fixed = right();
    if (value <= fixed) {
        width(fixed - value);
        x(value + lowHalf(width_));
    }
    return left();
}

long GRRect::right(long value)
{
    const long fixed = left();
    if (value >= fixed) {
        width(value - fixed);
        x(value - highHalf(width_));
    }
    return right();
}

long GRRect::bottom(long value)
{
    const long fixed = top();
    if (value <= fixed) {
        height(fixed - value);
        y(value + lowHalf(height_));
    }
    return bottom();
}

long GRRect::top(long value)
{
    const long fixed = bottom();
    if (value >= fixed) {
        height(value - fixed);
        y(value - highHalf(height_));
    }
    return top();
}

void GRRect::setCorners(long x1, long y1, long x2, long y2)
{
    width(std::labs(x2 - x1));
    height(std::labs(y2 - y1));
    // The lower half is added, as in left(), so the smaller coordinates land on the left and
    // bottom sides.
    x(std::min(x1, x2) + lowHalf(width_));
    y(std::min(y1, y2) + lowHalf(height_));
}

bool GRRect::withinXRange(const GRRect* other) const
{
    const auto inside = [this](long v) { return left() <= v && v <= right(); };
    // Only the ends of other are tested: -5 to 15 against 0 to 10 gives false although they
    // overlap.
    return inside(other->left()) || inside(other->right());
}

bool GRRect::withinYRange(const GRRect* other) const
{
    const auto inside = [this](long v) { return bottom() <= v && v <= top(); };
    return inside(other->bottom()) || inside(other->top());
}

// True when a corner of other lies in this rectangle or one of its sides runs right across it,
// which is less than containment. The cases after the corners catch a bar: -5 to 15 wide and 3 to
// 6 high crosses a square of 0 to 10 with no corner inside.
bool GRRect::within(const GRRect* other) const
{
    const auto inside
        = [this](long px, long py) { return left() <= px && px <= right() && bottom() <= py && py <= top(); };
    const long l = other->left(), r = other->right(), b = other->bottom(), t = other->top();
    if (inside(l, b) || inside(r, b) || inside(l, t) || inside(r, t))
        return true;
    if (l <= left() && r >= right())
        return (bottom() <= t && t <= top()) || (bottom() <= b && b <= top());
    if (b <= bottom() && t >= top())
        return (left() <= r && r <= right()) || (left() <= l && l <= right());
    return false;
}

bool GRRect::intersects(const GRRect* other) const
{
    // Asked both ways, because within() is false when other surrounds this rectangle completely.
    return other && (within(other) || other->within(this));
}

long GRRect::area() const
{
    return static_cast<long>(width_) * height_;
}

GRSize GRRect::size() const
{
    return GRSize(width_, height_);
}

bool GRRect::isNull() const
{
    // An empty rectangle counts as null only at the origin; a zero size around (5, 5) does not.
    return left() == 0 && right() == 0 && bottom() == 0 && top() == 0;
}

bool GRRect::operator==(const GRRect& other) const
{
    return centre_ == other.centre_ && width_ == other.width_ && height_ == other.height_;
}

int GRRect::updateBounds(const GRRect* other)
{
    int moved = 0;
    if (other->left() < left())
        left(other->left()), moved = 1;
    if (other->right() > right())
        right(other->right()), moved = 1;
    if (other->bottom() < bottom())
        bottom(other->bottom()), moved = 1;
    if (other->top() > top())
        top(other->top()), moved = 1;
    return moved;
}

int GRRect::updateBounds(const GRPoint* point)
{
    int moved = 0;
    if (point->x() < left())
        left(point->x()), moved = 1;
    if (point->x() > right())
        right(point->x()), moved = 1;
    if (point->y() < bottom())
        bottom(point->y()), moved = 1;
    if (point->y() > top())
        top(point->y()), moved = 1;
    return moved;
}

// The centre stays, so each side moves by dx or dy: width 10 with dx 3 becomes 16. With dx -6 it
// would be -2, which width() ignores, leaving 10.
GRRect& GRRect::inflate(long dx, long dy)
{
    // Formed in 64 bits; a result beyond 32 bits saturates.
    width(static_cast<long>(width_) + 2 * static_cast<long>(GRSaturate32(dx)));
    height(static_cast<long>(height_) + 2 * static_cast<long>(GRSaturate32(dy)));
    return *this;
}

GRRect GRRect::inflatedBy(long dx, long dy) const
{
    GRRect copy(*this);
    copy.inflate(dx, dy);
    return copy;
}

void GRRect::normalize()
{
    if (isNull())
        return;
    if (right() < left()) {
        const long oldLeft = left(), oldRight = right();
        left(oldRight);
        right(oldLeft);
    }
    if (top() < bottom()) {
        const long oldBottom = bottom(), oldTop = top();
        bottom(oldTop);
        top(oldBottom);
    }
}

void GRRect::scale(GRTransform* transform)
{
    if (!transform)
        return;
    // All sides are read first, since they depend on the size and centre set below. Sides 10 and
    // 20 doubled give 20 and 40, so width 20 and x 30.
    const long l = transform->xToDevice(left());
    const long r = transform->xToDevice(right());
    const long b = transform->yToDevice(bottom());
    const long t = transform->yToDevice(top());
    width(r - l);
    height(t - b);
    x(l + (r - l) / 2);
    y(b + (t - b) / 2);
}

GRRect GRRect::calculateUnion(const GRRect& other) const
{
    // A null rectangle adds nothing; otherwise it would pull the union to the origin, turning 5 to
    // 10 into 0 to 10.
    if (other.isNull())
        return *this;
    if (isNull())
        return other;
    return GRRect(std::min(left(), other.left()), std::min(bottom(), other.bottom()),
        std::max(right(), other.right()), std::max(top(), other.top()));
}

GRRect GRRect::calculateIntersection(const GRRect& other) const
{
    if (other.isNull())
        return *this;
    if (isNull())
        return other;
    return GRRect(std::max(left(), other.left()), std::max(bottom(), other.bottom()),
        std::min(right(), other.right()), std::min(top(), other.top()));
}
