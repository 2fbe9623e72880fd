#pragma once

#include <ZeltBase/ZGObject.h>
#include <cstddef>
#include <pf/Geometry.h>
#include <pf/Weak.h>
#include <vector>

class ZCLineGraphic;

// Turns the corner points of a line graphic into the drawn path: its bounds, hit tests along it,
// and the directions in which it leaves its first and last corner. Every derived value is computed
// by computeBounds from the corner points of that moment, which the path keeps: drawing and hit
// testing use that state only and never reach past the corners it was computed for.
//
// In this protocol "head" is the first corner and "tail" the last, and segment i (from 1) joins
// corner i-1 and corner i.
class ZCLine : public ZGObject {
public:
    PF_CLASS();

    virtual void initWithLineGraphic(ZCLineGraphic&);
    ZCLineGraphic* lineGraphic() const { return m_lineGraphic.get(); }

    // Takes the corner points, recomputes the derived state and both angles; answers the bounds.
    virtual pf::Rect computeBounds();
    // The number of corners the state was computed for.
    std::size_t computedCornerCount() const { return m_points.size(); }
    pf::Point cornerPoint(std::size_t index) const { return m_points[index]; }

    virtual bool segmentHit(pf::Point, int segment, float tolerance) const;
    // The first segment hit, from 1; 0 when none.
    int anySegmentHit(pf::Point, float tolerance) const;

    // Drawing: size the shared buffers, write each corner (with an offset), stroke in one call.
    virtual void updateStaticPSArrays(int cornerCount);
    virtual void drawToIndexedVertex(int index, pf::Point offset);
    virtual void doUserPath(int cornerCount);

    // Degrees, pointing out of the line at the first and at the last corner.
    float headAngle() const { return m_headAngle; }
    float tailAngle() const { return m_tailAngle; }
    // The direction into the path at the first and at the last corner.
    virtual pf::Point headArrowVector() const { return {}; }
    virtual pf::Point tailArrowVector() const { return {}; }
    virtual pf::Point pointForU(float u, int segment) const;
    virtual pf::Point normalForU(float u, int segment) const;

protected:
    // Copies the owner's corner points; false with fewer than two.
    bool takeCornerPoints();
    // The box of the corner points, seeded from the first; sides of less than 1 become 1.
    pf::Rect cornerBox() const;
    // Both angles from the arrow vectors.
    void anglesFromArrowVectors();
    bool hasSegment(int segment) const
    {
        return segment >= 1 && static_cast<std::size_t>(segment) < m_points.size();
    }

    pf::Weak<ZCLineGraphic> m_lineGraphic;
    std::vector<pf::Point> m_points;
    float m_headAngle{0};
    float m_tailAngle{0};
};

// A polyline through the corners.
class ZCStraightLine : public ZCLine {
public:
    PF_CLASS();

    pf::Rect computeBounds() override;
    void computeJoint();
    bool segmentHit(pf::Point, int segment, float tolerance) const override;
    void updateStaticPSArrays(int cornerCount) override;
    void drawToIndexedVertex(int index, pf::Point offset) override;
    void doUserPath(int cornerCount) override;
    pf::Point headArrowVector() const override;
    pf::Point tailArrowVector() const override;
};

// A cubic spline through the corners whose end tangents are the end chords.
class ZCCurvedLine : public ZCLine {
public:
    PF_CLASS();

    pf::Rect computeBounds() override;
    void calcSpline();
    void splineBounds();
    bool segmentHit(pf::Point, int segment, float tolerance) const override;
    void updateStaticPSArrays(int cornerCount) override;
    void drawToIndexedVertex(int index, pf::Point offset) override;
    void doUserPath(int cornerCount) override;
    pf::Point headArrowVector() const override;
    pf::Point tailArrowVector() const override;
    pf::Point pointForU(float u, int segment) const override;
    pf::Point normalForU(float u, int segment) const override;
    // The tangent solved at a corner.
    pf::Point tangent(std::size_t corner) const { return {m_dx[corner], m_dy[corner]}; }
    const pf::Rect& segmentBounds(int segment) const
    {
        return m_splineBounds[static_cast<std::size_t>(segment) - 1];
    }

private:
    struct Cubic {
        pf::Point p, d0, c, d;
        pf::Point at(float u) const;
        pf::Point slope(float u) const;
    };
    Cubic cubic(int segment) const;

    std::vector<float> m_gamma, m_deltaX, m_deltaY, m_dx, m_dy;
    std::vector<pf::Rect> m_splineBounds;
};

// Every segment routed as horizontal and vertical legs.
class ZCOrthogonalLine : public ZCLine {
public:
    PF_CLASS();

    // Directions: towards decreasing y, increasing y, increasing x, decreasing x.
    enum Direction : int { Up = 0, Down = 1, Right = 2, Left = 3 };
    static bool isHorizontal(int direction) { return direction >= 2; }
    static bool opposites(int a, int b) { return (a ^ b) == 1; }

    // One segment's route, record k for the segment from corner k to corner k+1.
    struct Route {
        int pointCount{1};
        int startDirection{0};
        int endDirection{0};
        int altStartDirection{0};
        int altEndDirection{0};
        int startFixed{0};
    };

    pf::Rect computeBounds() override;
    bool segmentHit(pf::Point, int segment, float tolerance) const override;
    void updateStaticPSArrays(int cornerCount) override;
    void drawToIndexedVertex(int index, pf::Point offset) override;
    void doUserPath(int cornerCount) override;
    pf::Point headArrowVector() const override;
    pf::Point tailArrowVector() const override;

    // The points of the whole path; 1 with no segments.
    int realSize() const;
    // Where the points of the segment ending at corner `index` start.
    int pointsBeforeIndex(int index) const;
    const std::vector<Route>& routes() const { return m_segments; }

private:
    void computeSegments();
    void getDirectionsForSegment(std::size_t record);
    void getEndDirectionsForLastSegment();
    pf::Point vectorForSegment(std::size_t record) const;

    std::vector<Route> m_segments;
    // pointsBeforeIndex for every corner, so that indexing is linear in all.
    std::vector<int> m_pointsBefore;
};
