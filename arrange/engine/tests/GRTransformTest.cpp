/*
 * Sets the world and device rectangles of a transform and compares its conversions with values
 * worked out by hand. A conversion takes the distance from the left or bottom edge of one
 * rectangle, scales it by the ratio of the extents and adds the matching edge of the other. Mode 1
 * scales the axes independently. In mode 2, the default, finalSetup() reshapes the world rectangle
 * to get one common scale, so it has to run after the rectangles are set and before the
 * conversions.
 */
#include "gr/GRTransform.h"

#include "gr/plain/GRTransform.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each rectangle is given by its centre and extents, world first. The writes go straight into the
// transform, and calling finalSetup() is left to the test.
void setRects(GRTransform& t, long wx, long wy, long ww, long wh, long dx, long dy, long dw, long dh)
{
    *t.pWorldRect() = GRRect(GRPoint(wx, wy), ww, wh);
    *t.pDeviceRect() = GRRect(GRPoint(dx, dy), dw, dh);
}

TEST(GRTransform, DefaultsAndCopy)
{
    GRTransform t;
    EXPECT_EQ(t.mappingMode(), 2);
    EXPECT_EQ(t.pWorldRect()->width(), 40);
    EXPECT_EQ(t.pDeviceRect()->height(), 40);
    EXPECT_EQ(t.xToDevice(17), 17);
    t.mappingMode(1);
    setRects(t, 1, 2, 3, 4, 5, 6, 7, 8);
    GRTransform copy(t);
    EXPECT_EQ(copy.mappingMode(), 1);
    EXPECT_EQ(*copy.pDeviceRect(), *t.pDeviceRect());
    GRTransform assigned;
    static_cast<GRObject&>(assigned).vCopy(&t);
    EXPECT_EQ(*assigned.pWorldRect(), *t.pWorldRect());
}

TEST(GRTransform, UniformModeTakesTheDeviceProportions)
{
    GRTransform t;
    // The larger of 100 / 200 and 100 / 100 makes 1 world unit per device unit, so the world grows
    // to 200 x 100.
    setRects(t, 0, 0, 100, 100, 0, 0, 200, 100);
    EXPECT_EQ(t.finalSetup(), 0);
    EXPECT_EQ(t.pWorldRect()->width(), 200);
    EXPECT_EQ(t.pWorldRect()->height(), 100);
    EXPECT_EQ(t.xToDevice(-100), -100);
    EXPECT_EQ(t.xToDevice(99), 99);

    setRects(t, 0, 0, 100, 100, 0, 0, 50, 50);
    t.finalSetup();
    EXPECT_EQ(t.pWorldRect()->width(), 100); // equal proportions: unchanged
}

TEST(GRTransform, IndependentModeMapsEachAxis)
{
    GRTransform t;
    t.mappingMode(1);
    setRects(t, 0, 0, 100, 100, 25, 50, 50, 100);
    EXPECT_EQ(t.finalSetup(), 0);
    EXPECT_EQ(t.pWorldRect()->width(), 100); // mode 1 leaves the rectangles alone
    // The world starts at -50 and the device at 0, so 0 maps to 50 * 50 / 100 = 25.
    EXPECT_EQ(t.xToDevice(-50), 0);
    EXPECT_EQ(t.xToDevice(0), 25);
    EXPECT_EQ(t.xToDevice(50), 50);
    EXPECT_EQ(t.yToDevice(0), 50);
}

TEST(GRTransform, QuotientsTruncateTowardZero)
{
    GRTransform t;
    t.mappingMode(1);
    // Whole-number halving puts the world's left edge at 1 - 3 / 2 = 0. Then -2 * 1 / 3 gives 0,
    // where rounding down would give -1.
    setRects(t, 1, 0, 3, 10, 0, 0, 1, 10);
    EXPECT_EQ(t.xToDevice(2), 0);
    EXPECT_EQ(t.xToDevice(-2), 0);
}

TEST(GRTransform, RoundTripsStayWithinOneDeviceUnit)
{
    GRTransform t;
    // The ratios are 1000 / 300 and 600 / 200; the larger one makes a device unit 3.33 world
    // units, so a trip through whole device units can shift a world value by up to 4.
    setRects(t, 500, -300, 1000, 600, 0, 0, 300, 200);
    ASSERT_EQ(t.finalSetup(), 0);
    for (long device = -150; device <= 150; device += 7) {
        EXPECT_NEAR(t.xToDevice(t.xToWorld(device)), device, 1);
        EXPECT_NEAR(t.yToDevice(t.yToWorld(device)), device, 1);
    }
    for (long world = -1000; world <= 1000; world += 13) {
        EXPECT_NEAR(t.xToWorld(t.xToDevice(world)), world, 4);
        EXPECT_NEAR(t.yToWorld(t.yToDevice(world)), world, 4);
    }
}

TEST(GRTransform, ScalingPointsAndRectangles)
{
    GRTransform t;
    t.mappingMode(1);
    setRects(t, 0, 0, 100, 100, 0, 0, 50, 200);
    GRPoint offset(10, 10);
    offset.scale(&t);
    EXPECT_EQ(offset.x(), 5);
    EXPECT_EQ(offset.y(), 20);
    GRRect r(0, 0, 20, 10);
    r.scale(&t);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.right(), 10);
    EXPECT_EQ(r.bottom(), 0);
    EXPECT_EQ(r.top(), 20);
    EXPECT_EQ(r.x(), 5);
}

// A zero extent never reaches a division: conversions answer 0.
TEST(GRTransform, ZeroExtentsNeverDivide)
{
    GRTransform t;
    setRects(t, 0, 0, 0, 100, 0, 0, 0, 100);
    EXPECT_EQ(t.xToDevice(12), 0);
    EXPECT_EQ(t.xToWorld(12), 0);
    EXPECT_EQ(t.yToDevice(50), 50);
}

// A world without width or height takes the device's proportions like any
// other; a device without width or height leaves the transform as it was.
TEST(GRTransform, UniformModeWithAZeroExtent)
{
    struct Case {
        long worldWidth, worldHeight, deviceWidth, deviceHeight;
        int answer;
        long width, height;
    };
    // The factor f is the larger of world width / device width and world height / device height,
    // and the new world is the device's extents times f. Answer 4 goes with a device extent of 0,
    // which would be a divisor here.
    const Case cases[] = {
        {0, 100, 200, 100, 0, 200, 100}, // f = 100 / 100
        {100, 0, 200, 100, 0, 100, 50}, // f = 100 / 200
        {0, 0, 200, 100, 0, 0, 0}, // f = 0
        {100, 100, 200, 0, 4, 100, 100},
        {100, 100, 0, 100, 4, 100, 100},
        {0, 100, 0, 100, 4, 0, 100},
    };
    for (const Case& c : cases) {
        GRTransform t;
        setRects(t, 10, 20, c.worldWidth, c.worldHeight, 0, 0, c.deviceWidth, c.deviceHeight);
        const std::string label = "world " + std::to_string(c.worldWidth) + " x "
            + std::to_string(c.worldHeight) + ", device " + std::to_string(c.deviceWidth) + " x "
            + std::to_string(c.deviceHeight);
        EXPECT_EQ(t.finalSetup(), c.answer) << label;
        EXPECT_EQ(*t.pWorldRect(), GRRect(GRPoint(10, 20), c.width, c.height)) << label;
    }

    GRTransform t;
    setRects(t, 0, 0, 0, 100, 0, 0, 200, 100);
    t.finalSetup();
    EXPECT_EQ(t.xToDevice(-100), -100) << "x maps again once the world has a width";
    EXPECT_EQ(t.xToDevice(99), 99);
}

TEST(GRTransform, WideProductsDoNotWrap)
{
    GRTransform t;
    t.mappingMode(1);
    // The left edges are -1 and -1073741823, so the first quotient, 9223372033633550335, less
    // 1073741823 gives the value expected below. Results beyond the range of long are held at its
    // limits.
    setRects(t, 0, 0, 2, 2, 0, 0, INT32_MAX, INT32_MAX);
    // 2147483647 * (2^33 + 1) leaves 64 bits; the quotient does not.
    EXPECT_EQ(t.xToDevice(1L << 33), 9223372032559808512L);
    EXPECT_EQ(t.xToDevice(LONG_MAX), LONG_MAX);
    EXPECT_EQ(t.xToDevice(LONG_MIN), LONG_MIN);
}

TEST(PlainTransform, NullTransformAnswersDefaults)
{
    EXPECT_EQ(getMappingMode(nullptr), 2);
    // A setter on null answers the default, not the 1 it was given.
    EXPECT_EQ(setMappingMode(nullptr, 1), 2);
    EXPECT_EQ(xToDevice(nullptr, 5), 0);
    EXPECT_EQ(yToWorld(nullptr, 5), 0);
    EXPECT_EQ(pWorldRect(nullptr), nullptr);
    EXPECT_EQ(finalSetup(nullptr), 4);
    GRTransform* t = newTransform();
    EXPECT_EQ(setMappingMode(t, 1), 1);
    // Both rectangles start out alike, so the mapping is the identity in mode 1 too.
    EXPECT_EQ(xToWorld(t, 3), 3);
    deleteTransform(t);
    deleteTransform(nullptr);
}

} // namespace
