/*
 * Keeps the segments lying on one row or column sorted along it, and answers whether another one
 * fits. The insertion variants share one step that puts the segment into its place and compares it
 * with its neighbours; they differ in whether a conflict undoes this, is ignored, or is forgiven
 * for edges at a given node. Rows and columns supply the tree of the crossing lines, which gives
 * the order along the line. Rows also look up the divider above them and remember it, and from it
 * comes their slot number.
 */
#include "gr/orthogonal/GRGridLine.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GREdge.h"
#include "gr/GRPathDigraph.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GRGridSort.h"
#include "gr/orthogonal/GROEdge.h"

namespace {

GRGridSegment* segmentOf(GRDListOb* cell)
{
    return cell ? static_cast<GRGridSegment*>(cell->pObject()) : nullptr;
}

// Whether the segment belongs to a path of an edge that starts or ends at the node.
bool incidentEdgeSegment(GRGridSegment* segment, GRNode* node)
{
    GROEdge* view = segment->pOwnerEdge();
    GREdge* edge = view ? view->pEdge() : nullptr;
    if (!edge || !node)
        return false;
    if (edge->pFromNode() == node || edge->pToNode() == node)
        return true;
    // A path edge may run between bend nodes only, so its own ends do not tell; the core edge that
    // owns the path does.
    GRPathDigraph* path = edge->pParentPathDigraph();
    GREdge* core = path ? path->pOwnerEdge() : nullptr;
    return core && (core->pFromNode() == node || core->pToNode() == node);
}

} // namespace

GRGridLine::GRGridLine(GRGrid* grid)
    : grid_(grid)
{
}

// A copy lies on no tree and holds no segments.
GR_COPY_DEFINE(GRGridLine, GRObject(other));

GRGridLine::~GRGridLine()
{
    while (GRDListOb* cell = segments_.pFirstDListOb()) {
        GRGridSegment* segment = segmentOf(cell);
        delete segments_.removeFromDList(cell);
        // The line owns what is on its list, but each segment lets go of the line before it is
        // destroyed, as the line itself is going away.
        segment->pGridLine(nullptr);
        delete segment;
    }
}

void GRGridLine::GRGridLinememberCopy(const GRGridLine& other)
{
    if (&other == this)
        return;
    // The target keeps its own segments and its place in the tree; only the grid and the three
    // permissions change.
    grid_ = other.grid_;
    allowAddSegments_ = other.allowAddSegments_;
    allowAddBefore_ = other.allowAddBefore_;
    allowAddAfter_ = other.allowAddAfter_;
}

void GRGridLine::treatToDeleteGridLine()
{
}

GRGridLineSort* GRGridLine::newGridLineSort()
{
    return new GRGridLineSort(nullptr);
}

GRGridSegmentSort* GRGridLine::newSegmentSort()
{
    return new GRGridSegmentSort(nullptr);
}

GRDListOb* GRGridLine::insertAndFindConflicts(GRGridSegment* segment, int mode, int& before, int& after)
{
    // Cleared before the early return, so a refused segment shows no conflicts and only the null
    // cell tells of the refusal.
    before = after = 0;
    if (!allowAddSegments_ || !segment)
        return nullptr;
    // Positions along a row are columns and positions along a column are rows, hence the tree of
    // the other kind.
    GRGridSegmentSort sort(isRow() ? grid_->pColumnBinTree() : grid_->pRowBinTree());
    // Scanning from the back finds the place after every segment that is not
    // greater, as a forward scan would.
    GRDListOb* place = segments_.pLastDListOb();
    while (place && sort.segmentCompare(segmentOf(place), segment) > 0)
        place = place->pPrevDListOb();
    GRDListOb* cell = segments_.addIntoDList(place, segment);
    // Only the direct neighbours are compared. The segment itself is not told its line or cell
    // here; that is left to the caller, who gets the cell.
    if (GRDListOb* previous = cell->pPrevDListOb())
        before = segment->intersectNotConsiderGridLine(segmentOf(previous), mode);
    if (GRDListOb* next = cell->pNextDListOb())
        after = segment->intersectNotConsiderGridLine(segmentOf(next), mode);
    return cell;
}

GRDListOb* GRGridLine::tryInsert(GRGridSegment* segment, int mode)
{
    int before = 0;
    int after = 0;
    GRDListOb* cell = insertAndFindConflicts(segment, mode, before, after);
    if (cell && (before || after)) {
        // Only the list cell is deleted; the segment stays with the caller.
        delete segments_.removeFromDList(cell);
        return nullptr;
    }
    return cell;
}

int GRGridLine::queryInsert(GRGridSegment* segment, int mode)
{
    GRDListOb* cell = tryInsert(segment, mode);
    if (!cell)
        return 0;
    delete segments_.removeFromDList(cell);
    return 1;
}

GRDListOb* GRGridLine::forceInsert(GRGridSegment* segment, int mode)
{
    int before = 0;
    int after = 0;
    // Conflicts are found but dropped. Null still comes back for a null segment or a line closed
    // to segments.
    return insertAndFindConflicts(segment, mode, before, after);
}

GRDListOb* GRGridLine::tryInsertIgnoreIncidentEdges(GRGridSegment* segment, int mode, GRNode* node)
{
    int before = 0;
    int after = 0;
    GRDListOb* cell = insertAndFindConflicts(segment, mode, before, after);
    if (!cell)
        return nullptr;
    // Goes outward from the new cell, first back and then forward, until a segment no longer
    // intersects. Overlaps with edges at the node are passed over, but the first foreign one takes
    // the segment out again. With a null node no edge counts as incident, so any overlap met
    // refuses it.
    for (GRDListOb* other = cell->pPrevDListOb(); other; other = other->pPrevDListOb()) {
        if (!segment->intersectNotConsiderGridLine(segmentOf(other), mode))
            break;
        if (!incidentEdgeSegment(segmentOf(other), node)) {
            delete segments_.removeFromDList(cell);
            return nullptr;
        }
    }
    for (GRDListOb* other = cell->pNextDListOb(); other; other = other->pNextDListOb()) {
        if (!segment->intersectNotConsiderGridLine(segmentOf(other), mode))
            break;
        if (!incidentEdgeSegment(segmentOf(other), node)) {
            delete segments_.removeFromDList(cell);
            return nullptr;
        }
    }
    return cell;
}

void GRGridLine::removeSegmentsFromDList()
{
    // Unlike the destructor, this leaves the segments alive, so someone else must hold them. They
    // are detached first because the cells leading to them go next.
    for (GRDListOb* cell : GRDListCells(segments_))
        segmentOf(cell)->pGridLine(nullptr);
    segments_.deleteAllFromDList();
}

GRColumn::GRColumn(GRGrid* grid)
    : GRGridLine(grid)
{
}

GRColumn::GRColumn(const GRColumn&) = default;
GRColumn& GRColumn::operator=(const GRColumn&) = default;

GRColumn::~GRColumn() = default;

void GRColumn::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

GRGridLineSort* GRColumn::newGridLineSort()
{
    return new GRGridLineSort(pGrid() ? pGrid()->pColumnBinTree() : nullptr);
}

GRGridSegmentSort* GRColumn::newSegmentSort()
{
    return new GRGridSegmentSort(pGrid() ? pGrid()->pRowBinTree() : nullptr);
}

GRRow::GRRow(GRGrid* grid)
    : GRGridLine(grid)
{
}

// The cached divider is not taken over, since it depends on where a row lies and the copy lies
// nowhere.
GRRow::GRRow(const GRRow& other)
    : GRGridLine(other)
    , y_(other.y_)
{
}

GRRow& GRRow::operator=(const GRRow& other)
{
    GRGridLine::operator=(other);
    y_ = other.y_;
    return *this;
}

GRRow::~GRRow() = default;

void GRRow::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

GRGridLineSort* GRRow::newGridLineSort()
{
    return new GRGridLineSort(pGrid() ? pGrid()->pRowBinTree() : nullptr);
}

GRGridSegmentSort* GRRow::newSegmentSort()
{
    return new GRGridSegmentSort(pGrid() ? pGrid()->pColumnBinTree() : nullptr);
}

int GRRow::isDividerRow() const
{
    // Decided by the flag and not by the class: switching insertion off on an ordinary row makes
    // it end slot walks as well.
    return allowAddSegments() ? 0 : 1;
}

GRDividerRow* GRRow::pDividerRowAbove()
{
    if (dividerAbove_ || !pGrid())
        return dividerAbove_;
    // Climb to the first row that knows its divider, then fill in the caches
    // on the way back; no recursion, however tall the slot.
    GRRow* row = this;
    // A divider knows itself, so it ends the climb. With rows a, b, c below divider d, asking a
    // climbs to d and then stores d in a, b and c. If no row above knows a divider, null is stored
    // and the next question climbs again.
    while (row && !row->dividerAbove_)
        row = pGrid()->pNextRow(row);
    GRDividerRow* divider = row ? row->dividerAbove_ : nullptr;
    for (GRRow* walk = this; walk && walk != row; walk = pGrid()->pNextRow(walk))
        walk->dividerAbove_ = divider;
    return divider;
}

long GRRow::slotNumber()
{
    GRDividerRow* divider = pDividerRowAbove();
    // Slots are numbered from 0, so -1 can stand for a row with no divider above it.
    return divider ? divider->dividerSlotNumber() : -1;
}

GRDividerRow::GRDividerRow(GRGrid* grid)
    : GRRow(grid)
{
}

GRDividerRow::GRDividerRow(const GRDividerRow& other)
    : GRRow(other)
    , slotNumber_(other.slotNumber_)
{
}

GRDividerRow& GRDividerRow::operator=(const GRDividerRow& other)
{
    GRRow::operator=(other);
    slotNumber_ = other.slotNumber_;
    return *this;
}

GRDividerRow::~GRDividerRow() = default;

void GRDividerRow::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}
