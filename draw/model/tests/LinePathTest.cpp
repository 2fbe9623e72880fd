/*
 * Checks the geometry of line paths in their straight, curved and orthogonal shapes: which segment
 * a point hits, what bounds and tangents come out, and which points are stroked. A test builds a
 * line from its corners with lineThrough, then either questions the path object behind
 * line->line() or compares the stroked points with expectPoints. Segments are numbered from 1,
 * which leaves 0 free as the answer of anySegmentHit for a miss, while corner indices start at 0.
 */
#include "LineFixtures.h"

#include <cmath>

namespace {

using LinePathTest = LineTest;

void expectPoints(const std::vector<pf::Point>& actual, const std::vector<pf::Point>& expected)
{
    // A size mismatch returns from this helper, so the loop cannot index past a shorter actual
    // list; the calling test still runs on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "point " << i;
    }
}

TEST_F(LinePathTest, StraightHitsWithinTheSumOfThePerpendicularComponents)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {100, 100}, {200, 0}});
    ZCLine& path = *line->line();
    ASSERT_TRUE(path.isKindOf(ZCStraightLine::classObject()));
    // (52, 48) lies (2, -2) off the first segment at (50, 50).
    EXPECT_TRUE(path.segmentHit({52, 48}, 1, 4));
    // The offsets add up to 2 + 2 = 4, so a tolerance of 4 hits and 3.9 misses. The straight
    // distance, about 2.83, would pass both.
    EXPECT_FALSE(path.segmentHit({52, 48}, 1, 3.9f));
    EXPECT_EQ(path.anySegmentHit({52, 48}, 4), 1);
    EXPECT_EQ(path.anySegmentHit({150, 50}, 1), 2);
    EXPECT_EQ(path.anySegmentHit({100, 100}, 1), 1) << "the corner of both segments counts for the first";
    EXPECT_EQ(path.anySegmentHit({100, 0}, 3), 0);
    EXPECT_FLOAT_EQ(path.headAngle(), -135);
    EXPECT_FLOAT_EQ(path.tailAngle(), -45);
}

TEST_F(LinePathTest, CurvedSolvesTheTangentsWithTheEndChordsFixed)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {10, 10}, {20, 0}}, ZCLineGraphic::Curved);
    auto& path = dynamic_cast<ZCCurvedLine&>(*line->line());
    // The end tangents equal the end chords, (10, 10) and (10, -10). The middle one, m, follows
    // from first + 4m + last = 3 * (20, 0), which gives 4m = (40, 0) and m = (10, 0).
    EXPECT_EQ(path.tangent(0), (pf::Point{10, 10}));
    EXPECT_EQ(path.tangent(1), (pf::Point{10, 0}));
    EXPECT_EQ(path.tangent(2), (pf::Point{10, -10}));
    // On the first segment, x = 10u and y = 10u + 10u² - 10u³.
    EXPECT_EQ(path.pointForU(1, 1), (pf::Point{10, 10}));
    // At u = 0.5 the curve passes through (5, 6.25). The point at 5.6 is 0.65 away from it, the
    // one at 9 is 2.75 away.
    EXPECT_TRUE(path.segmentHit({5, 5.6f}, 1, 1));
    EXPECT_FALSE(path.segmentHit({5, 9}, 1, 1));
}

TEST_F(LinePathTest, TwoCornerCurveIsItsChordWithControlPointsAtAThird)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 10}, {90, 10}}, ZCLineGraphic::Curved);
    auto& path = dynamic_cast<ZCCurvedLine&>(*line->line());
    EXPECT_EQ(path.segmentBounds(1), pf::makeRect(0, 10, 90, 1)) << "an axis without extent counts 1";
    // The third is taken as 0.333: 90 * 0.333 = 29.97, and 90 - 29.97 = 60.03. Exact thirds, 30
    // and 60, would miss by 0.03 and fail the tolerance of 0.001.
    expectPoints(strokedPath(drawn(*line)), {{0, 10}, {29.97f, 10}, {60.03f, 10}, {90, 10}});
}

TEST_F(LinePathTest, OrthogonalEntersTheHeadGraphicThroughTheSideItsDiagonalPicks)
{
    // The line rises 40 over 100, a slope of 0.4. That is flatter than the square's diagonal,
    // slope 1, and the path arrives sideways after a bend halfway at x = 50; it is steeper than
    // the wide box's 0.1, and the path arrives vertically.
    struct Case {
        pf::Size head;
        std::vector<pf::Point> path;
    } cases[] = {
        {{50, 50}, {{0, 0}, {50, 0}, {50, 40}, {100, 40}}},
        {{200, 20}, {{0, 0}, {100, 0}, {100, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.width);
        pf::Ref<ZCGraphic> box = graphic(pf::makeRect(0, 0, c.head.width, c.head.height));
        pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {100, 40}}, ZCLineGraphic::Orthogonal);
        // Attached towards its outline without moving the corner: the head's point stays (100, 40).
        line->headVertex()->setPosition(0);
        line->headVertex()->setGraphic(box.get());
        line->resetBounds();
        expectPoints(strokedPath(drawn(*line)), c.path);
    }
}

TEST_F(LinePathTest, OrthogonalNeverDoublesBackAtACorner)
{
    // The second segment would leave upwards, opposite to the first one's arrival downwards.
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {100, 10}, {130, -30}}, ZCLineGraphic::Orthogonal);
    auto& path = dynamic_cast<ZCOrthogonalLine&>(*line->line());
    ASSERT_EQ(path.routes().size(), 2u);
    EXPECT_EQ(path.routes()[0].endDirection, ZCOrthogonalLine::Down);
    EXPECT_EQ(path.routes()[1].startDirection, ZCOrthogonalLine::Right);
    // The first route contributes (0, 0), (100, 0) and (100, 10); the second adds two more,
    // because the corner they share is counted once.
    EXPECT_EQ(path.pointsBeforeIndex(2), 3);
    EXPECT_EQ(path.realSize(), 5);
    expectPoints(strokedPath(drawn(*line)), {{0, 0}, {100, 0}, {100, 10}, {130, 10}, {130, -30}});
    // Hits are measured against the routed legs, not the chord between corners: at x = 50 the
    // chord is at y = 5, out of reach of a tolerance of 2.
    EXPECT_EQ(path.anySegmentHit({50, 0}, 2), 1);
    EXPECT_EQ(path.anySegmentHit({130, -10}, 2), 2);
}

TEST_F(LinePathTest, BoundsOfLinesFarFromTheOriginStayTight)
{
    // Both signs matter: a minimum that started from zero would stretch the bounds at 20000, a
    // maximum that started from zero would do so at -20000.
    for (float at : {20000.0f, -20000.0f}) {
        SCOPED_TRACE(at);
        for (int shape : {ZCLineGraphic::Straight, ZCLineGraphic::Orthogonal}) {
            pf::Ref<ZCLineGraphic> line = lineThrough({{at, at}, {at + 100, at + 50}}, shape);
            EXPECT_EQ(line->bounds(), pf::makeRect(at, at, 100, 50));
            EXPECT_FALSE(line->hit({0, 0}));
        }
    }
}

TEST_F(LinePathTest, DrawingAndHittingNeverReachPastTheCornersThePathWasComputedFor)
{
    for (int shape : {ZCLineGraphic::Curved, ZCLineGraphic::Straight, ZCLineGraphic::Orthogonal}) {
        SCOPED_TRACE(shape);
        pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {50, 50}, {100, 0}, {150, 50}}, shape);
        // A corner goes without an update, as undo may take it.
        line->removeCornerAtIndex(1);
        EXPECT_FALSE(line->hit({50, 50}));
        std::vector<pf::Point> points = strokedPath(drawn(*line));
        EXPECT_EQ(points.front(), (pf::Point{0, 0}));
        EXPECT_EQ(points.back(), (pf::Point{150, 50}));
        // The higher index goes first, since removing corner 1 would shift the one after it. A
        // single corner is left, which neither draws nor hits, even at its own point.
        line->removeCornerAtIndex(2);
        line->removeCornerAtIndex(1);
        EXPECT_TRUE(drawn(*line).empty());
        EXPECT_FALSE(line->hit({0, 0}));
    }
}

} // namespace
