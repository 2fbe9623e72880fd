#pragma once

#include "gr/GRArithmetic.h"
#include "gr/GRObject.h"

#include <cstdint>

class GRTransform;

// A position in integer world coordinates; y grows upward.
class GRPoint : public GRObject {
public:
    GRPoint() = default;
    GRPoint(long x, long y);
    GR_COPY_PROTOCOL(GRPoint);

    long x() const { return x_; }
    long y() const { return y_; }
    long x(long value) { return x_ = GRSaturate32(value); }
    long y(long value) { return y_ = GRSaturate32(value); }

    bool operator==(const GRPoint& other) const { return x_ == other.x_ && y_ == other.y_; }

    // Treats the point as an offset and converts it to device units.
    void scale(GRTransform* transform);

private:
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

// A horizontal and a vertical extent.
class GRSize : public GRObject {
public:
    GRSize() = default;
    GRSize(long width, long height);
    GR_COPY_PROTOCOL(GRSize);

    long width() const { return width_; }
    long height() const { return height_; }
    long width(long value);
    long height(long value);

    // Length of the extent vector, truncated.
    long Magnitude() const;

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

// A boxed integer, used as a per-view mark.
class GRInt : public GRObject {
public:
    explicit GRInt(long value = 0);
    GR_COPY_PROTOCOL(GRInt);

    long value() const { return value_; }
    long value(long value);

private:
    std::int32_t value_ = 0;
};

// An axis-aligned rectangle kept as a centre and a non-negative size. An odd
// size gives its extra unit to the right and top side, so right - left equals
// the width exactly.
class GRRect : public GRObject {
public:
    // The engine's default rectangle: 40 by 40 centred at (0, 0).
    GRRect();
    GRRect(long width, long height);
    GRRect(const GRPoint& centre, long width, long height);
    // Two opposite corners in any order.
    GRRect(long x1, long y1, long x2, long y2);
    GR_COPY_PROTOCOL(GRRect);

    const GRPoint* pCenterPoint() const { return &centre_; }
    GRPoint* pCenterPoint() { return &centre_; }
    const GRPoint* pCenterPoint(const GRPoint* centre);
    long x() const { return centre_.x(); }
    long y() const { return centre_.y(); }
    long x(long value) { return centre_.x(value); }
    long y(long value) { return centre_.y(value); }

    long width() const { return width_; }
    long height() const { return height_; }
    // A negative size is ignored; each answers the size in force.
    long width(long value);
    long height(long value);

    // Placing and clipping ask for the sides millions of times: inline.
    long left() const { return x() - lowHalf(width_); }
    long right() const { return x() + highHalf(width_); }
    long bottom() const { return y() - lowHalf(height_); }
    long top() const { return y() + highHalf(height_); }
    // Move one edge, keeping the opposite one; an edge that would cross the
    // opposite one is refused. Each answers the edge in force.
    long left(long value);
    long right(long value);
    long bottom(long value);
    long top(long value);
    void setCorners(long x1, long y1, long x2, long y2);

    // All queries include the edges.
    bool within(const GRPoint* point) const { return withinXRange(point) && withinYRange(point); }
    bool withinXRange(const GRPoint* point) const { return left() <= point->x() && point->x() <= right(); }
    bool withinYRange(const GRPoint* point) const { return bottom() <= point->y() && point->y() <= top(); }
    bool withinXRange(const GRRect* other) const;
    bool withinYRange(const GRRect* other) const;
    bool within(const GRRect* other) const;
    bool intersects(const GRRect* other) const;
    long area() const;
    GRSize size() const;
    bool isNull() const;
    bool operator==(const GRRect& other) const;

    // Grow to cover the other; 1 when an edge moved.
    int updateBounds(const GRRect* other);
    int updateBounds(const GRPoint* point);
    GRRect& inflate(long dx, long dy);
    GRRect& inflate(const GRSize& by) { return inflate(by.width(), by.height()); }
    GRRect inflatedBy(long dx, long dy) const;
    GRRect inflatedBy(const GRSize& by) const { return inflatedBy(by.width(), by.height()); }
    void normalize();
    // Converts the rectangle from world to device units.
    void scale(GRTransform* transform);
    // With a null rectangle on either side these answer the other one. The
    // intersection of disjoint rectangles spans the gap between them.
    GRRect calculateUnion(const GRRect& other) const;
    GRRect calculateIntersection(const GRRect& other) const;

private:
    // Half a size, with the odd unit given to the right and top side.
    static long lowHalf(long size) { return size / 2; }
    static long highHalf(long size) { return size / 2 + size % 2; }

    GRPoint centre_;
    std::int32_t width_ = 40;
    std::int32_t height_ = 40;
};
