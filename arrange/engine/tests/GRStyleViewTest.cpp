/*
 * Builds small digraphs and checks how the views for the different layout styles come into being
 * and are copied. A style view is found through the shared view of its digraph or node by style
 * number, so the tests query the shared side to see whether one exists. The later tests work on
 * the style digraph itself: moving nodes in bulk, and keeping the drawing lists in step as nodes
 * and edges come and go.
 */
#include "GRTestGraphs.h"
#include "GraphTestSupport.h"
#include "LineStyle.h"
#include "gr/GRConstraint.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedDigraph.h"
#include "gr/GRSharedNode.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/GRStyleNode.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

TEST(GRStyleRegistry, InstallsTheFourStyles)
{
    // Entry style + 1 holds the answer for a style: entry 0 is for style -1, and styles 0 to 3
    // answer 1.
    const int installed[] = {0, 1, 1, 1, 1, 0, 0};
    for (int style = -1; style <= 5; ++style)
        EXPECT_EQ(IsLayoutStyleInstalled(style), installed[style + 1]) << style;
    GRSharedDigraph shared(nullptr);
    EXPECT_EQ(newStyleDigraph(&shared, 4), nullptr);
    EXPECT_EQ(newStyleNode(&shared, -1), nullptr);
    EXPECT_EQ(newStyleEdge(&shared, 7), nullptr);
    EXPECT_EQ(newStylePathDigraph(&shared, 4), nullptr);
    EXPECT_EQ(GRSetStyleFactories(4, GRStyleFactories{}).newDigraph, nullptr);
}

TEST(GRStyleRegistry, ViewsAreMadeOnlyForTheStylesAsked)
{
    // Declared before the digraph, so it is in place for the layout below and is destroyed after
    // the digraph.
    LineStyleInstalled line(0);
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    ASSERT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_NE(dynamic_cast<LineDigraph*>(digraph.pStyleDigraph()), nullptr);
    for (int style : {1, 2, 3}) {
        EXPECT_EQ(digraph.pSharedView()->pQueryStyleView(style), nullptr);
        EXPECT_EQ(node->pSharedNode()->pQueryStyleView(style), nullptr);
    }
    // Asking for the view makes it: the query for style 3 gave null in the loop above and finds a
    // view below.
    EXPECT_NE(digraph.pODigraph(), nullptr);
    EXPECT_NE(digraph.pSharedView()->pQueryStyleView(3), nullptr);
    GRStyleNode* orthogonal = node->pONode();
    EXPECT_EQ(orthogonal, node->pSharedNode()->pQueryStyleView(3));
}

TEST(GRSharedNode, AnUnrecordedOriginalSizeIs40)
{
    GRSharedNode shared(nullptr);
    EXPECT_EQ(shared.originalWidth(), 40);
    EXPECT_FALSE(shared.originalRectExists());
    shared.originalHeight(12);
    EXPECT_EQ(shared.originalWidth(), 40);
    EXPECT_EQ(shared.originalHeight(), 12);
    GRSharedNode copy(shared);
    EXPECT_EQ(copy.originalHeight(), 12);
    // The copy still holds a height of 12 here, so the assignment has to take a rectangle away as
    // well as bring one.
    shared.removeOriginalRect();
    copy = shared;
    EXPECT_FALSE(copy.originalRectExists());
}

TEST(GRSharedDigraph, AssignmentCopiesStyleViewsButNotListsOrTheDummy)
{
    GRDigraph source(nullptr, 0);
    GRDigraph target(nullptr, 0);
    auto* from = static_cast<GRSharedDigraph*>(source.pSharedView());
    auto* to = static_cast<GRSharedDigraph*>(target.pSharedView());
    source.pSGraph()->pTailor()->digraphLeftSpacing(3);
    from->pSaveNodeDList()->addIntoDList(nullptr, source.addNode());
    from->pDummyNode();
    *to = *from;
    // Checked before target.pSGraph() is called, since that call could supply a view by itself.
    ASSERT_NE(to->pQueryStyleView(2), nullptr);
    EXPECT_EQ(target.pSGraph()->pTailor()->digraphLeftSpacing(), 3);
    EXPECT_EQ(to->pSaveNodeDList()->itemsInDList(), 0);
    EXPECT_NE(to->pDummyNode(), from->pDummyNode());
}

TEST(GRStyleBDigraph, RotationTurnsNodesAboutAPoint)
{
    GRDigraph digraph(nullptr, 0);
    auto [pivot, node] = addNodes<2>(digraph);
    node->moveTo(10, 0);
    // A quarter turn takes (10, 0) to (0, 10). The cosine of pi / 2 is not quite 0 as a double, so
    // the 0 relies on coordinates being whole units.
    digraph.pStyleDigraph()->rotateAboutXY(std::numbers::pi / 2, 0, 0);
    EXPECT_EQ(pivot->pRect()->x(), 0);
    EXPECT_EQ(pivot->pRect()->y(), 0);
    EXPECT_EQ(node->pRect()->x(), 0);
    EXPECT_EQ(node->pRect()->y(), 10);
}

TEST(GRStyleBDigraph, RandomScatterLeavesConstrainedNodesAlone)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* fixed = digraph.addNode();
    fixed->moveTo(500, 500);
    fixed->pStyleNode()->pConstraint()->setConstrained(1);
    std::vector<GRNode*> free;
    for (int i = 0; i < 20; ++i)
        free.push_back(digraph.addNode());
    // Centre (100, -100), width 60 and height 40 span x from 70 to 130 and y from -120 to -80, so
    // the fixed node at 500 lies well outside.
    const GRRect area(GRPoint(100, -100), 60, 40);
    digraph.pStyleDigraph()->randomizeNodes(&area);
    EXPECT_EQ(fixed->pRect()->x(), 500);
    for (GRNode* node : free) {
        EXPECT_LE(std::labs(node->pRect()->x() - 100), 30);
        EXPECT_LE(std::labs(node->pRect()->y() + 100), 20);
    }
}

TEST(GRStyleBDigraph, ABentEdgeIsDrawnThroughItsPath)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* a = digraph.addNode();
    GREdge* straight = digraph.addEdge(a, a);
    auto* bent = new GREdge(&digraph);
    // The path digraph is attached before the edge is inserted, so the insertion can already leave
    // the edge off the drawing list.
    digraph.addPathDigraph(bent);
    digraph.insertEdge(bent, a, a);
    EXPECT_EQ(objectsOf(digraph.pDrawEdgeDList()), listOf(straight));
    digraph.removeEdge(straight);
    EXPECT_EQ(digraph.pDrawEdgeDList()->itemsInDList(), 0);
    delete straight;
}

TEST(GRStyleBDigraph, DrawingListsFollowTheTailor)
{
    GRDigraph digraph(nullptr, 0);
    digraph.pTailor()->generateDrawingLists(0);
    digraph.addNode();
    EXPECT_EQ(digraph.pDrawNodeDList()->itemsInDList(), 0);
    // Turning the lists on does not add the first node; it enters with setDrawingOrder(), which
    // fills the list from the node list.
    digraph.pTailor()->generateDrawingLists(1);
    GRNode* b = digraph.addNode();
    EXPECT_EQ(objectsOf(digraph.pDrawNodeDList()), listOf(b));
    digraph.setDrawingOrder();
    EXPECT_EQ(objectsOf(digraph.pDrawNodeDList()), objectsOf(digraph.pNodeDList()));
    digraph.removeNode(b);
    EXPECT_EQ(digraph.pDrawNodeDList()->itemsInDList(), 1);
    delete b;
}

} // namespace
