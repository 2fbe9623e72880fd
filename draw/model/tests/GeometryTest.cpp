/*
 * Checks the geometry helpers for nearest point, crossing, parallelism, slope and distance on
 * small cases, including inputs where a plain formula would divide by zero or overflow.
 */
#include <ZeltDraw/Geometry.h>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(Geometry, NearestPointsOnSegments)
{
    // Points beyond an end get that end, and a segment of no length gives its single point.
    struct Case {
        pf::Point p;
        pf::Point a;
        pf::Point b;
        pf::Point nearest;
    } cases[] = {
        {{5, 5}, {0, 0}, {10, 0}, {5, 0}},
        {{-3, 4}, {0, 0}, {10, 0}, {0, 0}},
        {{15, 1}, {0, 0}, {10, 0}, {10, 0}},
        {{7, 7}, {3, 3}, {3, 3}, {3, 3}},
        {{0, 0}, {2, 2}, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(zcgNearestPointOnSegment(c.p, c.a, c.b), c.nearest);
    }
    // The perpendicular to a vertical segment is nearly, not exactly, horizontal.
    pf::Point foot = zcgNearestPointOnSegment({4, 6}, {0, 0}, {0, 10});
    EXPECT_EQ(foot.x, 0);
    EXPECT_NEAR(foot.y, 6, 1e-4);
}

TEST(Geometry, LinesMeetOrAreParallel)
{
    ZCGLine rising{0, 0, 1, 1};
    ZCGLine falling{0, 2, 1, -1};
    EXPECT_EQ(zcgLinesIntersection(rising, falling), (pf::Point{1, 1}));
    EXPECT_FALSE(zcgLinesAreParallel(rising, falling));
    ZCGLine steep{0, 0, 2, 4};
    ZCGLine alongside{5, 0, 1, 2};
    // Direction (2, 4) is twice (1, 2), so there is no crossing and the zero point is returned. A
    // real crossing can lie there too, so the result alone does not prove the lines parallel;
    // zcgLinesAreParallel does.
    EXPECT_EQ(zcgLinesIntersection(steep, alongside), pf::ZeroPoint);
    EXPECT_TRUE(zcgLinesAreParallel(steep, alongside));
    // So nearly parallel that the crossing lies beyond any float.
    pf::Point far = zcgLinesIntersection({0, 0, 1, 1e-30f}, {0, 1e30f, 1, 0});
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y));
}

TEST(Geometry, SlopesAreChangesInXPerY)
{
    // The direction (3, 6) has slope 3 / 6 = 0.5 and perpendicular -1 / 0.5 = -2. Where y does not
    // change, 1000000 stands in for an infinite slope. -0.0f compares equal to 0, so its sign is
    // not checked.
    struct Case {
        ZCGLine line;
        float slope;
        float perpendicular;
    } cases[] = {
        {{0, 0, 3, 0}, 1000000, -0.0f},
        {{0, 0, 3, 6}, 0.5f, -2},
        {{0, 0, 0, 5}, 0, 1000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zcgLineSlope(c.line), c.slope);
        EXPECT_EQ(zcgLinePerpendicularSlope(c.line), c.perpendicular);
    }
    ZCGLine line;
    zcgLineOnPointWithSlope(&line, {1, 2}, 0.25f);
    EXPECT_EQ(zcgLineSlope(line), 0.25f);
    zcgLineOnPoints(&line, {1, 2}, {4, 8});
    EXPECT_EQ(zcgLineSlope(line), 0.5f);
    EXPECT_EQ(zcgDistanceBetweenPoints({0, 0}, {3, 4}), 5.0f);
}

} // namespace
