/*
 * Computes the geometry of connecting lines that run through a list of corner vertices, in three
 * shapes: straight, smoothly curved and right-angled. computeBounds comes first: it copies the
 * corner centers into m_points and derives the slopes or routes that the arrow, hit-test and
 * drawing methods then read. Drawing is a sequence: updateStaticPSArrays sizes a buffer,
 * drawToIndexedVertex writes the points that lead to one corner, and doUserPath strokes the
 * result. The buffers are shared by all lines of a class, so one line's sequence must finish
 * before another line of that class starts. Segments are numbered from 1, with segment k joining
 * m_points[k - 1] to m_points[k].
 */
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCLinePath.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <pf/Class.h>
#include <pf/PS.h>

namespace {

constexpr double DegreesPerRadian = 180 / 3.141592653589793;

// Takes y before x, as atan2 does, and returns an angle from -180 to 180.
float degrees(float y, float x)
{
    return static_cast<float>(std::atan2(y, x) * DegreesPerRadian);
}

pf::Point operator+(pf::Point a, pf::Point b)
{
    return {a.x + b.x, a.y + b.y};
}

pf::Point operator-(pf::Point a, pf::Point b)
{
    return {a.x - b.x, a.y - b.y};
}

pf::Point operator*(float f, pf::Point a)
{
    return {f * a.x, f * a.y};
}

// One path class's user-path buffers: they grow to the largest path drawn and never shrink, so
// drawing allocates nothing once they have.
struct UserPathBuffer {
    std::vector<float> coordinates;
    std::vector<pf::UserPathOp> operators;
    std::array<float, 4> box{};

    // Makes room without touching what is already there. New operator slots are filled with the
    // drawing operator, and slot 0 becomes the move that opens the path only when the array grows
    // from empty, so later growth leaves it in place.
    void reserve(std::size_t coordinateCount, std::size_t operatorCount, pf::UserPathOp later)
    {
        if (coordinates.size() < coordinateCount)
            coordinates.resize(coordinateCount);
        if (operators.size() < operatorCount) {
            std::size_t old = operators.size();
            operators.resize(operatorCount, later);
            if (old == 0)
                operators[0] = pf::UserPathOp::MoveTo;
        }
    }

    // Points are counted in pairs of floats: point 3 occupies coordinates 6 and 7. A point beyond
    // the reserved size is dropped, so reserve has to run first.
    void put(std::size_t point, pf::Point p)
    {
        if (2 * point + 1 < coordinates.size()) {
            coordinates[2 * point] = p.x;
            coordinates[2 * point + 1] = p.y;
        }
    }

    pf::Point get(std::size_t point) const
    {
        return 2 * point + 1 < coordinates.size()
            ? pf::Point{coordinates[2 * point], coordinates[2 * point + 1]}
            : pf::Point{};
    }

    // Strokes only the leading part of the arrays, because they may still hold the tail of a
    // longer path drawn earlier. Both counts are cut to what the arrays hold, and nothing is drawn
    // without at least one point and one operator.
    void stroke(std::size_t coordinateCount, std::size_t operatorCount)
    {
        coordinateCount = std::min(coordinateCount, coordinates.size());
        operatorCount = std::min(operatorCount, operators.size());
        if (coordinateCount < 2 || operatorCount == 0)
            return;
        box = {coordinates[0], coordinates[1], coordinates[0], coordinates[1]};
        // Even indexes are x and odd ones y, so i % 2 picks the axis. The points (3, 7) and (1, 9)
        // give the box 1, 7, 3, 9: both minimums, then both maximums.
        for (std::size_t i = 0; i < coordinateCount; ++i) {
            float v = coordinates[i];
            box[i % 2] = std::min(box[i % 2], v);
            box[2 + i % 2] = std::max(box[2 + i % 2], v);
        }
        pf::ps::douserpath(std::span<const float>(coordinates.data(), coordinateCount),
            std::span<const pf::UserPathOp>(operators.data(), operatorCount), box,
            pf::UserPathAction::Stroke);
    }
};

UserPathBuffer& straightBuffer()
{
    static UserPathBuffer buffer;
    return buffer;
}

UserPathBuffer& curvedBuffer()
{
    static UserPathBuffer buffer;
    return buffer;
}

UserPathBuffer& orthogonalBuffer()
{
    static UserPathBuffer buffer;
    return buffer;
}

} // namespace

// ZCLine

PF_DEFINE_CLASS(ZCLine, ZGObject);

void ZCLine::initWithLineGraphic(ZCLineGraphic& line)
{
    m_lineGraphic = &line;
}

// Refreshes the copy of the corner centers and reports whether there are enough for a segment. If
// the line graphic is gone, the copy ends up empty and the result is false. Moving a vertex has no
// effect on the other methods until this runs again.
bool ZCLine::takeCornerPoints()
{
    m_points.clear();
    if (ZCLineGraphic* line = m_lineGraphic.get())
        for (const pf::Ref<ZCVertex>& corner : line->corners())
            m_points.push_back(corner->centerPoint());
    return m_points.size() >= 2;
}

pf::Rect ZCLine::computeBounds()
{
    takeCornerPoints();
    return {};
}

// The smallest rectangle around the corners, with each side raised to at least 1 so that a level
// or upright line still has an area. Corners (0, 5) and (10, 5) give a size of 10 by 1; no corners
// give an empty rectangle.
pf::Rect ZCLine::cornerBox() const
{
    if (m_points.empty())
        return {};
    pf::Point lo = m_points[0];
    pf::Point hi = m_points[0];
    for (pf::Point p : m_points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, {std::max(hi.x - lo.x, 1.0f), std::max(hi.y - lo.y, 1.0f)}};
}

// Arrow vectors point from an end into the line, while the stored angles point outward, hence the
// negation. For a line from (0, 0) to (0, 10) the head vector is (0, 10) and the head angle -90;
// the tail angle is 90.
void ZCLine::anglesFromArrowVectors()
{
    pf::Point h = headArrowVector();
    pf::Point t = tailArrowVector();
    m_headAngle = degrees(-h.y, -h.x);
    m_tailAngle = degrees(-t.y, -t.x);
}

bool ZCLine::segmentHit(pf::Point, int, float) const
{
    return false;
}

// Returns the number of the first segment hit. Zero can mean a miss because segment numbers start
// at 1.
int ZCLine::anySegmentHit(pf::Point p, float tolerance) const
{
    for (std::size_t i = 1; i < m_points.size(); ++i)
        if (segmentHit(p, static_cast<int>(i), tolerance))
            return static_cast<int>(i);
    return 0;
}

void ZCLine::updateStaticPSArrays(int)
{
}
void ZCLine::drawToIndexedVertex(int, pf::Point)
{
}
void ZCLine::doUserPath(int)
{
}

// Interpolates between the segment's corners: u = 0 gives the first, u = 1 the second, and values
// outside that range continue along the same straight line.
pf::Point ZCLine::pointForU(float u, int segment) const
{
    if (!hasSegment(segment))
        return {};
    pf::Point p = m_points[static_cast<std::size_t>(segment) - 1];
    pf::Point r = m_points[static_cast<std::size_t>(segment)];
    return p + u * (r - p);
}

// Builds the unit normal from the negated slope. A segment direction of (3, 4) gives m = -4/3 and
// n = 5/3, so the normal is (-0.8, 0.6), whose dot product with (3, 4) is zero. An upright segment
// would divide by zero and is answered beforehand.
pf::Point ZCLine::normalForU(float, int segment) const
{
    if (!hasSegment(segment))
        return {1, 0};
    pf::Point d
        = m_points[static_cast<std::size_t>(segment)] - m_points[static_cast<std::size_t>(segment) - 1];
    if (d.x == 0)
        return {1, 0};
    float m = -d.y / d.x;
    float n = std::sqrt(m * m + 1);
    return {m / n, 1 / n};
}

// ZCStraightLine

PF_DEFINE_CLASS(ZCStraightLine, ZCLine);

pf::Rect ZCStraightLine::computeBounds()
{
    if (!takeCornerPoints())
        return cornerBox();
    computeJoint();
    return cornerBox();
}

// Both angles point out of the line, from the neighboring corner toward the end, matching the
// convention of anglesFromArrowVectors.
void ZCStraightLine::computeJoint()
{
    std::size_t n = m_points.size();
    if (n < 2)
        return;
    m_headAngle = degrees(m_points[0].y - m_points[1].y, m_points[0].x - m_points[1].x);
    m_tailAngle = degrees(m_points[n - 1].y - m_points[n - 2].y, m_points[n - 1].x - m_points[n - 2].x);
}

pf::Point ZCStraightLine::headArrowVector() const
{
    return m_points.size() < 2 ? pf::Point{} : m_points[1] - m_points[0];
}

pf::Point ZCStraightLine::tailArrowVector() const
{
    std::size_t n = m_points.size();
    return n < 2 ? pf::Point{} : m_points[n - 2] - m_points[n - 1];
}

// Measures how far q lies from the line through both corners, after a cheap rejection of points
// beyond the segment's extent.
bool ZCStraightLine::segmentHit(pf::Point q, int segment, float e) const
{
    if (!hasSegment(segment))
        return false;
    pf::Point p = m_points[static_cast<std::size_t>(segment) - 1];
    pf::Point r = m_points[static_cast<std::size_t>(segment)];
    // A point is rejected when it is more than e past both corners on the same side. This also
    // limits the test to the segment, since the distance below is taken to the endless line.
    if ((q.x + e < p.x && q.x + e < r.x) || (p.x < q.x - e && r.x < q.x - e))
        return false;
    if ((q.y + e < p.y && q.y + e < r.y) || (p.y < q.y - e && r.y < q.y - e))
        return false;
    pf::Point d = p - r;
    float length = std::hypot(d.x, d.y);
    // Coinciding corners have no direction to normalize, so such a segment cannot be hit.
    if (length == 0)
        return false;
    pf::Point u = (1 / length) * d;
    pf::Point w = q - p;
    // s is the length of w along the segment; removing that part leaves the offset at right angles
    // to it. With p (0, 0), r (10, 0) and q (5, 2), the offset is (0, 2).
    float s = w.x * u.x + w.y * u.y;
    pf::Point perpendicular = w - s * u;
    // The two offset components are added rather than combined as a true distance, so the reach is
    // e for level and upright lines but about 0.7e for a 45 degree diagonal.
    return std::fabs(perpendicular.x) + std::fabs(perpendicular.y) <= e;
}

void ZCStraightLine::updateStaticPSArrays(int n)
{
    std::size_t count = static_cast<std::size_t>(std::max(n, 1));
    straightBuffer().reserve(2 * count, count, pf::UserPathOp::LineTo);
}

void ZCStraightLine::drawToIndexedVertex(int i, pf::Point offset)
{
    if (i >= 0 && static_cast<std::size_t>(i) < m_points.size())
        straightBuffer().put(static_cast<std::size_t>(i), m_points[static_cast<std::size_t>(i)] + offset);
}

// The count is limited to the corners present, so points left in the shared buffer by a longer
// line are not stroked.
void ZCStraightLine::doUserPath(int n)
{
    std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0)), m_points.size());
    straightBuffer().stroke(2 * count, count);
}

// ZCCurvedLine

PF_DEFINE_CLASS(ZCCurvedLine, ZCLine);

// calcSpline has to run before splineBounds, which builds its cubics from the slopes. With fewer
// than two corners the old segment bounds are dropped so they cannot outlive the corners they
// described.
pf::Rect ZCCurvedLine::computeBounds()
{
    if (!takeCornerPoints()) {
        m_splineBounds.clear();
        return cornerBox();
    }
    calcSpline();
    splineBounds();
    pf::Rect all = m_splineBounds[0];
    for (const pf::Rect& r : m_splineBounds)
        all = pf::unionRect(all, r);
    return all;
}

// Finds a slope at each corner so that neighboring cubics join with equal slope and curvature.
// Interior slopes D satisfy D[i-1] + 4 D[i] + D[i+1] = 3 (p[i+1] - p[i-1]), solved by one forward
// and one backward pass; the end slopes are fixed to the first and last chords. Two corners
// therefore give a straight line.
void ZCCurvedLine::calcSpline()
{
    std::size_t n = m_points.size();
    if (n < 2)
        return;
    for (std::vector<float>* v : {&m_gamma, &m_deltaX, &m_deltaY, &m_dx, &m_dy})
        v->resize(n);
    const std::vector<pf::Point>& p = m_points;
    m_gamma[0] = 0;
    for (std::size_t i = 1; i + 1 < n; ++i)
        m_gamma[i] = 1 / (4 - m_gamma[i - 1]);
    m_deltaX[0] = p[1].x - p[0].x;
    m_deltaY[0] = p[1].y - p[0].y;
    // Forward elimination: each row uses the already reduced row before it. For x values 0, 2, 0
    // the first delta is 2, gamma[1] is 1/4 and deltaX[1] is (0 - 2) / 4 = -0.5.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        m_deltaX[i] = (3 * (p[i + 1].x - p[i - 1].x) - m_deltaX[i - 1]) * m_gamma[i];
        m_deltaY[i] = (3 * (p[i + 1].y - p[i - 1].y) - m_deltaY[i - 1]) * m_gamma[i];
    }
    m_dx[n - 1] = m_deltaX[n - 1] = p[n - 1].x - p[n - 2].x;
    m_dy[n - 1] = m_deltaY[n - 1] = p[n - 1].y - p[n - 2].y;
    // Back substitution must run from the end, as each slope needs the one after it. Continuing
    // with x values 0, 2, 0, the last slope is -2, so the middle one is -0.5 - (1/4)(-2) = 0,
    // level at the peak. The loop condition tests before decrementing, so the unsigned index still
    // reaches 0.
    for (std::size_t i = n - 1; i-- > 0;) {
        m_dx[i] = m_deltaX[i] - m_gamma[i] * m_dx[i + 1];
        m_dy[i] = m_deltaY[i] - m_gamma[i] * m_dy[i + 1];
    }
    m_headAngle = degrees(-m_dy[0], -m_dx[0]);
    m_tailAngle = degrees(m_dy[n - 1], m_dx[n - 1]);
}

// Turns two corners and their slopes into the polynomial p + d0 u + c u² + d u³. At u = 1 the
// terms sum to the second corner and the derivative to its slope d1, which is what makes the
// segments meet. The segment must exist and calcSpline must have run for the current corners.
ZCCurvedLine::Cubic ZCCurvedLine::cubic(int segment) const
{
    auto i = static_cast<std::size_t>(segment);
    pf::Point p = m_points[i - 1];
    pf::Point d0 = tangent(i - 1);
    pf::Point d1 = tangent(i);
    pf::Point delta = m_points[i] - p;
    return {p, d0, 3 * delta - 2 * d0 - d1, -2 * delta + d0 + d1};
}

pf::Point ZCCurvedLine::Cubic::at(float u) const
{
    return p + u * (d0 + u * (c + u * d));
}

pf::Point ZCCurvedLine::Cubic::slope(float u) const
{
    return d0 + u * (2 * c + 3 * u * d);
}

// Bounds each segment separately, so that segmentHit can discard distant points without iterating.
// Needs at least two corners, because n - 1 is unsigned.
void ZCCurvedLine::splineBounds()
{
    std::size_t n = m_points.size();
    m_splineBounds.assign(n - 1, {});
    // The extremes of one axis of a cubic: its ends and its turning points strictly inside.
    auto extent = [](float p, float d0, float c, float d, float end, float& lo, float& hi) {
        lo = std::min(p, end);
        hi = std::max(p, end);
        // The axis turns where d0 + 2cu + 3du² is zero, at u = (-c ± root) / (3d) with root² = c²
        // - 3 d d0. If that square is not positive, the axis never reverses and its ends are the
        // extremes.
        float disc = c * c - 3 * d * d0;
        if (disc <= 0 || d == 0)
            return;
        float root = std::sqrt(disc);
        for (float u : {(root - c) / (3 * d), (-root - c) / (3 * d)})
            if (u > 0 && u < 1) {
                float v = p + u * (d0 + u * (c + u * d));
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    };
    for (std::size_t i = 1; i < n; ++i) {
        Cubic k = cubic(static_cast<int>(i));
        float x0, x1, y0, y1;
        extent(k.p.x, k.d0.x, k.c.x, k.d.x, m_points[i].x, x0, x1);
        extent(k.p.y, k.d0.y, k.c.y, k.d.y, m_points[i].y, y0, y1);
        float w = x1 - x0;
        float h = y1 - y0;
        // A flat side becomes 1, while small nonzero sides are kept as they are. The rectangle for
        // segment i is stored at index i - 1.
        m_splineBounds[i - 1] = {{x0, y0}, {w == 0 ? 1 : w, h == 0 ? 1 : h}};
    }
}

pf::Point ZCCurvedLine::headArrowVector() const
{
    return m_dx.empty() || m_points.size() < 2 ? pf::Point{} : tangent(0);
}

// Negated because the last slope runs out of the line at the tail, while an arrow vector points
// back into it.
pf::Point ZCCurvedLine::tailArrowVector() const
{
    std::size_t n = m_points.size();
    return n < 2 || m_dx.size() < n ? pf::Point{} : pf::Point{-m_dx[n - 1], -m_dy[n - 1]};
}

pf::Point ZCCurvedLine::pointForU(float u, int segment) const
{
    return hasSegment(segment) ? cubic(segment).at(u) : pf::Point{};
}

// Uses the curve's slope at u in place of the chord. A level tangent, or a vanishing one, gives
// (0, 1), and an upright one (1, 0), which leaves the division with a nonzero x.
pf::Point ZCCurvedLine::normalForU(float u, int segment) const
{
    if (!hasSegment(segment))
        return {0, 1};
    pf::Point t = cubic(segment).slope(u);
    if (t.y == 0)
        return {0, 1};
    if (t.x == 0)
        return {1, 0};
    float m = -t.y / t.x;
    float n = std::sqrt(m * m + 1);
    return {m / n, 1 / n};
}

// Searches for a point on the cubic within e of q by Newton's method on the squared distance,
// starting from a guess based on where q lies in the segment's box. It succeeds as soon as one
// iterate is close enough and gives up after ten.
bool ZCCurvedLine::segmentHit(pf::Point q, int segment, float e) const
{
    if (!hasSegment(segment))
        return false;
    pf::Rect grown = pf::insetRect(segmentBounds(segment), -e, -e);
    if (!pf::pointInRect(q, grown))
        return false;
    Cubic k = cubic(segment);
    pf::Point p = m_points[static_cast<std::size_t>(segment) - 1];
    pf::Point r = m_points[static_cast<std::size_t>(segment)];
    // Each part measures from the side of the box where the curve starts, so the guess grows from
    // the first corner to the second. For a straight run from (0, 0) to (10, 10) with e = 2, the
    // box spans -2 to 12; q = (5, 5) gives (7 + 7) / 28 = 0.5.
    float xPart = p.x <= r.x ? q.x - grown.minX() : grown.maxX() - q.x;
    float yPart = p.y <= r.y ? q.y - grown.minY() : grown.maxY() - q.y;
    float u = std::clamp((xPart + yPart) / (grown.size.width + grown.size.height), 0.0f, 1.0f);
    float e2 = e * e;
    for (int step = 0; step < 10; ++step) {
        pf::Point off = k.at(u) - q;
        float s = off.x * off.x + off.y * off.y;
        if (s <= e2)
            return true;
        pf::Point t = k.slope(u);
        // The derivative of s with respect to u, by the chain rule; s / ds is then the Newton step
        // toward zero distance.
        float ds = 2 * (off.x * t.x + off.y * t.y);
        float next = u - s / ds;
        // A vanishing derivative gives no step: the iterate stays where it is.
        u = std::isfinite(next) ? std::clamp(next, 0.0f, 1.0f) : u;
    }
    return false;
}

void ZCCurvedLine::updateStaticPSArrays(int n)
{
    std::size_t count = static_cast<std::size_t>(std::max(n, 1));
    // The first corner takes one point and each later one three, so three corners need 14
    // coordinates but only three operators: a move and two curves.
    curvedBuffer().reserve(6 * (count - 1) + 2, count, pf::UserPathOp::CurveTo);
}

void ZCCurvedLine::drawToIndexedVertex(int index, pf::Point offset)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size() || m_dx.size() < m_points.size())
        return;
    auto i = static_cast<std::size_t>(index);
    UserPathBuffer& buffer = curvedBuffer();
    if (i == 0) {
        buffer.put(0, m_points[0] + offset);
        return;
    }
    // Coordinates 6i-4 to 6i+1: the two control points, then the end point.
    std::size_t first = 3 * i - 2;
    // A Bezier control point lies a third of the end slope away from its end, forward from the
    // previous corner and backward from this one, hence the factor 0.333.
    buffer.put(first, m_points[i - 1] + 0.333f * tangent(i - 1));
    buffer.put(first + 1, m_points[i] - 0.333f * tangent(i));
    buffer.put(first + 2, m_points[i] + offset);
}

void ZCCurvedLine::doUserPath(int n)
{
    std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0)), m_points.size());
    // A single corner has no curve to stroke. The coordinate count 6 * count - 4 equals the size
    // reserved in updateStaticPSArrays for the same number of corners.
    if (count >= 2)
        curvedBuffer().stroke(6 * count - 4, count);
}

// ZCOrthogonalLine

PF_DEFINE_CLASS(ZCOrthogonalLine, ZCLine);

pf::Point ZCOrthogonalLine::vectorForSegment(std::size_t k) const
{
    return m_points[k + 1] - m_points[k];
}

// Leaves along the longer axis and arrives along the shorter; a tie counts as vertical. The vector
// (10, 4) starts Right and ends Down, with the alternates holding the same bend taken the other
// way round. An axis-aligned vector gets one direction for both, which computeSegments reads as a
// straight run.
void ZCOrthogonalLine::getDirectionsForSegment(std::size_t k)
{
    pf::Point v = vectorForSegment(k);
    Route& route = m_segments[k];
    int start, end;
    if (std::fabs(v.x) > std::fabs(v.y)) {
        start = v.x > 0 ? Right : Left;
        end = v.y == 0 ? start : v.y > 0 ? Down : Up;
    } else {
        start = v.y > 0 ? Down : Up;
        end = v.x == 0 ? start : v.x > 0 ? Right : Left;
    }
    route.startDirection = start;
    route.endDirection = end;
    route.altStartDirection = end;
    route.altEndDirection = start;
}

// Chooses the side on which the line enters the head graphic, then how many points the last
// segment needs to arrive that way. It replaces the count set by the general loop, and relies on
// startFixed and the directions already being in place.
void ZCOrthogonalLine::getEndDirectionsForLastSegment()
{
    std::size_t k = m_segments.size() - 1;
    pf::Point v = vectorForSegment(k);
    // A free head has no graphic to enter: it arrives along the segment's dominant axis, as if
    // its graphic were square.
    float w = 1;
    float h = 1;
    if (ZCLineGraphic* line = m_lineGraphic.get())
        if (ZCGraphic* head = line->headGraphic()) {
            w = head->bounds().size.width;
            h = head->bounds().size.height;
        }
    Route& route = m_segments[k];
    // Compares the segment's slope with the diagonal of the head's bounds. For a head 100 wide and
    // 20 high, the vector (30, 10) gives 600 against 1000, so the line enters vertically although
    // it travels further across.
    if (std::fabs(v.x * h) > std::fabs(v.y * w))
        route.endDirection = v.x > 0 ? Right : Left;
    else
        route.endDirection = v.y > 0 ? Down : Up;
    if (route.startFixed == 2) {
        if (route.startDirection != route.endDirection)
            route.pointCount = 2;
        else
            route.pointCount = v.x == 0 || v.y == 0 ? 1 : 3;
    } else {
        // A start that is still free switches to the other axis, so a single bend is enough.
        if (route.startDirection == route.endDirection)
            route.startDirection = route.altStartDirection;
        route.pointCount = 2;
    }
}

// Settles the route of each segment from head to tail, since an interior segment is checked
// against the final end direction of the one before it. A startFixed of 2 means the start may no
// longer change; the first segment and straight ones have it from the outset.
void ZCOrthogonalLine::computeSegments()
{
    std::size_t n = m_points.size();
    m_segments.assign(n < 2 ? 0 : n - 1, Route{});
    m_pointsBefore.assign(n, 0);
    if (n < 2)
        return;
    Route& first = m_segments[0];
    first.startFixed = 2;
    getDirectionsForSegment(0);
    first.pointCount = first.startDirection == first.endDirection ? 1 : 2;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        getDirectionsForSegment(k);
        Route& route = m_segments[k];
        bool straight = route.startDirection == route.endDirection;
        route.pointCount = straight ? 1 : 2;
        route.startFixed = straight ? 2 : 0;
        // Without the swap, the line would double back over the stretch it has just drawn. The
        // alternate route begins on the other axis and still ends at the same corner.
        if (opposites(m_segments[k - 1].endDirection, route.startDirection) && route.startFixed != 2) {
            route.startDirection = route.altStartDirection;
            route.endDirection = route.altEndDirection;
            route.startFixed = 2;
        }
    }
    getEndDirectionsForLastSegment();
    m_pointsBefore[0] = 0;
    m_pointsBefore[1] = 1;
    // Entry i is the buffer position of the first point written for corner i. Segment point counts
    // of 2, 1 and 3 give 0, 1, 3, 4, and realSize is then 7.
    for (std::size_t i = 2; i < n; ++i)
        m_pointsBefore[i] = m_pointsBefore[i - 1] + m_segments[i - 2].pointCount;
}

// Routes must be settled before the angles, which depend on the first and last directions. The
// corner box covers the whole route because each bend lies within the rectangle spanned by its
// segment's two corners.
pf::Rect ZCOrthogonalLine::computeBounds()
{
    takeCornerPoints();
    computeSegments();
    if (m_points.size() >= 2)
        anglesFromArrowVectors();
    return cornerBox();
}

int ZCOrthogonalLine::realSize() const
{
    int size = 1;
    for (const Route& route : m_segments)
        size += route.pointCount;
    return size;
}

int ZCOrthogonalLine::pointsBeforeIndex(int index) const
{
    if (index <= 0 || m_pointsBefore.empty())
        return 0;
    return m_pointsBefore[std::min(static_cast<std::size_t>(index), m_pointsBefore.size() - 1)];
}

// Keeps only the component along the axis on which the line leaves, so the arrow follows the first
// drawn stretch and not the diagonal to the next corner.
pf::Point ZCOrthogonalLine::headArrowVector() const
{
    if (m_segments.empty())
        return {};
    pf::Point v = m_points[1] - m_points[0];
    return isHorizontal(m_segments.front().startDirection) ? pf::Point{v.x, 0} : pf::Point{0, v.y};
}

pf::Point ZCOrthogonalLine::tailArrowVector() const
{
    if (m_segments.empty())
        return {};
    std::size_t n = m_points.size();
    pf::Point v = m_points[n - 2] - m_points[n - 1];
    return isHorizontal(m_segments.back().endDirection) ? pf::Point{v.x, 0} : pf::Point{0, v.y};
}

// Rebuilds the one, two or three stretches of the route from the corners and tests each as a thin
// rectangle grown by e. The comparisons are strict, so a tolerance of zero hits nothing.
bool ZCOrthogonalLine::segmentHit(pf::Point q, int segment, float e) const
{
    if (!hasSegment(segment) || static_cast<std::size_t>(segment) > m_segments.size())
        return false;
    pf::Point p = m_points[static_cast<std::size_t>(segment) - 1];
    pf::Point r = m_points[static_cast<std::size_t>(segment)];
    const Route& route = m_segments[static_cast<std::size_t>(segment) - 1];
    auto horizontal = [&](float y, float x1, float x2) {
        return std::min(x1, x2) - e < q.x && q.x < std::max(x1, x2) + e && y - e < q.y && q.y < y + e;
    };
    auto vertical = [&](float x, float y1, float y2) {
        return std::min(y1, y2) - e < q.y && q.y < std::max(y1, y2) + e && x - e < q.x && q.x < x + e;
    };
    bool across = isHorizontal(route.startDirection);
    switch (route.pointCount) {
    case 1:
        return across ? horizontal(p.y, p.x, r.x) : vertical(p.x, p.y, r.y);
    case 2:
        return across ? horizontal(p.y, p.x, r.x) || vertical(r.x, p.y, r.y)
                      : vertical(p.x, p.y, r.y) || horizontal(r.y, p.x, r.x);
    case 3:
        if (across) {
            float mx = (p.x + r.x) / 2;
            return horizontal(p.y, p.x, mx) || vertical(mx, p.y, r.y) || horizontal(r.y, mx, r.x);
        } else {
            float my = (p.y + r.y) / 2;
            return vertical(p.x, p.y, my) || horizontal(my, p.x, r.x) || vertical(r.x, my, r.y);
        }
    default:
        return false;
    }
}

void ZCOrthogonalLine::updateStaticPSArrays(int)
{
    auto count = static_cast<std::size_t>(realSize());
    orthogonalBuffer().reserve(2 * count, count, pf::UserPathOp::LineTo);
}

// Corners must be written in ascending order after updateStaticPSArrays, because each one
// continues from the last point in the buffer, including any offset given to it. The bends match
// those tested in segmentHit when no offset is applied.
void ZCOrthogonalLine::drawToIndexedVertex(int index, pf::Point offset)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size())
        return;
    auto i = static_cast<std::size_t>(index);
    UserPathBuffer& buffer = orthogonalBuffer();
    pf::Point end = m_points[i] + offset;
    if (i == 0) {
        buffer.put(0, end);
        return;
    }
    const Route& route = m_segments[i - 1];
    auto at = static_cast<std::size_t>(pointsBeforeIndex(index));
    pf::Point prev = buffer.get(at - 1);
    bool across = isHorizontal(route.startDirection);
    switch (route.pointCount) {
    case 1:
        buffer.put(at, end);
        break;
    case 2:
        // From (0, 0) to (10, 4), starting across, the bend is at (10, 0); starting vertically it
        // is at (0, 4).
        buffer.put(at, across ? pf::Point{end.x, prev.y} : pf::Point{prev.x, end.y});
        buffer.put(at + 1, end);
        break;
    case 3:
        if (across) {
            // The jog sits halfway: from (0, 0) to (10, 4) the points are (5, 0), (5, 4) and (10,
            // 4).
            float mx = (prev.x + end.x) / 2;
            buffer.put(at, {mx, prev.y});
            buffer.put(at + 1, {mx, end.y});
        } else {
            float my = (prev.y + end.y) / 2;
            buffer.put(at, {prev.x, my});
            buffer.put(at + 1, {end.x, my});
        }
        buffer.put(at + 2, end);
        break;
    default:
        break;
    }
}

// Takes its count from the route and not from the argument, since bends make the path longer than
// the list of corners.
void ZCOrthogonalLine::doUserPath(int)
{
    auto count = static_cast<std::size_t>(realSize());
    if (count >= 2)
        orthogonalBuffer().stroke(2 * count, count);
}
