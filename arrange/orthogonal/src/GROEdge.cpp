/*
 * Grows an edge's path one bend and one path edge at a time, puts each straight piece on a grid
 * line as a segment, and later turns those lines into pad positions. The core edge's view builds
 * the path in appendPathEdge; each new path edge's view then makes and inserts its own segment.
 * After the grid has coordinates, bends inside the end boxes are clipped, computePadOffsets stores
 * each piece's distance from its node centres, and positionPads applies it. Offsets must be taken
 * while the segments are still attached, since both layout resets detach them.
 */
#include "gr/orthogonal/GROEdge.h"

#include "GROViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPad.h"
#include "gr/GRPathDigraph.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/plain/GROrthogonal.h"

#include <cstdlib>
#include <utility>

namespace {

int eitherOf(int direction, int one, int other)
{
    return direction == one || direction == other;
}

// The line a path ends on: the edge's own segment's while the path has not
// left its from node, else the line the last node's view names.
template <class Line>
Line* lastLineOf(GREdge* edge, GRNode* last, GRGridSegment* segment, Line* (GRONode::*ofNode)() const)
{
    // The member pointer picks the line kind: pLastColumn passes the middle column, pLastRow the
    // top row of the box.
    if (!edge || !last)
        return nullptr;
    if (last == edge->pFromNode() && segment)
        return static_cast<Line*>(segment->pGridLine());
    GRONode* view = oNode(last);
    return view ? (view->*ofNode)() : nullptr;
}

int beingMoved(GRNode* node)
{
    GRONode* view = oNode(node);
    return view && view->beingMovedOrResizedInteractively();
}

// A bend node of the path, not one of the edge's own ends.
bool isBendOf(GRNode* node, GRPathDigraph* path)
{
    return node && node->pParentBDigraph() == path;
}

// Hands both ends of the edge, node and pad, to `visit`; false without an edge.
template <class Visit> bool forBothEnds(GREdge* edge, Visit visit)
{
    if (!edge)
        return false;
    visit(edge->pFromNode(), edge->pFromPad());
    visit(edge->pToNode(), edge->pToPad());
    return true;
}

} // namespace

GROEdge::GROEdge(GRSharedView* sharedView)
    : GRStyleEdge(sharedView)
{
}

GR_COPY_DEFINE(GROEdge, GRStyleEdge(nullptr));

// The edge is going away with its path: only the owned segment is dropped,
// without telling the owner, which may be half destroyed already.
GROEdge::~GROEdge()
{
    // A segment that is merely referred to is left alone. Clearing its owner view first keeps its
    // destructor from calling back into this dying object.
    if (segment_ && ownsSegment()) {
        GRGridSegment* segment = segment_;
        segment_ = nullptr;
        segment->pOwnerView(nullptr);
        delete segment;
    }
}

// The segment belongs to the grid of the other's drawing: the copy takes the
// flags and offsets only.
void GROEdge::GROEdgememberCopy(const GROEdge& other)
{
    if (&other == this)
        return;
    GRStyleEdge::operator=(other);
    // The ownership bit describes this view's own segment_, which is not copied, so it keeps its
    // present value while the other flags are taken over.
    flags_ = (other.flags_ & ~kOwnsSegment) | (flags_ & kOwnsSegment);
    fromOffset_ = other.fromOffset_;
    toOffset_ = other.toOffset_;
}

// ---- Segment and flags ----

GRGridSegment* GROEdge::pSegment(GRGridSegment* segment, int owns)
{
    segment_ = segment;
    // Ownership is recorded only together with a segment, so a null pointer is never marked as
    // owned. A segment held before is not deleted here.
    ownsSegment(segment && owns);
    return segment_;
}

int GROEdge::direction() const
{
    // Without a segment the direction is none, so horizontal(), vertical() and both
    // standard-direction tests answer 0.
    return segment_ ? segment_->direction() : GR_DIRECTION_NONE;
}

int GROEdge::horizontal() const
{
    return eitherOf(direction(), GR_DIRECTION_RIGHT, GR_DIRECTION_LEFT);
}

int GROEdge::vertical() const
{
    return eitherOf(direction(), GR_DIRECTION_UP, GR_DIRECTION_DOWN);
}

// Right and up are the standard directions. In them a segment begins at the edge's source; for
// left and down it begins at the target.
int GROEdge::withStandardDirection() const
{
    return eitherOf(direction(), GR_DIRECTION_RIGHT, GR_DIRECTION_UP);
}

int GROEdge::againstStandardDirection() const
{
    return eitherOf(direction(), GR_DIRECTION_LEFT, GR_DIRECTION_DOWN);
}

// Not a pure query: once a path with at least one edge is seen, the flag is set and later calls
// answer 1 without looking at the path. It stays so until isEmbedded(0) or preLayoutReset clears
// it.
int GROEdge::isEmbedded()
{
    if (flag(kEmbedded))
        return 1;
    GREdge* edge = pEdge();
    GRPathDigraph* path = edge ? edge->pChildPathDigraph() : nullptr;
    if (path && path->numberOfEdges() > 0)
        return flag(kEmbedded, 1);
    return 0;
}

int GROEdge::isEmbedded(int on)
{
    return flag(kEmbedded, on);
}

// The argument is not used, as a view holds one segment at most. The pointer is forgotten and not
// deleted, because the segment is already being destroyed when it reports here.
void GROEdge::deleteSegment(GRGridSegment*)
{
    emptyPlaceInformation();
}

// Forgets the segment without deleting it; deletePlaceInformation is the call that frees an owned
// one.
void GROEdge::emptyPlaceInformation()
{
    segment_ = nullptr;
    ownsSegment(0);
    GREdge* edge = pEdge();
    if (!edge || !edge->isPathEdge())
        return;
    GRPathDigraph* path = edge->pParentPathDigraph();
    // The view of the core edge that owns the path forgets its segment as well, so it does not go
    // on naming a place that its path edge has given up.
    if (GROEdge* owner = oEdge(path ? path->pOwnerEdge() : nullptr); owner && owner != this) {
        owner->segment_ = nullptr;
        owner->ownsSegment(0);
    }
}

// The segment's destructor tells this view, so the pointer is dropped first.
void GROEdge::deletePlaceInformation()
{
    // Clearing segment_ and the ownership bit before the delete means the callback from the
    // destructor finds nothing left to free.
    if (segment_ && ownsSegment()) {
        GRGridSegment* segment = segment_;
        segment_ = nullptr;
        ownsSegment(0);
        delete segment;
    }
    emptyPlaceInformation();
}

// ---- Resets ----

void GROEdge::preLayoutReset()
{
    GRStyleEdge::preLayoutReset();
    // Clearing all flags also makes the offsets undefined, so computePadOffsets will work them out
    // again after the new layout. The -1 values are only placeholders until then.
    flags_ = 0;
    fromOffset_ = -1;
    toOffset_ = -1;
    emptyPlaceInformation();
}

void GROEdge::postLayoutReset()
{
    GRStyleEdge::postLayoutReset();
    // Flags and offsets survive this reset, so positionPads can still place the pads after the
    // segments are detached.
    emptyPlaceInformation();
}

// ---- Where the path stands ----

GRNode* GROEdge::pLastPathNode()
{
    GREdge* edge = pEdge();
    if (!edge)
        return nullptr;
    GRPathDigraph* path = edge->pChildPathDigraph();
    // Until the first bend is added, the path still stands at the edge's from node.
    if (path && path->numberOfNodes() > 0)
        return path->getLastNode();
    return edge->pFromNode();
}

GRColumn* GROEdge::pLastColumn()
{
    return lastLineOf(pEdge(), pLastPathNode(), segment_, &GRONode::pMiddleColumn);
}

GRRow* GROEdge::pLastRow()
{
    return lastLineOf(pEdge(), pLastPathNode(), segment_, &GRONode::pRectTopRow);
}

// ---- Growing a path ----

void GROEdge::extendPathOneEdge(int direction, GRGridLine* line, GRGridLine* crossingLine)
{
    appendPathEdge(direction, line, crossingLine, false);
}

void GROEdge::finishPath(int direction, GRGridLine* line)
{
    appendPathEdge(direction, line, nullptr, true);
}

// Adds one piece to the path. Without `finish` it creates a bend and leads to it; with `finish` it
// leads to the edge's to node and needs no crossing line. A path edge cannot have a path of its
// own, so the call then does nothing.
void GROEdge::appendPathEdge(int direction, GRGridLine* line, GRGridLine* crossingLine, bool finish)
{
    GREdge* edge = pEdge();
    GRDigraph* digraph = edge ? edge->pDigraph() : nullptr;
    if (!digraph || edge->isPathEdge())
        return;
    GRPathDigraph* path = edge->pChildPathDigraph();
    if (!path)
        path = digraph->addPathDigraph(edge);
    if (!path)
        return;
    // Read before the new bend goes in, otherwise the path's last node would be that bend itself.
    GRNode* previous = pLastPathNode();
    GRNode* next = edge->pToNode();
    if (!finish) {
        next = path->newNode();
        if (!next)
            return;
        // Bends take their look from the drawing style's dummy node.
        if (GRStyleDigraph* style = digraph->pStyleDigraph())
            next->vCopy(style->pDummyNode());
        GRText* name = next->pNameText();
        if (name->pString() && *name->pString())
            name->append("D");
        // Held by the path first, so the embedding sees a bend node.
        path->insertNode(next);
        auto* odigraph = static_cast<GRODigraph*>(digraph->pODigraph());
        // `line` is the line the piece runs along and `crossingLine` the one it stops at. A piece
        // going right along row R to column C puts the bend at R and C; one going up along C to R
        // gives the same pair with the roles exchanged.
        if (direction == GR_DIRECTION_RIGHT || direction == GR_DIRECTION_LEFT)
            odigraph->placeNode(next, static_cast<GRRow*>(line), static_cast<GRColumn*>(crossingLine));
        else if (direction == GR_DIRECTION_UP || direction == GR_DIRECTION_DOWN)
            odigraph->placeNode(next, static_cast<GRRow*>(crossingLine), static_cast<GRColumn*>(line));
    }
    GREdge* pathEdge = path->newEdge();
    if (!pathEdge)
        return;
    // The path edge has to agree with its core edge, since placedEnds swaps nodes and pads by this
    // flag.
    if (pathEdge->reversed() != edge->reversed())
        pathEdge->toggleReversed();
    // The path did not take the edge, so it is still ours to delete.
    if (!path->insertEdge(pathEdge, previous, next)) {
        delete pathEdge;
        return;
    }
    // Comes before the disconnects below, while the new edge still has both ends attached.
    if (GROEdge* view = oEdge(pathEdge))
        view->treatNewInsertedEdge(direction, line);
    // The ends at the core nodes stay out of their edge lists during the
    // embedding: a node's degree counts its core edges only.
    if (finish && pathEdge->pToPad()->connected())
        pathEdge->disconnect(2, 1);
    // Side 1 is the source and side 2 the target. A path finished without bends is a single edge,
    // and both its ends are disconnected.
    if (previous == edge->pFromNode() && pathEdge->pFromPad()->connected())
        pathEdge->disconnect(1, 1);
}

// Finishes the path straight up the column it stands on. If there is no such column, the last path
// edge is still added but gets no segment.
GRColumn* GROEdge::findLastColumnAndFinish()
{
    GRColumn* column = pLastColumn();
    finishPath(GR_DIRECTION_UP, column);
    return column;
}

void GROEdge::treatNewInsertedEdge(int direction, GRGridLine* line)
{
    GREdge* edge = pEdge();
    if (!edge || !edge->isPathEdge())
        return;
    GRPathDigraph* path = edge->pParentPathDigraph();
    // The path edge takes over the attributes of the core edge it draws.
    if (GREdge* owner = path ? path->pOwnerEdge() : nullptr)
        edge->vCopy(owner);
    if (direction == GR_DIRECTION_NONE || !line)
        return;
    // A diagonal piece runs along no grid line, so it is left without a segment.
    if (direction == GR_DIRECTION_DIAGONAL) {
        treatDiagonalEdge();
        return;
    }
    setSegmentByDirection(direction, line);
    addSegmentIntoGridLine();
}

// The nodes are passed in standard order, whatever way the edge runs: an edge going left from a to
// b gives a segment from b to a. The direction is stored with it, so the edge's own sense is not
// lost.
void GROEdge::setSegmentByDirection(int direction, GRGridLine* line)
{
    GREdge* edge = pEdge();
    if (!edge)
        return;
    GRNode* a = edge->pFromNode();
    GRNode* b = edge->pToNode();
    GRGridSegment* segment = nullptr;
    if (direction == GR_DIRECTION_RIGHT || direction == GR_DIRECTION_UP)
        segment = new GRGridSegment(line, direction, a, b);
    else if (direction == GR_DIRECTION_LEFT || direction == GR_DIRECTION_DOWN)
        segment = new GRGridSegment(line, direction, b, a);
    // Other directions end here, with any earlier segment forgotten.
    if (!segment) {
        pSegment(nullptr, 0);
        return;
    }
    // Both links are needed: the segment reports to this view when it is destroyed, and
    // validSegment checks that it points back here.
    segment->pOwnerEdge(this);
    pSegment(segment, 1);
    // A vertical piece at an end of its core edge follows that box's top or
    // bottom as the box grows.
    GRPathDigraph* path = segment->vertical() ? edge->pParentPathDigraph() : nullptr;
    if (GREdge* owner = path ? path->pOwnerEdge() : nullptr) {
        for (GRNode* end : {a, b}) {
            GRONode* box = oNode(end);
            // Only the two ends of the core edge count; bends are passed over.
            if (box && (end == owner->pFromNode() || end == owner->pToNode()))
                box->noteVerticalPathEnd(owner);
        }
    }
}

void GROEdge::treatDiagonalEdge()
{
}

void GROEdge::addSegmentIntoGridLine()
{
    GRGridLine* line = segment_ ? segment_->pGridLine() : nullptr;
    // A segment that its line does not accept is deleted at once, so none stays with the view
    // while belonging to no line.
    if (!line || !line->forceInsert(segment_, 0))
        deletePlaceInformation();
}

int GROEdge::validSegment(GRDList* horizontal, GRDList* vertical)
{
    // A segment that already carries a mark was listed before, so two views sharing one segment
    // fail the check.
    if (!segment_ || !segment_->isValidSegment() || segment_->pOwnerEdge() != this || segment_->pGenPointer())
        return 0;
    GRDList* list = segment_->horizontal() ? horizontal : vertical;
    if (!list)
        return 0;
    // The list cell is kept in the segment for linesMatch, as listSegments does for node segments.
    segment_->pGenPointer(list->addIntoDList(list->pLastDListOb(), segment_));
    return 1;
}

// ---- Final placement ----

namespace {

// After a clip the segment of the path edge now at `node` ends at the node's
// box, as a new path edge's would.
void reattachSegment(GROEdge* view, GRNode* node, bool atTarget)
{
    GRGridSegment* segment = view ? view->pSegment() : nullptr;
    GRONode* box = oNode(node);
    if (!segment || !box)
        return;
    // Standard direction: the segment begins at the source's box.
    const bool atBegin = atTarget != static_cast<bool>(view->withStandardDirection());
    // A horizontal segment runs from the right side of one box to the left side of the next; a
    // vertical one runs from a top side up to a bottom side.
    if (segment->horizontal()) {
        if (atBegin)
            segment->pBeginSegment(box->pFrameRightSegment());
        else
            segment->pEndSegment(box->pFrameLeftSegment());
    } else if (segment->vertical()) {
        if (atBegin)
            segment->pBeginSegment(box->pFrameTopSegment());
        else
            segment->pEndSegment(box->pFrameBottomSegment());
    }
}

GREdge* pathEdgeFrom(GRPathDigraph* path, GRNode* node)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*path->pEdgeDList())) {
        if (edge->pFromNode() == node)
            return edge;
    }
    return nullptr;
}

// Searches from the back of the list, the mirror image of pathEdgeFrom, because the piece reaching
// the target is the last one added.
GREdge* pathEdgeTo(GRPathDigraph* path, GRNode* node)
{
    for (GRDListOb* cell = path->pEdgeDList()->pLastDListOb(); cell; cell = cell->pPrevDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (edge->pToNode() == node)
            return edge;
    }
    return nullptr;
}

void discardBend(GRDigraph* digraph, GRPathDigraph* path, GRNode* bend)
{
    // The node leaves the drawing list first, so that the list does not keep a discarded node.
    digraph->takeOffDrawNodeDList(bend);
    path->discardNode(bend);
}

void discardPathEdge(GRDigraph* digraph, GRPathDigraph* path, GREdge* pathEdge)
{
    digraph->takeOffDrawEdgeDList(pathEdge);
    path->discardEdge(pathEdge);
}

// Takes away the bends next to `end` (the edge's target or its source) that lie
// within its box: the path edge beyond each bend then ends at `end` itself.
// Each pass takes one bend away, so the loop ends.
void clipBendsWithin(GRDigraph* digraph, GRPathDigraph* path, GRNode* end, bool atTarget)
{
    auto edgeAt = [path, atTarget](
                      GRNode* node) { return atTarget ? pathEdgeTo(path, node) : pathEdgeFrom(path, node); };
    while (end) {
        GREdge* outer = edgeAt(end);
        GRNode* bend = !outer ? nullptr : atTarget ? outer->pFromNode() : outer->pToNode();
        // The first test stops at the far core node when no bends are left, so a core node is
        // never discarded.
        if (!isBendOf(bend, path) || !end->pRect()->within(bend->pRect()->pCenterPoint()))
            break;
        GREdge* inner = edgeAt(bend);
        // Checked before anything is taken away, so the path stays whole if no further edge is
        // found.
        if (!inner)
            break;
        discardPathEdge(digraph, path, outer);
        const int side = atTarget ? 2 : 1;
        // The inner edge must let go of the bend before the bend is discarded below.
        inner->disconnect(side, 0);
        inner->connect(atTarget ? nullptr : end, atTarget ? end : nullptr, side);
        reattachSegment(oEdge(inner), end, atTarget);
        discardBend(digraph, path, bend);
    }
}

} // namespace

void GROEdge::clipExtraNodeSegments()
{
    GREdge* edge = pEdge();
    GRPathDigraph* path = edge ? edge->pChildPathDigraph() : nullptr;
    GRDigraph* digraph = edge ? edge->pDigraph() : nullptr;
    if (!path || !digraph)
        return;
    GRNode* source = edge->pFromNode();
    GRNode* target = edge->pToNode();
    // If the target's box holds all the bends, one edge from source to target remains and the
    // second call finds nothing to clip.
    clipBendsWithin(digraph, path, target, true);
    clipBendsWithin(digraph, path, source, false);
}

// Gives the ends in drawing order, exchanged for a reversed edge. Pads are swapped along with
// nodes, so each pad stays with its own node, and computePadOffsets and positionPads agree on
// which end fromOffset_ belongs to.
bool GROEdge::placedEnds(GRNode*& a, GRNode*& b, GRPad*& padA, GRPad*& padB)
{
    GREdge* edge = pEdge();
    a = edge->pFromNode();
    b = edge->pToNode();
    padA = edge->pFromPad();
    padB = edge->pToPad();
    if (edge->reversed()) {
        std::swap(a, b);
        std::swap(padA, padB);
    }
    return a && b;
}

void GROEdge::computePadOffsets()
{
    GREdge* edge = pEdge();
    // Offsets already defined are kept, so a second call changes nothing until a reset clears the
    // flag.
    if (!edge || offsetsDefined() || !segment_ || !segment_->pGridLine())
        return;
    GRNode *a, *b;
    GRPad *padA, *padB;
    if (!placedEnds(a, b, padA, padB))
        return;
    if (segment_->vertical()) {
        const long x = static_cast<GRColumn*>(segment_->pGridLine())->x();
        fixedXCoordinate(1);
        // With the column at x = 40 and the node centred on 50, the offset is -10. If the box
        // later moves to 70, positionPads puts the pad at 60.
        fromOffset_ = x - a->pRect()->x();
        toOffset_ = x - b->pRect()->x();
    } else if (segment_->horizontal()) {
        const long y = static_cast<GRRow*>(segment_->pGridLine())->y();
        fixedXCoordinate(0);
        fromOffset_ = y - a->pRect()->y();
        toOffset_ = y - b->pRect()->y();
    } else {
        return;
    }
    // Set only after both offsets are stored, as positionPads trusts them once this flag is on.
    offsetsDefined(1);
}

int GROEdge::endBeingMoved()
{
    GREdge* edge = pEdge();
    return edge && (beingMoved(edge->pFromNode()) || beingMoved(edge->pToNode()));
}

void GROEdge::positionPads()
{
    GREdge* edge = pEdge();
    // While a user drags or resizes either end node, the pads are left as they are.
    if (!edge || endBeingMoved())
        return;
    if (!edge->isPathEdge() || !offsetsDefined()) {
        GRStyleEdge::positionPads();
        return;
    }
    GRNode *a, *b;
    GRPad *padA, *padB;
    if (!placedEnds(a, b, padA, padB))
        return;
    const GRRect& ra = *a->pRect();
    const GRRect& rb = *b->pRect();
    // The offset applies to one coordinate only; the other is the node's centre, so the pad starts
    // inside the box and occlude deals with it afterwards.
    if (fixedXCoordinate()) {
        *padA->pPoint() = GRPoint(ra.x() + fromOffset_, ra.y());
        *padB->pPoint() = GRPoint(rb.x() + toOffset_, rb.y());
    } else {
        *padA->pPoint() = GRPoint(ra.x(), ra.y() + fromOffset_);
        *padB->pPoint() = GRPoint(rb.x(), rb.y() + toOffset_);
    }
}

void GROEdge::occlude()
{
    GREdge* edge = pEdge();
    if (!edge || endBeingMoved())
        return;
    if (!edge->isPathEdge()) {
        GRStyleEdge::occlude();
        return;
    }
    // The two ends of a path edge are handled separately, each by its own pad.
    edge->pFromPad()->occlude(edge);
    edge->pToPad()->occlude(edge);
}

void GROEdge::setOrientation()
{
    GREdge* edge = pEdge();
    if (!edge || !edge->pFromNode() || !edge->pToNode()) {
        fixedXCoordinate(1);
        return;
    }
    const long dx = edge->pToPad()->pPoint()->x() - edge->pFromPad()->pPoint()->x();
    const long dy = edge->pToPad()->pPoint()->y() - edge->pFromPad()->pPoint()->y();
    // The flatter direction wins and a tie counts as horizontal: dx = 30, dy = -30 gives 0, while
    // dx = 10, dy = 20 gives 1. Coinciding pads give 1.
    fixedXCoordinate(dx != 0 && (dy == 0 || std::labs(dy) <= std::labs(dx)) ? 0 : 1);
}

// ---- Turning back ----

void GROEdge::postprocEndOrientRot(GRNode* node, GRPad* pad)
{
    // Turns the pad a quarter turn about its node's centre: with the node at (10, 10), a pad at
    // (13, 10) moves to (10, 13).
    if (!node || !pad || !node->isVisible())
        return;
    const long nx = node->pRect()->x();
    const long ny = node->pRect()->y();
    const long px = pad->pPoint()->x();
    const long py = pad->pPoint()->y();
    *pad->pPoint() = GRPoint(nx - (py - ny), ny + (px - nx));
}

void GROEdge::postprocEndOrientTrans(GRNode* node, GRPad* pad)
{
    if (!node || !pad)
        return;
    // Moves the pad by as much as the node's centre moves when turned a quarter about the origin.
    // A node at (10, 4) goes to (-4, 10), so its pad at (10, 7) goes to (-4, 13) and keeps its
    // distance. The node's rectangle must still hold the position before that turn.
    const long nx = node->pRect()->x();
    const long ny = node->pRect()->y();
    GRPoint* point = pad->pPoint();
    *point = GRPoint(point->x() - nx - ny, point->y() + nx - ny);
}

void GROEdge::postprocessOrientationRotation()
{
    if (!forBothEnds(pEdge(), [this](GRNode* node, GRPad* pad) { postprocEndOrientRot(node, pad); }))
        return;
    const int wasFixedX = fixedXCoordinate();
    fixedXCoordinate(!wasFixedX);
    // The turn maps an offset (dx, dy) to (-dy, dx). An x offset becomes a y offset unchanged,
    // while a y offset becomes an x offset with its sign reversed.
    if (!wasFixedX) {
        fromOffset_ = -fromOffset_;
        toOffset_ = -toOffset_;
    }
}

void GROEdge::postprocessOrientationTranslation()
{
    forBothEnds(pEdge(), [this](GRNode* node, GRPad* pad) { postprocEndOrientTrans(node, pad); });
}

// ---- Plain functions ----

extern "C" {

GROEdge* newOEdge(GRSharedView* shared)
{
    return new GROEdge(shared);
}

GROEdge* pIOEdge(GREdge* edge)
{
    return edge ? static_cast<GROEdge*>(edge->pOEdge()) : nullptr;
}

// The cast is unchecked: the pointer must have been a GROEdge pointer when it was turned into
// void*.
GROEdge* GROEdgeCastDown(void* pointer)
{
    return static_cast<GROEdge*>(pointer);
}

} // extern "C"
