/*
 * Keeps a node's box on the orthogonal grid as two lists of segments it deletes itself, horizontal
 * ones from bottom to top and vertical ones from left to right, with frame segments at the ends
 * and rect segments between. Side searches pick the cell where an edge can attach, share a mark
 * that skips cells already taken on both sides, and grow the box upward when nothing is free.
 * Adding or deleting an outer row then ties the vertical segments and the noted edge paths to the
 * new outermost one. The embedding must be discarded before a new layout.
 */
#include "gr/orthogonal/GRONode.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROEdge.h"
#include "gr/orthogonal/GROTailor.h"

namespace {

GRGridSegment* segmentOf(GRDListOb* cell)
{
    return cell ? static_cast<GRGridSegment*>(cell->pObject()) : nullptr;
}

// Walks inward from one end of a list past its frame segments. The result is null when the list is
// empty or holds nothing but frames.
GRDListOb* firstNonFrame(GRDListOb* cell, bool forward)
{
    while (cell && segmentOf(cell)->isFrameSegment())
        cell = forward ? cell->pNextDListOb() : cell->pPrevDListOb();
    return cell;
}

// Counts the unbroken run of frames at one end and stops at the first rect segment. In a list made
// only of frames, the run is the whole list from either end.
long framesFrom(GRDListOb* cell, bool forward)
{
    long count = 0;
    while (cell && segmentOf(cell)->isFrameSegment()) {
        ++count;
        cell = forward ? cell->pNextDListOb() : cell->pPrevDListOb();
    }
    return count;
}

// The cast is unchecked: ask for a GRRow only from horizontal segments and for a GRColumn only
// from vertical ones.
template <class Line> Line* lineOf(GRGridSegment* segment)
{
    return segment ? static_cast<Line*>(segment->pGridLine()) : nullptr;
}

// Callers use the result at once, so an edge passed in must already have its orthogonal view.
GROEdge* edgeView(GREdge* edge)
{
    return static_cast<GROEdge*>(edge->pOEdge());
}

} // namespace

GRONode::GRONode(GRSharedView* sharedView)
    : GRStyleNode(sharedView)
{
}

GRONode::GRONode(GRONode& other)
    : GRStyleNode(other)
{
    GRONodememberCopy(other);
}

GRONode& GRONode::operator=(GRONode& other)
{
    GRStyleNode::operator=(other);
    GRONodememberCopy(other);
    return *this;
}

// The grid lines may outlive the view: its segments leave them now.
GRONode::~GRONode()
{
    deleteEmbeddingInformation();
}

void GRONode::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

// Only the mode settings are taken over here. Segments stay with the node that holds them, because
// each node deletes its own and a shared one would be deleted twice.
void GRONode::GRONodememberCopy(GRONode& other)
{
    if (&other == this)
        return;
    slideMode(other.slideMode());
    preserveAspectRatio(other.preserveAspectRatio());
    disableSlideMode(other.disableSlideMode());
}

long GRONode::sizeOf()
{
    return static_cast<long>(sizeof(GRONode));
}

// Null when the view has no node or the node is in no digraph, so callers have to check the
// result.
GRODigraph* GRONode::pODigraph() const
{
    GRNode* node = pNode();
    GRDigraph* digraph = node ? node->pDigraph() : nullptr;
    return digraph ? static_cast<GRODigraph*>(digraph->pODigraph()) : nullptr;
}

GROTailor* GRONode::pOTailor() const
{
    GRODigraph* digraph = pODigraph();
    return digraph ? digraph->pOTailor() : nullptr;
}

// ---- Segments of the box ----

GRDListOb* GRONode::pRectBottomSegmentDListOb() const
{
    return firstNonFrame(horSegments_.pFirstDListOb(), true);
}

GRDListOb* GRONode::pRectTopSegmentDListOb() const
{
    return firstNonFrame(horSegments_.pLastDListOb(), false);
}

GRDListOb* GRONode::pRectLeftSegmentDListOb() const
{
    return firstNonFrame(verSegments_.pFirstDListOb(), true);
}

GRDListOb* GRONode::pRectRightSegmentDListOb() const
{
    return firstNonFrame(verSegments_.pLastDListOb(), false);
}

// With an even count this takes the left of the two middle columns: 4 segments give position 2, 5
// give position 3. Frame segments are counted too.
GRDListOb* GRONode::pMiddleSegmentDListOb() const
{
    const long count = verSegments_.itemsInDList();
    return count > 0 ? verSegments_.pDListObInLocation((count + 1) / 2) : nullptr;
}

GRGridSegment* GRONode::pFrameBottomSegment() const
{
    return segmentOf(pFrameBottomSegmentDListOb());
}

GRGridSegment* GRONode::pFrameTopSegment() const
{
    return segmentOf(pFrameTopSegmentDListOb());
}

GRGridSegment* GRONode::pFrameLeftSegment() const
{
    return segmentOf(pFrameLeftSegmentDListOb());
}

GRGridSegment* GRONode::pFrameRightSegment() const
{
    return segmentOf(pFrameRightSegmentDListOb());
}

GRGridSegment* GRONode::pRectBottomSegment() const
{
    return segmentOf(pRectBottomSegmentDListOb());
}

GRGridSegment* GRONode::pRectTopSegment() const
{
    return segmentOf(pRectTopSegmentDListOb());
}

GRGridSegment* GRONode::pRectLeftSegment() const
{
    return segmentOf(pRectLeftSegmentDListOb());
}

GRGridSegment* GRONode::pRectRightSegment() const
{
    return segmentOf(pRectRightSegmentDListOb());
}

GRGridSegment* GRONode::pMiddleSegment() const
{
    return segmentOf(pMiddleSegmentDListOb());
}

GRRow* GRONode::pFrameBottomRow() const
{
    return lineOf<GRRow>(pFrameBottomSegment());
}

GRRow* GRONode::pFrameTopRow() const
{
    return lineOf<GRRow>(pFrameTopSegment());
}

GRRow* GRONode::pRectBottomRow() const
{
    return lineOf<GRRow>(pRectBottomSegment());
}

GRRow* GRONode::pRectTopRow() const
{
    return lineOf<GRRow>(pRectTopSegment());
}

GRColumn* GRONode::pFrameLeftColumn() const
{
    return lineOf<GRColumn>(pFrameLeftSegment());
}

GRColumn* GRONode::pFrameRightColumn() const
{
    return lineOf<GRColumn>(pFrameRightSegment());
}

GRColumn* GRONode::pRectLeftColumn() const
{
    return lineOf<GRColumn>(pRectLeftSegment());
}

GRColumn* GRONode::pRectRightColumn() const
{
    return lineOf<GRColumn>(pRectRightSegment());
}

GRColumn* GRONode::pMiddleColumn() const
{
    return lineOf<GRColumn>(pMiddleSegment());
}

long GRONode::numberFrameTop() const
{
    return framesFrom(horSegments_.pLastDListOb(), false);
}

long GRONode::numberFrameBottom() const
{
    return framesFrom(horSegments_.pFirstDListOb(), true);
}

long GRONode::numberFrameLeft() const
{
    return framesFrom(verSegments_.pFirstDListOb(), true);
}

long GRONode::numberFrameRight() const
{
    return framesFrom(verSegments_.pLastDListOb(), false);
}

long GRONode::numberRectHorSegments() const
{
    const long count = horSegments_.itemsInDList() - numberFrameTop() - numberFrameBottom();
    // When every segment is a frame, both runs cover the whole list, so 3 segments give 3 - 3 - 3
    // = -3; the clamp turns that into 0.
    return count > 0 ? count : 0;
}

long GRONode::numberRectVerSegments() const
{
    const long count = verSegments_.itemsInDList() - numberFrameLeft() - numberFrameRight();
    return count > 0 ? count : 0;
}

GRDListOb* GRONode::pNextRectSegmentDListOb(GRDListOb* cell) const
{
    if (!cell || cell == pRectTopSegmentDListOb())
        return nullptr;
    return cell->pNextDListOb();
}

// Like pNextRectSegmentDListOb, but at the top of the rect it first grows the box by a row. With a
// frame on top, the cell returned is the former lowest top frame, which addSegmentOnTop has turned
// into a rect segment.
GRDListOb* GRONode::pForceNextRectSegmentDListOb(GRDListOb* cell)
{
    if (!cell)
        return nullptr;
    if (cell == pRectTopSegmentDListOb())
        addSegmentOnTop(0);
    return cell->pNextDListOb();
}

long GRONode::embeddedIncidentEdges()
{
    GRNode* node = pNode();
    if (!node)
        return 0;
    long count = 0;
    // An edge that appears in both lists, as a loop can, is counted once for each end.
    for (GRDList* list : {node->pInEdgeDList(), node->pOutEdgeDList()}) {
        for (GREdge* edge : GRDListObjects<GREdge>(*list)) {
            if (edgeView(edge)->isEmbedded())
                ++count;
        }
    }
    return count;
}

// ---- Sides ----

GRDListOb* GRONode::pFreeSegmentDListOb(int& preferred, int& side, GRDListOb* start)
{
    GRNode* node = pNode();
    // The last edge still to be embedded takes the upward exit if that is unused, for example the
    // fourth edge of a node of degree 4. This comes before the preference is looked at, so it
    // overrides even a forced side.
    if (!upwardExitUsed() && node && embeddedIncidentEdges() == node->degree() - 1) {
        side = 2;
        return nullptr;
    }
    // This may also set start to the free cell it found. If both sides are taken all the way up,
    // preferred stays 2 and the search below looks to the right.
    if (preferred == 2)
        preferred = preferredLeaveDirection(start);
    if (preferred == 5)
        preferred = 0;
    const int look = preferred == 1 || preferred == 4 ? 1 : 0;
    const bool forced = preferred == 3 || preferred == 4;
    // Only a scan that begins at the mark may move it. One that begins at a cell given by the
    // caller has not looked at the cells below.
    const bool fromBottom = !start;
    if (!start)
        start = pFirstUntakenRectSegmentDListOb();
    for (GRDListOb* cell = start; cell; cell = pNextRectSegmentDListOb(cell)) {
        const bool free = !segmentOf(cell)->hasAbuttingSegment(look);
        if (fromBottom)
            passTakenRectSegments(cell);
        if (free) {
            side = look;
            return cell;
        }
    }
    // An unforced edge tries the upward exit next, then the opposite side from the top of the rect
    // down to the starting cell. A forced edge skips both and gets a new row.
    if (!forced) {
        if (!upwardExitUsed()) {
            side = 2;
            return nullptr;
        }
        const int other = 1 - look;
        GRDListOb* bottom = start;
        for (GRDListOb* cell = pRectTopSegmentDListOb(); cell; cell = cell->pPrevDListOb()) {
            if (!segmentOf(cell)->hasAbuttingSegment(other)) {
                side = other;
                return cell;
            }
            if (cell == bottom)
                break;
        }
    }
    // Kind 0 enlarges the rect, so its top cell is now a different one and has to be looked up
    // again.
    addSegmentOnTop(0);
    side = look;
    return pRectTopSegmentDListOb();
}

// Takes the lowest cell with a free side, and right before left within that cell. If the first
// cell is free only on the left and the second on both sides, the result is the first cell and 1.
// When nothing is free, it returns 2 and leaves the cell argument unchanged.
int GRONode::preferredLeaveDirection(GRDListOb*& cell)
{
    const bool fromBottom = !cell;
    GRDListOb* walk = cell ? cell : pFirstUntakenRectSegmentDListOb();
    for (; walk; walk = pNextRectSegmentDListOb(walk)) {
        GRGridSegment* segment = segmentOf(walk);
        if (!segment->hasAbuttingSegment(0)) {
            cell = walk;
            return 0;
        }
        if (!segment->hasAbuttingSegment(1)) {
            cell = walk;
            return 1;
        }
        if (fromBottom)
            passTakenRectSegments(walk);
    }
    return 2;
}

GRDListOb* GRONode::pFirstUntakenRectSegmentDListOb() const
{
    // The mark may be unset, or its cell may have become a frame since; the search then starts
    // again from the bottom of the rect.
    if (takenBelow_ && !segmentOf(takenBelow_)->isFrameSegment())
        return takenBelow_;
    return pRectBottomSegmentDListOb();
}

// Called for each cell a search from the first untaken one reaches, in
// order: the mark moves up while the cells are taken on both sides.
void GRONode::passTakenRectSegments(GRDListOb* cell)
{
    GRGridSegment* segment = segmentOf(cell);
    if (cell != pFirstUntakenRectSegmentDListOb() || segment->freeAtBegin() || segment->freeAtEnd())
        return;
    // At the top of the rect there is no next cell, so the mark stays there and can move on once a
    // row has been added.
    if (GRDListOb* next = pNextRectSegmentDListOb(cell))
        takenBelow_ = next;
}

// Starts from the box's own right frame column and moves outward to the far end of each segment
// attached on the right, from the start cell upward. Edges below the start cell are not
// considered. Without a grid nothing can be compared, and the frame column, possibly null, is
// returned.
GRColumn* GRONode::pRightmostColumnOfEdges(GRDListOb* start)
{
    GRColumn* column = pFrameRightColumn();
    GRGrid* grid = column ? column->pGrid() : nullptr;
    if (!grid)
        return column;
    for (GRDListOb* cell = start ? start : pRectBottomSegmentDListOb(); cell;
         cell = pNextRectSegmentDListOb(cell)) {
        GRGridSegment* abutting = segmentOf(cell)->pAbuttingSegment(0);
        auto* reach = abutting ? static_cast<GRColumn*>(abutting->pEndGridLine()) : nullptr;
        if (reach && grid->compareLines(reach, column) > 0)
            column = reach;
    }
    return column;
}

// Mirror of pRightmostColumnOfEdges: segments attached on the left reach outward with their begin
// column, and the smallest column wins.
GRColumn* GRONode::pLeftmostColumnOfEdges(GRDListOb* start)
{
    GRColumn* column = pFrameLeftColumn();
    GRGrid* grid = column ? column->pGrid() : nullptr;
    if (!grid)
        return column;
    for (GRDListOb* cell = start ? start : pRectBottomSegmentDListOb(); cell;
         cell = pNextRectSegmentDListOb(cell)) {
        GRGridSegment* abutting = segmentOf(cell)->pAbuttingSegment(1);
        auto* reach = abutting ? static_cast<GRColumn*>(abutting->pBeginGridLine()) : nullptr;
        if (reach && grid->compareLines(reach, column) < 0)
            column = reach;
    }
    return column;
}

// ---- Growing and shrinking the box ----

GRGridSegment* GRONode::addSegmentOnTop(int kind)
{
    GRGridSegment* top = pFrameTopSegment();
    GRRow* topRow = lineOf<GRRow>(top);
    GRGrid* grid = topRow ? topRow->pGrid() : nullptr;
    if (!grid)
        return nullptr;
    auto* added = new GRGridSegment(*top);
    added->pGridLine(nullptr);
    GRRow* row = grid->pNextRow(topRow);
    if (!row || !row->tryInsert(added, 1)) {
        // Rows directly above may belong to other boxes that forbid a row
        // between; the new row then goes above the first row that allows one.
        GRRow* below = topRow;
        while (below && !below->allowAddAfter())
            below = grid->pNextRow(below);
        row = grid->addRowAfter(below, 0);
        row->forceInsert(added, 1);
    }
    // Later calls look at these flags when placing a new row, so none is added directly above the
    // old top row or directly below the new one.
    topRow->allowAddAfter(0);
    row->allowAddBefore(0);
    added->pGridLine(row);
    if (kind == 1) {
        if (GRGridSegment* bottom = pRectBottomSegment())
            bottom->isFrameSegment(1);
    } else if (kind == 0) {
        // The frame stays outermost: from bottom to top, rect, rect, frame becomes rect, rect,
        // rect, frame. The lowest top frame joins the rect and the added segment takes over as
        // frame.
        if (top->isFrameSegment()) {
            GRDListOb* lowest = pRectTopSegmentDListOb();
            lowest = lowest ? lowest->pNextDListOb() : horSegments_.pFirstDListOb();
            segmentOf(lowest)->isFrameSegment(0);
            added->isFrameSegment(1);
        }
    } else {
        added->isFrameSegment(1);
    }
    horSegments_.addIntoDList(horSegments_.pLastDListOb(), added);
    updateNewFrameTopSegment(added);
    return added;
}

// With keepFrame zero, the uppermost rect segment becomes a frame to replace the one deleted, so
// rect, rect, frame ends as rect, frame. With keepFrame set, no flag changes and the same box ends
// as rect, rect.
void GRONode::deleteSegmentOnTop(int keepFrame)
{
    GRGridSegment* top = pFrameTopSegment();
    if (!top)
        return;
    if (!keepFrame && top->isFrameSegment()) {
        if (GRGridSegment* rect = pRectTopSegment())
            rect->isFrameSegment(1);
    }
    deleteSegment(top);
    // Vertical segments and path ends were tied to the deleted segment, so they are moved to the
    // new top. An emptied list has nothing to move them to.
    if (GRGridSegment* newTop = pFrameTopSegment())
        updateNewFrameTopSegment(newTop);
}

// Mirror of deleteSegmentOnTop: the lowest rect segment replaces a deleted bottom frame unless
// keepFrame is set.
void GRONode::deleteSegmentOnBottom(int keepFrame)
{
    GRGridSegment* bottom = pFrameBottomSegment();
    if (!bottom)
        return;
    if (!keepFrame && bottom->isFrameSegment()) {
        if (GRGridSegment* rect = pRectBottomSegment())
            rect->isFrameSegment(1);
    }
    deleteSegment(bottom);
    if (GRGridSegment* newBottom = pFrameBottomSegment())
        updateNewFrameBottomSegment(newBottom);
}

namespace {

// The path edges at the edge's ends, found by their nodes: a reversed
// edge's path lists them in the other order, and a path still growing has
// none at its target yet.
GRGridSegment* firstPathSegment(GREdge* edge)
{
    GRPathDigraph* path = edge->pChildPathDigraph();
    GREdge* first = path ? path->firstSegmentFromSource() : nullptr;
    return first ? edgeView(first)->pSegment() : nullptr;
}

GRGridSegment* lastPathSegment(GREdge* edge)
{
    GRPathDigraph* path = edge->pChildPathDigraph();
    GREdge* last = path ? path->lastSegmentToTarget() : nullptr;
    return last ? edgeView(last)->pSegment() : nullptr;
}

// Whether the edge is listed among the node's out-edges (in-edges).
bool leaves(GREdge* edge, GRNode* node)
{
    return edge->pFromNode() == node && edge->pFromPad()->connected();
}

bool arrives(GREdge* edge, GRNode* node)
{
    return edge->pToNode() == node && edge->pToPad()->connected();
}

} // namespace

// Vertical segments of the box run upward, so their end lies on the top. An edge path touches the
// top where it leaves going up or arrives going down. Both ends are tested separately, because a
// loop can have both at this node.
void GRONode::updateNewFrameTopSegment(GRGridSegment* segment)
{
    for (GRDListOb* cell : GRDListCells(verSegments_))
        segmentOf(cell)->pEndSegment(segment);
    GRNode* node = pNode();
    if (!node)
        return;
    for (GREdge* edge : verticalPathEnds_) {
        GRGridSegment* first = leaves(edge, node) ? firstPathSegment(edge) : nullptr;
        if (first && first->direction() == GR_DIRECTION_UP)
            first->pBeginSegment(segment);
        GRGridSegment* last = arrives(edge, node) ? lastPathSegment(edge) : nullptr;
        if (last && last->direction() == GR_DIRECTION_DOWN)
            last->pEndSegment(segment);
    }
}

// The begin of each vertical segment lies on the bottom. Here the directions are reversed: a path
// touches the bottom where it arrives going up or leaves going down.
void GRONode::updateNewFrameBottomSegment(GRGridSegment* segment)
{
    for (GRDListOb* cell : GRDListCells(verSegments_))
        segmentOf(cell)->pBeginSegment(segment);
    GRNode* node = pNode();
    if (!node)
        return;
    for (GREdge* edge : verticalPathEnds_) {
        GRGridSegment* last = arrives(edge, node) ? lastPathSegment(edge) : nullptr;
        if (last && last->direction() == GR_DIRECTION_UP)
            last->pEndSegment(segment);
        GRGridSegment* first = leaves(edge, node) ? firstPathSegment(edge) : nullptr;
        if (first && first->direction() == GR_DIRECTION_DOWN)
            first->pBeginSegment(segment);
    }
}

// Only the latest entry is compared, so noting A, A, B, A stores A, B, A. A repeat just sets the
// same segment again during an update, and forgetVerticalPathEnd removes every copy.
void GRONode::noteVerticalPathEnd(GREdge* edge)
{
    if (verticalPathEnds_.empty() || verticalPathEnds_.back() != edge)
        verticalPathEnds_.push_back(edge);
}

// Must be called before a noted edge is destroyed, since the frame updates follow each pointer in
// this list.
void GRONode::forgetVerticalPathEnd(GREdge* edge)
{
    std::erase(verticalPathEnds_, edge);
}

// Gives -1 both for a node that is not embedded and for one without a top row.
long GRONode::slotNumber()
{
    if (!isEmbedded())
        return -1;
    GRRow* top = pFrameTopRow();
    return top ? top->slotNumber() : -1;
}

void GRONode::deleteSegment(GRGridSegment* segment)
{
    if (!segment)
        return;
    // By the time the destructor runs, the segment is in neither list and has no owner view.
    unlistSegment(segment);
    segment->pOwnerView(nullptr);
    delete segment;
}

void GRONode::unlistSegment(GRGridSegment* segment)
{
    GRDList& list = segment->horizontal() ? horSegments_ : verSegments_;
    // The mark points to a list cell, not to the segment, and that cell is deleted below; a mark
    // left behind would dangle.
    if (takenBelow_ && takenBelow_->pObject() == segment)
        takenBelow_ = nullptr;
    // Deletes the list cell only. The segment itself survives and is the caller's to delete.
    delete list.searchAndRemoveFromDList(segment);
}

void GRONode::deleteSegmentsFromDList(GRDList* list)
{
    // The mark refers to cells of the horizontal list alone, so clearing the vertical list leaves
    // it valid.
    if (list == &horSegments_)
        takenBelow_ = nullptr;
    while (GRDListOb* cell = list->pFirstDListOb()) {
        GRGridSegment* segment = segmentOf(cell);
        delete list->removeFromDList(cell);
        segment->pOwnerView(nullptr);
        delete segment;
    }
}

// Returns the node to its state before embedding, for the destructor and for the reset before a
// layout. Vertical segments go first, while the horizontal ones they begin and end at still exist.
// The edges are not owned here; only the pointers to them are dropped.
void GRONode::deleteEmbeddingInformation()
{
    deleteSegmentsFromDList(&verSegments_);
    deleteSegmentsFromDList(&horSegments_);
    isEmbedded(0);
    edgeLeavingUpward_ = nullptr;
    verticalPathEnds_.clear();
}

void GRONode::postEmbedding()
{
}

// ---- Resets and turning ----

void GRONode::preLayoutReset()
{
    deleteEmbeddingInformation();
    GRStyleNode::preLayoutReset();
}

void GRONode::postLayoutReset()
{
    GRStyleNode::postLayoutReset();
}

// Swaps the sides about nothing but the size, so 10 by 4 becomes 4 by 10 and a second call
// restores it. The width is saved first because it is overwritten before the height is set.
void GRONode::swapRectangle()
{
    if (GRNode* node = pNode()) {
        const long width = node->width();
        node->pRect()->width(node->height());
        node->pRect()->height(width);
    }
}

// Turns the node by a quarter, from (x, y) to (y, -x), with its sides swapped. The old x is saved
// because the first assignment replaces it.
void GRONode::preprocessOrientation()
{
    swapRectangle();
    if (GRNode* node = pNode()) {
        const long x = node->x();
        node->pRect()->x(node->y());
        node->pRect()->y(-x);
    }
}

// Exact inverse of preprocessOrientation: (3, 5) was turned into (5, -3), and here becomes (3, 5)
// again. Each call must be paired with one of the other, or the node stays turned.
void GRONode::postprocessOrientation()
{
    swapRectangle();
    if (GRNode* node = pNode()) {
        const long x = node->x();
        node->pRect()->x(-node->y());
        node->pRect()->y(x);
    }
}

// In a reoriented digraph the sides are exchanged, so a size of 10 by 4 is recorded as width 4 and
// height 10. Otherwise nothing is recorded here.
void GRONode::recordOriginalSize(long width, long height)
{
    GRODigraph* digraph = pODigraph();
    GRNode* node = pNode();
    if (node && digraph && digraph->reoriented()) {
        node->originalWidth(height);
        node->originalHeight(width);
    }
}
