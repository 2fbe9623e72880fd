/*
 * Checks how a digraph fronts its per-style views: choosing the current style, deciding whether a
 * layout has to run again, and keeping progress, bounds and copies consistent. The style number
 * given to the constructor or to layoutStyle selects the view whose tailor holds the options and
 * whose code lays the digraph out. The tests build their own digraphs, but the style factories are
 * global, so a test that replaces them must put them back before it ends.
 */
#include "gr/GRDigraph.h"

#include "GRTestGraphs.h"
#include "GraphTestSupport.h"
#include "LineStyle.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"
#include "gr/GRTransform.h"
#include "gr/framework/GRStyleDigraph.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(GRDigraph, ANewDigraphNeedsRecalculation)
{
    GRDigraph digraph(nullptr, 0);
    EXPECT_EQ(digraph.layoutStyle(), GR_STYLE_HIERARCHICAL);
    EXPECT_EQ(digraph.lastLayoutStyle(), -1);
    EXPECT_EQ(digraph.needsRecalculation(), 1);
}

TEST(GRDigraph, OnlyAnInstalledOtherStyleIsChosen)
{
    GRDigraph digraph(nullptr, 2);
    // The call returns the style in force afterwards, so 4, -1 and 5 are turned down and the style
    // chosen by the constructor's 2 stays.
    for (int style : {4, -1, 5, 2})
        EXPECT_EQ(digraph.layoutStyle(style), GR_STYLE_SYMMETRIC);
    EXPECT_EQ(digraph.layoutStyle(GR_STYLE_ORTHOGONAL), GR_STYLE_ORTHOGONAL);
}

TEST(GRDigraph, TheCurrentStylesViewLaysTheDigraphOut)
{
    // Declared before the digraph, so it is destroyed after it and outlives the views built while
    // it was in place.
    LineStyleInstalled line(0);
    GRDigraph digraph(nullptr, 0);
    auto [a, b] = addNodes<2>(digraph);
    digraph.addEdge(a, b);
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(b->x(), 80);
    EXPECT_EQ(digraph.lastLayoutStyle(), GR_STYLE_HIERARCHICAL);
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_UNCHANGED);

    // A changed option, a forced recalculation and a new node must each make the finished layout
    // stale.
    digraph.pTailor()->undirected(1);
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    digraph.pTailor()->forceRecalculation(1);
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    // The force flag is cleared first, so that the next layout can be due to the added node alone.
    digraph.pTailor()->forceRecalculation(0);
    digraph.addNode();
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_DONE);

    // The generic view of a style without its own classes lays nothing out.
    const GRStyleFactories installed = GRSetStyleFactories(1, {});
    digraph.layoutStyle(GR_STYLE_CIRCULAR);
    EXPECT_EQ(digraph.needsRecalculation(), 1);
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_TOPOLOGY_NOT_VALID);
    digraph.layoutStyle(GR_STYLE_HIERARCHICAL);
    // Neither the switch of style nor the failed circular layout has spoilt the earlier
    // hierarchical result, so nothing is laid out again.
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_UNCHANGED);
    GRSetStyleFactories(1, installed);
}

TEST(GRDigraph, ADigraphWithoutAStyleLaysNothingOutAndStaysUsable)
{
    auto* digraph = new GRDigraph(nullptr, 9);
    EXPECT_EQ(digraph->layoutStyle(), -1);
    EXPECT_EQ(digraph->layout(), -1);
    EXPECT_EQ(digraph->pTailor(), nullptr);
    EXPECT_EQ(digraph->pStyleDigraph(), nullptr);
    auto [a, b] = addNodes<2>(*digraph);
    b->moveTo(100, 0);
    GREdge* edge = digraph->addEdge(a, b);
    EXPECT_EQ(edge->pStyleEdge(), nullptr);
    digraph->updateBounds();
    // The nodes are 40 wide and centred on their positions: from 0 - 20 to 100 + 20 makes 140.
    EXPECT_EQ(digraph->pBoundingRect()->width(), 140);
    // removeEdge takes the edge out without destroying it, so the test deletes it.
    digraph->removeEdge(edge);
    delete edge;
    EXPECT_EQ(digraph->layoutStyle(GR_STYLE_CIRCULAR), GR_STYLE_CIRCULAR);
    EXPECT_NE(digraph->pTailor(), nullptr);
    delete digraph;
}

TEST(GRDigraph, SwitchingStylesSuspendsIncrementalLayoutOnlyForANewStyle)
{
    LineStyleInstalled line(1);
    GRDigraph digraph(nullptr, 0);
    digraph.addNode();
    // The circular view has its own tailor even while the hierarchical style is current.
    GRTailor* circular = digraph.pCGraph()->pTailor();
    circular->incrementalLayout(1);
    digraph.layoutStyle(GR_STYLE_CIRCULAR);
    EXPECT_EQ(circular->incrementalLayout(), 0);
    EXPECT_EQ(circular->tempIncrementalLayoutDisabled(), 1);
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    // Circular has been laid out once by now, so coming back to it gives the incremental setting
    // back instead of suspending it again.
    digraph.layoutStyle(GR_STYLE_HIERARCHICAL);
    digraph.layoutStyle(GR_STYLE_CIRCULAR);
    EXPECT_EQ(circular->incrementalLayout(), 1);
    EXPECT_EQ(circular->tempIncrementalLayoutDisabled(), 0);
}

TEST(GRDigraph, ProgressIsStoredOnlyInRangeAndWhileRunning)
{
    GRDigraph digraph(nullptr, 0);
    EXPECT_EQ(digraph.percentageComplete(50), 0);
    digraph.running(1);
    EXPECT_EQ(digraph.updateOriginalsOnResize(), 0);
    digraph.beginPercentageComplete(20);
    digraph.endPercentageComplete(60);
    EXPECT_EQ(digraph.endPercentageComplete(101), 60);
    digraph.percentageComplete(50);
    // The getter maps the stored 50 into the range 20 to 60: 20 + 50 * 40 / 100 = 40.
    EXPECT_EQ(digraph.percentageComplete(), 40);
    digraph.percentageComplete(80);
    // The setters return the unmapped value. 80 + 30 = 110 is out of range, so 80 stays, as it
    // does for -1 below.
    EXPECT_EQ(digraph.addToPercentageComplete(30), 80);
    EXPECT_EQ(digraph.percentageComplete(-1), 80);
}

TEST(GRDigraph, TheYieldFunctionIsCalledThroughYield)
{
    static int calls = 0;
    GRDigraph digraph(nullptr, 0);
    // Without a function set, yield must do nothing; the count of 1 at the end covers this call
    // too.
    digraph.yield();
    digraph.yieldFunction([] { ++calls; });
    digraph.yield();
    EXPECT_EQ(calls, 1);
}

TEST(GRDigraph, TheFrameAddsTheSpacingsToTheBounds)
{
    GRDigraph digraph(nullptr, 0);
    digraph.updateBounds();
    EXPECT_EQ(*digraph.pBoundingRect(), GRRect());
    // An empty digraph still gets a frame with an area, although its bounds are the default
    // rectangle.
    EXPECT_EQ(*digraph.pFrameBoundingRect(), GRRect(GRPoint(0, 0), 120, 120));

    digraph.addNode()->resize(101, 40);
    GRTailor* tailor = digraph.pTailor();
    tailor->digraphLeftSpacing(10);
    tailor->digraphRightSpacing(20);
    digraph.updateBounds();
    // x is the centre. The larger right spacing shifts it by (20 - 10) / 2 = 5, and the width is
    // 101 + 10 + 20 = 131.
    EXPECT_EQ(digraph.pFrameBoundingRect()->x(), 5);
    EXPECT_EQ(digraph.pFrameBoundingRect()->width(), 131);
    EXPECT_EQ(digraph.pTransform()->pWorldRect()->x(), 5);

    tailor->magnifiedSpacing(1);
    digraph.updateBounds();
    // Magnified spacing replaces the fixed spacings by a twentieth of the size: 101 + 5 = 106 and
    // 40 + 2 = 42, centred again.
    EXPECT_EQ(digraph.pFrameBoundingRect()->x(), 0);
    EXPECT_EQ(digraph.pFrameBoundingRect()->width(), 106);
    EXPECT_EQ(digraph.pFrameBoundingRect()->height(), 42);
}

TEST(GRDigraph, MovingANodeGrowsTheBounds)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    node->moveTo(100, 0);
    // The bounds grow without updateBounds but do not shrink: -20 is the left side of the place
    // the node has left.
    EXPECT_EQ(digraph.pBoundingRect()->left(), -20);
    EXPECT_EQ(digraph.pBoundingRect()->right(), 120);
}

TEST(GRDigraph, ACopyIsNamedAfterItsSourceAndKeepsItsStyles)
{
    GRDigraph source(nullptr, 0);
    source.pNameText()->pString("A");
    source.addNode();
    // Set on a view that is not current when the copy is made, to show that the other styles'
    // options are copied as well.
    source.pCGraph()->pTailor()->digraphTopSpacing(7);
    source.layoutStyle(GR_STYLE_SYMMETRIC);

    GRDigraph copy(source);
    EXPECT_STREQ(copy.pNameText()->pString(), "Copy Of A");
    EXPECT_EQ(copy.numberOfNodes(), 1);
    EXPECT_EQ(copy.layoutStyle(), GR_STYLE_SYMMETRIC);
    EXPECT_EQ(copy.pCGraph()->pTailor()->digraphTopSpacing(), 7);
    GRDigraph again(copy);
    EXPECT_STREQ(again.pNameText()->pString(), "Copy Of Copy Of A");

    GRDigraph unnamed(nullptr, 0);
    // vCopy replaces the former contents, and a source without a name gives no name rather than a
    // bare prefix.
    copy.vCopy(&unnamed);
    EXPECT_EQ(copy.pNameText()->pString(), nullptr);
    EXPECT_EQ(copy.numberOfNodes(), 0);
}

TEST(GRDigraph, CopyingADigraphOntoItselfChangesNothing)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* a = digraph.addNode();
    digraph.addEdge(a, a);
    digraph.pNameText()->pString("A");
    // Since vCopy replaces what the target holds, copying onto itself must neither empty the
    // digraph nor prefix its name.
    digraph.vCopy(&digraph);
    EXPECT_EQ(objectsOf(digraph.pNodeDList()), listOf(a));
    EXPECT_EQ(digraph.numberOfEdges(), 1);
    EXPECT_STREQ(digraph.pNameText()->pString(), "A");
}

TEST(GRDigraph, SomeNodesHaveNames)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    EXPECT_EQ(digraph.someNodesHaveNames(), 0);
    node->pNameText()->pString("n");
    EXPECT_EQ(digraph.someNodesHaveNames(), 1);
}

TEST(GRDigraph, TheVersionBannerNamesTheEngine)
{
    EXPECT_NE(std::string(GRDigraph::pARKVersion()).find(ZELT_VERSION), std::string::npos);
}

} // namespace
