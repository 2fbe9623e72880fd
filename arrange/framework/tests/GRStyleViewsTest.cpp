// Pads, occlusion, edge paths and drawing order, the style node's resets, and
// the bin-pack managers.
#include "TestStyles.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/framework/GRStyleEdge.h"
#include "gr/framework/GRStyleNode.h"
#include "gr/framework/GRStylePathDigraph.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Lays out small digraphs with the line style and checks what the framework leaves on pads, paths
// and drawing lists, then tries the bin-pack tree on its own. The line style sets nodes side by
// side at y 0 with gaps of 20, in the order they were added, so the expected positions can be
// worked out by hand. Other tests skip the layout and call single steps on the views. The bin
// tests need no digraph: they split bins and ask the root which bin below it has the most space.
class Finishing : public testing::Test {
protected:
    // The cast holds because the factory installed for style 0 makes a GRStyleDigraph.
    GRStyleDigraph* view() { return static_cast<GRStyleDigraph*>(digraph->pStyleDigraph()); }

    // Declared before the digraph so that it is installed first and removed last, after the
    // digraph and its views are gone.
    StyleInstalled<LineOnFramework> style{0};
    OwnedDigraph digraph;
};

TEST_F(Finishing, EdgeEndsAreClippedAtTheNodeBorders)
{
    GRNode* a = addNode(digraph);
    GRNode* b = addNode(digraph, 60, 30);
    GREdge* edge = digraph->addEdge(a, b);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    // Node a is 40 wide and spans 0 to 40; after the gap of 20, b spans 60 to 120. The pads sit on
    // the facing borders, 40 and 60.
    EXPECT_EQ(edge->pFromPad()->pPoint()->x(), 40);
    EXPECT_EQ(edge->pToPad()->pPoint()->x(), 60);

    digraph->pTailor()->occlude(0);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    // Without occlusion the pads stay at the node centres: 40 / 2 = 20, and 60 + 60 / 2 = 90.
    EXPECT_EQ(edge->pFromPad()->pPoint()->x(), 20);
    EXPECT_EQ(edge->pToPad()->pPoint()->x(), 90);
}

TEST_F(Finishing, WithoutGeneratedPathsEveryEdgeHasOneStraightSegment)
{
    auto [a, b] = addNodes<2>(digraph);
    GREdge* edge = digraph->addEdge(a, b);
    digraph->pExpert()->generatePaths(0);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    GRPathDigraph* path = edge->pChildPathDigraph();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->numberOfEdges(), 1);
    auto* segment = static_cast<GREdge*>(path->pEdgeDList()->pFirstDListOb()->pObject());
    // The segment joins the digraph's own nodes directly, which is why the path has an edge and
    // yet no nodes.
    EXPECT_EQ(segment->pFromNode(), a);
    EXPECT_EQ(segment->pToNode(), b);
    EXPECT_EQ(path->numberOfNodes(), 0);
}

TEST_F(Finishing, TheGenericPathNeverCuts)
{
    auto [a, b] = addNodes<2>(digraph);
    GREdge* edge = digraph->addEdge(a, b);
    GRPathDigraph* path = view()->pathForEdge(edge, 0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->numberOfEdges(), 1);
    EXPECT_EQ(path->numberOfNodes(), 0);
    auto* segment = static_cast<GREdge*>(path->pEdgeDList()->pFirstDListOb()->pObject());
    // Null says that no cut was made. The single segment is then both the first and the last edge
    // of the path.
    EXPECT_EQ(path->pStylePathDigraph()->convertLongSpanEdge(segment, 0), nullptr);
    EXPECT_EQ(path->pStylePathDigraph()->pSourceEdge(), segment);
    EXPECT_EQ(path->pStylePathDigraph()->pTargetEdge(), segment);
}

TEST_F(Finishing, NodesAreDrawnTopDownThenLeftToRight)
{
    auto [low, right, left] = addNodes<3>(digraph);
    low->moveTo(0, -50);
    right->moveTo(100, 50);
    left->moveTo(-100, 50);
    GREdge* lowEdge = digraph->addEdge(low, left);
    GREdge* highEdge = digraph->addEdge(left, right);
    view()->setNodeDrawingOrder();
    // A larger y is higher up: left and right share y 50 and are ordered by x, -100 before 100,
    // and low at -50 comes last.
    EXPECT_THAT(objects<GRNode>(digraph->pDrawNodeDList()), testing::ElementsAre(left, right, low));
    view()->setEdgeDrawingOrder();
    // The edge lying wholly at y 50 comes first, although the edge from the low node was added
    // before it.
    EXPECT_THAT(objects<GREdge>(digraph->pDrawEdgeDList()), testing::ElementsAre(highEdge, lowEdge));
}

TEST_F(Finishing, WithoutDrawingListsNoneIsBuilt)
{
    auto [a, b] = addNodes<2>(digraph);
    digraph->addEdge(a, b);
    digraph->pTailor()->generateDrawingLists(0);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(digraph->pDrawNodeDList()->itemsInDList(), 0);
    EXPECT_EQ(digraph->pDrawEdgeDList()->itemsInDList(), 0);
    EXPECT_EQ(digraph->pDrawDigraphDList()->itemsInDList(), 0);
}

TEST_F(Finishing, APadInsideItsNodeStaysDuringARun)
{
    auto [a, b] = addNodes<2>(digraph);
    GREdge* edge = digraph->addEdge(a, b);
    a->moveTo(0, 0);
    b->moveTo(200, 0);
    edge->pFromPad()->pPoint()->x(5);
    edge->pFromPad()->pPoint()->y(5);
    GRStyleEdge* edgeView = edge->pStyleEdge();
    // Outside a run the pad returns to the node's centre, even though (5, 5) lies within the box
    // from -20 to 20. The same pad is left alone once running is set.
    edgeView->position(a, edge->pFromPad());
    EXPECT_EQ(edge->pFromPad()->pPoint()->x(), 0);
    edge->pFromPad()->pPoint()->x(5);
    digraph->running(1);
    edgeView->position(a, edge->pFromPad());
    EXPECT_EQ(edge->pFromPad()->pPoint()->x(), 5);
    // Switched off by hand, as no layout does it here, so that the digraph is not deleted in the
    // middle of a run.
    digraph->running(0);
}

TEST_F(Finishing, StyleNodeRestoresItsEdgesByIdentity)
{
    auto [hub, a, b] = addNodes<3>(digraph);
    GREdge* first = digraph->addEdge(hub, a);
    GREdge* second = digraph->addEdge(hub, b);
    GRStyleNode* node = hub->pStyleNode();
    node->preLayoutReset();
    // Stands for a layout that reorders the edges between the two resets; the saved list must
    // bring back the old order and be empty afterwards.
    hub->pOutEdgeDList()->reverseDList();
    node->postLayoutReset();
    EXPECT_THAT(objects<GREdge>(hub->pOutEdgeDList()), testing::ElementsAre(first, second));
    EXPECT_EQ(node->pSaveOutEdgeDList()->itemsInDList(), 0);
}

TEST_F(Finishing, CopiedStyleNodesBothHaveConstraints)
{
    GRNode* a = addNode(digraph);
    GRStyleNode* source = a->pStyleNode();
    ASSERT_EQ(source->pQueryConstraint(), nullptr);
    GRStyleNode copy(*source);
    // The source had no constraint before the copy, so copying creates one on the source as well
    // as on the new node.
    EXPECT_NE(source->pQueryConstraint(), nullptr);
    EXPECT_NE(copy.pQueryConstraint(), nullptr);
}

// Counts destructions in a static member, since the bins themselves are gone when the test asks.
class CountedBin : public GRBinPackMgr {
public:
    ~CountedBin() override { ++destroyed; }
    static int destroyed;
};
int CountedBin::destroyed = 0;

TEST_F(Finishing, ANodeDeletedDuringARunTakesItsBinPackManagersAlong)
{
    auto [a, b] = addNodes<2>(digraph);
    digraph->addEdge(a, b);
    view()->newBinPackManagers();
    GRStyleNode* node = a->pStyleNode();
    // Takes away the managers just made, so that the two counted bins are the ones this view
    // holds.
    node->deleteBinPackManagers();
    node->pIEBinPackMgr(new CountedBin);
    node->pOEBinPackMgr(new CountedBin);
    CountedBin::destroyed = 0;
    digraph->discardNode(a);
    EXPECT_EQ(CountedBin::destroyed, 2);
    // The run frees the managers of the nodes left; b's view is not freed twice.
    view()->deleteBinPackManagers();
    // Null shows that the view's clean-up reached the remaining node after a had left the digraph.
    EXPECT_EQ(b->pStyleNode()->pIEBinPackMgr(), nullptr);
}

struct Split {
    long space;
    long left;
    long right;
};

TEST(BinPackMgr, SplitsItsSpaceBetweenTwoChildren)
{
    // A positive space is halved downward and the rest goes right: 9 gives 4 and 5, 1 gives 0 and
    // 1. A negative space is not divided; both children get -3.
    const Split cases[] = {{9, 4, 5}, {0, 0, 0}, {-3, -3, -3}, {1, 0, 1}};
    for (const Split& split : cases) {
        SCOPED_TRACE(split.space);
        GRBinPackMgr bin;
        bin.space(split.space);
        bin.haveBabies(nullptr);
        ASSERT_NE(bin.pLeftBinPackMgr(), nullptr);
        EXPECT_EQ(bin.pLeftBinPackMgr()->space(), split.left);
        EXPECT_EQ(bin.pRightBinPackMgr()->space(), split.right);
        EXPECT_EQ(bin.pLeftBinPackMgr()->factor(), 5);
        EXPECT_EQ(bin.pRightBinPackMgr()->factor(), 5);
    }
}

TEST(BinPackMgr, FindsTheRoomiestBinAndKeepsDeepFactorsFinite)
{
    GRBinPackMgr bin;
    bin.space(9);
    EXPECT_EQ(bin.pRoomiestBinPackMgr(), &bin);
    bin.pLeftBinPackMgr(new GRBinPackMgr);
    // A bin with one child does not count as split and still answers with itself.
    EXPECT_EQ(bin.pRoomiestBinPackMgr(), &bin);
    delete bin.pLeftBinPackMgr();
    bin.pLeftBinPackMgr(nullptr);
    bin.haveBabies(nullptr);
    EXPECT_EQ(bin.pRoomiestBinPackMgr(), bin.pRightBinPackMgr());

    GRBinPackMgr* deep = &bin;
    for (int level = 0; level < 40; ++level) {
        deep->haveBabies(nullptr);
        deep = deep->pRightBinPackMgr();
    }
    // A whole number halved at each level would fall from 5 to 0 in three steps, so the factor has
    // to stay above 0 in some other way.
    EXPECT_GT(deep->factor(), 0);
}

// The answer follows every change below it: a space set on a bin deep in the
// tree, a split of the bin that was the answer, and a subtree hung in place.
TEST(BinPackMgr, TheRoomiestBinFollowsChangesBelowIt)
{
    GRBinPackMgr root;
    root.space(100);
    root.haveBabies(nullptr);
    GRBinPackMgr* left = root.pLeftBinPackMgr();
    GRBinPackMgr* right = root.pRightBinPackMgr();
    left->haveBabies(nullptr);
    // The root's 100 splits into 50 and 50, and the left 50 into 25 and 25, which leaves the right
    // bin as the largest undivided one.
    EXPECT_EQ(root.pRoomiestBinPackMgr(), right);

    left->pLeftBinPackMgr()->space(70);
    EXPECT_EQ(root.pRoomiestBinPackMgr(), left->pLeftBinPackMgr());
    // Shrinking the bin must take back the answer as well; a remembered maximum of 70 would be
    // wrong now.
    left->pLeftBinPackMgr()->space(10);
    EXPECT_EQ(root.pRoomiestBinPackMgr(), right);

    right->haveBabies(nullptr);
    // The undivided bins now hold 10, 25, 25 and 25, and the tie goes to the rightmost.
    EXPECT_EQ(root.pRoomiestBinPackMgr(), right->pRightBinPackMgr());

    auto* hung = new GRBinPackMgr;
    // The space is set before the bin is hung in, so the root has to learn of the 90 from the
    // hanging itself.
    hung->space(90);
    delete right->pLeftBinPackMgr();
    right->pLeftBinPackMgr(hung);
    EXPECT_EQ(root.pRoomiestBinPackMgr(), hung);
}

// Equal spaces always send the search right, so splitting the answer again
// and again grows the tree one level per split; asking stays flat.
TEST(BinPackMgr, AVeryDeepTreeOfBinsAnswers)
{
    GRBinPackMgr root;
    GRBinPackMgr* deepest = &root;
    // With 100000 levels, one nested call per level could exhaust the stack, and a full search
    // after each split would be very slow.
    for (int level = 0; level < 100000; ++level) {
        deepest->haveBabies(nullptr);
        deepest = deepest->pRightBinPackMgr();
    }
    EXPECT_EQ(root.pRoomiestBinPackMgr(), deepest);
    deepest->haveBabies(nullptr);
    EXPECT_EQ(root.pRoomiestBinPackMgr(), deepest->pRightBinPackMgr());
}

} // namespace
