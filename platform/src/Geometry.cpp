/*
 * Combines and compares rectangles by their edges, answering ZeroRect where no area is left.
 * intersectsRect builds on intersectionRect and pointInRect on mouseInRect, so a change to those
 * edge rules reaches both.
 */
#include <algorithm>
#include <cmath>
#include <pf/Geometry.h>

namespace pf {

// An empty rectangle adds nothing to the union, not even its origin.
Rect unionRect(const Rect& a, const Rect& b)
{
    bool aEmpty = isEmptyRect(a), bEmpty = isEmptyRect(b);
    if (aEmpty && bEmpty)
        return ZeroRect;
    if (aEmpty)
        return b;
    if (bEmpty)
        return a;
    float minX = std::min(a.minX(), b.minX()), minY = std::min(a.minY(), b.minY());
    float maxX = std::max(a.maxX(), b.maxX()), maxY = std::max(a.maxY(), b.maxY());
    return makeRect(minX, minY, maxX - minX, maxY - minY);
}

Rect intersectionRect(const Rect& a, const Rect& b)
{
    float minX = std::max(a.minX(), b.minX()), minY = std::max(a.minY(), b.minY());
    float maxX = std::min(a.maxX(), b.maxX()), maxY = std::min(a.maxY(), b.maxY());
    // Rectangles that merely touch give ZeroRect. The negated tests also send an edge that is NaN
    // there.
    if (!(maxX > minX) || !(maxY > minY))
        return ZeroRect;
    return makeRect(minX, minY, maxX - minX, maxY - minY);
}

bool intersectsRect(const Rect& a, const Rect& b)
{
    return !isEmptyRect(intersectionRect(a, b));
}

bool containsRect(const Rect& a, const Rect& b)
{
    return !isEmptyRect(b) && a.minX() <= b.minX() && a.minY() <= b.minY() && b.maxX() <= a.maxX()
        && b.maxY() <= a.maxY();
}

// Edges round outward, so a span from 0.5 to 1.5 becomes 0 to 2.
Rect integralRect(const Rect& r)
{
    if (isEmptyRect(r))
        return ZeroRect;
    float minX = std::floor(r.minX()), minY = std::floor(r.minY());
    float maxX = std::ceil(r.maxX()), maxY = std::ceil(r.maxY());
    return makeRect(minX, minY, maxX - minX, maxY - minY);
}

bool mouseInRect(Point p, const Rect& r, bool flipped)
{
    if (!(p.x >= r.minX() && p.x < r.maxX()))
        return false;
    if (flipped)
        return p.y >= r.minY() && p.y < r.maxY();
    // Unflipped, maxY belongs to the rectangle and minY does not, so a point on the edge shared by
    // two stacked rectangles falls in just one.
    return p.y > r.minY() && p.y <= r.maxY();
}

bool pointInRect(Point p, const Rect& r)
{
    return mouseInRect(p, r, true);
}

} // namespace pf
