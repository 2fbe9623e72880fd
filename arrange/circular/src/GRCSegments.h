#pragma once
// The crossing test of two straight edges between node centres, on which
// every crossing count of the circular style agrees.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace grc {

// Whether v lies strictly between a and b, in either order.
inline bool strictlyBetween(double v, double a, double b)
{
    return std::min(a, b) < v && v < std::max(a, b);
}

// The crossing test on coordinates: the segment p-q of slope other against
// (x1, y1)-(x2, y2) of slope m. A slope is (from y - to y) / (from x - to x),
// used only for a segment that is not vertical.
inline int segmentsCross(
    long px, long py, long qx, long qy, long x1, long y1, long x2, long y2, double m, double other)
{
    if ((px == x1 && py == y1) || (px == x2 && py == y2) || (qx == x1 && qy == y1) || (qx == x2 && qy == y2))
        return 0;
    const bool vertical = x1 == x2;
    const bool horizontal = y1 == y2;
    const bool otherVertical = px == qx;
    const bool otherHorizontal = py == qy;
    if ((vertical && otherVertical) || (horizontal && otherHorizontal) || (vertical && horizontal)
        || (otherVertical && otherHorizontal))
        return 0;
    // Where a segment along an axis meets the other's line, in doubles.
    const auto yOnLine = [](long ax, long ay, long bx, long by, long x) {
        return static_cast<double>(ay)
            + static_cast<double>(x - ax) * static_cast<double>(by - ay) / static_cast<double>(bx - ax);
    };
    const auto xOnLine = [](long ax, long ay, long bx, long by, long y) {
        return static_cast<double>(ax)
            + static_cast<double>(y - ay) * static_cast<double>(bx - ax) / static_cast<double>(by - ay);
    };
    if (vertical)
        return strictlyBetween(x1, px, qx) && strictlyBetween(yOnLine(px, py, qx, qy, x1), y1, y2) ? 1 : 0;
    if (otherVertical)
        return strictlyBetween(px, x1, x2) && strictlyBetween(yOnLine(x1, y1, x2, y2, px), py, qy) ? 1 : 0;
    if (horizontal)
        return strictlyBetween(y1, py, qy) && strictlyBetween(xOnLine(px, py, qx, qy, y1), x1, x2) ? 1 : 0;
    if (otherHorizontal)
        return strictlyBetween(py, y1, y2) && strictlyBetween(xOnLine(x1, y1, x2, y2, py), px, qx) ? 1 : 0;
    if (std::fabs(m - other) <= 0.001)
        return 0;
    const double x = (static_cast<double>(py - y1) + m * x1 - other * px) / (m - other);
    const double xLow = std::max(std::min(x1, x2), std::min(px, qx));
    const double xHigh = std::min(std::max(x1, x2), std::max(px, qx));
    if (!(xLow < x && x < xHigh))
        return 0;
    const double y = y1 + m * (x - x1);
    const double yLow = std::max(std::min(y1, y2), std::min(py, qy));
    const double yHigh = std::min(std::max(y1, y2), std::max(py, qy));
    return yLow < y && y < yHigh ? 1 : 0;
}

// The slope the test takes for a segment, 0 for a vertical one.
inline double slopeOf(long x1, long y1, long x2, long y2)
{
    return x1 == x2 ? 0.0 : static_cast<double>(y1 - y2) / static_cast<double>(x1 - x2);
}

// An edge between two centres, with its bounding box: segments whose boxes
// are apart cannot cross, so the box saves the full test for most pairs.
struct Segment {
    long x1;
    long y1;
    long x2;
    long y2;
    long left;
    long right;
    long bottom;
    long top;
    double slope;
};

inline Segment segment(long x1, long y1, long x2, long y2)
{
    return {x1, y1, x2, y2, std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2),
        slopeOf(x1, y1, x2, y2)};
}

// Whether the segment e of the first list crosses f of the second, as the
// crossing counts take them.
inline int crossingOf(const Segment& e, const Segment& f)
{
    // A crossing lies strictly inside both boxes.
    if (f.right < e.left || e.right < f.left || f.top < e.bottom || e.top < f.bottom)
        return 0;
    return segmentsCross(f.x1, f.y1, f.x2, f.y2, e.x1, e.y1, e.x2, e.y2, e.slope, f.slope);
}

// The crossings of segments of the first list with those of the second,
// counted up to the limit at most.
inline long countCrossings(const std::vector<Segment>& first, const std::vector<Segment>& second,
    long limit = std::numeric_limits<long>::max())
{
    long crossings = 0;
    for (const Segment& e : first) {
        for (const Segment& f : second)
            crossings += crossingOf(e, f);
        if (crossings >= limit)
            return crossings;
    }
    return crossings;
}

inline long crossOf(long ax, long ay, long bx, long by)
{
    return ax * by - ay * bx;
}

// Whether segments p-a and q-b cross at a point inside both, exactly.
inline bool crossProperly(long px, long py, long ax, long ay, long qx, long qy, long bx, long by)
{
    const auto side = [](long x1, long y1, long x2, long y2, long x3, long y3) {
        const long c = crossOf(x2 - x1, y2 - y1, x3 - x1, y3 - y1);
        return (c > 0) - (c < 0);
    };
    return side(px, py, ax, ay, qx, qy) * side(px, py, ax, ay, bx, by) < 0
        && side(qx, qy, bx, by, px, py) * side(qx, qy, bx, by, ax, ay) < 0;
}

} // namespace grc
