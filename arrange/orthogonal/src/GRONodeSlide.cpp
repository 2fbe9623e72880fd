// Slide mode: after a layout, moving or resizing a node keeps its orthogonal
// edges straight by sliding their pads along the node's border where the far
// end still lies across from the node, and moving them rigidly otherwise.
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"
#include "gr/GRPad.h"
#include "gr/GRPathDigraph.h"
#include "gr/orthogonal/GROEdge.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"

#include <algorithm>
#include <vector>

namespace {

// The range tests use the result without a null check, so each adjacent piece needs an orthogonal
// view.
GROEdge* edgeView(GREdge* edge)
{
    return static_cast<GROEdge*>(edge->pOEdge());
}

// The piece of an incident edge that touches the node, and whether the node
// is its target.
struct Adjacent {
    GREdge* pathEdge;
    int atTarget;
};

// An edge with a path is represented by the path's last segment at its target or first segment at
// its source; without such a segment the edge stands for itself. An edge in both lists yields two
// entries, one per end.
std::vector<Adjacent> adjacentPathEdges(GRNode* node)
{
    std::vector<Adjacent> adjacent;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
        GRPathDigraph* path = edge->pChildPathDigraph();
        GREdge* last = path ? path->lastSegmentToTarget() : nullptr;
        adjacent.push_back({last ? last : edge, 1});
    }
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
        GRPathDigraph* path = edge->pChildPathDigraph();
        GREdge* first = path ? path->firstSegmentFromSource() : nullptr;
        adjacent.push_back({first ? first : edge, 0});
    }
    return adjacent;
}

GRPad* nearPad(const Adjacent& piece)
{
    return piece.atTarget ? piece.pathEdge->pToPad() : piece.pathEdge->pFromPad();
}

GRPad* farPad(const Adjacent& piece)
{
    return piece.atTarget ? piece.pathEdge->pFromPad() : piece.pathEdge->pToPad();
}

GRNode* farNode(const Adjacent& piece)
{
    return piece.atTarget ? piece.pathEdge->pFromNode() : piece.pathEdge->pToNode();
}

// The rectangle spans x - w/2 ... x + w/2 + w mod 2, and likewise in y.
void clampInto(GRPoint* point, const GRPoint* from, const GRRect* rect)
{
    // With x 10 and width 5 the span is 8 to 13: the odd unit goes to the upper side.
    const long left = rect->x() - (rect->width() >> 1);
    const long right = rect->x() + (rect->width() >> 1) + rect->width() % 2;
    const long bottom = rect->y() - (rect->height() >> 1);
    const long top = rect->y() + (rect->height() >> 1) + rect->height() % 2;
    // std::clamp is undefined when its low bound exceeds its high one, so an inverted range, as
    // from a negative width, collapses to its lower bound.
    point->x(std::clamp(from->x(), left, std::max(left, right)));
    point->y(std::clamp(from->y(), bottom, std::max(bottom, top)));
}

// A vertical piece can stay straight only while the point's x lies within the rectangle's x span;
// a horizontal piece is tested on y.
bool acrossRange(GREdge* pathEdge, const GRRect* rect, const GRPoint* point)
{
    return edgeView(pathEdge)->fixedXCoordinate() ? rect->withinXRange(point) : rect->withinYRange(point);
}

} // namespace

// The far pad is tested because it stays put while the near pad follows the node.
int GRONode::isPadMoveInRange(GREdge* pathEdge, GRRect* rect, int atTarget)
{
    const Adjacent piece{pathEdge, atTarget};
    return acrossRange(pathEdge, rect, farPad(piece)->pPoint()) ? 1 : 0;
}

// which: 0 every piece, 1 the vertical ones, 2 the horizontal ones.
int GRONode::allPadsInRange(GRRect* rect, int which)
{
    GRNode* node = pNode();
    // No node, like a node without matching pieces, counts as in range.
    if (!node)
        return 1;
    for (const Adjacent& piece : adjacentPathEdges(node)) {
        const int vertical = edgeView(piece.pathEdge)->fixedXCoordinate();
        if ((which == 1 && !vertical) || (which == 2 && vertical))
            continue;
        if (!isPadMoveInRange(piece.pathEdge, rect, piece.atTarget))
            return 0;
    }
    return 1;
}

int GRONode::isMoveInRange(GRRect* rect)
{
    return allPadsInRange(rect, 0);
}

int GRONode::isMoveInVerticalRange(GRRect* rect)
{
    return allPadsInRange(rect, 1);
}

int GRONode::isMoveInHorizontalRange(GRRect* rect)
{
    return allPadsInRange(rect, 2);
}

// Must come before move or an interactive resize, which both test the flag set here. Orientations
// are set first because the range tests choose their axis from them. While the digraph is running
// nothing changes.
void GRONode::preMoveAndResizeReset()
{
    GRNode* node = pNode();
    GRDigraph* digraph = node ? node->pDigraph() : nullptr;
    if (!node || (digraph && digraph->running()))
        return;
    beingMovedOrResizedInteractively(1);
    for (const Adjacent& piece : adjacentPathEdges(node))
        edgeView(piece.pathEdge)->setOrientation();
}

void GRONode::postMoveAndResizeReset()
{
    beingMovedOrResizedInteractively(0);
}

// The near pad takes the point of the rectangle closest to the far pad. For a rectangle spanning x
// 8 to 13 and y 0 to 10 and a far pad at (12, 50), it lands on (12, 10), so a vertical piece is
// straight.
void GRONode::positionIncidentPad(GREdge* pathEdge, GRRect* rect, int atTarget)
{
    const Adjacent piece{pathEdge, atTarget};
    clampInto(nearPad(piece)->pPoint(), farPad(piece)->pPoint(), rect);
}

void GRONode::movePads(GRRect* rect)
{
    GRNode* node = pNode();
    if (!node)
        return;
    GROTailor* tailor = pOTailor();
    // Without computeSlideMode the present slide mode stands, which resize relies on to force
    // sliding.
    if (tailor && tailor->computeSlideMode())
        slideMode(isMoveInRange(rect));
    // The shift is measured from the node's current centre, so this must run before the node
    // itself takes the new position.
    const long dx = rect->x() - node->x();
    const long dy = rect->y() - node->y();
    for (const Adjacent& piece : adjacentPathEdges(node)) {
        const bool slides = isPadMoveInRange(piece.pathEdge, rect, piece.atTarget);
        // A piece out of range is shifted rigidly unless slide mode is on; with slide mode on it
        // is clamped as well. Disabling slide mode shifts every pad.
        if (disableSlideMode() || (!slides && !slideMode())) {
            GRPoint* point = nearPad(piece)->pPoint();
            point->x(point->x() + dx);
            point->y(point->y() + dy);
        } else {
            positionIncidentPad(piece.pathEdge, rect, piece.atTarget);
        }
    }
}

// Here the roles swap: this node's pads are already placed, and the pads on the other node follow
// them where they lie across from its rectangle. Otherwise the far pad stays where it is.
void GRONode::straightenIncidentPads(GRRect* rect, GRNode* other)
{
    GRNode* node = pNode();
    auto* otherView = static_cast<GRONode*>(other->pONode());
    GROTailor* tailor = pOTailor();
    if (otherView && tailor && tailor->computeSlideMode())
        otherView->slideMode(otherView->isMoveInRange(rect));
    for (const Adjacent& piece : adjacentPathEdges(node)) {
        if (farNode(piece) != other)
            continue;
        const GRPoint* here = nearPad(piece)->pPoint();
        if (acrossRange(piece.pathEdge, rect, here))
            clampInto(farPad(piece)->pPoint(), here, rect);
    }
}

void GRONode::straightenPadsOnAdjacentNodes()
{
    GRNode* node = pNode();
    if (!node)
        return;
    for (const Adjacent& piece : adjacentPathEdges(node)) {
        GRNode* other = farNode(piece);
        // On a self-loop both pads belong to this node and movePads has already placed them.
        if (!other || other == node)
            continue;
        GRRect rect(*other->pRect()->pCenterPoint(), other->width(), other->height());
        straightenIncidentPads(&rect, other);
    }
}

void GRONode::move(long& dx, long& dy)
{
    GRNode* node = pNode();
    if (!node || !beingMovedOrResizedInteractively())
        return;
    // A bend is treated as a 1 by 1 box, so at centre 40 its pads may lie only from 40 to 41.
    const bool bend = node->isPathNode();
    GRPoint centre(node->x() + dx, node->y() + dy);
    GRRect rect(centre, bend ? 1 : node->width(), bend ? 1 : node->height());
    movePads(&rect);
    if (!disableSlideMode())
        straightenPadsOnAdjacentNodes();
    // Straightening may have moved far pads, so the range is tested again. If all pieces now fit,
    // the second pass clamps each near pad to its final partner; it cannot add dx and dy twice,
    // since slide mode excludes the rigid branch.
    slideMode(isMoveInRange(&rect));
    if (slideMode() && !disableSlideMode())
        movePads(&rect);
}

void GRONode::resize(long width, long height)
{
    GRNode* node = pNode();
    if (!node || !beingMovedOrResizedInteractively()) {
        GRStyleNode::resize(width, height);
        return;
    }
    GROTailor* tailor = pOTailor();
    const int compute = tailor ? tailor->computeSlideMode() : 0;
    const int slide = slideMode();
    const int disable = disableSlideMode();
    // Left on, this setting would let movePads replace the slide mode forced below. All three
    // settings are saved above and put back at the end, so the forced sliding lasts for this call
    // only.
    if (tailor)
        tailor->computeSlideMode(0);
    slideMode(1);
    disableSlideMode(0);
    GRRect rect(*node->pRect());
    movePads(&rect);
    if (tailor)
        tailor->computeSlideMode(compute);
    slideMode(slide);
    disableSlideMode(disable);
}
