/*
 * Computes the geometry of one level: nodes are packed side by side across it, then the level's
 * frames are hung below those of the previous level. Nodes fixed across the flow act as anchors,
 * and the others are packed against them or share the gaps between them. Vertical placement reads
 * the previous level's finished frame, so levels must be positioned in list order. Later steps
 * widen stretchable nodes towards their neighbours, stagger nodes and fill the drawing lists.
 */
#include "GRHViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHTailor.h"

#include <algorithm>
#include <climits>

using grh::highHalf;
using grh::lowHalf;
using grh::nodeOf;
using grh::viewAt;
using grh::viewOf;

namespace {

// A node without a constraint object counts as free.
bool perpendicularFixed(GRHNode* view)
{
    auto* constraint = static_cast<const GRHConstraint*>(view->pQueryConstraint());
    return constraint && constraint->perpendicularToFlowConstrained();
}

bool perpendicularLevel(GRHLevel* level)
{
    return level && level->pHConstraint()->perpendicularToFlowConstrained();
}

// Places the frame's centre and brings the core node along.
void putFrameAt(GRHNode* view, long x)
{
    view->pFrame()->x(x);
    view->positionWithinFrame();
}

} // namespace

// ---- Horizontal placement ----

void GRHLevel::position()
{
    positionHorizontally();
    positionVertically();
}

// The first fixed node on a constrained level anchors the whole row. Without one, the row is
// centred on its constrained neighbour levels: midway between two, on the single one, or at 0 if
// there is none.
void GRHLevel::positionHorizontally()
{
    if (constraint_->perpendicularToFlowConstrained()) {
        for (GRDListOb* cell : GRDListCells(nodes_)) {
            if (perpendicularFixed(viewAt(cell))) {
                positionConstrainedSet(cell, nullptr, nullptr, 0);
                return;
            }
        }
    }
    GRHLevel* previous = grh::queryPrevLevel(this);
    GRHLevel* next = grh::queryNextLevel(this);
    long centre = 0;
    // Adds half the distance to the previous centre: 100 and 300 give 200.
    if (perpendicularLevel(previous) && perpendicularLevel(next))
        centre = previous->pBoundsRect()->x() + (next->pBoundsRect()->x() - previous->pBoundsRect()->x()) / 2;
    else if (perpendicularLevel(previous))
        centre = previous->pBoundsRect()->x();
    else if (perpendicularLevel(next))
        centre = next->pBoundsRect()->x();
    center(centre);
}

// Lays the frames edge to edge, starting half the total width left of `x`. Frames of 40 and 60 in
// a width of 100 around 0 start at -50 and get the centres -30 and 20.
void GRHLevel::center(long x)
{
    long left = x - lowHalf(solidWidthFrame_.width());
    for (GRDListOb* cell : GRDListCells(nodes_)) {
        GRHNode* view = viewAt(cell);
        putFrameAt(view, left + lowHalf(view->pFrame()->width()));
        // Taken from the placed frame, so the next one starts exactly where this one ends.
        left = view->pFrame()->right();
    }
    bounds_.x(x);
    crossingsChanged();
}

// `first` must be a fixed node. `begin` and `end` are exclusive limits, and null means the end of
// the list on that side. Free nodes before the first anchor pack against it, those between two
// anchors share the gap, and those after the last pack to its right.
void GRHLevel::positionConstrainedSet(GRDListOb* first, GRDListOb* begin, GRDListOb* end, int flag)
{
    if (!first)
        return;
    positionLeft(begin, first);
    GRDListOb* current = first;
    for (;;) {
        GRDListOb* found = current->pNextDListOb();
        while (found && found != end && !perpendicularFixed(viewAt(found)))
            found = found->pNextDListOb();
        if (!found || found == end) {
            positionRight(current, end);
            break;
        }
        spaceBetweenConstraints(current, found, flag);
        current = found;
    }
    crossingsChanged();
}

// The nodes between two fixed nodes share the gap in proportion to their
// frames. The frames are scaled, so their widths are what is shared: scaling
// frames by the ratio to the core widths alone would spread the nodes far
// past the right fixed node. Frames of no width at all keep their widths.
void GRHLevel::spaceBetweenConstraints(GRDListOb* left, GRDListOb* right, int)
{
    if (!left || !right || left->pNextDListOb() == right)
        return;
    // Wide arithmetic, because a width is multiplied by the room before the division.
    long long need = 0;
    for (GRDListOb* cell = left->pNextDListOb(); cell && cell != right; cell = cell->pNextDListOb())
        need += viewAt(cell)->pFrame()->width();
    long long room = nodeOf(right)->pRect()->left() - nodeOf(left)->pRect()->right();
    // Equal non-zero values make the ratio 1 and avoid dividing by zero.
    if (need == 0)
        room = need = 1;
    long long x = viewAt(left)->pFrame()->right();
    for (GRDListOb* cell = left->pNextDListOb(); cell && cell != right; cell = cell->pNextDListOb()) {
        GRHNode* view = viewAt(cell);
        const long width = view->pFrame()->width();
        // Each half of a frame is scaled separately. Frames of 20 and 30 sharing a room of 100 get
        // centres 20 and 70 past the start, and the second one ends at 100.
        putFrameAt(view, static_cast<long>(x + lowHalf(width) * room / need));
        x = view->pFrame()->x() + highHalf(width) * room / need;
    }
}

// Walks leftwards from `from` and stops before `stop`. With the edge at 100, a free frame of 30 is
// centred on 85 and the edge moves to 70. A fixed node stays put, and packing continues from its
// own left edge.
void GRHLevel::positionLeft(GRDListOb* stop, GRDListOb* from)
{
    if (!from)
        return;
    long x = viewAt(from)->pFrame()->left();
    for (GRDListOb* cell = from->pPrevDListOb(); cell && cell != stop; cell = cell->pPrevDListOb()) {
        GRHNode* view = viewAt(cell);
        if (!perpendicularFixed(view))
            putFrameAt(view, x - highHalf(view->pFrame()->width()));
        x = view->pFrame()->left();
    }
}

// Mirror of `positionLeft`: each free frame starts at the right edge of the one before it.
void GRHLevel::positionRight(GRDListOb* from, GRDListOb* stop)
{
    if (!from)
        return;
    long x = viewAt(from)->pFrame()->right();
    for (GRDListOb* cell = from->pNextDListOb(); cell && cell != stop; cell = cell->pNextDListOb()) {
        GRHNode* view = viewAt(cell);
        if (!perpendicularFixed(view))
            putFrameAt(view, x + lowHalf(view->pFrame()->width()));
        x = view->pFrame()->right();
    }
}

// ---- Vertical placement ----

void GRHLevel::positionVertically()
{
    // The order matters: the bounds are measured from the aligned nodes, the frames derive from
    // the bounds, and the top and bottom frames split that frame at the bounds' centre. Once the
    // frames are placed, the bounds move to the resulting line, and the nodes are aligned a second
    // time to follow them.
    positionNodesVerticallyOnLine();
    updateBounds();
    updateFrame();
    updateTopAndBottomFrame();
    positionFrame();
    positionBounds();
    positionNodesVerticallyWithinBounds();
}

void GRHLevel::positionNodesVerticallyCommon()
{
    GRHTailor* tailor = digraph_ ? digraph_->pHTailor() : nullptr;
    // Without a tailor the nodes are centre justified.
    const int justification = tailor ? tailor->hlevelJustification() : GR_CENTER_JUSTIFIED;
    for (GRDListOb* cell : GRDListCells(nodes_))
        viewAt(cell)->positionVertically(justification);
}

void GRHLevel::positionNodesVerticallyOnLine()
{
    positionNodesVerticallyCommon();
}

void GRHLevel::positionNodesVerticallyWithinBounds()
{
    positionNodesVerticallyCommon();
}

void GRHLevel::updateBounds()
{
    GRDListOb* cell = nodes_.pFirstDListOb();
    if (!cell) {
        bounds_ = GRRect();
        return;
    }
    // Starts from the first node's rectangle, not from the old bounds, so earlier extents do not
    // linger.
    bounds_ = *nodeOf(cell)->pRect();
    for (cell = cell->pNextDListOb(); cell; cell = cell->pNextDListOb())
        bounds_.updateBounds(nodeOf(cell)->pRect());
}

void GRHLevel::updateFrame()
{
    GRHTailor* tailor = digraph_ ? digraph_->pHTailor() : nullptr;
    frame_ = bounds_;
    if (!tailor)
        return;
    // Magnified spacing scales the height, so 50 percent turns 40 into 60; otherwise the spacing
    // is simply added. Without a tailor the frame equals the bounds.
    const long long height = tailor->magnifiedSpacing()
        ? (tailor->pHLevelFramePercent()->framePercent() + 100LL) * bounds_.height() / 100
        : static_cast<long long>(bounds_.height()) + tailor->hlevelSpacing();
    frame_.height(static_cast<long>(height));
}

void GRHLevel::updateTopAndBottomFrame()
{
    const long line = bounds_.y();
    topFrame_ = frame_;
    topFrame_.bottom(line);
    bottomFrame_ = frame_;
    bottomFrame_.top(line);
    updateTopFrame();
}

// Makes room for the minimum edge slope. The distance between two level lines is the previous
// bottom frame plus this top frame, so only the shortfall is added: with 80 required, 30 above and
// a top frame of 40, the top frame grows to 50. On an empty level `required` stays at `INT_MIN`
// and nothing grows.
void GRHLevel::updateTopFrame()
{
    GRHTailor* tailor = digraph_ ? digraph_->pHTailor() : nullptr;
    GRHLevel* previous = grh::queryPrevLevel(this);
    if (!tailor || tailor->disableMinimumSlopePercent() || !previous)
        return;
    long required = INT_MIN;
    for (GRDListOb* cell : GRDListCells(nodes_))
        required = std::max<long>(required, viewAt(cell)->dyRequired(tailor->minimumSlopePercent()));
    const long below = previous->pBottomFrameBoundingRect()->height();
    if (topFrame_.height() + below < required)
        topFrame_.height(required - below);
}

// Here y grows upwards and later levels lie lower. The first level puts its line at 0, with the
// top frame above it and the bottom frame below.
void GRHLevel::positionFrame()
{
    GRHLevel* previous = grh::queryPrevLevel(this);
    if (!previous) {
        frame_.y(0);
        topFrame_.y(lowHalf(topFrame_.height()));
        bottomFrame_.y(-highHalf(bottomFrame_.height()));
        return;
    }
    const long above = previous->pFrameRect()->bottom();
    GRHLevel* next = grh::queryNextLevel(this);
    // An empty level between two whose frames overlap is collapsed onto the previous level's lower
    // edge, instead of pushing the next one down.
    if (next && nodes_.itemsInDList() == 0 && grh::levelFramesOverlap(digraph_, previous, next)) {
        topFrame_.y(above);
        frame_.y(above);
        bottomFrame_.y(above);
        return;
    }
    // Hangs the top frame from the previous level's lower edge. With that edge at -30 and both
    // parts 40 high, the top frame is centred on -50, the line falls on -70, the bottom frame is
    // centred on -90 and the whole frame becomes 80 high.
    topFrame_.y(above - highHalf(topFrame_.height()));
    frame_.y(topFrame_.bottom());
    bottomFrame_.y(frame_.y() - highHalf(bottomFrame_.height()));
    frame_.height(topFrame_.top() - bottomFrame_.bottom());
}

void GRHLevel::positionBounds()
{
    bounds_.y(topFrame_.bottom());
}

// ---- Stretchable nodes ----

long GRHLevel::stretchMargin()
{
    // Distance by which a stretched node reaches past its outermost neighbour. Under magnified
    // spacing a size of 10 with 50 percent gives 15.
    GRHTailor* tailor = digraph_ ? digraph_->pHTailor() : nullptr;
    if (!tailor)
        return 0;
    if (!tailor->magnifiedSpacing())
        return tailor->stretchableSize();
    return static_cast<long>(
        (tailor->pHNodeFramePercent()->framePercent() + 100LL) * tailor->stretchableSize() / 100);
}

int GRHLevel::hasStretchableNodes()
{
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        if (viewAt(cell)->stretchable())
            return 1;
    return 0;
}

// Handles each gap between adjacent nodes once: two stretchable nodes compete for it, while a
// single one may take it all. The outer sides of the first and last nodes have no rival, hence the
// null `other`. `d` is handed on to `pExtremeNeighbor`.
void GRHLevel::finalStretchStretchables(int d)
{
    GRDListOb* first = nodes_.pFirstDListOb();
    if (!first)
        return;
    if (viewAt(first)->stretchable())
        takeAllStretchingSpace(nodeOf(first), nullptr, d, 0);
    for (GRDListOb* cell = first->pNextDListOb(); cell; cell = cell->pNextDListOb()) {
        GRNode* current = nodeOf(cell);
        GRNode* previous = nodeOf(cell->pPrevDListOb());
        const bool currentStretches = viewOf(current)->stretchable();
        const bool previousStretches = viewOf(previous)->stretchable();
        if (currentStretches && previousStretches)
            competeForStretchingSpace(previous, current, d);
        else if (currentStretches)
            takeAllStretchingSpace(current, previous, d, 0);
        else if (previousStretches)
            takeAllStretchingSpace(previous, current, d, 1);
    }
    GRDListOb* last = nodes_.pLastDListOb();
    if (viewAt(last)->stretchable())
        takeAllStretchingSpace(nodeOf(last), nullptr, d, 1);
    crossingsChanged();
}

// Side 0 moves the left edge, any other value the right, and the frame only ever grows. If the
// neighbour's left edge is 50, the margin 5 and `other` ends at 60, the wish of 45 is held at 60;
// a frame already starting at 60 or less is left alone.
void GRHLevel::takeAllStretchingSpace(GRNode* node, GRNode* other, int d, int side)
{
    GRHNode* view = viewOf(node);
    GRNode* extreme = view ? view->pExtremeNeighbor(d, side) : nullptr;
    if (!extreme)
        return;
    const long margin = stretchMargin();
    const GRRect* reach = viewOf(extreme)->pFrame();
    GRRect* frame = view->pFrame();
    if (side == 0) {
        long target = reach->left() - margin;
        if (other)
            target = std::max(target, viewOf(other)->pFrame()->right());
        if (target >= frame->left())
            return;
        frame->left(target);
    } else {
        long target = reach->right() + margin;
        if (other)
            target = std::min(target, viewOf(other)->pFrame()->left());
        if (target <= frame->right())
            return;
        frame->right(target);
    }
    view->resizeStretchableNodeToFrame();
}

// Two neighbouring stretchable nodes each reach for their outermost neighbour;
// where the reaches cross they meet half way, never giving up ground.
void GRHLevel::competeForStretchingSpace(GRNode* left, GRNode* right, int d)
{
    GRHNode* a = viewOf(left);
    GRHNode* b = viewOf(right);
    if (!a || !b)
        return;
    const long margin = stretchMargin();
    GRRect* aFrame = a->pFrame();
    GRRect* bFrame = b->pFrame();
    GRNode* aReach = a->pExtremeNeighbor(d, 1);
    GRNode* bReach = b->pExtremeNeighbor(d, 0);
    long aWish
        = aReach ? std::max(aFrame->right(), viewOf(aReach)->pFrame()->right() + margin) : aFrame->right();
    long bWish
        = bReach ? std::min(bFrame->left(), viewOf(bReach)->pFrame()->left() - margin) : bFrame->left();
    // Wishes of 120 and 100 cross and meet at 110. If the right frame already starts at 105, the
    // meeting point is held there, so neither frame shrinks.
    if (bWish < aWish) {
        const long halfway = static_cast<long>((static_cast<long long>(aWish) + bWish) / 2);
        const long meet = std::min(std::max(halfway, aFrame->right()), bFrame->left());
        aWish = meet;
        bWish = meet;
    }
    aFrame->right(aWish);
    bFrame->left(bWish);
    a->resizeStretchableNodeToFrame();
    b->resizeStretchableNodeToFrame();
}

// ---- Staggering and drawing lists ----

void GRHLevel::staggerDisconnectedNodes(long dy)
{
    // Shifts the first, third, fifth and so on, leaving the nodes between them in place.
    long index = 0;
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        if (index++ % 2 == 0)
            nodeOf(cell)->move(0, dy);
}

void GRHLevel::staggerAroundInvertibleNodes()
{
    // Either neighbour may be null, on the first or last level.
    GRHLevel* previous = grh::queryPrevLevel(this);
    GRHLevel* next = grh::queryNextLevel(this);
    for (GRDListOb* cell : GRDListCells(nodes_))
        viewAt(cell)->staggerAround(previous, next);
}

// Appends in level order, left to right, so the drawing order follows the order in which levels
// are visited. Path nodes are listed only if the tailor asks for them.
void GRHLevel::setNodeDrawingOrder()
{
    GRHTailor* tailor = digraph_ ? digraph_->pHTailor() : nullptr;
    GRDigraph* digraph = digraph_ ? digraph_->pDigraph() : nullptr;
    if (!tailor || !digraph || !tailor->generateDrawingLists())
        return;
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        if (!nodeOf(cell)->isPathNode() || tailor->generatePathNodeDrawingLists())
            digraph->appendToDrawNodeDList(nodeOf(cell));
}

void GRHLevel::setEdgeDrawingOrder()
{
    GRHTailor* tailor = digraph_ ? digraph_->pHTailor() : nullptr;
    if (!tailor || !tailor->generateDrawingLists())
        return;
    for (GRDListOb* cell : GRDListCells(nodes_))
        viewAt(cell)->setEdgeDrawingOrder();
}
