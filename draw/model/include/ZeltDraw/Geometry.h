#pragma once

#include <pf/Geometry.h>

// A line through a point along a direction, which need not be a unit vector.
struct ZCGLine {
    float x{0};
    float y{0};
    float dx{0};
    float dy{0};
};

// Stands for an infinite slope. A slope here is dx/dy, the change in x per unit of y.
inline constexpr float zcgInfiniteSlope = 1000000.0f;

extern "C" {
// Computed in extended precision, rounded to float.
float zcgDistanceBetweenPoints(pf::Point p, pf::Point q);
// The point of the segment ab nearest to p; a tie between the ends answers b.
pf::Point zcgNearestPointOnSegment(pf::Point p, pf::Point a, pf::Point b);
void zcgLineOnPoints(ZCGLine* line, pf::Point a, pf::Point b);
// The direction (slope, 1).
void zcgLineOnPointWithSlope(ZCGLine* line, pf::Point p, float slope);
// dx/dy; the infinite slope when dy is 0.
float zcgLineSlope(ZCGLine line);
// -dy/dx, the slope of a perpendicular line; the infinite slope when dx is 0.
float zcgLinePerpendicularSlope(ZCGLine line);
// True when the directions are parallel.
bool zcgLinesAreParallel(ZCGLine l1, ZCGLine l2);
// The zero point for parallel lines.
pf::Point zcgLinesIntersection(ZCGLine l1, ZCGLine l2);
}
