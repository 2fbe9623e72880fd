// The plain functions of the tailor and the expert, and what a change marks.
#include "TestStyles.h"
#include "gr/GRConstraint.h"
#include "gr/GRExpert.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRStyleNode.h"
#include "gr/framework/plain/GRExpert.h"
#include "gr/framework/plain/GRStyleViews.h"
#include "gr/framework/plain/GRTailor.h"

#include <gtest/gtest.h>

namespace {

// A call's result beside the value it should give. The call is made while the table is built, so a
// crash on null happens before the loop and its trace can name the entry.
struct NullAnswer {
    const char* name;
    long answer;
    long expected;
};

TEST(TailorPlainFunctions, NullTailorAnswersTheDefaults)
{
    // Setters given null return the default, not the value passed in: setDigraphTopSpacing with 3
    // answers 40 and setOcclude with 0 answers 1. A caller cannot take the result as proof that
    // the value was stored.
    const NullAnswer cases[] = {
        {"getMagnifiedSpacing", getMagnifiedSpacing(nullptr), 0},
        {"setMagnifiedSpacing", setMagnifiedSpacing(nullptr, 1), 0},
        {"getDigraphLeftSpacing", getDigraphLeftSpacing(nullptr), 40},
        {"getDigraphRightSpacing", getDigraphRightSpacing(nullptr), 40},
        {"getDigraphBottomSpacing", getDigraphBottomSpacing(nullptr), 40},
        {"getDigraphTopSpacing", getDigraphTopSpacing(nullptr), 40},
        {"setDigraphTopSpacing", setDigraphTopSpacing(nullptr, 3), 40},
        {"getUndirected", getUndirected(nullptr), 0},
        {"getRandomize", getRandomize(nullptr), 0},
        {"getOcclude", getOcclude(nullptr), 1},
        {"setOcclude", setOcclude(nullptr, 0), 1},
        {"getForceRecalculation", getForceRecalculation(nullptr), 0},
        {"getTileDisconnectedNodesByName", getTileDisconnectedNodesByName(nullptr), 1},
        {"getTileDisconnectedNodesToGrid", getTileDisconnectedNodesToGrid(nullptr), 1},
        {"getStaggerDisconnectedNodes", getStaggerDisconnectedNodes(nullptr), 0},
        {"getStaggerDisconnectedNodesBy", getStaggerDisconnectedNodesBy(nullptr), 12},
        {"getGenerateDrawingLists", getGenerateDrawingLists(nullptr), 1},
        {"getGeneratePathNodeDrawingLists", getGeneratePathNodeDrawingLists(nullptr), 0},
        {"getIncrementalLayout", getIncrementalLayout(nullptr), 0},
        {"getHighQuality", getHighQuality(nullptr), 1},
        {"setDetectConnectedGraphs", setDetectConnectedGraphs(nullptr, 0), 1},
        {"getDetectTrees", getDetectTrees(nullptr), 1},
    };
    for (const NullAnswer& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.answer, entry.expected);
    }
    // Functions that return a pointer have no default to point to, so their callers must expect
    // null.
    EXPECT_EQ(pDigraphLeftFramePercent(nullptr), nullptr);
    EXPECT_EQ(pDigraphTopFramePercent(nullptr), nullptr);
    // These give nothing back to compare; the test is that they return at all when every pointer
    // is null.
    digraphSpacing(nullptr, 5);
    GRTailorVCopy(nullptr, nullptr);
    GRExpertVCopy(nullptr, nullptr);
}

TEST(TailorPlainFunctions, ReachTheTailorAndMarkTheDigraph)
{
    StyleInstalled<LineOnFramework> line{0};
    OwnedDigraph digraph;
    addNode(digraph);
    // The run clears the mark left by building the digraph. Without it needsRecalculation could
    // not show what a single setter does.
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    GRTailor* tailor = digraph->pTailor();

    // 12 is already the value, and storing it again must not cost a new layout; changing it to 30
    // does mark the digraph.
    EXPECT_EQ(setStaggerDisconnectedNodesBy(tailor, 12), 12);
    EXPECT_EQ(digraph->needsRecalculation(), 0);
    EXPECT_EQ(setStaggerDisconnectedNodesBy(tailor, 30), 30);
    EXPECT_EQ(digraph->needsRecalculation(), 1);
    // Clears the mark once more, so that the next check concerns forceRecalculation alone.
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);

    EXPECT_EQ(setForceRecalculation(tailor, 1), 1);
    EXPECT_EQ(digraph->needsRecalculation(), 0);

    // One call sets the spacing on all sides; left and top stand for the four here.
    digraphSpacing(tailor, 25);
    EXPECT_EQ(getDigraphLeftSpacing(tailor), 25);
    EXPECT_EQ(getDigraphTopSpacing(tailor), 25);
    EXPECT_EQ(pDigraphBottomFramePercent(tailor), tailor->pDigraphBottomFramePercent());

    // A copy takes the settings but not the digraph, so changing the copy later cannot mark a
    // digraph that it does not belong to.
    GRTailor copy(*tailor);
    EXPECT_EQ(copy.pDigraph(), nullptr);
    EXPECT_EQ(copy.digraphLeftSpacing(), 25);
    EXPECT_EQ(GRTailorCastDown(tailor), tailor);
}

TEST(Tailor, CopyTakesEverySettingAndMarksOnlyForAChangedSwitch)
{
    StyleInstalled<LineOnFramework> line{0};
    OwnedDigraph digraph;
    addNode(digraph);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    GRTailor* tailor = digraph->pTailor();

    // A tailor may exist without a digraph; its setters then store the value and have nothing to
    // mark.
    GRTailor spacings(nullptr);
    spacings.digraphSpacing(7);
    spacings.magnifiedSpacing(1);
    spacings.forceRecalculation(1);
    *tailor = spacings;
    // All three settings differ from the defaults, yet none of them calls for a new layout when
    // assigned.
    EXPECT_EQ(digraph->needsRecalculation(), 0);
    EXPECT_EQ(tailor->digraphTopSpacing(), 7);
    EXPECT_EQ(tailor->magnifiedSpacing(), 1);
    EXPECT_EQ(tailor->forceRecalculation(), 1);

    // Starts from the settings just assigned, so the two changed below are the only differences
    // and the mark must come from them.
    GRTailor switches(spacings);
    switches.undirected(1);
    switches.staggerDisconnectedNodesBy(30);
    tailor->vCopy(&switches);
    EXPECT_EQ(digraph->needsRecalculation(), 1);
    EXPECT_EQ(tailor->undirected(), 1);
    EXPECT_EQ(tailor->staggerDisconnectedNodesBy(), 30);
    // The source has no digraph, and copying must not carry that over: the tailor stays with its
    // own. The cast gives both sides the same pointer type for the comparison.
    EXPECT_EQ(tailor->pDigraph(), static_cast<GRDigraph*>(digraph));
}

TEST(ExpertPlainFunctions, SetAndGetThroughTheExpert)
{
    GRExpert expert(nullptr);
    EXPECT_EQ(setHighQuality(&expert, 0), 0);
    EXPECT_EQ(getHighQuality(&expert), 0);
    EXPECT_EQ(setDetectTrees(&expert, 0), 0);
    // Switching off tree detection must leave the neighbouring switch at its default.
    EXPECT_EQ(getDetectConnectedGraphs(&expert), 1);
    GRExpert other(nullptr);
    // The target comes first and the source second. High quality is 1 by default, so the 0 found
    // in other shows that the copy went the right way.
    GRExpertVCopy(&other, &expert);
    EXPECT_EQ(other.highQuality(), 0);
    EXPECT_EQ(GRExpertCastDown(&expert), &expert);
}

TEST(Constraint, EveryRequestMarksTheDigraph)
{
    StyleInstalled<LineOnFramework> line{0};
    OwnedDigraph digraph;
    GRNode* node = addNode(digraph);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    GRConstraint* constraint = node->pStyleNode()->pConstraint();
    EXPECT_TRUE(constraint->unconstrained());
    // The node is already unconstrained, so nothing changes, and the digraph is marked all the
    // same. This differs from the tailor's setters, which ignore a value that is already set.
    constraint->setConstrained(0);
    EXPECT_EQ(digraph->needsRecalculation(), 1);
    EXPECT_EQ(GRConstraintCastDown(constraint), constraint);
}

} // namespace

namespace {

TEST(StyleViewPlainFunctions, ConstraintAndCasts)
{
    EXPECT_EQ(pConstraint(nullptr), nullptr);
    StyleInstalled<LineOnFramework> line{0};
    OwnedDigraph digraph;
    GRNode* node = addNode(digraph);
    // No layout has run: the view and its constraint exist as soon as a node is added while a
    // style is installed.
    GRStyleNode* view = node->pStyleNode();
    EXPECT_EQ(pConstraint(view), view->pConstraint());
    EXPECT_EQ(GRStyleNodeCastDown(view), view);
    EXPECT_EQ(GRStyleDigraphCastDown(digraph->pStyleDigraph()), digraph->pStyleDigraph());
}

} // namespace

// Declared by hand, so it has to be kept in step with the definition. C names carry no parameter
// types, and the linker would not notice a changed signature.
extern "C" int frameworkDefaultsFromC(void);

TEST(FrameworkPlainFunctions, ServeCCallers)
{
    // The checks are made on the C side and come back as a single number, so a failure here does
    // not tell which of them went wrong.
    EXPECT_EQ(frameworkDefaultsFromC(), 1);
}
