// Compression on a hand-made grid: runs of abutting segments move together,
// runs that share a column keep their order, and the rest share rows; grid
// lines get their coordinates and boxes are centred on their rect lines.
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GRONode.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct HandGrid {
    GRDigraph digraph{nullptr, 3};
    GRGrid grid{&digraph};
    std::vector<GRColumn*> columns;
    std::vector<GRRow*> rows;
    // One vertical segment per column: the ends of the horizontal segments.
    std::vector<std::unique_ptr<GRGridSegment>> markers;

    explicit HandGrid(int columnCount, int rowCount = 2)
    {
        digraph.layoutStyle(GR_STYLE_ORTHOGONAL);
        for (int i = 0; i < columnCount; ++i) {
            columns.push_back(grid.addColumnAfter(columns.empty() ? nullptr : columns.back()));
            markers.push_back(std::make_unique<GRGridSegment>());
            markers.back()->pGridLine(columns.back());
        }
        for (int i = 0; i < rowCount; ++i)
            rows.push_back(grid.addRowAfter(rows.empty() ? nullptr : rows.back(), 0));
    }
    ~HandGrid()
    {
        // The markers refer to the columns: they go before the grid.
        markers.clear();
    }
    GRGridSegment* horizontal(int row, GRGridSegment* begin, GRGridSegment* end)
    {
        auto* segment = new GRGridSegment(rows[std::size_t(row)], begin, end, GR_DIRECTION_RIGHT);
        rows[std::size_t(row)]->forceInsert(segment, 0);
        return segment;
    }
    GRGridSegment* horizontal(int row, int from, int to)
    {
        return horizontal(row, markers[std::size_t(from)].get(), markers[std::size_t(to)].get());
    }
};

TEST(GROCompressionTest, RunsSharingAColumnKeepTheirRowsAndOthersShareOne)
{
    struct Case {
        const char* name;
        int from, to;
        long rows;
    };
    // The lower segment spans columns 0 to 1; the upper one as given.
    const Case cases[] = {
        {"touching at an end column", 1, 2, 2},
        {"overlapping", 0, 3, 2},
        {"apart", 2, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandGrid hand(4);
        hand.horizontal(0, 0, 1);
        hand.horizontal(1, c.from, c.to);
        hand.grid.shrinkRows();
        EXPECT_EQ(hand.grid.numberOfRows(), c.rows);
    }
}

TEST(GROCompressionTest, AbuttingSegmentsFormOneRunAndMoveTogether)
{
    HandGrid hand(4, 3);
    // Columns 0 to 1 and 1 to 2 meet at the same marker: one run, which the
    // segment above it on columns 2 to 3 touches at column 2.
    GRGridSegment* left = hand.horizontal(1, 0, 1);
    GRGridSegment* right = hand.horizontal(1, 1, 2);
    GRGridSegment* above = hand.horizontal(2, 2, 3);
    hand.grid.shrinkRows();
    EXPECT_EQ(hand.grid.numberOfRows(), 2);
    EXPECT_EQ(left->pGridLine(), right->pGridLine());
    EXPECT_NE(left->pGridLine(), above->pGridLine());
    EXPECT_EQ(left->pGridLine(), hand.grid.pFirstRow());
}

TEST(GROCompressionTest, LinesGetCoordinatesAndBoxesAreCentredOnTheirRectLines)
{
    HandGrid hand(5, 3);
    hand.grid.findCoordinatesRowsAndColumns();
    EXPECT_EQ(hand.columns[0]->x(), 20);
    EXPECT_EQ(hand.columns[4]->x(), 100);
    EXPECT_EQ(hand.rows[0]->y(), 20);
    EXPECT_EQ(hand.rows[2]->y(), 60);

    // Rect columns 2nd to 4th, with a frame column on each side; one rect
    // row between frame rows.
    GRNode* node = hand.digraph.addNode();
    auto* box = static_cast<GRONode*>(node->pONode());
    for (int i = 0; i < 5; ++i) {
        auto* segment = new GRGridSegment();
        segment->pGridLine(hand.columns[std::size_t(i)]);
        segment->direction(GR_DIRECTION_UP);
        segment->isFrameSegment(i == 0 || i == 4);
        segment->pOwnerNode(box);
        box->pVerSegmentDList()->addIntoDList(box->pVerSegmentDList()->pLastDListOb(), segment);
    }
    for (int i = 0; i < 3; ++i) {
        auto* segment = new GRGridSegment();
        segment->pGridLine(hand.rows[std::size_t(i)]);
        segment->direction(GR_DIRECTION_RIGHT);
        segment->isFrameSegment(i != 1);
        segment->pOwnerNode(box);
        box->pHorSegmentDList()->addIntoDList(box->pHorSegmentDList()->pLastDListOb(), segment);
    }
    box->isEmbedded(1);
    box->mapLogicalToReal();
    EXPECT_EQ(node->pRect()->x(), hand.columns[2]->x());
    EXPECT_EQ(node->pRect()->y(), hand.rows[1]->y());
    box->deleteEmbeddingInformation();
}

} // namespace
