/*
 * Represents a stretch of one grid line whose two ends are given by other segments, so its extent
 * is known through the grid lines of those bounding segments and not as coordinates. Ordering,
 * overlap and validity checks all compare these lines through the grid. A segment is entered in
 * its line's list, where neighbours are looked up, and may belong to a node or an edge. One
 * pointer holds the owner and two flags tell which kind it is, so pointer and flags must change
 * together.
 */
#include "gr/orthogonal/GRGridSegment.h"

#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRText.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GROEdge.h"
#include "gr/orthogonal/GRONode.h"

#include <string>

namespace {

GRONode* orthogonalView(GRNode* node)
{
    return node ? static_cast<GRONode*>(node->pONode()) : nullptr;
}

GRGrid* gridOf(const GRGridLine* line)
{
    return line ? line->pGrid() : nullptr;
}

int compareLines(GRGridLine* a, GRGridLine* b)
{
    // Either line can supply the grid. When neither has one the result is 0, which callers read as
    // equal positions.
    GRGrid* grid = gridOf(a) ? gridOf(a) : gridOf(b);
    return grid ? grid->compareLines(a, b) : 0;
}

} // namespace

GRGridSegment::GRGridSegment() = default;

GRGridSegment::GRGridSegment(GRGridLine* line, GRGridSegment* begin, GRGridSegment* end, int direction)
    : begin_(begin)
    , end_(end)
    , line_(line)
{
    // Going through the setter masks the value and leaves the other bits of flags_ alone.
    this->direction(direction);
}

GRGridSegment::GRGridSegment(GRGridLine* line, int direction, GRNode* beginNode, GRNode* endNode)
    : line_(line)
{
    this->direction(direction);
    GRONode* from = orthogonalView(beginNode);
    GRONode* to = orthogonalView(endNode);
    // The stretch lies between facing frame sides. A horizontal one runs from the right side of
    // beginNode to the left side of endNode, for both GR_DIRECTION_RIGHT and GR_DIRECTION_LEFT, so
    // callers pass the nodes in grid order and not in travel order. A vertical one runs from a top
    // side to a bottom side.
    if (direction == GR_DIRECTION_RIGHT || direction == GR_DIRECTION_LEFT) {
        begin_ = from ? from->pFrameRightSegment() : nullptr;
        end_ = to ? to->pFrameLeftSegment() : nullptr;
    } else if (direction == GR_DIRECTION_UP || direction == GR_DIRECTION_DOWN) {
        begin_ = from ? from->pFrameTopSegment() : nullptr;
        end_ = to ? to->pFrameBottomSegment() : nullptr;
    }
}

GR_COPY_DEFINE(GRGridSegment, GRObject(other));

GRGridSegment::~GRGridSegment()
{
    // The owner drops its reference first, then the line's list does. What the list hands back
    // after unlinking is freed here.
    if (GROEdge* edge = pOwnerEdge())
        edge->deleteSegment(this);
    else if (GRONode* node = pOwnerNode())
        node->unlistSegment(this);
    if (line_)
        delete line_->pSegmentDList()->searchAndRemoveFromDList(this);
}

void GRGridSegment::GRGridSegmentmemberCopy(const GRGridSegment& other)
{
    if (&other == this)
        return;
    // Bounds, line and owner are shared with the source, not duplicated. Nothing here enters the
    // copy in the line's list, and pAbuttingSegment() finds no neighbour for a segment that is not
    // listed.
    begin_ = other.begin_;
    end_ = other.end_;
    line_ = other.line_;
    direction(other.direction());
    owner_ = other.owner_;
    flag(kOwnedByNode, other.ownedByNode());
    flag(kOwnedByEdge, other.ownedByEdge());
    genPointer_ = other.genPointer_;
}

GRGridLine* GRGridSegment::pBeginGridLine() const
{
    return begin_ ? begin_->pGridLine() : nullptr;
}

GRGridLine* GRGridSegment::pEndGridLine() const
{
    return end_ ? end_->pGridLine() : nullptr;
}

int GRGridSegment::direction(int value)
{
    // Bits of value outside the mask are dropped, so the returned direction is the stored one and
    // may differ from the argument.
    flags_ = (flags_ & ~kDirectionMask) | (static_cast<unsigned>(value) & kDirectionMask);
    return direction();
}

GRStyleView* GRGridSegment::pOwnerView(GRStyleView* owner)
{
    // Clearing the owner clears both kind flags, which makes both typed getters return null. A
    // non-null owner leaves the flags as they were; the typed setters below fix them afterwards.
    if (!owner) {
        flag(kOwnedByNode, 0);
        flag(kOwnedByEdge, 0);
    }
    return owner_ = owner;
}

GRONode* GRGridSegment::pOwnerNode() const
{
    // The flag is what makes the downcast valid, since owner_ itself does not tell a node from an
    // edge.
    return ownedByNode() ? static_cast<GRONode*>(owner_) : nullptr;
}

GRONode* GRGridSegment::pOwnerNode(GRONode* node)
{
    pOwnerView(node);
    flag(kOwnedByEdge, 0);
    flag(kOwnedByNode, node ? 1 : 0);
    return node;
}

GROEdge* GRGridSegment::pOwnerEdge() const
{
    return ownedByEdge() ? static_cast<GROEdge*>(owner_) : nullptr;
}

GROEdge* GRGridSegment::pOwnerEdge(GROEdge* edge)
{
    pOwnerView(edge);
    flag(kOwnedByNode, 0);
    flag(kOwnedByEdge, edge ? 1 : 0);
    return edge;
}

int GRGridSegment::hasAbuttingSegment(int side)
{
    const bool atEnd = side == 0 || side == 2;
    // A cleared free flag answers without a search. pAbuttingSegment() clears it on a hit, so a
    // found neighbour is remembered while a miss is searched for again next time.
    if (!(atEnd ? freeAtEnd() : freeAtBegin()))
        return 1;
    return pAbuttingSegment(side) ? 1 : 0;
}

GRGridSegment* GRGridSegment::pAbuttingSegment(int side)
{
    if (!line_)
        return nullptr;
    GRDListOb* cell = line_->pSegmentDList()->searchDList(this);
    if (!cell)
        return nullptr;
    // Sides 0 and 2 look at the next cell, other values at the previous one. Only the direct
    // neighbour is examined, so the list has to be sorted along the line.
    if (side == 0 || side == 2) {
        GRDListOb* next = cell->pNextDListOb();
        auto* neighbour = next ? static_cast<GRGridSegment*>(next->pObject()) : nullptr;
        // Abutting means sharing the very same bounding line. The null test keeps two segments
        // without bounds from matching each other.
        if (neighbour && pEndGridLine() && neighbour->pBeginGridLine() == pEndGridLine()) {
            freeAtEnd(0);
            return neighbour;
        }
        return nullptr;
    }
    GRDListOb* previous = cell->pPrevDListOb();
    auto* neighbour = previous ? static_cast<GRGridSegment*>(previous->pObject()) : nullptr;
    if (neighbour && pBeginGridLine() && neighbour->pEndGridLine() == pBeginGridLine()) {
        freeAtBegin(0);
        return neighbour;
    }
    return nullptr;
}

int GRGridSegment::intersect(GRGridSegment* other, int mode) const
{
    if (mode == 2 || !other || line_ != other->line_)
        return 0;
    return intersectNotConsiderGridLine(other, mode);
}

int GRGridSegment::intersectNotConsiderGridLine(GRGridSegment* other, int mode) const
{
    if (mode == 2 || !other)
        return 0;
    const GRGridSegment* first = this;
    const GRGridSegment* second = other;
    // Sorting the pair by begin line, then by end line, leaves a single comparison to decide the
    // overlap.
    int order = compareLines(pBeginGridLine(), other->pBeginGridLine());
    if (order == 0)
        order = compareLines(pEndGridLine(), other->pEndGridLine());
    if (order > 0)
        std::swap(first, second);
    const int reach = compareLines(first->pEndGridLine(), second->pBeginGridLine());
    // Take spans 2 to 5 and 1 to 3: they are swapped, and end 3 lies past begin 2, so the result
    // is 1. Spans 1 to 4 and 4 to 6 only touch, which counts in mode 1 but not in mode 0.
    return reach > 0 || (mode == 1 && reach == 0) ? 1 : 0;
}

int GRGridSegment::isValidSegment() const
{
    if (!(horizontal() || vertical()) || !line_ || !begin_ || !end_)
        return 0;
    // A segment that begins and ends on the same line still counts as valid.
    return compareLines(pBeginGridLine(), pEndGridLine()) <= 0 ? 1 : 0;
}

void GRGridSegment::appendNameTextToConflictNode()
{
    // genPointer_ is untyped, so it must hold a GRNode or null when this is called.
    auto* conflictNode = static_cast<GRNode*>(genPointer_);
    GRText* text = conflictNode ? conflictNode->pNameText() : nullptr;
    if (!text)
        return;
    auto nameOf = [](GRNode* node) -> std::string {
        GRText* name = node ? node->pNameText() : nullptr;
        return name && name->pString() ? name->pString() : "";
    };
    // A node owner adds its bare name. An edge from A to B adds "(A,B)", and a missing name leaves
    // its place empty, as in "(,B)".
    if (GRONode* node = pOwnerNode()) {
        text->append(nameOf(node->pNode()).c_str());
    } else if (GROEdge* edge = pOwnerEdge()) {
        GREdge* core = edge->pEdge();
        // Appended piece by piece: gcc 12 warns falsely on a literal + string temporary.
        std::string label = "(";
        label += nameOf(core ? core->pFromNode() : nullptr);
        label += ',';
        label += nameOf(core ? core->pToNode() : nullptr);
        label += ')';
        text->append(label.c_str());
    }
}
