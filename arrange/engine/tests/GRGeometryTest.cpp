/*
 * Checks the integer geometry types: rectangles described by a centre and a size, plain sizes,
 * points and an integer holder. A test builds a value, changes it through a setter or a combining
 * call and reads the edges back, which pins how an odd size is shared between the two sides. The
 * overflow tests push the same calls past 32 bits and expect wide products but clamped coordinates
 * and sizes.
 */
#include "gr/GRGeometry.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

struct Edges {
    long left, right, bottom, top;
    bool operator==(const Edges&) const = default;
};

// Gathers the edges so that one comparison covers the whole rectangle. The order is left, right,
// bottom, top, while the four-number GRRect constructor takes two corners as x, y, x, y.
Edges edgesOf(const GRRect& r)
{
    return {r.left(), r.right(), r.bottom(), r.top()};
}

void PrintTo(const Edges& e, std::ostream* out)
{
    *out << "{" << e.left << ", " << e.right << ", " << e.bottom << ", " << e.top << "}";
}

constexpr long kMax32 = INT32_MAX;

TEST(GRRect, OddSizesGiveTheExtraUnitToTheRightAndTop)
{
    struct Case {
        long width;
        long left, right;
    };
    // The lower half is the size divided by two and rounded down: width 5 about 0 gives left -2,
    // and the remaining 3 units go to the right.
    for (const Case& c : {Case{5, -2, 3}, Case{4, -2, 2}, Case{1, 0, 1}, Case{0, 0, 0}}) {
        GRRect r(c.width, 0);
        EXPECT_EQ(r.left(), c.left) << c.width;
        EXPECT_EQ(r.right(), c.right) << c.width;
    }
    GRRect tall(GRPoint(0, 10), 0, 5);
    EXPECT_EQ(tall.bottom(), 8);
    EXPECT_EQ(tall.top(), 13);
    EXPECT_EQ(GRRect().width(), 40);
    EXPECT_EQ(GRRect(-3, 7).width(), 0);
}

TEST(GRRect, SizeSettersIgnoreNegativeValues)
{
    GRRect r(10, 20);
    EXPECT_EQ(r.width(-1), 10);
    EXPECT_EQ(r.height(-5), 20);
    EXPECT_EQ(r.width(7), 7);
}

TEST(GRRect, EdgeSettersKeepTheOppositeEdge)
{
    GRRect r(GRPoint(0, 0), 10, 10); // -5..5
    EXPECT_EQ(r.left(6), -5); // beyond the right edge: refused
    EXPECT_EQ(r.width(), 10);
    EXPECT_EQ(r.left(5), 5); // onto the right edge: width 0
    EXPECT_EQ(edgesOf(r), (Edges{5, 5, -5, 5}));

    // An edge setter has to move the centre as well as the size. For 8 the width becomes 13 and
    // the centre 1, so left is 1 - 6 = -5 and right is 1 + 7 = 8. Rounding the centre the other
    // way would shift the opposite edge by one.
    for (long newRight : {8L, 9L, 20L}) {
        GRRect s(GRPoint(0, 0), 10, 10);
        EXPECT_EQ(s.right(newRight), newRight);
        EXPECT_EQ(s.left(), -5);
        EXPECT_EQ(s.top(newRight), newRight);
        EXPECT_EQ(s.bottom(), -5);
        EXPECT_EQ(s.bottom(-newRight), -newRight);
        EXPECT_EQ(s.top(), newRight);
    }
}

TEST(GRRect, SetCornersTakesCornersInAnyOrder)
{
    GRRect r(10, 0, 0, 5);
    EXPECT_EQ(edgesOf(r), (Edges{0, 10, 0, 5}));
    EXPECT_EQ(r.x(), 5);
    EXPECT_EQ(r.y(), 2);
}

TEST(GRRect, IntersectionTests)
{
    const GRRect base(0, 0, 10, 10);
    struct Case {
        GRRect other;
        bool intersects;
    };
    const Case cases[] = {
        {GRRect(10, 0, 20, 10), true}, // shares an edge
        {GRRect(10, 10, 20, 20), true}, // shares a corner
        {GRRect(-5, 3, 15, 7), true}, // a cross: no corner inside the other
        {GRRect(2, 2, 4, 4), true}, // inside
        {GRRect(11, 0, 20, 10), false},
        {GRRect(0, -10, 10, -1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.intersects(&c.other), c.intersects) << edgesOf(c.other).left;
        EXPECT_EQ(c.other.intersects(&base), c.intersects);
    }
    EXPECT_FALSE(base.intersects(nullptr));
}

TEST(GRRect, UnionAndIntersection)
{
    const GRRect a(0, 0, 10, 10);
    const GRRect b(20, 0, 30, 10);
    const GRRect null(0, 0);
    EXPECT_EQ(edgesOf(a.calculateUnion(b)), (Edges{0, 30, 0, 10}));
    EXPECT_EQ(edgesOf(a.calculateIntersection(b)), (Edges{10, 20, 0, 10})); // the gap between them
    EXPECT_EQ(a.calculateUnion(null), a);
    // A null operand counts as absent, not as a point at the origin, which would cut the result
    // down to that point.
    EXPECT_EQ(null.calculateIntersection(a), a);
}

TEST(GRRect, UpdateBoundsGrowsOnlyWhenNeeded)
{
    GRRect r(0, 0, 10, 10);
    const GRRect inside(2, 2, 5, 5);
    EXPECT_EQ(r.updateBounds(&inside), 0);
    EXPECT_EQ(edgesOf(r), (Edges{0, 10, 0, 10}));
    const GRRect wider(-4, 3, 13, 4);
    EXPECT_EQ(r.updateBounds(&wider), 1);
    EXPECT_EQ(edgesOf(r), (Edges{-4, 13, 0, 10}));
    const GRPoint above(5, 21);
    EXPECT_EQ(r.updateBounds(&above), 1);
    EXPECT_EQ(edgesOf(r), (Edges{-4, 13, 0, 21}));
}

TEST(GRRect, InflateKeepsTheCentreAndRefusesNegativeSizes)
{
    GRRect r(GRPoint(3, 4), 4, 6);
    // The amount applies to both sides of an axis, and the axes are judged separately: the width
    // would be 4 - 2 * 3 = -2 and stays 4, while the height goes from 6 to 8.
    r.inflate(-3, 1);
    EXPECT_EQ(r.width(), 4);
    EXPECT_EQ(r.height(), 8);
    EXPECT_EQ(r.x(), 3);
    const GRRect grown = r.inflatedBy(GRSize(2, 0));
    EXPECT_EQ(grown.width(), 8);
    EXPECT_EQ(r.width(), 4);
}

TEST(GRRect, NullnessAndEquality)
{
    EXPECT_TRUE(GRRect(0, 0).isNull());
    EXPECT_FALSE(GRRect(GRPoint(1, 0), 0, 0).isNull());
    EXPECT_EQ(GRRect(4, 4), GRRect(4, 4));
    EXPECT_NE(GRRect(4, 4), GRRect(GRPoint(1, 0), 4, 4));
}

TEST(GRRect, CopyProtocolThroughABasePointer)
{
    GRRect source(GRPoint(7, -3), 11, 13);
    GRRect target;
    GRObject* base = &target;
    base->vCopy(&source);
    EXPECT_EQ(target, source);
    base->vCopy(nullptr);
    EXPECT_EQ(target, source);
    GRRect& same = target;
    target = same;
    EXPECT_EQ(target, source);
    GRRect copy(source);
    EXPECT_EQ(copy, source);
}

TEST(GRSize, Magnitude)
{
    EXPECT_EQ(GRSize(3, 4).Magnitude(), 5);
    EXPECT_EQ(GRSize(1, 1).Magnitude(), 1);
    EXPECT_EQ(GRSize(0, 0).Magnitude(), 0);
}

// Products and sums that leave 32 bits are formed in 64 bits and saturate.
TEST(GRGeometryOverflow, ProductsAreWideAndSaturate)
{
    EXPECT_EQ(GRSize(INT32_MIN, INT32_MIN).Magnitude(), 3037000499L); // sqrt(2) * 2^31
    // The sum of squares is 5000000000, beyond 32 bits; its root, about 70710.68, is cut down
    // rather than rounded.
    EXPECT_EQ(GRSize(50000, 50000).Magnitude(), 70710);
    EXPECT_EQ(GRRect(100000, 100000).area(), 10000000000L);
    EXPECT_EQ(GRRect(kMax32, kMax32).area(), kMax32 * kMax32);

    GRRect wide(kMax32 - 10, 10);
    // Adding LONG_MAX on both sides would overflow even 64 bits, so the sum must saturate before
    // the size is clamped.
    wide.inflate(kMax32, LONG_MAX);
    EXPECT_EQ(wide.width(), kMax32);
    EXPECT_EQ(wide.height(), kMax32);
    wide.inflate(LONG_MIN, 0);
    EXPECT_EQ(wide.width(), kMax32); // a negative result is refused

    GRRect far(GRPoint(kMax32, 0), kMax32, 2);
    // The centre and the width each fit 32 bits, but an edge derived from them need not, so edges
    // are not clamped.
    EXPECT_EQ(far.right(), kMax32 + kMax32 / 2 + 1);
    GRPoint clamped(LONG_MAX, LONG_MIN);
    EXPECT_EQ(clamped.x(), kMax32);
    EXPECT_EQ(clamped.y(), INT32_MIN);
}

TEST(GRInt, StoresItsValue)
{
    GRInt mark;
    EXPECT_EQ(mark.value(), 0);
    EXPECT_EQ(mark.value(9), 9);
    GRInt copy(mark);
    EXPECT_EQ(copy.value(), 9);
}

} // namespace
