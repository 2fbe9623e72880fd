/*
 * Checks a percentage kept between a settable minimum and maximum. Its setter answers the value
 * held after the call, so a refused value shows as the old one. Further tests copy such an object,
 * assign through an owner without a digraph and call the plain functions on null.
 */
#include "gr/GRUpdateOwner.h"

#include "gr/plain/GRUpdateOwner.h"

#include <gtest/gtest.h>

namespace {

TEST(GRFramePercent, DefaultsAndRange)
{
    GRFramePercent percent;
    EXPECT_EQ(percent.framePercent(), 60);
    EXPECT_EQ(percent.minFramePercent(), 0);
    EXPECT_EQ(percent.maxFramePercent(), 500);
    EXPECT_EQ(percent.framePercent(500), 500);
    EXPECT_EQ(percent.framePercent(0), 0);
    // 501 lies above the maximum, so the 0 set before stays.
    EXPECT_EQ(percent.framePercent(501), 0);
    EXPECT_EQ(percent.framePercent(-1), 0);
}

TEST(GRFramePercent, RaisingTheMinimumLeavesThePercent)
{
    GRFramePercent percent;
    EXPECT_EQ(percent.minFramePercent(100), 100);
    EXPECT_EQ(percent.framePercent(), 60);
    // 60 is now below the range itself, and the answer is 60 whether or not the call stored it.
    EXPECT_EQ(percent.framePercent(60), 60);
    EXPECT_EQ(percent.framePercent(50), 60);
}

TEST(GRFramePercent, CopyingTakesTheRangeFirst)
{
    GRFramePercent source;
    // The maximum goes up first, because 800 would be refused under the default of 500. The copy
    // below has to keep the same order.
    source.maxFramePercent(900);
    source.framePercent(800);
    GRFramePercent target;
    static_cast<GRObject&>(target).vCopy(&source);
    EXPECT_EQ(target.maxFramePercent(), 900);
    EXPECT_EQ(target.framePercent(), 800);
    GRFramePercent copy(source);
    EXPECT_EQ(copy.framePercent(), 800);
    EXPECT_EQ(copy.pDigraph(), nullptr);
}

TEST(GRUpdateOwner, WithoutADigraphStoresAndMarksNothing)
{
    GRUpdateOwner owner;
    double factor = 1.0;
    long size = 3;
    EXPECT_EQ(owner.assignWithUpdate(factor, 2.5), 2.5);
    EXPECT_EQ(owner.assignWithUpdate(size, 3L), 3);
}

TEST(PlainFramePercent, NullAnswersDefaults)
{
    EXPECT_EQ(getFramePercent(nullptr), 60);
    // The default comes back, not the 10 passed in.
    EXPECT_EQ(setFramePercent(nullptr, 10), 60);
    EXPECT_EQ(getMinFramePercent(nullptr), 0);
    EXPECT_EQ(setMinFramePercent(nullptr, 5), 0);
    EXPECT_EQ(getMaxFramePercent(nullptr), 500);
    EXPECT_EQ(setMaxFramePercent(nullptr, 5), 500);
    EXPECT_EQ(GRFramePercentCastDown(nullptr), nullptr);
    EXPECT_EQ(GRUpdateOwnerCastDown(nullptr), nullptr);
    GRFramePercent* percent = newFramePercent();
    EXPECT_EQ(setFramePercent(percent, 70), 70);
    deleteFramePercent(percent);
    deleteFramePercent(nullptr);
}

} // namespace
