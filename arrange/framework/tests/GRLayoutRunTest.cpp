// The frame of a layout run: the order of its steps, its answers and the
// state it leaves.
#include "TestStyles.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRSharedDigraph.h"
#include "gr/GRTailor.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Set only while a LayoutRun test is alive. The framework creates the recording objects itself, so
// they find the log through this pointer; when it is null, note() records nothing.
std::vector<std::string>* steps = nullptr;

// Records every step of the run, then does what the framework does.
class RecordingDigraph : public LineOnFramework {
public:
    using LineOnFramework::LineOnFramework;

// The step is noted before the framework's version runs, so a step called from within another
// appears after it in the log. The order of the list below has no effect on what the tests see.
#define RECORD(step)                                                                                         \
    void step() override                                                                                     \
    {                                                                                                        \
        note(#step);                                                                                         \
        LineOnFramework::step();                                                                             \
    }
    RECORD(preLayoutReset)
    RECORD(preprocessConnectedDigraphs)
    RECORD(setDefaultParameters)
    RECORD(preprocessMultiEdges)
    RECORD(preprocessReflexiveEdges)
    RECORD(preprocessDisconnectedNodes)
    RECORD(reduceTrees)
    RECORD(breakTwoCycles)
    RECORD(partition)
    RECORD(positionDraft)
    RECORD(minimizeEdgeCrossings)
    RECORD(expandTrees)
    RECORD(postprocessReflexiveEdges)
    RECORD(postprocessDisconnectedNodes)
    RECORD(pathsForEachEdge)
    RECORD(positionFinal)
    RECORD(postprocessMultiEdgesPassOne)
    RECORD(sortNodesInPaths)
    RECORD(setDrawingOrder)
    RECORD(disconnectConnectedPaths)
    RECORD(connectDisconnectedEdges)
    RECORD(positionPads)
    RECORD(postprocessMultiEdgesPassTwo)
    RECORD(occlude)
    RECORD(postprocessConnectedDigraphs)
    RECORD(rotate)
    RECORD(updateCollapsedDigraphs)
    RECORD(postLayoutReset)
    RECORD(postPostLayoutReset)
#undef RECORD

    void randomizePositions(int seed) override
    {
        // Written out by hand because the macro produces functions without parameters and this one
        // takes a seed.
        note("randomizePositions");
        LineOnFramework::randomizePositions(seed);
    }

protected:
    static void note(const char* step)
    {
        if (steps)
            steps->push_back(step);
    }
};

// Notes every hook, orders the drawing after reconnecting and does not turn.
class HookedDigraph : public RecordingDigraph {
public:
    using RecordingDigraph::RecordingDigraph;

protected:
    void prepareRandomStart() override { note("prepareRandomStart"); }
    void beforeEdgePaths() override { note("beforeEdgePaths"); }
    // The base version is not called. The expected list of the hooked run therefore shows this
    // hook at the place where the plain run has positionFinal.
    void positionAfterPaths() override { note("positionAfterPaths"); }
    void afterPathsSorted() override { note("afterPathsSorted"); }
    // This moves setDrawingOrder behind connectDisconnectedEdges in the expected list.
    bool ordersDrawingAfterReconnecting() const override { return true; }
    void afterOcclusion() override { note("afterOcclusion"); }
    // With this answer, rotate does not appear in the log at all.
    bool rotatesDrawing() const override { return false; }
};

class LayoutRun : public testing::Test {
protected:
    LayoutRun() { steps = &log; }
    // The destructor body runs before the members are destroyed, so nothing is recorded into a log
    // that is already gone while the digraph is taken down.
    ~LayoutRun() override { steps = nullptr; }

    // Lays out two nodes from a random start.
    static void layOutTwoNodesAtRandom(GRDigraph* laidOut)
    {
        addNodes<2>(laidOut);
        laidOut->pTailor()->randomize(1);
        // A failed ASSERT leaves only this helper. The calling test goes on and then fails at its
        // comparison of the log.
        ASSERT_EQ(laidOut->layout(), GR_LAYOUT_DONE);
    }

    // Members are destroyed in reverse order, so both styles are installed before the digraph is
    // created and stay installed until it is gone.
    StyleInstalled<RecordingDigraph> recording{0};
    StyleInstalled<LineOnFramework> other{1};
    OwnedDigraph digraph;
    std::vector<std::string> log;
};

// A plain run with no random start, so randomizePositions is not in the list.
const std::vector<std::string> fullRun{"preLayoutReset", "preprocessConnectedDigraphs",
    "setDefaultParameters", "preprocessMultiEdges", "preprocessReflexiveEdges", "preprocessDisconnectedNodes",
    "reduceTrees", "breakTwoCycles", "partition", "positionDraft", "minimizeEdgeCrossings", "expandTrees",
    "postprocessReflexiveEdges", "postprocessDisconnectedNodes", "pathsForEachEdge", "positionFinal",
    "postprocessMultiEdgesPassOne", "sortNodesInPaths", "setDrawingOrder", "disconnectConnectedPaths",
    "connectDisconnectedEdges", "positionPads", "postprocessMultiEdgesPassTwo", "occlude",
    "postprocessConnectedDigraphs", "rotate", "updateCollapsedDigraphs", "postLayoutReset",
    "postPostLayoutReset"};

TEST_F(LayoutRun, GoesThroughEveryStepInOrder)
{
    GRNode* a = addNode(digraph);
    GRNode* b = addNode(digraph, 60, 30);
    digraph->addEdge(a, b);

    EXPECT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(log, fullRun);
    // Positions are centres. Node a is 40 wide and spans 0 to 40; after a gap of 20, b starts at
    // 60, and half its width of 60 puts its centre at 90.
    EXPECT_EQ(a->x(), 20);
    EXPECT_EQ(b->x(), 90);
    EXPECT_EQ(digraph->lastLayoutStyle(), GR_STYLE_HIERARCHICAL);
    EXPECT_EQ(digraph->running(), 0);
    // A finished run must clear this flag, or the next call could not report an unchanged digraph.
    EXPECT_EQ(digraph->needsRecalculation(), 0);
}

TEST_F(LayoutRun, AnswersSevenWhenNothingChangedAndSixAfterAParameterChange)
{
    addNode(digraph);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    log.clear();
    EXPECT_EQ(digraph->layout(), GR_LAYOUT_UNCHANGED);
    // The unchanged answer comes before the first step, so not even preLayoutReset is recorded.
    EXPECT_TRUE(log.empty());

    digraph->pTailor()->occlude(0);
    EXPECT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(digraph->layout(), GR_LAYOUT_UNCHANGED);
    digraph->pExpert()->rotationAngle(1.5);
    EXPECT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    // Storing the angle that is already set is not a change and does not ask for another run.
    digraph->pExpert()->rotationAngle(1.5);
    EXPECT_EQ(digraph->layout(), GR_LAYOUT_UNCHANGED);
    // A plain store of an algorithm variant asks for nothing.
    digraph->pExpert()->stChoice(2);
    EXPECT_EQ(digraph->layout(), GR_LAYOUT_UNCHANGED);
}

TEST_F(LayoutRun, RunsAgainAfterALayoutInAnotherStyle)
{
    addNode(digraph);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    digraph->layoutStyle(GR_STYLE_CIRCULAR);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    digraph->layoutStyle(GR_STYLE_HIERARCHICAL);
    // Nothing in the digraph has changed since its first layout. The run in the other style is
    // what makes this one necessary.
    EXPECT_EQ(digraph->layout(), GR_LAYOUT_DONE);
}

TEST_F(LayoutRun, ForcedRecalculationRunsAnUnchangedDigraph)
{
    addNode(digraph);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    // Without this flag the second call would answer GR_LAYOUT_UNCHANGED, as the test above shows
    // for the same kind of digraph.
    digraph->pTailor()->forceRecalculation(1);
    EXPECT_EQ(digraph->layout(), GR_LAYOUT_DONE);
}

TEST_F(LayoutRun, RandomStartSkipsThePositioningSteps)
{
    layOutTwoNodesAtRandom(digraph);
    // The steps from preprocessing to expanding the trees give way to randomizePositions. From
    // pathsForEachEdge on, the list is the same as the end of fullRun.
    const std::vector<std::string> expected{"preLayoutReset", "setDefaultParameters", "randomizePositions",
        "pathsForEachEdge", "positionFinal", "postprocessMultiEdgesPassOne", "sortNodesInPaths",
        "setDrawingOrder", "disconnectConnectedPaths", "connectDisconnectedEdges", "positionPads",
        "postprocessMultiEdgesPassTwo", "occlude", "postprocessConnectedDigraphs", "rotate",
        "updateCollapsedDigraphs", "postLayoutReset", "postPostLayoutReset"};
    EXPECT_EQ(log, expected);
}

TEST_F(LayoutRun, HooksTakeTheirPlacesInTheFinishingSequence)
{
    // The style is installed before the digraph is created and outlives it. The fixture's own
    // digraph is not laid out here, so the log holds the steps of this one alone.
    StyleInstalled<HookedDigraph> hooked{GR_STYLE_SYMMETRIC};
    OwnedDigraph own;
    own->layoutStyle(GR_STYLE_SYMMETRIC);
    layOutTwoNodesAtRandom(own);
    const std::vector<std::string> expected{"preLayoutReset", "prepareRandomStart", "setDefaultParameters",
        "randomizePositions", "beforeEdgePaths", "pathsForEachEdge", "positionAfterPaths",
        "postprocessMultiEdgesPassOne", "sortNodesInPaths", "afterPathsSorted", "disconnectConnectedPaths",
        "connectDisconnectedEdges", "setDrawingOrder", "positionPads", "postprocessMultiEdgesPassTwo",
        "occlude", "afterOcclusion", "postprocessConnectedDigraphs", "updateCollapsedDigraphs",
        "postLayoutReset", "postPostLayoutReset"};
    EXPECT_EQ(log, expected);
}

TEST_F(LayoutRun, ReportsProgressAndYields)
{
    // The callback captures nothing, so what it needs has to be static. Statics outlive a test,
    // which is why the counter is reset before use when the test is repeated in one process.
    static int yields = 0;
    static int lastPercent = -1;
    static GRDigraph* watched = nullptr;
    yields = 0;
    watched = digraph;
    digraph->yieldFunction([] {
        ++yields;
        lastPercent = watched->percentageComplete();
    });
    addNode(digraph);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    // A lower limit and not an exact count: fullRun has 29 steps, and the test does not fix how
    // many of them yield.
    EXPECT_GT(yields, 20);
    EXPECT_EQ(lastPercent, 100);
}

TEST_F(LayoutRun, EmptyDigraphEndsWithTheDefaultBounds)
{
    // A digraph without nodes still counts as laid out, so the answer is GR_LAYOUT_DONE.
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    const GRRect* bounds = digraph->pBoundingRect();
    EXPECT_EQ(bounds->x(), 0);
    EXPECT_EQ(bounds->y(), 0);
    EXPECT_EQ(bounds->width(), 40);
    EXPECT_EQ(bounds->height(), 40);
    // The bend template of a digraph without nodes is the default node.
    auto* view = static_cast<GRStyleDigraph*>(digraph->pStyleDigraph());
    EXPECT_EQ(view->pDummyNode()->width(), 40);
    EXPECT_EQ(view->pDummyNode()->height(), 40);
}

TEST_F(LayoutRun, LeavesNodesAndEdgesInTheCallersOrder)
{
    auto [a, b, c, loose] = addNodes<4>(digraph);
    // The loop is added first on purpose. If loops were taken out during the run and simply
    // appended afterwards, it would end up last, and the checks below would notice.
    GREdge* loop = digraph->addEdge(b, b);
    GREdge* ab = digraph->addEdge(a, b);
    GREdge* cb = digraph->addEdge(c, b);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    EXPECT_THAT(objects<GRNode>(digraph->pNodeDList()), testing::ElementsAre(a, b, c, loose));
    EXPECT_THAT(objects<GREdge>(digraph->pEdgeDList()), testing::ElementsAre(loop, ab, cb));
    // The node keeps a list of its own, so its order has to be restored separately from that of
    // the digraph.
    EXPECT_THAT(objects<GREdge>(b->pInEdgeDList()), testing::ElementsAre(loop, ab, cb));
}

// A hook that takes a node out of the digraph and puts a new one in keeps the
// same count; the caller's order comes back for the nodes that stayed, the new
// node follows and the removed one is not put back.
class SwappingDigraph : public LineOnFramework {
public:
    using LineOnFramework::LineOnFramework;
    // The framework creates the style object, so the test reads the two nodes through statics
    // instead of through an instance.
    static GRNode* removed;
    static GRNode* added;
    void positionDraft() override
    {
        GRDigraph* digraph = pDigraph();
        removed = static_cast<GRNode*>(digraph->pNodeDList()->pFirstDListOb()->pObject());
        digraph->removeNode(removed);
        added = digraph->addNode();
        // After the swap the list is b, c, added. Reversing it to added, c, b makes sure that the
        // expected order can only come from the restoring step.
        digraph->pNodeDList()->reverseDList();
        LineOnFramework::positionDraft();
    }
};
GRNode* SwappingDigraph::removed = nullptr;
GRNode* SwappingDigraph::added = nullptr;

TEST(LayoutRunRestore, RestoresTheSavedOrderByIdentity)
{
    StyleInstalled<SwappingDigraph> swapping{0};
    OwnedDigraph digraph;
    // With both kinds of detection off, the three unconnected nodes stay together in the digraph
    // that positionDraft changes.
    digraph->pExpert()->detectConnectedGraphs(0);
    digraph->pExpert()->detectDisconnectedNodes(0);
    auto [a, b, c] = addNodes<3>(digraph);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(SwappingDigraph::removed, a);
    EXPECT_THAT(objects<GRNode>(digraph->pNodeDList()), testing::ElementsAre(b, c, SwappingDigraph::added));
    // The hook removed a from the digraph, which therefore no longer deletes it; the test has to.
    delete a;
}

TEST_F(LayoutRun, RotatesAboutTheCentreOfTheBounds)
{
    auto [a, b] = addNodes<2>(digraph);
    // acos(-1) is pi, so the angle is given in radians and this is half a turn.
    digraph->pExpert()->rotationAngle(std::acos(-1.0));
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    // On the line a is at 20 and b at 80; half a turn about 50 swaps them.
    EXPECT_EQ(a->x(), 80);
    // Half a turn about 50 sends x to 100 - x, so 80 becomes 20. The y of 0 lies on the axis of
    // the turn and stays.
    EXPECT_EQ(b->x(), 20);
    EXPECT_EQ(a->y(), 0);
}

TEST_F(LayoutRun, DefaultMultiEdgeSpacingIsAFifthOfTheAverageWidth)
{
    auto* view = static_cast<GRStyleDigraph*>(digraph->pStyleDigraph());
    view->setDefaultMultiEdgeSpacing();
    // Without nodes the default width of 40 counts as the average, and a fifth of it is 8.
    EXPECT_EQ(view->multiEdgeSpacing(), 8);
    addNode(digraph, 40);
    addNode(digraph, 60);
    view->setDefaultMultiEdgeSpacing();
    // The average of 40 and 60 is 50, and a fifth of that is 10.
    EXPECT_EQ(view->multiEdgeSpacing(), 10);
}

} // namespace
