// Grid lines, divider rows and slots, segments and their conflicts.
#include "gr/orthogonal/GRGrid.h"

#include "gr/GRDigraph.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Walks from the first row, the bottom one, upward, so expected lists read from bottom to top.
std::vector<GRRow*> rowsOf(GRGrid& grid)
{
    std::vector<GRRow*> rows;
    for (GRRow* row = grid.pFirstRow(); row; row = grid.pNextRow(row))
        rows.push_back(row);
    return rows;
}

std::vector<long> slotNumbers(GRGrid& grid)
{
    std::vector<long> slots;
    for (GRDListOb* cell = grid.pDividerRowDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        slots.push_back(static_cast<GRDividerRow*>(cell->pObject())->dividerSlotNumber());
    return slots;
}

// Columns 0..n-1 with one end marker segment each, so that horizontal
// segments can span between them.
struct Columns {
    Columns(GRGrid& grid, int count)
    {
        for (int i = 0; i < count; ++i) {
            // A null neighbour appends at the right end, so index i is the column's place from the
            // left.
            GRColumn* column = grid.addColumnAfter(nullptr);
            columns.push_back(column);
            markers.push_back(new GRGridSegment(column, nullptr, nullptr, GR_DIRECTION_UP));
            column->forceInsert(markers.back(), 0);
        }
    }
    // Only creates the segment; the caller still has to insert it into the row.
    GRGridSegment* span(GRRow* row, int from, int to)
    {
        return new GRGridSegment(
            row, markers[std::size_t(from)], markers[std::size_t(to)], GR_DIRECTION_RIGHT);
    }
    std::vector<GRColumn*> columns;
    std::vector<GRGridSegment*> markers;
};

// A fresh grid over a digraph of its own.
struct GRGridTest : testing::Test {
    // Declared before the grid, so it is built first and destroyed last, and the grid's pointer to
    // it stays valid throughout.
    GRDigraph digraph{nullptr, 3};
    GRGrid grid{&digraph};
};

TEST_F(GRGridTest, LinesAreAddedAtTheEndsOrBesideAGivenLine)
{
    GRRow* first = grid.addRowAfter(nullptr, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(grid.pLastRow(), first);
    GRRow* top = grid.addRowAfter(nullptr, 0);
    GRRow* bottom = grid.addRowBefore(nullptr, 0);
    GRRow* middle = grid.addRowAfter(first, 0);
    // After null means on top and before null means at the bottom. The list grows from first, to
    // first and top, to bottom, first and top, and then middle goes in directly above first.
    EXPECT_EQ(rowsOf(grid), (std::vector<GRRow*>{bottom, first, middle, top}));
    EXPECT_LT(grid.compareLines(bottom, top), 0);
    EXPECT_EQ(grid.pPrevRow(bottom), nullptr);

    middle->allowAddAfter(0);
    EXPECT_EQ(grid.addRowAfter(middle, 0), nullptr);
    top->allowAddBefore(0);
    EXPECT_EQ(grid.addRowBefore(top, 0), nullptr);
    // Still four: the two refused calls added no row.
    EXPECT_EQ(grid.numberOfRows(), 4);

    GRColumn* left = grid.addColumnBefore(nullptr);
    GRColumn* right = grid.addColumnAfter(left);
    EXPECT_EQ(grid.pNextColumn(left), right);
    EXPECT_EQ(grid.pLastColumn(), right);
}

// Lines added again and again at one place use up the room between their
// neighbours' order labels; comparisons still follow the list.
TEST_F(GRGridTest, LinesCompareInListOrderAfterManyInsertionsAtOnePlace)
{
    GRRow* low = grid.addRowAfter(nullptr, 0);
    GRRow* high = grid.addRowAfter(low, 0);
    GRRow* late = low;
    // Each round adds one row right below high, one right above the latest row and one at the very
    // bottom, so the 2 starting rows become 2 + 3 * 300 = 902.
    for (int i = 0; i < 300; ++i) {
        grid.addRowBefore(high, 0);
        late = grid.addRowAfter(late, 0);
        grid.addRowBefore(nullptr, 0);
    }
    const std::vector<GRRow*> rows = rowsOf(grid);
    ASSERT_EQ(rows.size(), 902u);
    // Neighbours are compared in both directions, so equal labels would fail as well as reversed
    // ones.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_LT(grid.compareLines(rows[i - 1], rows[i]), 0) << i;
        ASSERT_GT(grid.compareLines(rows[i], rows[i - 1]), 0) << i;
    }
    EXPECT_EQ(grid.compareLines(low, low), 0);
}

TEST_F(GRGridTest, DividerRowsNumberTheSlotsFromTheBottom)
{
    auto* base = static_cast<GRDividerRow*>(grid.addRowBefore(nullptr, 1));
    EXPECT_EQ(base->dividerSlotNumber(), 0);
    GRRow* firstRow = grid.addRowAfter(base, 0);
    auto* first = static_cast<GRDividerRow*>(grid.addRowAfter(firstRow, 1));
    GRRow* secondRow = grid.addRowAfter(first, 0);
    auto* second = static_cast<GRDividerRow*>(grid.addRowAfter(secondRow, 1));
    EXPECT_EQ(slotNumbers(grid), (std::vector<long>{0, 1, 2}));
    // A row's slot number is that of the divider closing it from above: secondRow lies between
    // dividers 1 and 2 and so is in slot 2.
    EXPECT_EQ(secondRow->slotNumber(), 2);

    // A new slot directly above slot 0 takes number 1 and moves the others up.
    GRRow* lowRow = grid.addRowAfter(base, 0);
    auto* low = static_cast<GRDividerRow*>(grid.addRowAfter(lowRow, 1));
    EXPECT_EQ(low->dividerSlotNumber(), 1);
    EXPECT_EQ(first->dividerSlotNumber(), 2);
    EXPECT_EQ(second->dividerSlotNumber(), 3);
    EXPECT_EQ(lowRow->slotNumber(), 1);
    EXPECT_EQ(firstRow->slotNumber(), 2);
    EXPECT_EQ(slotNumbers(grid), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_TRUE(low->isDividerRow());
    EXPECT_FALSE(lowRow->isDividerRow());
}

TEST_F(GRGridTest, RemovingEmptyRowsDropsEveryDividerAndLaterSlotsStartAtZero)
{
    Columns columns(grid, 2);
    GRRow* base = grid.addRowBefore(nullptr, 1);
    GRRow* used = grid.addRowAfter(base, 0);
    grid.addRowAfter(used, 1);
    grid.addRowAfter(nullptr, 0);
    used->forceInsert(columns.span(used, 0, 1), 0);
    // Only the row holding a segment survives; the empty top row goes, and both dividers go
    // although one bounds the used row.
    grid.removeEmptyRows();
    EXPECT_EQ(rowsOf(grid), (std::vector<GRRow*>{used}));
    EXPECT_EQ(grid.pDividerRowDList()->itemsInDList(), 0);
    // With no divider left the row belongs to no slot, which reads as -1.
    EXPECT_EQ(used->slotNumber(), -1);

    GRRow* later = grid.addRowAfter(nullptr, 0);
    auto* divider = static_cast<GRDividerRow*>(grid.addRowAfter(later, 1));
    EXPECT_EQ(divider->dividerSlotNumber(), 0);
    EXPECT_EQ(later->slotNumber(), 0);
}

TEST_F(GRGridTest, TouchingSegmentsConflictOnlyWhenTouchingCounts)
{
    Columns columns(grid, 4);
    GRRow* row = grid.addRowAfter(nullptr, 0);
    GRGridSegment* left = columns.span(row, 0, 1);
    ASSERT_NE(row->tryInsert(left, 0), nullptr);

    // Shares only column 1 with the segment already in the row. The second argument decides
    // whether that contact is a conflict: with 0 the insertion is possible, with 1 it is not.
    GRGridSegment touching(row, columns.markers[1], columns.markers[2], GR_DIRECTION_RIGHT);
    EXPECT_EQ(row->queryInsert(&touching, 0), 1);
    EXPECT_EQ(row->queryInsert(&touching, 1), 0);
    // A query leaves the row's list as it was.
    EXPECT_EQ(row->pSegmentDList()->itemsInDList(), 1);
    GRGridSegment overlapping(row, columns.markers[0], columns.markers[3], GR_DIRECTION_RIGHT);
    // Columns 0 to 3 cover the existing 0 to 1, a real overlap, so tryInsert refuses even when
    // touching is allowed, while forceInsert below skips the check.
    EXPECT_EQ(row->tryInsert(&overlapping, 0), nullptr);
    EXPECT_EQ(left->intersect(&overlapping, 2), 0);
    EXPECT_NE(row->forceInsert(&overlapping, 0), nullptr);
    EXPECT_EQ(row->pSegmentDList()->itemsInDList(), 2);
    // This segment lives on the stack, so its list cell is taken out and deleted by hand. Clearing
    // the grid line of both local segments then detaches them from the row before they are
    // destroyed.
    delete row->pSegmentDList()->searchAndRemoveFromDList(&overlapping);
    touching.pGridLine(nullptr);
    overlapping.pGridLine(nullptr);

    // The abutting neighbour marks the segment as taken at that end.
    GRGridSegment* right = columns.span(row, 1, 3);
    ASSERT_NE(row->tryInsert(right, 0), nullptr);
    // Argument 0 asks about a segment's end and 1 about its beginning. The two meet at column 1,
    // which is the end of left and the beginning of right.
    EXPECT_EQ(left->pAbuttingSegment(0), right);
    EXPECT_EQ(left->freeAtEnd(), 0);
    EXPECT_EQ(right->hasAbuttingSegment(1), 1);
    EXPECT_EQ(left->hasAbuttingSegment(1), 0);
    EXPECT_TRUE(left->isValidSegment());
    // It begins at column 3 and ends at column 0 while pointing right, so its ends contradict its
    // direction.
    GRGridSegment backwards(row, columns.markers[3], columns.markers[0], GR_DIRECTION_RIGHT);
    EXPECT_FALSE(backwards.isValidSegment());
    backwards.pGridLine(nullptr);
}

TEST_F(GRGridTest, DividerRowsRefuseSegmentsAndBoundTheSearches)
{
    Columns columns(grid, 3);
    GRRow* base = grid.addRowBefore(nullptr, 1);
    GRRow* low = grid.addRowAfter(base, 0);
    GRRow* high = grid.addRowAfter(low, 0);
    GRRow* divider = grid.addRowAfter(high, 1);
    GRRow* above = grid.addRowAfter(divider, 0);
    GRGridSegment probe(divider, columns.markers[0], columns.markers[1], GR_DIRECTION_RIGHT);
    EXPECT_EQ(divider->tryInsert(&probe, 0), nullptr);
    probe.pGridLine(nullptr);

    GRColumn* a = columns.columns[0];
    GRColumn* b = columns.columns[1];
    GRColumn* c = columns.columns[2];
    // Starting at a divider does not stop the search at once: it runs down over the empty high and
    // low rows to the base divider.
    EXPECT_EQ(grid.noSegmentDownwardTillDividerRow(divider, a, c, 0), 1);
    EXPECT_EQ(grid.noSegmentUpwardTillDividerRow(base, a, c, 0), 1);
    // Blocked in the low row only: a search from the high row down meets it,
    // one from above the divider does not.
    low->forceInsert(columns.span(low, 1, 2), 0);
    EXPECT_EQ(grid.noSegmentDownwardTillDividerRow(high, a, c, 0), 0);
    // The blocker spans columns 1 to 2 and a to b is columns 0 to 1, so they only touch at column
    // 1. That passes with a last argument of 0 and blocks with 1 on the next line.
    EXPECT_EQ(grid.noSegmentDownwardTillDividerRow(high, a, b, 0), 1);
    EXPECT_EQ(grid.noSegmentDownwardTillDividerRow(high, a, b, 1), 0);
    // The blocker lies below the starting row, so an upward search does not meet it.
    EXPECT_EQ(grid.noSegmentUpwardTillDividerRow(high, a, c, 0), 1);
    EXPECT_EQ(grid.noSegmentDownwardTillDividerRow(above, a, c, 0), 1);
    // The searches leave no segments of their own behind.
    EXPECT_EQ(low->pSegmentDList()->itemsInDList(), 1);
}

TEST_F(GRGridTest, ADeletedSegmentLeavesItsLine)
{
    Columns columns(grid, 2);
    GRRow* row = grid.addRowAfter(nullptr, 0);
    GRGridSegment* segment = columns.span(row, 0, 1);
    row->forceInsert(segment, 0);
    // Deleting the segment also takes its cell out of the row's list, so the row keeps no dangling
    // entry.
    delete segment;
    EXPECT_EQ(row->pSegmentDList()->itemsInDList(), 0);

    GRGridSegment* kept = columns.span(row, 0, 1);
    row->forceInsert(kept, 0);
    // Empties the list without deleting the segments: kept stays usable with its grid line
    // cleared, and the test has to delete it.
    row->removeSegmentsFromDList();
    EXPECT_EQ(row->pSegmentDList()->itemsInDList(), 0);
    EXPECT_EQ(kept->pGridLine(), nullptr);
    delete kept;
}

} // namespace
