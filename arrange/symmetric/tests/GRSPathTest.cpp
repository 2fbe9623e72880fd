// Bent paths of self-loops and parallel edges, and the small array classes.
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/symmetric/GROneDArray.h"
#include "gr/symmetric/GRSPathDigraph.h"
#include "gr/symmetric/GRTwoDArray.h"
#include "gr/symmetric/plain/GRSymmetric.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Subtracts the coordinates first and converts only the differences, so nodes at (0, 0) and (30,
// 40) are 50.0 apart.
double apart(GRNode* a, GRNode* b)
{
    return std::hypot(double(a->x() - b->x()), double(a->y() - b->y()));
}

// Two boxes a and b in a digraph laid out in the symmetric style.
class GRSPathDigraphTest : public testing::Test {
protected:
    GRSPathDigraphTest()
    {
        digraph.layoutStyle(GR_STYLE_SYMMETRIC);
        a = digraph.addNode();
        b = digraph.addNode();
        a->resize(40, 30);
        b->resize(40, 30);
    }

    GRDigraph digraph{nullptr, 0};
    GRNode* a = nullptr;
    GRNode* b = nullptr;
};

TEST_F(GRSPathDigraphTest, ASelfLoopIsBentTwiceCloseToItsNode)
{
    // This edge ties b into the drawing, where it serves as the yardstick: a bend that belongs to
    // the loop must lie nearer to a than to b.
    digraph.addEdge(a, b);
    GREdge* loop = digraph.addEdge(a, a);
    ASSERT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    GRPathDigraph* path = loop->pChildPathDigraph();
    ASSERT_NE(path, nullptr);
    // Two bends cut the loop into three pieces: a to the first bend, bend to bend, and the second
    // bend back to a.
    ASSERT_EQ(path->numberOfNodes(), 2);
    EXPECT_EQ(path->numberOfEdges(), 3);
    // The cast answers null both for a missing view and for one of another type, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<GRSPathDigraph*>(path->pSPathDigraph()), nullptr);
    for (GRDListOb* cell = path->pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* bend = static_cast<GRNode*>(cell->pObject());
        EXPECT_LT(apart(bend, a), apart(bend, b));
        EXPECT_LT(apart(bend, a), 150.0);
    }
}

TEST_F(GRSPathDigraphTest, TwoSelfLoopsOnOneNodeAreDrawnSideBySide)
{
    digraph.addEdge(a, b);
    GREdge* first = digraph.addEdge(a, a);
    GREdge* second = digraph.addEdge(a, a);
    ASSERT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    std::vector<std::pair<long, long>> bends;
    for (GREdge* loop : {first, second}) {
        GRPathDigraph* path = loop->pChildPathDigraph();
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(path->numberOfNodes(), 2);
        // Only the first bend of each loop is compared. The count asserted just above guarantees
        // that the list has a first cell to dereference.
        auto* bend = static_cast<GRNode*>(path->pNodeDList()->pFirstDListOb()->pObject());
        bends.emplace_back(bend->x(), bend->y());
    }
    // Pairs differ as soon as one coordinate does, so loops shifted along a single axis pass;
    // identical first bends would mean the loops are drawn on top of each other.
    EXPECT_NE(bends[0], bends[1]);
}

TEST_F(GRSPathDigraphTest, BundlesOfParallelEdgesEachGetABendBetweenTheirNodes)
{
    // Eight edges between two nodes make two bundles, each drawn through a
    // bend of its own.
    std::vector<GREdge*> edges;
    for (int i = 0; i < 8; ++i)
        edges.push_back(digraph.addEdge(a, b));
    ASSERT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    int bent = 0;
    for (GREdge* edge : edges) {
        GRPathDigraph* path = edge->pChildPathDigraph();
        ASSERT_NE(path, nullptr);
        // A path without bends has no first list cell to read, so it is skipped here; the final
        // count of 8 still turns any such skip into a failure.
        if (path->numberOfNodes() == 0)
            continue;
        ++bent;
        auto* bend = static_cast<GRNode*>(path->pNodeDList()->pFirstDListOb()->pObject());
        // Both distances must stay below the one between the nodes. With a at (0, 0) and b at
        // (100, 0), a bend at (50, 30) is about 58 from each and passes, while one at (-10, 0) is
        // 110 from b and fails.
        EXPECT_LT(apart(bend, a), apart(a, b));
        EXPECT_LT(apart(bend, b), apart(a, b));
    }
    EXPECT_EQ(bent, 8);
    EXPECT_GT(apart(a, b), 30.0);
}

// A loop's bend moves from where it stands, by less than its own size each
// way, however far that is from the loop's node.
TEST_F(GRSPathDigraphTest, ALoopsBendIsShiftedFromWhereItStands)
{
    GREdge* loop = digraph.addEdge(a, a);
    ASSERT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    GRPathDigraph* path = loop->pChildPathDigraph();
    ASSERT_NE(path, nullptr);
    auto* view = dynamic_cast<GRSPathDigraph*>(path->pSPathDigraph());
    ASSERT_NE(view, nullptr);
    // With a at the origin and the bend set at (1000, 2000), a bend placed relative to its node
    // would land far outside the tolerance.
    a->moveTo(0, 0);
    struct {
        long width, height;
    } const sizes[] = {{40, 30}, {0, 0}};
    for (auto [width, height] : sizes) {
        // Each round adds another bend to the path that the layout made; the bends of earlier
        // rounds stay in it.
        GRNode* bend = path->addNode();
        bend->resize(width, height);
        bend->moveTo(1000, 2000);
        view->position(a, a, bend, 0);
        // The bend's own size is the tolerance: 40 by 30 allows x from 960 to 1040, and the 0 by 0
        // bend must not move at all.
        EXPECT_LE(std::labs(bend->x() - 1000), width) << width;
        EXPECT_LE(std::labs(bend->y() - 2000), height) << width;
    }
}

TEST(GRSArrayTest, RowsStartAtZeroLoseTheirContentsOnResizeAndCopyElementwise)
{
    GROneDArray row(3);
    EXPECT_EQ(row.count(), 3);
    EXPECT_EQ(row[2], 0.0);
    row[1] = 2.5;
    GROneDArray copy;
    copy = row;
    EXPECT_EQ(copy.count(), 3);
    EXPECT_EQ(copy[1], 2.5);
    row.resize(2);
    EXPECT_EQ(row.count(), 2);
    // Index 1 held 2.5 before the resize, so 0.0 shows that even elements within the new count are
    // cleared.
    EXPECT_EQ(row[1], 0.0);
    // A negative count is taken as an empty row.
    row.init(-4);
    EXPECT_EQ(row.count(), 0);

    GRTwoDArray matrix(2, 3);
    matrix[1][2] = 1.25;
    GRTwoDArray other(matrix);
    EXPECT_EQ(other.rows(), 2);
    EXPECT_EQ(other[1][2], 1.25);
    // Emptying the copy must leave the source alone: the matrix printed below still holds its
    // 1.25.
    other.empty();
    EXPECT_EQ(other.rows(), 0);
    EXPECT_EQ(GRTwoDArrayCastDown(&matrix), &matrix);
    EXPECT_EQ(GROneDArrayCastDown(&row), &row);

    // Capturing has to start before print() and end with GetCapturedStdout(), which also gives
    // standard output back to the tests that follow.
    testing::internal::CaptureStdout();
    matrix.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[0.00 0.00 0.00 ]\n[0.00 0.00 1.25 ]\n");
}

} // namespace
