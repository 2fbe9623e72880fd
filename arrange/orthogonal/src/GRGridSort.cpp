/*
 * Supplies the comparison objects that order list cells holding grid lines, segments or edges.
 * Each vCompare() unpacks two cells and hands their objects to a typed comparison, which ends in
 * the grid's own line order or, for lines that do not share a grid, in the tree's. Segments reuse
 * the line comparison on their bounds. Where a position is missing the answer is 0, so such items
 * count as equal.
 */
#include "gr/orthogonal/GRGridSort.h"

#include "gr/GRBinTree.h"
#include "gr/GRCopy.h"
#include "gr/GREdge.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GROEdge.h"

GRGridLineSort::GRGridLineSort(GRBinTree* tree)
    : tree_(tree)
{
}

GRGridLineSort::GRGridLineSort(const GRGridLineSort& other) = default;
GRGridLineSort& GRGridLineSort::operator=(const GRGridLineSort& other) = default;

void GRGridLineSort::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

int GRGridLineSort::vCompare(GRDListOb* a, GRDListOb* b)
{
    return gridLineCompare(static_cast<GRGridLine*>(a->pObject()), static_cast<GRGridLine*>(b->pObject()));
}

int GRGridLineSort::gridLineCompare(GRGridLine* a, GRGridLine* b) const
{
    // A line without a tree cell has no position to compare, so the pair counts as equal.
    if (!tree_ || !a || !b || !a->pBinTreeOb() || !b->pBinTreeOb())
        return 0;
    // Lines of one grid are ordered by that grid; the tree comparison is the fallback for the
    // rest.
    if (a->pGrid() && a->pGrid() == b->pGrid())
        return a->pGrid()->compareLines(a, b);
    return tree_->compare(a->pBinTreeOb(), b->pBinTreeOb());
}

GRGridSegmentSort::GRGridSegmentSort(GRBinTree* tree)
    : GRGridLineSort(tree)
{
}

GRGridSegmentSort::GRGridSegmentSort(const GRGridSegmentSort& other) = default;
GRGridSegmentSort& GRGridSegmentSort::operator=(const GRGridSegmentSort& other) = default;

void GRGridSegmentSort::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

int GRGridSegmentSort::vCompare(GRDListOb* a, GRDListOb* b)
{
    return segmentCompare(
        static_cast<GRGridSegment*>(a->pObject()), static_cast<GRGridSegment*>(b->pObject()));
}

int GRGridSegmentSort::segmentCompare(const GRGridSegment* a, const GRGridSegment* b) const
{
    // The end line only breaks ties: 2 to 3 sorts before 2 to 5, and both before 3 to 4. Neither
    // segment may be null.
    if (int order = gridLineCompare(a->pBeginGridLine(), b->pBeginGridLine()))
        return order;
    return gridLineCompare(a->pEndGridLine(), b->pEndGridLine());
}

GRInEdgeSort::GRInEdgeSort(const GRInEdgeSort& other) = default;
GRInEdgeSort& GRInEdgeSort::operator=(const GRInEdgeSort& other) = default;

void GRInEdgeSort::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

int GRInEdgeSort::vCompare(GRDListOb* a, GRDListOb* b)
{
    return compare(static_cast<GREdge*>(a->pObject()), static_cast<GREdge*>(b->pObject()));
}

int GRInEdgeSort::compare(GREdge* a, GREdge* b) const
{
    auto* first = static_cast<GROEdge*>(a->pOEdge());
    auto* second = static_cast<GROEdge*>(b->pOEdge());
    GRColumn* left = first ? first->pLastColumn() : nullptr;
    GRColumn* right = second ? second->pLastColumn() : nullptr;
    // An edge without an orthogonal view or a last column compares equal to every other edge.
    if (!left || !right)
        return 0;
    // The grid of the first column decides, so both columns are expected to belong to it.
    return left->pGrid()->compareLines(left, right);
}
