/*
 * Holds the rows and columns of a grid in two binary trees whose cells can also be walked as
 * ordered lists, and deletes the lines when they are discarded. A new line is created, hung into
 * its tree and given an order label, and comparisons then read the labels without touching the
 * tree. Divider rows are also kept in a list of their own, which numbers the slots between them.
 * Segment probes walk rows up to the next divider, and the removal of empty lines keeps the trees,
 * the divider list and the rows' cached dividers in step.
 */
#include "gr/orthogonal/GRGrid.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"

namespace {

GRGridLine* lineOf(GRDListOb* cell)
{
    return cell ? static_cast<GRGridLine*>(cell->pObject()) : nullptr;
}

GRRow* rowOf(GRDListOb* cell)
{
    return static_cast<GRRow*>(lineOf(cell));
}

GRColumn* columnOf(GRDListOb* cell)
{
    return static_cast<GRColumn*>(lineOf(cell));
}

// The line before or after a row or column, of the same kind.
template <class Line> Line* besideOf(Line* line, GRDListOb* (GRDListOb::*step)() const)
{
    // A line without a tree cell, such as a fresh copy, has no neighbours and gets null, as does
    // the line at either end.
    if (!line || !line->pBinTreeOb())
        return nullptr;
    return static_cast<Line*>(lineOf((line->pBinTreeOb()->*step)()));
}

} // namespace

GRGrid::GRGrid(GRDigraph* digraph)
    : digraph_(digraph)
{
}

// Only the digraph is taken over. Lines point back to the grid they were made for, so the copy
// starts with empty trees.
GRGrid::GRGrid(const GRGrid& other)
    : GRObject(other)
    , digraph_(other.digraph_)
{
}

GRGrid& GRGrid::operator=(const GRGrid& other)
{
    if (&other != this) {
        // Assignment also copies no lines, but it does delete those the target had, so pointers to
        // them are dead afterwards.
        emptyGrid();
        digraph_ = other.digraph_;
    }
    return *this;
}

GRGrid::~GRGrid()
{
    emptyGrid();
}

void GRGrid::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRGrid::emptyGrid()
{
    discardRows();
    discardColumns();
}

void GRGrid::discardLines(GRBinTree* tree)
{
    for (GRDListOb* cell = tree->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRGridLine* line = lineOf(cell);
        line->treatToDeleteGridLine();
        // The cell outlives its line here: the walk still needs it to reach the next one, and the
        // cells go together after the loop.
        delete line;
    }
    tree->deleteAllFromBinTree();
}

void GRGrid::discardRows()
{
    // The divider list refers to rows that the next call deletes, so it is emptied first.
    dividers_.deleteAllFromDList();
    discardLines(&rows_);
}

void GRGrid::discardColumns()
{
    discardLines(&columns_);
}

GRRow* GRGrid::addRowAfter(GRRow* row, int divider)
{
    return static_cast<GRRow*>(addGridLineAfter(row, 1, divider));
}

GRRow* GRGrid::addRowBefore(GRRow* row, int divider)
{
    return static_cast<GRRow*>(addGridLineBefore(row, 1, divider));
}

GRColumn* GRGrid::addColumnAfter(GRColumn* column)
{
    return static_cast<GRColumn*>(addGridLineAfter(column, 0, 0));
}

GRColumn* GRGrid::addColumnBefore(GRColumn* column)
{
    return static_cast<GRColumn*>(addGridLineBefore(column, 0, 0));
}

namespace {

GRGridLine* newLine(GRGrid* grid, int isRow, int divider)
{
    if (!isRow)
        return new GRColumn(grid);
    if (divider)
        return new GRDividerRow(grid);
    return new GRRow(grid);
}

} // namespace

GRGridLine* GRGrid::addGridLineAfter(GRGridLine* line, int isRow, int divider)
{
    // Refusal comes before a line is made, so nothing has to be undone, but callers must expect
    // null. Without a reference line there is nothing to refuse.
    if (line && !line->allowAddAfter())
        return nullptr;
    GRGridLine* added = newLine(this, isRow, divider);
    GRBinTree* tree = isRow ? &rows_ : &columns_;
    // The cell must be stored before labelling, which finds the neighbours through it, and the
    // divider setup in turn looks up the next row.
    added->pBinTreeOb(tree->addIntoBinTreeAfter(line ? line->pBinTreeOb() : nullptr, added));
    labelAddedLine(added);
    if (isRow && divider)
        setDividerRowAttributes(static_cast<GRDividerRow*>(added));
    return added;
}

GRGridLine* GRGrid::addGridLineBefore(GRGridLine* line, int isRow, int divider)
{
    if (line && !line->allowAddBefore())
        return nullptr;
    GRGridLine* added = newLine(this, isRow, divider);
    GRBinTree* tree = isRow ? &rows_ : &columns_;
    added->pBinTreeOb(tree->addIntoBinTreeBefore(line ? line->pBinTreeOb() : nullptr, added));
    labelAddedLine(added);
    if (isRow && divider)
        setDividerRowAttributes(static_cast<GRDividerRow*>(added));
    return added;
}

GRRow* GRGrid::pFirstRow() const
{
    return rowOf(rows_.pFirstDListOb());
}

GRRow* GRGrid::pLastRow() const
{
    return rowOf(rows_.pLastDListOb());
}

GRRow* GRGrid::pPrevRow(GRRow* row) const
{
    return besideOf(row, &GRDListOb::pPrevDListOb);
}

GRRow* GRGrid::pNextRow(GRRow* row) const
{
    return besideOf(row, &GRDListOb::pNextDListOb);
}

GRColumn* GRGrid::pFirstColumn() const
{
    return columnOf(columns_.pFirstDListOb());
}

GRColumn* GRGrid::pLastColumn() const
{
    return columnOf(columns_.pLastDListOb());
}

GRColumn* GRGrid::pPrevColumn(GRColumn* column) const
{
    return besideOf(column, &GRDListOb::pPrevDListOb);
}

GRColumn* GRGrid::pNextColumn(GRColumn* column) const
{
    return besideOf(column, &GRDListOb::pNextDListOb);
}

int GRGrid::compareLines(GRGridLine* a, GRGridLine* b)
{
    // Zero also means that the two cannot be compared: one is null or on no tree, or a row meets a
    // column. It is therefore no proof that both are the same line.
    if (!a || !b || !a->pBinTreeOb() || !b->pBinTreeOb() || a->isRow() != b->isRow())
        return 0;
    return a->orderLabel() < b->orderLabel() ? -1 : (a->orderLabel() > b->orderLabel() ? 1 : 0);
}

// Labels grow along each tree with room between them: an added line takes
// the middle of its neighbours' labels (a wide step past the last one). Where
// there is no room, the smallest window around it, doubled each time, whose
// room exceeds the square of its size is spread out evenly; so a line costs
// a logarithmic number of relabellings over time, where climbing the tree,
// which is never rebalanced, would cost its depth on every comparison.
void GRGrid::labelAddedLine(GRGridLine* line)
{
    constexpr long lowest = 0;
    constexpr long highest = 1L << 62;
    constexpr long step = 1L << 32;
    GRDListOb* cell = line->pBinTreeOb();
    GRGridLine* previous = lineOf(cell->pPrevDListOb());
    GRGridLine* next = lineOf(cell->pNextDListOb());
    const long below = previous ? previous->orderLabel() : lowest;
    const long above = next ? next->orderLabel() : highest;
    if (!previous && !next) {
        line->orderLabel(highest / 2);
        return;
    }
    if (!next && above - below > 2 * step) {
        line->orderLabel(below + step);
        return;
    }
    if (!previous && above - below > 2 * step) {
        line->orderLabel(above - step);
        return;
    }
    // A whole number strictly between the two needs a difference of at least 2: between 10 and 13
    // the new label is 10 + 3 / 2 = 11, while between 10 and 11 there is none.
    if (above - below >= 2) {
        line->orderLabel(below + (above - below) / 2);
        return;
    }
    GRDListOb* first = cell;
    GRDListOb* last = cell;
    long count = 1;
    for (;;) {
        // Each pass steps up to count cells outward on both sides, so away from the ends the
        // window holds 3, 9, then 27 lines. At an end of the tree only the other side still grows.
        for (long i = 0; i < count && (first->pPrevDListOb() || last->pNextDListOb()); ++i) {
            if (first->pPrevDListOb())
                first = first->pPrevDListOb();
            if (last->pNextDListOb())
                last = last->pNextDListOb();
        }
        count = 1;
        for (GRDListOb* c = first; c != last; c = c->pNextDListOb())
            ++count;
        // These are the labels just outside the window, or one beyond the permitted range at an
        // end of the tree. The new line has no label yet, but it lies inside the window and is not
        // read.
        const long low = first->pPrevDListOb() ? lineOf(first->pPrevDListOb())->orderLabel() : lowest - 1;
        const long high = last->pNextDListOb() ? lineOf(last->pNextDListOb())->orderLabel() : highest + 1;
        const bool whole = !first->pPrevDListOb() && !last->pNextDListOb();
        // Three lines need a room of at least 12, as 12 / 3 = 4 exceeds 3; the gap is then 12 / 4
        // = 3 and the labels are low + 3, + 6 and + 9, still below high. The order to lines
        // outside is thus kept. A window over the whole tree is accepted in any case, which ends
        // the loop.
        if (whole || (high - low) / count > count) {
            const long gap = (high - low) / (count + 1);
            long label = low;
            for (GRDListOb* c = first;; c = c->pNextDListOb()) {
                label += gap;
                lineOf(c)->orderLabel(label);
                if (c == last)
                    break;
            }
            return;
        }
    }
}

void GRGrid::setDividerRowAttributes(GRDividerRow* row)
{
    // A divider counts as its own divider above, which is where the climb in
    // GRRow::pDividerRowAbove stops. Closing it to segments is what makes isDividerRow answer yes.
    row->pDividerRowAbove(row);
    row->allowAddSegments(0);
    GRRow* above = pNextRow(row);
    GRDividerRow* next = above ? above->pDividerRowAbove() : nullptr;
    if (!next || !next->pDividerDListOb()) {
        auto* last = dividers_.pLastDListOb()
            ? static_cast<GRDividerRow*>(dividers_.pLastDListOb()->pObject())
            : nullptr;
        row->dividerSlotNumber(last ? last->dividerSlotNumber() + 1 : 0);
        row->pDividerDListOb(dividers_.addIntoDList(dividers_.pLastDListOb(), row));
        return;
    }
    // The new divider takes the number of the next one above, and that one and all later ones move
    // up by one: put in below divider 1 of 0, 1, 2, it becomes 1 and the old 1 and 2 become 2 and
    // 3.
    row->dividerSlotNumber(next->dividerSlotNumber());
    row->pDividerDListOb(dividers_.addIntoDList(next->pDividerDListOb()->pPrevDListOb(), row));
    for (GRDListOb* cell = next->pDividerDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* divider = static_cast<GRDividerRow*>(cell->pObject());
        divider->dividerSlotNumber(divider->dividerSlotNumber() + 1);
    }
}

int GRGrid::noSegmentTillDividerRow(GRRow* row, GRColumn* first, GRColumn* last, int mode, bool upward)
{
    if (!row || row->isDividerRow())
        return 1;
    // The probe's ends only lend it their columns.
    GRGridSegment begin(first, nullptr, nullptr, GR_DIRECTION_UP);
    GRGridSegment end(last, nullptr, nullptr, GR_DIRECTION_UP);
    GRGridSegment probe(nullptr, &begin, &end, GR_DIRECTION_RIGHT);
    int answer = 1;
    for (GRRow* walk = row; walk && !walk->isDividerRow(); walk = upward ? pNextRow(walk) : pPrevRow(walk)) {
        // queryInsert takes the probe out again, so the rows keep their segments as they were.
        if (!walk->queryInsert(&probe, mode)) {
            answer = 0;
            break;
        }
    }
    // Both outcomes pass here, which is why the loop breaks instead of returning: the ends must
    // let go of their columns before they are destroyed.
    begin.pGridLine(nullptr);
    end.pGridLine(nullptr);
    return answer;
}

int GRGrid::noSegmentDownwardTillDividerRow(GRRow* row, GRColumn* first, GRColumn* last, int mode)
{
    return noSegmentTillDividerRow(row, first, last, mode, false);
}

int GRGrid::noSegmentUpwardTillDividerRow(GRRow* row, GRColumn* first, GRColumn* last, int mode)
{
    return noSegmentTillDividerRow(row, first, last, mode, true);
}

void GRGrid::removeEmptyRows()
{
    removeEmptyGridLines(&rows_);
}

void GRGrid::removeEmptyColumns()
{
    removeEmptyGridLines(&columns_);
}

void GRGrid::dropDivider(GRGridLine* line)
{
    if (!line->isRow())
        return;
    // isDividerRow only looks at the insertion flag, so a plain row closed to segments also gets
    // here. It has no cell in the divider list, and the cast sorts it out.
    auto* divider = dynamic_cast<GRDividerRow*>(line);
    if (!divider)
        return;
    if (divider->pDividerDListOb())
        delete dividers_.removeFromDList(divider->pDividerDListOb());
    divider->pDividerDListOb(nullptr);
}

void GRGrid::removeEmptyGridLines(GRBinTree* tree)
{
    bool dividerGone = false;
    GRDListOb* cell = tree->pFirstDListOb();
    while (cell) {
        // Fetched now because the cell may be deleted below.
        GRDListOb* next = cell->pNextDListOb();
        GRGridLine* line = lineOf(cell);
        if (line->pSegmentDList()->itemsInDList() == 0) {
            // Dividers refuse insertions, so their lists are normally empty and they go together
            // with the unused rows.
            if (line->isRow() && static_cast<GRRow*>(line)->isDividerRow()) {
                dropDivider(line);
                dividerGone = true;
            }
            delete tree->removeFromBinTree(static_cast<GRBinTreeOb*>(cell));
            line->treatToDeleteGridLine();
            delete line;
        }
        cell = next;
    }
    // Rows remember the divider above them; forget the ones just deleted.
    if (dividerGone) {
        // Clearing is enough, since pDividerRowAbove climbs afresh when next asked.
        for (GRDListOb* row : GRDListCells(rows_))
            rowOf(row)->pDividerRowAbove(nullptr);
    }
}
