/*
 * Pins down the edge rules of the rectangle functions with small hand-computed cases. Empty
 * rectangles, those with a zero or negative side, get special care: unions skip them, nothing
 * contains them, and empty results come back as ZeroRect. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>
#include <pf/Geometry.h>

namespace {

using pf::makeRect;

TEST(Geometry, MouseInRectEdgeRules)
{
    // Covers x from 10 to 40 and y from 20 to 60, so the cases below sit on an edge, inside, or
    // just outside.
    const pf::Rect r = makeRect(10, 20, 30, 40);
    struct Case {
        pf::Point p;
        bool unflipped, flipped;
    };
    const Case cases[] = {
        {{10, 30}, true, true}, // left edge belongs
        {{40, 30}, false, false}, // right edge does not
        {{20, 20}, false, true}, // minimum y: only when flipped
        {{20, 60}, true, false}, // maximum y: only when not flipped
        {{20, 40}, true, true},
        {{9.99f, 40}, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(pf::mouseInRect(c.p, r, false), c.unflipped);
        EXPECT_EQ(pf::mouseInRect(c.p, r, true), c.flipped);
        // pointInRect has no flipped argument and must agree with the flipped rule, where the
        // minimum y belongs and the maximum does not.
        EXPECT_EQ(pf::pointInRect(c.p, r), c.flipped);
    }
    EXPECT_FALSE(pf::pointInRect({0, 0}, pf::ZeroRect));
}

TEST(Geometry, UnionIgnoresEmptyRectangles)
{
    const pf::Rect a = makeRect(0, 0, 10, 10), b = makeRect(5, -5, 10, 10);
    EXPECT_EQ(pf::unionRect(a, b), makeRect(0, -5, 15, 15));
    // With zero width it adds nothing; counted by its origin, it would stretch the result to x
    // 100.
    EXPECT_EQ(pf::unionRect(a, makeRect(100, 100, 0, 5)), a);
    EXPECT_EQ(pf::unionRect(makeRect(-50, -50, 5, -1), a), a);
    EXPECT_EQ(pf::unionRect(pf::ZeroRect, makeRect(3, 3, 0, 0)), pf::ZeroRect);
}

TEST(Geometry, IntersectionOfTouchingRectanglesIsEmpty)
{
    const pf::Rect a = makeRect(0, 0, 10, 10);
    EXPECT_EQ(pf::intersectionRect(a, makeRect(5, 5, 10, 10)), makeRect(5, 5, 5, 5));
    // The two share only the line x = 10, which has no area.
    EXPECT_EQ(pf::intersectionRect(a, makeRect(10, 0, 5, 5)), pf::ZeroRect);
    EXPECT_TRUE(pf::isEmptyRect(pf::intersectionRect(a, makeRect(20, 20, 1, 1))));
    EXPECT_TRUE(pf::intersectsRect(a, makeRect(9, 9, 1, 1)));
    EXPECT_FALSE(pf::intersectsRect(a, makeRect(10, 10, 1, 1)));
    EXPECT_TRUE(pf::containsRect(a, makeRect(0, 0, 10, 10)));
    EXPECT_FALSE(pf::containsRect(a, makeRect(1, 1, 0, 5)));
    EXPECT_FALSE(pf::containsRect(a, makeRect(1, 1, 10, 5)));
}

TEST(Geometry, InsetOffsetIntegralAndEmpty)
{
    const pf::Rect r = makeRect(1.5f, 2.25f, 10, 4);
    EXPECT_EQ(pf::insetRect(r, 1, 1), makeRect(2.5f, 3.25f, 8, 2));
    EXPECT_EQ(pf::insetRect(r, -2, -1), makeRect(-0.5f, 1.25f, 14, 6));
    EXPECT_EQ(pf::offsetRect(r, 1, -1), makeRect(2.5f, 1.25f, 10, 4));
    // Edges move outward to whole numbers: x 1.5 to 11.5 becomes 1 to 12, and y 2.25 to 6.25
    // becomes 2 to 7.
    EXPECT_EQ(pf::integralRect(r), makeRect(1, 2, 11, 5));
    EXPECT_EQ(pf::integralRect(makeRect(1.5f, 1.5f, 0, 3)), pf::ZeroRect);
    EXPECT_TRUE(pf::isEmptyRect(makeRect(0, 0, 0, 5)));
    EXPECT_TRUE(pf::isEmptyRect(makeRect(0, 0, 5, -1)));
    EXPECT_FALSE(pf::isEmptyRect(makeRect(0, 0, 0.001f, 0.001f)));
    EXPECT_TRUE(pf::equalRects(r, r));
    // The comparison is exact, with no tolerance for rounding.
    EXPECT_FALSE(pf::equalPoints({0, 0}, {0, 1e-7f}));
    EXPECT_EQ(r.maxX(), 11.5f);
    EXPECT_EQ(r.midY(), 4.25f);
}

} // namespace
