/*
 * Pins the values that the layered style's settings objects start with and how they react to
 * calls. The tailor tests read a fresh tailor, then one fetched through a digraph so that its
 * recalculation flag can be watched, then call the free functions with null. The constraint and
 * expert tests work on standalone objects, and copies show which values travel.
 */
#include "gr/GRDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <gtest/gtest.h>

namespace {

TEST(GRHTailorTest, NewTailorHasTheLayeredDefaults)
{
    GRHTailor tailor(nullptr);
    EXPECT_EQ(tailor.hlevelOrientation(), GR_TOP_TO_BOTTOM);
    EXPECT_EQ(tailor.hlevelJustification(), GR_CENTER_JUSTIFIED);
    EXPECT_EQ(tailor.minimumSlopePercent(), 20);
    EXPECT_EQ(tailor.hlevelSpacing(), 24);
    EXPECT_EQ(tailor.hnodeSpacing(), 24);
    EXPECT_EQ(tailor.pHLevelFramePercent()->framePercent(), 60);
    EXPECT_EQ(tailor.pHNodeFramePercent()->framePercent(), 60);
    EXPECT_EQ(tailor.stretchableSize(), 40);
    EXPECT_EQ(tailor.staggerEndNodesBy(), 12);
    EXPECT_EQ(tailor.discardHLevels(), 1);
    EXPECT_EQ(tailor.occludeToCenters(), 1);
    EXPECT_EQ(tailor.properHierarchy(), 1);
    EXPECT_EQ(tailor.reduceCrossingsOnIncremental(), 1);
    EXPECT_EQ(tailor.occlude(), 1);
}

TEST(GRHTailorTest, SettersKeepOnlyAcceptedValues)
{
    GRDigraph digraph(nullptr, 0);
    GRHTailor* tailor = pHTailor(pIHDigraph(&digraph));
    // Clearing the flag first ties its later state to the setters: the refused orientation 2 must
    // leave it at 0, the accepted 0x100 must raise it.
    digraph.lastLayoutStyle(0);
    digraph.needsRecalculation(0);
    EXPECT_EQ(tailor->hlevelOrientation(2), GR_TOP_TO_BOTTOM);
    EXPECT_FALSE(digraph.needsRecalculation());
    EXPECT_EQ(tailor->hlevelOrientation(0x100), 0x100);
    EXPECT_TRUE(digraph.needsRecalculation());
    EXPECT_EQ(tailor->hlevelJustification(3), 0);
    EXPECT_EQ(tailor->hlevelJustification(2), 2);
    // 300 is still accepted. 301 and -1 are refused rather than clamped, so both calls answer the
    // stored 300.
    EXPECT_EQ(tailor->minimumSlopePercent(300), 300);
    EXPECT_EQ(tailor->minimumSlopePercent(301), 300);
    EXPECT_EQ(tailor->minimumSlopePercent(-1), 300);
    EXPECT_EQ(setClassHierarchy(tailor, 0), 1);
    EXPECT_EQ(getClassHierarchy(tailor), 1);

    // The settings travel with the copy, the link to the digraph does not.
    GRHTailor copy(*tailor);
    EXPECT_EQ(copy.hlevelOrientation(), 0x100);
    EXPECT_EQ(copy.minimumSlopePercent(), 300);
    EXPECT_EQ(copy.pDigraph(), nullptr);
}

TEST(GRHTailorTest, NullTailorAnswersTheDefaults)
{
    EXPECT_EQ(getHLevelSpacing(nullptr), 24);
    EXPECT_EQ(setHLevelOrientation(nullptr, 0x100), GR_TOP_TO_BOTTOM);
    EXPECT_EQ(getMinimumSlopePercent(nullptr), 20);
    EXPECT_EQ(getDiscardHLevels(nullptr), 1);
    EXPECT_EQ(pHNodeFramePercent(nullptr), nullptr);
    // Without an object this setter hands back its argument, whereas setHLevelOrientation above
    // answers the default.
    EXPECT_EQ(setNumberOfInPorts(nullptr, 3), 3);
    EXPECT_EQ(getStretchable(nullptr), 0);
    EXPECT_EQ(pHTailor(nullptr), nullptr);
}

TEST(GRHConstraintTest, EachAxisIsHeldAndReleasedOnItsOwn)
{
    GRHConstraint constraint(nullptr);
    EXPECT_EQ(constraint.setConstrained(2), 3);
    EXPECT_EQ(constraint.setConstrained(4), 7);
    EXPECT_EQ(constraint.parallelToFlowConstrained(), 1);
    EXPECT_EQ(constraint.perpendicularToFlowConstrained(), 1);
    // A negative argument is the complement of an axis bit: -3 is ~2, so 7 becomes 5. Releasing
    // the last axis with -5 also drops bit 1, giving 0 and not 1.
    EXPECT_EQ(constraint.setConstrained(-3), 5);
    EXPECT_EQ(constraint.setConstrained(-5), 0);
    EXPECT_EQ(constraint.setConstrained(1), 1);
    EXPECT_EQ(constraint.setConstrained(9), 1);
}

TEST(GRHExpertTest, DefaultsAndCopy)
{
    GRHExpert expert(nullptr);
    EXPECT_EQ(expert.saveDetectTrees(), 1);
    EXPECT_EQ(expert.resizeStretchableNodes(), 1);
    EXPECT_EQ(expert.softEdges(), 0);
    expert.averagedLevelAssignment(1);
    expert.saveGeneratePaths(1);
    GRHExpert copy(expert);
    // Both values were set to 1 on the source, but only this one reaches the copy.
    EXPECT_EQ(copy.averagedLevelAssignment(), 1);
    EXPECT_EQ(copy.saveGeneratePaths(), 0);
}

} // namespace
