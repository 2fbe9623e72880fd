/*
 * Plane geometry on lines held as a point plus a direction. Slopes are run over rise, dx/dy, so a
 * vertical line has slope 0 and a horizontal one zcgInfiniteSlope; the nearest-point search chains
 * the other helpers.
 */
#include <ZeltDraw/Geometry.h>
#include <algorithm>
#include <cmath>

float zcgDistanceBetweenPoints(pf::Point p, pf::Point q)
{
    long double dx = static_cast<long double>(p.x) - q.x;
    long double dy = static_cast<long double>(p.y) - q.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void zcgLineOnPoints(ZCGLine* line, pf::Point a, pf::Point b)
{
    *line = {a.x, a.y, b.x - a.x, b.y - a.y};
}

void zcgLineOnPointWithSlope(ZCGLine* line, pf::Point p, float slope)
{
    *line = {p.x, p.y, slope, 1.0f};
}

float zcgLineSlope(ZCGLine line)
{
    return line.dy == 0 ? zcgInfiniteSlope : line.dx / line.dy;
}

float zcgLinePerpendicularSlope(ZCGLine line)
{
    // Turning (dx, dy) by a right angle gives (-dy, dx), whose dx/dy is this quotient.
    return line.dx == 0 ? zcgInfiniteSlope : -line.dy / line.dx;
}

bool zcgLinesAreParallel(ZCGLine l1, ZCGLine l2)
{
    return l1.dx * l2.dy - l1.dy * l2.dx == 0;
}

pf::Point zcgLinesIntersection(ZCGLine l1, ZCGLine l2)
{
    float k = l1.dx * l2.dy - l1.dy * l2.dx;
    if (k == 0)
        return pf::ZeroPoint;
    // a / k is how far along l1 the crossing lies, in multiples of its direction.
    float a = (l1.y - l2.y) * l2.dx + (l2.x - l1.x) * l2.dy;
    pf::Point p{l1.x + a * l1.dx / k, l1.y + a * l1.dy / k};
    // Nearly parallel lines can meet beyond the range of floats: treat them as parallel.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return pf::ZeroPoint;
    return p;
}

pf::Point zcgNearestPointOnSegment(pf::Point p, pf::Point a, pf::Point b)
{
    float minX = std::min(a.x, b.x);
    float maxX = std::max(a.x, b.x);
    float minY = std::min(a.y, b.y);
    float maxY = std::max(a.y, b.y);
    ZCGLine segment;
    zcgLineOnPoints(&segment, a, b);
    ZCGLine perpendicular;
    zcgLineOnPointWithSlope(&perpendicular, p, zcgLinePerpendicularSlope(segment));
    pf::Point q = zcgLinesIntersection(segment, perpendicular);
    if (q.x >= minX && q.x <= maxX && q.y >= minY && q.y <= maxY)
        return q;
    // The foot of the perpendicular missed the segment, so the end nearer to it wins: for
    // (0,0)-(4,0) and p (6,3) the foot is (6,0), giving b.
    return zcgDistanceBetweenPoints(b, q) > zcgDistanceBetweenPoints(a, q) ? a : b;
}
