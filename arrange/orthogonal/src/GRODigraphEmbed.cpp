// Node embedding: each node, in the run's order, becomes a box of grid rows
// and columns, and its in-edges, which already leave their sources as grid
// segments, are continued into it.
#include "GROViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GRGridSort.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROEdge.h"
#include "gr/orthogonal/GROExpert.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"

#include <algorithm>
#include <vector>

namespace {

// A null cell answers null, so a search that found no free segment can be passed straight on to
// rowOf and the marking loops.
GRGridSegment* segmentOf(GRDListOb* cell)
{
    return cell ? static_cast<GRGridSegment*>(cell->pObject()) : nullptr;
}

// The cast is unchecked: the cell has to hold a horizontal segment, whose line is a row. A null
// cell or a segment without a line both end in null.
GRRow* rowOf(GRDListOb* cell)
{
    GRGridSegment* segment = segmentOf(cell);
    return segment ? static_cast<GRRow*>(segment->pGridLine()) : nullptr;
}

// The side an edge leaves along, as the direction of its first path edge.
int directionOfSide(int side)
{
    return side == 0 ? GR_DIRECTION_RIGHT : GR_DIRECTION_LEFT;
}

// Whether the rect segment is still free on the side (0 right, 1 left).
bool freeOnSide(GRGridSegment* segment, int side)
{
    return !segment->hasAbuttingSegment(side == 0 ? 0 : 1);
}

// The counterpart of freeOnSide: free 0 reserves the side and 1 gives it back. The right side is a
// segment's end and the left side its begin.
void markSide(GRGridSegment* segment, int side, int free)
{
    if (side == 0)
        segment->freeAtEnd(free);
    else
        segment->freeAtBegin(free);
}

// The column an edge's path has reached so far. It changes whenever the path is extended, so a
// position in the sorted in-edge list holds only until the next extension.
GRColumn* lastColumnOf(GREdge* edge)
{
    GROEdge* view = oEdge(edge);
    return view ? view->pLastColumn() : nullptr;
}

// Sorts the node's own in-edge list in place. The callers read the first edge as the leftmost and
// the last as the rightmost, and they count the median by position, so they sort again after paths
// have changed.
void sortInEdges(GRNode* node)
{
    GRInEdgeSort().qsortDList(node->pInEdgeDList());
}

} // namespace

// ---- One node ----

void GRODigraph::embedNode(GRNode* node)
{
    GRONode* view = oNode(node);
    if (!view || view->isEmbedded())
        return;
    // An order that is not topological (the node list's own) can leave an
    // in-edge whose source is not placed yet; turned round, it becomes an
    // in-edge of that source later, so every edge is routed.
    reverseEdgesWithEmbedStatus(node);
    // A refusal is not reported; it shows only in the embedded flag staying 0, which is why the
    // flag is asked again before a new slot is opened.
    tryEmbedInOldSlot(node);
    if (!view->isEmbedded())
        embedNodeInNewSlot(node);
}

// Answers the in-edge source with the highest slot number. The search starts from 0 with a strict
// comparison, so a source without a view (-1) or in slot 0 is not picked. Sources A, B and C in
// slots 3, 5 and 5 give B with tie 1; a further source in slot 6 would win and clear the tie.
// Parallel edges from one source are no tie.
GRNode* GRODigraph::findHighestPredecessor(GRNode* node, int& tie)
{
    tie = 0;
    GRNode* highest = nullptr;
    long highestSlot = 0;
    if (!node)
        return nullptr;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
        GRNode* source = edge->pFromNode();
        GRONode* view = oNode(source);
        const long slot = view ? view->slotNumber() : -1;
        if (slot > highestSlot) {
            highest = source;
            highestSlot = slot;
            tie = 0;
        } else if (highest && slot == highestSlot && source != highest) {
            tie = 1;
        }
    }
    return highest;
}

// A node goes beside its predecessor only when one source stands alone in the highest slot. In an
// upward drawing this is not tried, since source and target would then share a slot.
void GRODigraph::tryEmbedInOldSlot(GRNode* node)
{
    if (pOTailor()->upwardDrawing())
        return;
    int tie = 0;
    GRNode* predecessor = findHighestPredecessor(node, tie);
    if (predecessor && !tie)
        embedInSameSlot(predecessor, node);
}

void GRODigraph::embedNodeInNewSlot(GRNode* node)
{
    GRONode* view = oNode(node);
    if (!view || view->isEmbedded() || !grid_)
        return;
    GRRow* base = nullptr;
    // The tie is ignored here: the predecessor only says above which divider row the new slot
    // goes, and tied sources share the same slot number. Without a predecessor or a divider row
    // above it, the slot goes after the last row.
    if (!pOExpert()->addNewSlotsOnTop()) {
        int tie = 0;
        GRNode* predecessor = findHighestPredecessor(node, tie);
        GRRow* top = predecessor ? oNode(predecessor)->pFrameTopRow() : nullptr;
        base = top ? top->pDividerRowAbove() : nullptr;
    }
    if (!base)
        base = grid_->pLastRow();
    GRRow* row = grid_->addRowAfter(base, 0);
    // The grid can refuse a row after the base; the second try names no base.
    if (!row)
        row = grid_->addRowAfter(nullptr, 0);
    grid_->addRowAfter(row, 1);
    // The null column leaves the choice to the in-edges, and the zero counts say that no rect rows
    // are held back for edges from a neighbour in the same slot.
    embedNodeWithParameters(node, row, nullptr, 0, 0);
}

// ---- Beside the highest predecessor ----

// The edges are taken in the predecessor's out-edge order. A predecessor
// may have a great many out-edges, so they are found from the node's side:
// every edge that ends at the node is among its in-edges unless some end
// waits on the node unconnected.
void GRODigraph::removeAllEdgesBetween(GRNode* predecessor, GRNode* node, GRDList* edges)
{
    GRDigraph* digraph = pDigraph();
    // The parent is compared as well, so an edge between the two nodes that belongs to another
    // digraph stays where it is.
    auto between
        = [&](GREdge* edge) { return edge->pToNode() == node && edge->pParentBDigraph() == digraph; };
    std::vector<GREdge*> found;
    if (node->hasWaitingPads()) {
        found = GRDListSnapshot<GREdge>(predecessor->pOutEdgeDList());
        std::erase_if(found, [&](GREdge* edge) { return !between(edge); });
    } else {
        for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
            if (edge->pFromNode() == predecessor && edge->pFromPad()->connected() && between(edge))
                found.push_back(edge);
        }
        // In-edge order can differ from the predecessor's out-edge order, so several parallel
        // edges are put in order by a walk over the out-edges, which stops as soon as the last one
        // has turned up. A single edge needs no walk.
        if (found.size() > 1) {
            std::vector<GREdge*> ordered;
            for (GREdge* edge : GRDListObjects<GREdge>(*predecessor->pOutEdgeDList())) {
                if (ordered.size() == found.size())
                    break;
                if (std::find(found.begin(), found.end(), edge) != found.end())
                    ordered.push_back(edge);
            }
            found.swap(ordered);
        }
    }
    // Edges are taken out after the searches are done, because removing one changes the lists
    // being walked. Adding at the tail keeps the order for the later row by row placement.
    for (GREdge* edge : found) {
        digraph->removeEdge(edge);
        edges->addIntoDList(edges->pLastDListOb(), edge);
    }
}

// The way back from removeAllEdgesBetween when the place beside the predecessor is refused: the
// edges must be in the digraph again before embedNodeInNewSlot looks for predecessors and routes
// them.
void GRODigraph::insertAllEdgesBetween(GRNode* predecessor, GRNode* node, GRDList* edges)
{
    GRDigraph* digraph = pDigraph();
    for (GREdge* edge : GRDListSnapshot<GREdge>(edges))
        digraph->insertEdge(edge, predecessor, node);
}

// Gives the removed edges their source end back while the target end stays open. The node's
// in-degree then counts just the edges from other sources, which embedInSameSlot relies on to
// choose its test.
void GRODigraph::connectAllEdgesToFromNode(GRNode* predecessor, GRNode*, GRDList* edges)
{
    for (GREdge* edge : GRDListSnapshot<GREdge>(edges)) {
        if (!edge->pFromPad()->connected())
            edge->connect(predecessor, nullptr, 1);
    }
}

void GRODigraph::embedInSameSlot(GRNode* predecessor, GRNode* node)
{
    GRONode* view = oNode(node);
    GRONode* pView = oNode(predecessor);
    if (!view || !pView || view->isEmbedded())
        return;
    GRDigraph* digraph = pDigraph();
    GRDList edges;
    removeAllEdgesBetween(predecessor, node, &edges);
    connectAllEdgesToFromNode(predecessor, node, &edges);
    // With no edge taken out there is nothing to put back and no reason to stand beside this node.
    if (edges.itemsInDList() == 0)
        return;

    GRColumn* column = nullptr;
    // Sides are 0 for right, 1 for left and 2 for straight up; 5 stands for none chosen yet.
    int side = 5;
    GRDListOb* segment = nullptr;
    const int can = node->inDegree() == 0
        ? canEmbedNodeWithoutIncoming(predecessor, node, &edges, column, side, segment)
        : canEmbedNodeWithIncoming(predecessor, node, &edges, column, side, segment);
    if (!can || !column) {
        insertAllEdgesBetween(predecessor, node, &edges);
        return;
    }

    // The test has picked a column and a segment, but the rows may still be blocked;
    // reserveRowSpaceAtOld can move both before it settles the row.
    GRRow* row = nullptr;
    reserveRowSpaceAtOld(predecessor, node, &edges, column, side, segment, row);
    const long count = edges.itemsInDList();
    // A node standing right of its predecessor (side 0) receives the shared edges from its left.
    // With three edges that gives leftCount 3 and rightCount 0, so secondStepIncomingEdges leaves
    // the three lowest rect rows on the left to them.
    embedNodeWithParameters(node, row, column, side == 0 ? count : 0, side == 0 ? 0 : count);

    GRDListOb* nodeCell = view->pRectBottomSegmentDListOb();
    GRDListOb* pCell = segment;
    bool first = true;
    // The first edge takes the node's lowest rect row and each further edge the next row up, in
    // step with the predecessor's segments from the chosen one. An edge is inserted again before
    // its path is finished, since the path needs its target.
    for (GREdge* edge : GRDListSnapshot<GREdge>(&edges)) {
        if (!first) {
            nodeCell = view->pForceNextRectSegmentDListOb(nodeCell);
            pCell = pView->pForceNextRectSegmentDListOb(pCell);
        }
        first = false;
        digraph->insertEdge(edge, predecessor, node);
        if (GROEdge* edgeView = oEdge(edge))
            edgeView->finishPath(directionOfSide(side), rowOf(nodeCell));
    }
}

// Used when the edges from the predecessor are the node's sole in-edges, so no other column has to
// be respected. Success has already added a column to the grid, just beyond the outermost column
// used by the edges at the chosen segment.
int GRODigraph::canEmbedNodeWithoutIncoming(
    GRNode* predecessor, GRNode*, GRDList* edges, GRColumn*& column, int& side, GRDListOb*& segment)
{
    GRONode* pView = oNode(predecessor);
    int preferred = 2;
    GRDListOb* cell = pView->pFreeSegmentDListOb(preferred, side, nullptr);
    // When the way straight up is still free, the node is better placed in a slot above. The first
    // edge is noted as the one leaving upward, and extendEdgeOutFromNode later recognises it and
    // skips its search for a side.
    if (side == 2 || !cell) {
        if (side == 2 && edges->pFirstDListOb())
            pView->pEdgeLeavingUpward(static_cast<GREdge*>(edges->pFirstDListOb()->pObject()));
        column = nullptr;
        side = 5;
        segment = nullptr;
        return 0;
    }
    segment = cell;
    column = side == 0 ? grid_->addColumnAfter(pView->pRightmostColumnOfEdges(cell))
                       : grid_->addColumnBefore(pView->pLeftmostColumnOfEdges(cell));
    return column ? 1 : 0;
}

// Used when the node has in-edges from other sources too. The predecessor must lie wholly left or
// wholly right of the columns those edges have reached, and the strip between them must be clear.
int GRODigraph::canEmbedNodeWithIncoming(
    GRNode* predecessor, GRNode* node, GRDList* edges, GRColumn*& column, int& side, GRDListOb*& segment)
{
    GRONode* pView = oNode(predecessor);
    column = nullptr;
    segment = nullptr;
    // Resets what the caller reads, but not the grid: a refusal after firstStepIncomingEdges
    // leaves the in-edges already extended. They are flagged embedded, so embedding the node in a
    // new slot does not extend them a second time.
    auto refuse = [&]() {
        column = nullptr;
        side = 5;
        segment = nullptr;
        return 0;
    };
    sortInEdges(node);
    GRColumn* first = lastColumnOf(static_cast<GREdge*>(node->pInEdgeDList()->pFirstDListOb()->pObject()));
    GRColumn* last = lastColumnOf(static_cast<GREdge*>(node->pInEdgeDList()->pLastDListOb()->pObject()));
    GRColumn* middle = pView->pMiddleColumn();
    if (!first || !last || !middle)
        return refuse();
    const bool predecessorLeft = grid_->compareLines(middle, first) < 0;
    const bool predecessorRight = grid_->compareLines(middle, last) > 0;
    int preferred = predecessorLeft ? 0 : 1;
    GRDListOb* cell = pView->pFreeSegmentDListOb(preferred, side, nullptr);
    if (side == 2 || !cell)
        return refuse();
    GRRow* row = rowOf(cell);
    // Stays 0 when the predecessor's middle column lies among the in-edge columns or on an outer
    // one, which refuses the node. Otherwise the strip reaches from that middle to the farthest
    // in-edge, because the in-edges come up from below through it.
    int spanFree = 0;
    if (predecessorLeft)
        spanFree = grid_->noSegmentDownwardTillDividerRow(row, middle, last, 0);
    else if (predecessorRight)
        spanFree = grid_->noSegmentDownwardTillDividerRow(row, first, middle, 0);
    if (!spanFree)
        return refuse();
    const long count = edges->itemsInDList();
    // The shared edges count on the predecessor's side when the median is chosen, just as they
    // will in embedNodeWithParameters, so both calls agree on the median edge. The node's column
    // must then be clear upward from the predecessor's row too.
    GRColumn* found
        = predecessorLeft ? firstStepIncomingEdges(node, count, 0) : firstStepIncomingEdges(node, 0, count);
    if (!found || !grid_->noSegmentUpwardTillDividerRow(row, found, found, 1))
        return refuse();
    // The side is settled by now, so the segment is asked for again with the forced codes, 3 for
    // right and 4 for left, in place of the preferences 0 and 1.
    preferred = predecessorLeft ? 3 : 4;
    cell = pView->pFreeSegmentDListOb(preferred, side, nullptr);
    if (side == 2 || !cell)
        return refuse();
    column = found;
    segment = cell;
    return 1;
}

// The node's first rect row goes onto the row of the predecessor's chosen
// segment, with its frame rows below as far as they fit; the predecessor's
// rect segments on that side are reserved for the edges between the two.
void GRODigraph::reserveRowSpaceAtOld(GRNode* predecessor, GRNode* node, GRDList* edges, GRColumn*& column,
    int side, GRDListOb*& segment, GRRow*& row)
{
    GRONode* pView = oNode(predecessor);
    const long frameRows = computeFrameRowsBottom(node);
    // A vertical probe on the column: the begin and end of a point probe in a row.
    GRGridSegment columnProbe;
    for (;;) {
        // No free segment is left on the side, so the predecessor's box grows by a rect row and
        // that row is used.
        if (!segment) {
            pView->addSegmentOnTop(0);
            segment = pView->pRectTopSegmentDListOb();
        }
        row = rowOf(segment);
        // Counts the bottom frame rows that found room below the chosen segment; row moves down
        // with them and ends as the node's lowest row.
        long moved = 0;
        columnProbe.pGridLine(column);
        while (moved < frameRows) {
            GRRow* below = grid_->pPrevRow(row);
            if (!below)
                break;
            // The divider row bounds the slot and is not crossed. A fresh row is put in above it
            // instead, which makes room for one more frame row.
            if (below->isDividerRow()) {
                GRRow* added = grid_->addRowBefore(row, 0);
                if (!added)
                    break;
                row = added;
            } else {
                // The probe is one point wide, at the node's column, and asks whether a box row
                // would fit there without inserting anything. Its line is cleared before it goes
                // out of scope so that it leaves no tie to the row.
                GRGridSegment probe(below, &columnProbe, &columnProbe, GR_DIRECTION_RIGHT);
                const int fits = below->queryInsert(&probe, 1);
                probe.pGridLine(nullptr);
                if (!fits)
                    break;
                row = below;
            }
            ++moved;
        }
        // Frame rows that did not fit below push the node's rect rows up along the predecessor, so
        // they use up its segments as well. With 2 edges, 3 frame rows and 1 of them moved down, 2
        // + (3 - 1) = 4 free segments in a row are needed.
        const long needed = edges->itemsInDList() + (frameRows - moved);
        // Remembers the reservations of this round: if a later segment is blocked, they are given
        // back before the search starts higher up.
        std::vector<GRGridSegment*> taken;
        GRDListOb* cell = segment;
        GRDListOb* blocking = nullptr;
        for (long i = 0; i < needed; ++i) {
            if (i > 0)
                cell = pView->pForceNextRectSegmentDListOb(cell);
            GRGridSegment* rect = segmentOf(cell);
            if (!rect)
                break;
            if (!freeOnSide(rect, side)) {
                blocking = cell;
                break;
            }
            markSide(rect, side, 0);
            taken.push_back(rect);
        }
        if (!blocking) {
            columnProbe.pGridLine(nullptr);
            return;
        }
        for (GRGridSegment* rect : taken)
            markSide(rect, side, 1);
        // The search starts at the blocking segment, which is not free, so
        // each new start lies higher up and the loop ends.
        int forced = side == 0 ? 3 : 4;
        int found = side;
        segment = pView->pFreeSegmentDListOb(forced, found, blocking);
        // The new segment can have edges reaching farther out than the old one, so the node's
        // column moves beyond those. If the grid refuses a column, the earlier one is kept.
        GRColumn* beyond = side == 0 ? grid_->addColumnAfter(pView->pRightmostColumnOfEdges(segment))
                                     : grid_->addColumnBefore(pView->pLeftmostColumnOfEdges(segment));
        if (beyond)
            column = beyond;
    }
    columnProbe.pGridLine(nullptr);
}

// ---- Placing a node and continuing its in-edges ----

void GRODigraph::embedNodeWithParameters(
    GRNode* node, GRRow* row, GRColumn* column, long leftCount, long rightCount)
{
    GRONode* view = oNode(node);
    if (!view || view->isEmbedded())
        return;
    // A given column means that the first step has been done or was not needed. A node without
    // in-edges still gets null here, and findColumnsAndCreateSegments then adds a column for it.
    if (!column)
        column = firstStepIncomingEdges(node, leftCount, rightCount);
    // The box has to exist before the second step, which ends the in-edges on its rect rows.
    placeNode(node, row, column);
    if (node->inDegree() > 0)
        secondStepIncomingEdges(node, leftCount, rightCount);
    view->postEmbedding();
}

// Answers the 1-based position of the in-edge that goes straight up into the node, counting the
// edges from a neighbour in the slot as if they lay outside the others. Three in-edges alone give
// 3 / 2 + 1 = 2. With two more on the left, 5 / 2 + 1 - 2 = 1, the leftmost. One in-edge with four
// on the left gives -1, which is raised to 1.
long GRODigraph::medianOfInEdges(GRNode* node, long leftCount, long rightCount)
{
    const long inDegree = node->inDegree();
    long median = ((inDegree + leftCount + rightCount) / 2 + 1) - leftCount;
    if (median > inDegree)
        median = inDegree;
    if (median < 1)
        median = 1;
    return median;
}

// Leads each in-edge out of its source into a column of its own, bending toward the median's
// column, and answers the column the node should stand in. Null means there are no in-edges to go
// by.
GRColumn* GRODigraph::firstStepIncomingEdges(GRNode* node, long leftCount, long rightCount)
{
    if (!node || node->inDegree() == 0)
        return nullptr;
    GRDList* inEdges = node->pInEdgeDList();
    sortInEdges(node);
    const long median = medianOfInEdges(node, leftCount, rightCount);
    GRColumn* column = lastColumnOf(static_cast<GREdge*>(inEdges->pDListObInLocation(median)->pObject()));
    const bool forced = pOExpert()->preferredLeaveSideForced();
    // Left of the node's column the edges leave to the right, right of it to
    // the left, and those already in it go straight up.
    int run = 0;
    // The list is sorted, so the edges in the median's column form one block: run is 0 before it,
    // 1 inside and 2 after. Last columns 2, 5, 5, 8 have their median at position 3, column 5, and
    // get the preferences 0, 2, 2, 1, or 3, 2, 2, 4 when the side is forced.
    for (GRDListOb* cell : GRDListCells(*inEdges)) {
        const bool inColumn = lastColumnOf(static_cast<GREdge*>(cell->pObject())) == column;
        if (run == 0 && inColumn)
            run = 1;
        else if (run == 1 && !inColumn)
            run = 2;
        const int preferred = run == 0 ? (forced ? 3 : 0) : run == 1 ? 2 : (forced ? 4 : 1);
        extendEdgeOutFromNode(cell, preferred);
    }
    // The extensions moved the edges to new columns, so the order may have changed. The node's
    // column is read at the same median position in the new order, not taken from the edge chosen
    // before.
    sortInEdges(node);
    return lastColumnOf(static_cast<GREdge*>(inEdges->pDListObInLocation(median)->pObject()));
}

void GRODigraph::extendEdgeOutFromNode(GRDListOb* inEdge, int preferred)
{
    auto* edge = inEdge ? static_cast<GREdge*>(inEdge->pObject()) : nullptr;
    GROEdge* edgeView = oEdge(edge);
    // An edge already led out is left alone, which lets firstStepIncomingEdges run twice for one
    // node.
    if (!edgeView || edgeView->isEmbedded())
        return;
    GRONode* source = oNode(edge->pFromNode());
    if (!source || !source->isEmbedded())
        return;
    int side = 2;
    GRDListOb* cell = nullptr;
    // An edge already noted as leaving upward keeps side 2 without a search; another edge takes
    // what the source has free, and is noted itself if that turns out to be straight up.
    if (source->pEdgeLeavingUpward() != edge)
        cell = source->pFreeSegmentDListOb(preferred, side, nullptr);
    // Going straight up needs no bend and no new column: the edge is flagged and its path stays in
    // the column it has.
    if (side == 2) {
        source->pEdgeLeavingUpward(edge);
        edgeView->isEmbedded(1);
        return;
    }
    if (!cell)
        return;
    // The column goes just outside the edges at the chosen segment, so the new bend does not run
    // into theirs.
    GRColumn* column = side == 0 ? grid_->addColumnAfter(source->pRightmostColumnOfEdges(cell))
                                 : grid_->addColumnBefore(source->pLeftmostColumnOfEdges(cell));
    edgeView->isEmbedded(1);
    edgeView->extendPathOneEdge(directionOfSide(side), rowOf(cell), column);
}

// Ends the in-edges on the placed box: the median from below, the ones before it in sorted order
// on the left side and the ones after it on the right, climbing one rect row per edge and side.
void GRODigraph::secondStepIncomingEdges(GRNode* node, long leftCount, long rightCount)
{
    GRONode* view = oNode(node);
    if (!view || node->inDegree() == 0)
        return;
    sortInEdges(node);
    const std::vector<GREdge*> inEdges = GRDListSnapshot<GREdge>(node->pInEdgeDList());
    const long median = medianOfInEdges(node, leftCount, rightCount);
    if (GROEdge* medianView = oEdge(inEdges[static_cast<std::size_t>(median - 1)]))
        medianView->findLastColumnAndFinish();

    // Nearest the median first on both sides, each into the lowest rect row
    // its side has free.
    long left = median - 2;
    long right = median;
    const long count = static_cast<long>(inEdges.size());
    // a and b say how many rect rows, from the current one up, are still taken on the left and the
    // right. They start with the rows held by edges from the neighbour in the slot.
    long a = leftCount;
    long b = rightCount;
    GRDListOb* current = view->pRectBottomSegmentDListOb();
    while (left >= 0 || right < count) {
        // A side without edges left does not hold the row: the other side's
        // edges move up past the rows it still has taken.
        while ((a > 0 || left < 0) && (b > 0 || right >= count)) {
            if (GRGridSegment* segment = segmentOf(current)) {
                if (a > 0)
                    segment->freeAtBegin(0);
                if (b > 0)
                    segment->freeAtEnd(0);
            }
            current = view->pForceNextRectSegmentDListOb(current);
            if (a > 0)
                --a;
            if (b > 0)
                --b;
        }
        GRRow* row = rowOf(current);
        if (left >= 0 && a == 0) {
            GREdge* edge = inEdges[static_cast<std::size_t>(left--)];
            // The path first climbs in its own column to the row and then turns toward the box.
            // The row is taken now, so the count of 1 makes the loop above mark it before moving
            // on.
            if (GROEdge* edgeView = oEdge(edge)) {
                edgeView->extendPathOneEdge(GR_DIRECTION_UP, edgeView->pLastColumn(), row);
                edgeView->finishPath(GR_DIRECTION_RIGHT, row);
            }
            a = 1;
        }
        if (right < count && b == 0) {
            GREdge* edge = inEdges[static_cast<std::size_t>(right++)];
            if (GROEdge* edgeView = oEdge(edge)) {
                edgeView->extendPathOneEdge(GR_DIRECTION_UP, edgeView->pLastColumn(), row);
                edgeView->finishPath(GR_DIRECTION_LEFT, row);
            }
            b = 1;
        }
    }
}

void GRODigraph::placeNode(GRNode* node, GRRow* row, GRColumn* column)
{
    GRONode* view = oNode(node);
    if (!view || !grid_)
        return;
    // Columns come first: the middle vertical segment made there is the begin and end of the first
    // row segment. The embedded flag is set last, once both exist.
    findColumnsAndCreateSegments(node, column);
    findRowsAndCreateSegments(node, row);
    view->isEmbedded(1);
}

void GRODigraph::findColumnsAndCreateSegments(GRNode* node, GRColumn* column)
{
    GRONode* view = oNode(node);
    if (!column)
        column = grid_->addColumnBefore(nullptr);
    // The middle segment is not yet put into its column, because its begin and end rows are
    // unknown until findRowsAndCreateSegments has found the row.
    auto* middle = new GRGridSegment();
    middle->pGridLine(column);
    middle->direction(GR_DIRECTION_UP);
    middle->pOwnerNode(view);
    view->pVerSegmentDList()->addIntoDList(view->pVerSegmentDList()->pLastDListOb(), middle);
}

void GRODigraph::findRowsAndCreateSegments(GRNode* node, GRRow* row)
{
    GRONode* view = oNode(node);
    GRGridSegment* middle = view->pMiddleSegment();
    // Beginning and ending at the middle segment, the box starts out as a single point. It is
    // widened later by addExtraSegmentsIntoExistingColumns.
    auto* segment = new GRGridSegment(nullptr, middle, middle, GR_DIRECTION_RIGHT);
    segment->pOwnerNode(view);
    view->pHorSegmentDList()->addIntoDList(view->pHorSegmentDList()->pLastDListOb(), segment);
    GRRow* found = nullptr;
    // Climbs from the wanted row to the first one that accepts the segment. The line is set before
    // each try, so a refused row is replaced on the next round.
    for (GRRow* candidate = row; candidate && !found; candidate = grid_->pNextRow(candidate)) {
        segment->pGridLine(candidate);
        if (candidate->tryInsert(segment, 1))
            found = candidate;
    }
    // No row accepted it, or none was given: a new row is added and the insertion forced.
    if (!found) {
        found = grid_->addRowAfter(nullptr, 0);
        segment->pGridLine(found);
        found->forceInsert(segment, 1);
    }
    segment->pGridLine(found);
    middle->pBeginSegment(segment);
    middle->pEndSegment(segment);
    if (GRGridLine* line = middle->pGridLine())
        line->forceInsert(middle, 1);

    // The box grows with the number of edges so that they find rows at its sides. A degree of 4 or
    // less adds nothing to the first rect row; degree 7 gives (7 - 1) / 2 - 1 = 2 further ones.
    // The bottom frame rows follow (code 1), then the top ones (code 2).
    for (long i = (node->degree() - 1) / 2 - 1; i > 0; --i)
        view->addSegmentOnTop(0);
    for (long i = computeFrameRowsBottom(node); i > 0; --i)
        view->addSegmentOnTop(1);
    for (long i = computeFrameRowsTop(node); i > 0; --i)
        view->addSegmentOnTop(2);
}

// ---- Box sizes ----

namespace {

// The frame lines on one side of a box: those that fit in its half of the
// part `rest` the box's own lines leave over (the larger half when `larger`),
// and one more.
long frameLinesBeside(long rest, long spacing, bool larger)
{
    // A rest of 9 with spacing 5 splits into 5 and 4: the larger half gives 5 / 5 + 1 = 2 lines,
    // the smaller 4 / 5 + 1 = 1.
    return (larger ? rest - rest / 2 : rest / 2) / spacing + 1;
}

long frameRows(GROTailor* tailor, GRNode* node, bool bottom)
{
    if (!node || node->isPathNode())
        return 0;
    const long s = tailor->rowSpacing();
    const long overlap = 2 * tailor->minRowOverlap();
    // The overlap is taken off before the remainder and added again, so the rest holds at least
    // the overlap at both ends. Height 50, spacing 20 and a row overlap of 3 give (50 - 6) % 20 +
    // 6 = 10, so one frame row on either side.
    return frameLinesBeside((node->height() - overlap) % s + overlap, s, bottom);
}

long frameColumns(GRODigraph* digraph, GRNode* node, bool right)
{
    if (!node || node->isPathNode())
        return 0;
    const long c = digraph->pOTailor()->columnSpacing();
    // Rounding the rect columns up to an odd number can make the rest negative. Width 75, spacing
    // 20 and column overlap 5 give 5 rect columns and a rest of 75 - 80 = -5; half of that divided
    // by 20 truncates to 0, so one frame column remains.
    return frameLinesBeside(node->width() - (digraph->computeRectColumnsBySpacing(node) - 1) * c, c, right);
}

} // namespace

long GRODigraph::computeFrameRowsBottom(GRNode* node)
{
    // The bottom takes the larger half of an odd rest and the top the smaller; for columns the
    // right takes the larger and the left the smaller.
    return frameRows(pOTailor(), node, true);
}

long GRODigraph::computeFrameRowsTop(GRNode* node)
{
    return frameRows(pOTailor(), node, false);
}

long GRODigraph::computeFrameColumnsLeft(GRNode* node)
{
    return frameColumns(this, node, false);
}

long GRODigraph::computeFrameColumnsRight(GRNode* node)
{
    return frameColumns(this, node, true);
}

long GRODigraph::computeRectRowsBySpacing(GRNode* node)
{
    GROTailor* tailor = pOTailor();
    const long s = tailor->rowSpacing();
    // Counts the rows that fit between the overlaps at both ends. Height 100, spacing 20 and 25
    // percent give an overlap of 5 each, so (100 - 10) / 20 + 1 = 5.
    return (node->height() - 2 * (tailor->minOverlapPercent() * s / 100)) / s + 1;
}

long GRODigraph::computeRectColumnsBySpacing(GRNode* node)
{
    GROTailor* tailor = pOTailor();
    long k = (node->width() - 2 * tailor->minColumnOverlap()) / tailor->columnSpacing() + 1;
    // The count is kept odd so that the middle column has as many rect columns on its left as on
    // its right. Width 80 with spacing 20 and overlap 5 gives 70 / 20 + 1 = 4, raised to 5.
    if (k % 2 == 0)
        ++k;
    return k;
}

void GRODigraph::resizeNodesOrRows()
{
    // Either the sizes hold and the spacing gives way, or the spacing holds and nodes that are too
    // low grow.
    if (pOTailor()->keepNodeSizes())
        resizeRowSpacingByNodes();
    else
        resizeNodesByRowSpacing();
}

void GRODigraph::resizeNodesByRowSpacing()
{
    GROTailor* tailor = pOTailor();
    const long s = tailor->rowSpacing();
    const long p = tailor->minOverlapPercent();
    for (GRNode* node : GRDListSnapshot<GRNode>(pDigraph()->pNodeDList())) {
        GRONode* view = oNode(node);
        // The height that spans the gaps between the rect rows plus the overlap at both ends. Four
        // rows, spacing 20 and 25 percent need 3 * 20 + 10 = 70; a node already that high is left
        // as it is.
        const long needed = (view->numberRectHorSegments() - 1) * s + (p * s * 2) / 100;
        const long height = node->height();
        if (height >= needed)
            continue;
        long width = node->width();
        // A node of no height has no ratio to keep.
        if (view->preserveAspectRatio() && height > 0)
            width = static_cast<long>(
                static_cast<double>(width) * static_cast<double>(needed) / static_cast<double>(height));
        node->resize(width, needed);
    }
}

// The rows shrink to the node with the least height per rect row, and the
// columns keep their ratio to the rows. The stored spacings stay the user's.
void GRODigraph::resizeRowSpacingByNodes()
{
    GROTailor* tailor = pOTailor();
    const long s = tailor->rowSpacing();
    const long p = tailor->minOverlapPercent();
    bool any = false;
    double candidate = 0;
    for (GRNode* node : GRDListSnapshot<GRNode>(pDigraph()->pNodeDList())) {
        // The row spacing at which a node's height suffices, counting a full spacing per rect row
        // and both overlaps, in hundredths. Height 45, four rows and 25 percent give 4500 / (50 +
        // 400) = 10.
        const long denominator = 2 * p + 100 * oNode(node)->numberRectHorSegments();
        if (denominator <= 0)
            continue;
        const double value = static_cast<double>((100 * node->height()) / denominator);
        if (!any || value < candidate) {
            candidate = value;
            any = true;
        }
    }
    // The spacing is lowered at most, not raised, and a candidate below 1 leaves it alone, since
    // it would be cut to 0 and later be divided by.
    if (!any || candidate >= static_cast<double>(s) || candidate < 1)
        return;
    // Read before the new values are stored, as the ratio needs the old ones: going from row
    // spacing 20 to 10 takes a column spacing of 40 to 20.
    const long columns = tailor->columnSpacing();
    tailor->rowSpacing(static_cast<long>(candidate));
    tailor->columnSpacing(
        static_cast<long>(static_cast<double>(columns) / (static_cast<double>(s) / candidate)));
}

// ---- Extra rows and columns ----

void GRODigraph::addExtraSegmentsForNodes()
{
    // Each pass covers the whole node list before the next begins. Columns go in for all nodes
    // before the last pass closes the gaps inside the boxes to further columns, and the rows are
    // settled before the middle segment is copied.
    const std::vector<GRNode*> nodes = GRDListSnapshot<GRNode>(pDigraph()->pNodeDList());
    for (GRNode* node : nodes)
        addExtraHorizontalSegments(node);
    for (GRNode* node : nodes)
        addExtraColumns(node);
    for (GRNode* node : nodes)
        addExtraSegmentsIntoExistingColumns(node);
}

void GRODigraph::addExtraHorizontalSegments(GRNode* node)
{
    GRONode* view = oNode(node);
    if (!view || !view->isEmbedded())
        return;
    // Rows are added up to what the height asks for; a box that already has more, for the sake of
    // its edges, keeps them.
    const long rows = computeRectRowsBySpacing(node);
    while (view->numberRectHorSegments() < rows)
        view->addSegmentOnTop(0);
    // A shortage is made up at the top. A surplus is taken from both ends alike: with 1 top frame
    // row wanted and 3 present, d is -2 and two rows go from the top and two from the bottom.
    const long d = computeFrameRowsTop(node) - view->numberFrameTop();
    for (long i = 0; i < d; ++i)
        view->addSegmentOnTop(2);
    for (long i = 0; i < -d; ++i) {
        view->deleteSegmentOnTop(1);
        view->deleteSegmentOnBottom(1);
    }
}

namespace {

long extraRectColumnsPerSide(GRODigraph* digraph, GRNode* node)
{
    // Half the missing rect columns, rounded up: 5 wanted and 1 present give (4 + 1) / 2 = 2.
    // addExtraColumns and the pass after it must get the same number, which holds as long as the
    // node's vertical segments are not touched between them.
    return ((digraph->computeRectColumnsBySpacing(node) - oNode(node)->numberRectVerSegments()) + 1) / 2;
}

} // namespace

// Makes room for the box by adding columns right beside the middle one, so what stood next to it
// moves outward. No segment is placed yet, and a refusal by the grid ends that side.
void GRODigraph::addExtraColumns(GRNode* node)
{
    GRONode* view = oNode(node);
    GRColumn* middle = view && view->isEmbedded() ? view->pMiddleColumn() : nullptr;
    if (!middle)
        return;
    const long k = extraRectColumnsPerSide(this, node);
    for (long i = computeFrameColumnsLeft(node) + k; i > 0; --i) {
        if (!grid_->addColumnBefore(middle))
            break;
    }
    for (long i = computeFrameColumnsRight(node) + k; i > 0; --i) {
        if (!grid_->addColumnAfter(middle))
            break;
    }
}

void GRODigraph::addExtraSegmentsIntoExistingColumns(GRNode* node)
{
    GRONode* view = oNode(node);
    GRGridSegment* middle = view && view->isEmbedded() ? view->pMiddleSegment() : nullptr;
    if (!middle || !middle->pGridLine())
        return;
    // Taken before the loop, because the copies added below count as vertical segments and would
    // lower it.
    const long k = extraRectColumnsPerSide(this, node);
    GRDList* vertical = view->pVerSegmentDList();
    for (int side = 0; side < 2; ++side) {
        const long copies = (side == 0 ? computeFrameColumnsLeft(node) : computeFrameColumnsRight(node)) + k;
        auto* previous = static_cast<GRColumn*>(middle->pGridLine());
        // Walks outward from the middle column. The first k copies are rect segments and the rest
        // frame: with k 2 and one frame column, i = 0 and 1 are rect and i = 2 is the frame.
        for (long i = 0; i < copies; ++i) {
            GRColumn* column = side == 0 ? grid_->pPrevColumn(previous) : grid_->pNextColumn(previous);
            if (!column)
                break;
            auto* copy = new GRGridSegment(*middle);
            copy->pGridLine(column);
            copy->isFrameSegment(i >= k);
            // A column that refuses the copy is stepped over and still uses up one turn. The copy
            // is cut off from its owner and line before it is deleted, so neither is told of it.
            if (!column->forceInsert(copy, 1)) {
                copy->pOwnerView(nullptr);
                copy->pGridLine(nullptr);
                delete copy;
                previous = column;
                continue;
            }
            if (side == 0) {
                // Left copies go to the front and right ones to the end, which keeps the list in
                // order from left to right. The gap between the two neighbouring columns is then
                // closed to new columns, so nothing can be put inside the box.
                vertical->addIntoDList(nullptr, copy);
                column->allowAddAfter(0);
                previous->allowAddBefore(0);
            } else {
                vertical->addIntoDList(vertical->pLastDListOb(), copy);
                previous->allowAddAfter(0);
                column->allowAddBefore(0);
            }
            previous = column;
        }
    }

    // Read after the copies are in, when the frame segments are the outermost ones; the box's
    // rows, which began and ended at the middle, are stretched between them.
    GRGridSegment* frameLeft = view->pFrameLeftSegment();
    GRGridSegment* frameRight = view->pFrameRightSegment();
    for (GRDListOb* cell : GRDListCells(*view->pHorSegmentDList())) {
        segmentOf(cell)->pBeginSegment(frameLeft);
        segmentOf(cell)->pEndSegment(frameRight);
    }
    // The edges at the node now meet the widened box: a horizontal segment
    // right of the node begins at its right frame, one left of it ends at its
    // left frame.
    auto meetFrame = [frameLeft, frameRight](GREdge* pathEdge, bool arriving) {
        GRGridSegment* segment = pathEdge ? oEdge(pathEdge)->pSegment() : nullptr;
        if (!segment)
            return;
        const bool rightward = segment->direction() == GR_DIRECTION_RIGHT;
        if (!rightward && segment->direction() != GR_DIRECTION_LEFT)
            return;
        // A horizontal segment begins at its left end whatever its direction. An edge arriving
        // rightward or leaving leftward has the box at its right end, so its end moves to the left
        // frame; the other two cases have the box at the left, so the begin moves to the right
        // frame.
        if (rightward != arriving)
            segment->pBeginSegment(frameRight);
        else
            segment->pEndSegment(frameLeft);
    };
    for (GREdge* edge : GRDListSnapshot<GREdge>(node->pInEdgeDList())) {
        GRPathDigraph* path = edge->pChildPathDigraph();
        meetFrame(path ? path->lastSegmentToTarget() : nullptr, true);
    }
    for (GREdge* edge : GRDListSnapshot<GREdge>(node->pOutEdgeDList())) {
        GRPathDigraph* path = edge->pChildPathDigraph();
        meetFrame(path ? path->firstSegmentFromSource() : nullptr, false);
    }
}

void GRODigraph::reverseEdgesWithEmbedStatus(GRNode* node)
{
    auto embedded = [](GRNode* n) {
        GRONode* view = oNode(n);
        return view && view->isEmbedded();
    };
    // Afterwards the in-edges come from placed nodes and the out-edges lead to nodes not yet
    // placed, self-loops aside. An edge turned in the first loop is not turned back in the second,
    // because its new target is unplaced. Snapshots are walked since reversing moves edges between
    // the lists.
    for (GREdge* edge : GRDListSnapshot<GREdge>(node->pInEdgeDList())) {
        if (!edge->isReflexive() && !embedded(edge->pFromNode()))
            edge->reverse();
    }
    for (GREdge* edge : GRDListSnapshot<GREdge>(node->pOutEdgeDList())) {
        if (!edge->isReflexive() && embedded(edge->pToNode()))
            edge->reverse();
    }
}
