// Final placement: grid lines get coordinates, boxes are centred on them,
// bends inside end nodes go and each path edge keeps its offsets.
#include "GROViews.h"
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
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"

#include <vector>

void GRGrid::findCoordinatesRowsAndColumns()
{
    GROTailor* tailor = digraph_ ? static_cast<GRODigraph*>(digraph_->pODigraph())->pOTailor() : nullptr;
    const long columnSpacing = tailor ? tailor->columnSpacing() : 20;
    const long rowSpacing = tailor ? tailor->rowSpacing() : 20;
    // Counting starts at 1, so the first line stands one spacing from the origin: with the default
    // 20, columns get x = 20, 40, 60 in list order. Coordinates from an earlier run are
    // overwritten.
    long k = 1;
    for (GRColumn* column : GRDListObjects<GRColumn>(columns_))
        column->x(columnSpacing * k++);
    k = 1;
    for (GRRow* row : GRDListObjects<GRRow>(rows_))
        row->y(rowSpacing * k++);
}

void GRONode::mapLogicalToReal()
{
    GRNode* node = pNode();
    if (!node || !isEmbedded())
        return;
    // A node without its own rectangle lines falls back to its middle column and its frame rows.
    // With the same column on both sides the average below is simply that column's x.
    GRColumn* left = pRectLeftColumn() ? pRectLeftColumn() : pMiddleColumn();
    GRColumn* right = pRectRightColumn() ? pRectRightColumn() : pMiddleColumn();
    GRRow* top = pRectTopRow() ? pRectTopRow() : pFrameTopRow();
    GRRow* bottom = pRectBottomRow() ? pRectBottomRow() : pFrameBottomRow();
    if (!left || !right || !top || !bottom)
        return;
    // The rectangle's x and y are its centre. Columns at 20 and 60 centre the box on 40; the
    // division is in whole numbers, so 15 and 30 give 22.
    node->pRect()->x((left->x() + right->x()) / 2);
    node->pRect()->y((top->y() + bottom->y()) / 2);
}

void GRODigraph::positionNodesAtGridLines()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !grid_)
        return;
    // Must come first: mapLogicalToReal reads the x and y that this call gives the grid lines.
    grid_->findCoordinatesRowsAndColumns();
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        if (GRONode* view = oNode(node))
            view->mapLogicalToReal();
    }
    // Bends are placed like core nodes, from their own lines.
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList())) {
        for (GRNode* node : GRDListObjects<GRNode>(*path->pNodeDList())) {
            if (GRONode* view = oNode(node))
                view->mapLogicalToReal();
        }
    }
    // Runs last because it tests whether a bend's centre lies within an end node's box, so both
    // must have their final positions.
    clipExtraNodeSegments();
}

void GRODigraph::clipExtraNodeSegments()
{
    if (GRDigraph* digraph = pDigraph()) {
        for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
            if (GROEdge* view = oEdge(edge))
                view->clipExtraNodeSegments();
        }
    }
}

// Works on path edges only, not on the core edges that own them. It reads node centres and line
// coordinates, so positionNodesAtGridLines has to run before it.
void GRODigraph::computePadOffsets()
{
    if (GRDigraph* digraph = pDigraph()) {
        for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
            if (GRPathDigraph* path = edge->pChildPathDigraph())
                for (GREdge* pathEdge : GRDListObjects<GREdge>(*path->pEdgeDList())) {
                    if (GROEdge* view = oEdge(pathEdge))
                        view->computePadOffsets();
                }
        }
    }
}

// ---- Consistency ----

namespace {

int listSegments(GRDList* segments, int horizontal, GRONode* owner, GRDList* list)
{
    for (GRDListOb* cell = segments->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* segment = static_cast<GRGridSegment*>(cell->pObject());
        // A set pGenPointer means the segment is already listed, so a segment claimed twice fails
        // here.
        if (!segment->isValidSegment() || segment->pOwnerNode() != owner || segment->pGenPointer())
            return 0;
        if ((horizontal != 0) != (segment->horizontal() != 0))
            return 0;
        // The segment remembers its list cell, which lets linesMatch take it out without a search.
        // On a later failure these marks stay set until validInvariants clears them.
        segment->pGenPointer(list->addIntoDList(list->pLastDListOb(), segment));
    }
    return 1;
}

// Every segment of every line is listed and lies on its line; each found
// one leaves the list, which must end empty.
int linesMatch(GRBinTree* lines, GRDList* list)
{
    for (GRDListOb* lineCell = lines->pFirstDListOb(); lineCell; lineCell = lineCell->pNextDListOb()) {
        auto* line = static_cast<GRGridLine*>(lineCell->pObject());
        for (GRDListOb* cell = line->pSegmentDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* segment = static_cast<GRGridSegment*>(cell->pObject());
            auto* listed = static_cast<GRDListOb*>(segment->pGenPointer());
            // No cell means that no view claimed this segment, or that it was already met on a
            // line.
            if (!listed || segment->pGridLine() != line)
                return 0;
            // Only the list cell is deleted; the segment stays on its line.
            delete list->removeFromDList(listed);
            segment->pGenPointer(nullptr);
        }
    }
    // Anything left over was claimed by a view but found on no line.
    return list->itemsInDList() == 0;
}

// Checks that the segments each listed one begins and ends at are listed too. It relies on the
// marks, so it has to run before linesMatch clears them.
int endsListed(GRDList* list)
{
    for (GRGridSegment* segment : GRDListObjects<GRGridSegment>(*list)) {
        if (!segment->pBeginSegment()->pGenPointer() || !segment->pEndSegment()->pGenPointer())
            return 0;
    }
    return 1;
}

int genPointersCleared(GRBinTree* lines)
{
    for (GRGridLine* gridLine : GRDListObjects<GRGridLine>(*lines)) {
        GRDList* segments = gridLine->pSegmentDList();
        for (GRGridSegment* gridSegment : GRDListObjects<GRGridSegment>(*segments)) {
            if (gridSegment->pGenPointer())
                return 0;
        }
    }
    return 1;
}

// Segments already taken out by linesMatch had their mark cleared there, so the ones still listed
// are enough.
void clearListed(GRDList* list)
{
    for (GRGridSegment* gridSegment : GRDListObjects<GRGridSegment>(*list))
        gridSegment->pGenPointer(nullptr);
}

} // namespace

int GRONode::validSegments(GRDList* horizontal, GRDList* vertical)
{
    // A placed node or bend needs at least one segment of each orientation.
    if (horSegments_.itemsInDList() == 0 || verSegments_.itemsInDList() == 0)
        return 0;
    return listSegments(&horSegments_, 1, this, horizontal) && listSegments(&verSegments_, 0, this, vertical);
}

int GRODigraph::validInvariants()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !grid_)
        return 0;
    // The check uses pGenPointer as its own mark. A value left by someone else would look like a
    // duplicate, or be taken for a list cell and deleted.
    if (!genPointersCleared(grid_->pRowBinTree()) || !genPointersCleared(grid_->pColumnBinTree()))
        return 0;
    GRDList horizontal;
    GRDList vertical;
    int valid = 1;
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList())) {
        for (GREdge* pathEdge : GRDListObjects<GREdge>(*path->pEdgeDList())) {
            GROEdge* view = oEdge(pathEdge);
            // Reflexive path edges are exempt. After the first failure the loops run on, but
            // nothing more is listed.
            if (valid && !pathEdge->isReflexive() && !(view && view->validSegment(&horizontal, &vertical)))
                valid = 0;
        }
        for (GRNode* bend : GRDListObjects<GRNode>(*path->pNodeDList())) {
            GRONode* view = oNode(bend);
            if (valid && !(view && view->validSegments(&horizontal, &vertical)))
                valid = 0;
        }
    }
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        GRONode* view = oNode(node);
        if (valid && !(view && view->validSegments(&horizontal, &vertical)))
            valid = 0;
    }
    valid = valid && endsListed(&horizontal) && endsListed(&vertical);
    valid = valid && linesMatch(grid_->pRowBinTree(), &horizontal)
        && linesMatch(grid_->pColumnBinTree(), &vertical);
    // Needed on failure too: the lists are local, so marks left behind would point at cells that
    // are gone after the return.
    clearListed(&horizontal);
    clearListed(&vertical);
    return valid;
}
