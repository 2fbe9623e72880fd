/*
 * Joins two nodes through a from pad and a to pad, and keeps the nodes' edge lists and traversed
 * counts in step with the pads. connect and disconnect tell the current style edge first, then
 * maintain the digraph's list of disconnected edges, and leave the node lists to privateConnect
 * and privateDisconnect. A pad can remember its node while disconnected, which is what lets an
 * edge be reversed or reconnected later. The rest answers geometric and drawing questions from the
 * pads, the nodes and the parent digraph.
 */
#include "gr/GREdge.h"

#include "GRLinkedCell.h"
#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedEdge.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRStyleEdge.h"

#include <algorithm>
#include <utility>
#include <vector>

GREdge::GREdge(GRDigraph* digraph)
    : GRView(digraph)
{
    GREdgeinit();
}

GREdge::GREdge(GREdge& other)
    : GRView(nullptr)
{
    fromPad_.edge_ = this;
    toPad_.edge_ = this;
    GREdgememberCopy(other);
}

GR_ASSIGN_DEFINE_FROM(GREdge, GREdge&);

GREdge::~GREdge()
{
    // Comes first because disconnecting the first end can put the edge on its parent's
    // disconnected list; the unlisting below takes it off again.
    disconnectIfConnected();
    // A digraph that still lists the edge must not keep a dangling cell.
    if (GRBDigraph* parent = pParentBDigraph()) {
        gr::unlink(*parent->pEdgeDList(), this, edgeCell_);
        if (drawCell_)
            gr::unlink(*parent->pDrawEdgeDList(), this, drawCell_);
    }
    if (disconnectedIn_)
        disconnectedIn_->unlistAsDisconnected(this);
    gr::forget(edgeCell_);
    gr::forget(drawCell_);
    gr::forget(fromCell_);
    gr::forget(toCell_);
    gr::forget(disconnectedCell_);
    delete childPathDigraph_;
    pSharedView(nullptr);
}

void GREdge::GREdgeinit()
{
    fromPad_.edge_ = this;
    toPad_.edge_ = this;
    childPathDigraph_ = nullptr;
    collapsed(0);
    flag(kReversed, false);
    flag(kTraversed, false);
    pSharedView(newSharedView(this));
}

// Takes over the base part, both pads and the reversed flag; the child path digraph and the
// parallel edges are not handled here.
void GREdge::GREdgememberCopy(GREdge& other)
{
    if (&other == this)
        return;
    GRView::operator=(other);
    fromPad_ = other.fromPad_;
    toPad_ = other.toPad_;
    flag(kReversed, other.reversed());
}

// The edge may be gone when this returns, since one without a parent deletes itself. With a
// parent, the removal is left to the digraph.
void GREdge::discardDependentObject()
{
    GRDigraph* digraph = pDigraph();
    if (digraph && pParentBDigraph())
        digraph->discardEdge(this);
    else if (!pParentBDigraph())
        delete this;
}

GRSharedView* GREdge::newSharedView(GRView* view)
{
    return new GRSharedEdge(view);
}

GRSharedEdge* GREdge::pSharedEdge() const
{
    return pSharedView<GRSharedEdge>();
}

GRStyleEdge* GREdge::pStyleEdge(int style)
{
    GRSharedEdge* shared = pSharedEdge();
    return shared ? static_cast<GRStyleEdge*>(shared->pStyleView(style)) : nullptr;
}

// Null when the edge has no parent or no shared edge, so callers test the result before using it.
GRStyleEdge* GREdge::pStyleEdge()
{
    GRBDigraph* parent = pParentBDigraph();
    return parent ? pStyleEdge(parent->vLayoutStyle()) : nullptr;
}

// This and the next two ask for a fixed style number, whatever layout style the parent has at the
// moment.
GRStyleEdge* GREdge::pHEdge()
{
    return pStyleEdge(0);
}

GRStyleEdge* GREdge::pCEdge()
{
    return pStyleEdge(1);
}

GRStyleEdge* GREdge::pOEdge()
{
    return pStyleEdge(3);
}

int GREdge::toggleReversed()
{
    flag(kReversed, !reversed());
    return reversed();
}

int GREdge::traversed(int on)
{
    // Counts change only when the flag really flips; setting it twice would otherwise count the
    // edge twice at its nodes.
    if (flag(kTraversed) != (on != 0)) {
        flag(kTraversed, on != 0);
        countTraversedAtEnds(on ? 1 : -1);
    }
    return traversed();
}

void GREdge::countTraversedAtEnds(long delta)
{
    // Only connected ends are counted. An end joined or released later is accounted for by
    // privateConnect and privateDisconnect, so the node counts stay equal to the traversed edges
    // in their lists.
    if (fromPad_.connected() && fromPad_.pNode())
        fromPad_.pNode()->traversedOutEdges_ += delta;
    if (toPad_.connected() && toPad_.pNode())
        toPad_.pNode()->traversedInEdges_ += delta;
}

int GREdge::collapsed(int on)
{
    flag(kCollapsed, on != 0);
    return collapsed();
}

int GREdge::isPathEdge()
{
    GRBDigraph* parent = pParentBDigraph();
    GRDigraph* digraph = pDigraph();
    // An edge listed directly in its digraph has that digraph as parent. A different parent is
    // taken to be a path digraph, and the downcast in pParentPathDigraph relies on this.
    return parent && parent != static_cast<GRBDigraph*>(digraph);
}

GRPathDigraph* GREdge::pParentPathDigraph()
{
    return isPathEdge() ? static_cast<GRPathDigraph*>(pParentBDigraph()) : nullptr;
}

// Segments of a path have no disconnected list, so disconnect does not list them.
GRBDigraph* GREdge::pOwnDisconnectedList()
{
    return isPathEdge() ? nullptr : pParentBDigraph();
}

// The node must not be null; connect checks this before calling.
void GREdge::privateConnect(GRNode* node, GRPad* pad)
{
    const bool isFrom = pad == &fromPad_;
    // A pad still in use is released first, or the edge would stay in the old node's list and
    // count. Keeping the node is harmless, as it is overwritten below.
    if (pad->connected())
        privateDisconnect(pad, 1);
    GRDList& list = isFrom ? node->outEdges_ : node->inEdges_;
    gr::linkLast(list, this, isFrom ? fromCell_ : toCell_);
    pad->node_ = node;
    pad->connected(1);
    if (traversed())
        ++(isFrom ? node->traversedOutEdges_ : node->traversedInEdges_);
}

// With keepNode set, the pad goes on pointing at its node although the edge has left that node's
// list; connectIfDisconnected depends on it.
void GREdge::privateDisconnect(GRPad* pad, int keepNode)
{
    const bool isFrom = pad == &fromPad_;
    GRNode* node = pad->pNode();
    if (node && pad->connected()) {
        gr::unlink(isFrom ? node->outEdges_ : node->inEdges_, this, isFrom ? fromCell_ : toCell_);
        if (traversed())
            --(isFrom ? node->traversedOutEdges_ : node->traversedInEdges_);
    }
    if (node && !keepNode)
        pad->node_ = nullptr;
    pad->connected(0);
}

// The value of end selects the from end (1), the to end (2) or both (3). Other values, or a null
// node for the chosen end, leave the pads unchanged, though the style edge has been told by then.
void GREdge::connect(GRNode* from, GRNode* to, int end)
{
    if (GRStyleEdge* style = pStyleEdge())
        style->connect(from, to, end);
    switch (end) {
    case 1:
        if (!from)
            return;
        // The edge becomes whole when its last loose end is joined, so it leaves the disconnected
        // list then. The test has to run before privateConnect marks the pad as connected.
        if (!fromPad_.connected() && toPad_.connected() && disconnectedIn_)
            disconnectedIn_->unlistAsDisconnected(this);
        privateConnect(from, &fromPad_);
        return;
    case 2:
        if (!to)
            return;
        if (!toPad_.connected() && fromPad_.connected() && disconnectedIn_)
            disconnectedIn_->unlistAsDisconnected(this);
        privateConnect(to, &toPad_);
        return;
    case 3:
        connect(from, nullptr, 1);
        connect(nullptr, to, 2);
        return;
    default:
        return;
    }
}

void GREdge::disconnect(int end, int keepNode)
{
    if (GRStyleEdge* style = pStyleEdge())
        style->disconnect(end);
    switch (end) {
    case 1:
    case 2:
        // Listed only on the step from two connected ends to one. For end 3 the first call lists
        // the edge and the second finds one end already loose, so it is not listed twice.
        if (fromPad_.connected() && toPad_.connected()) {
            if (GRBDigraph* holder = pOwnDisconnectedList())
                holder->listAsDisconnected(this);
        }
        privateDisconnect(end == 1 ? &fromPad_ : &toPad_, keepNode);
        return;
    case 3:
        disconnect(1, keepNode);
        disconnect(2, keepNode);
        return;
    default:
        return;
    }
}

// Rejoins loose ends to the nodes their pads remember; an end without a node stays loose, because
// connect ignores a null node.
void GREdge::connectIfDisconnected()
{
    if (!fromPad_.connected())
        connect(fromPad_.pNode(), nullptr, 1);
    if (!toPad_.connected())
        connect(nullptr, toPad_.pNode(), 2);
}

void GREdge::disconnectIfConnected()
{
    if (fromPad_.connected())
        disconnect(1, 1);
    if (toPad_.connected())
        disconnect(2, 1);
}

void GREdge::positionPads()
{
    if (GRStyleEdge* style = pStyleEdge())
        style->positionPads();
}

void GREdge::occlude()
{
    if (GRStyleEdge* style = pStyleEdge())
        style->occlude();
}

void GREdge::preLayoutReset()
{
}

void GREdge::postLayoutReset()
{
}

// Swaps the ends but keeps the pattern of connections attached to the nodes. With A to B joined
// only at A, the to pad ends up connected to A while the from pad merely remembers B.
void GREdge::privateReverse()
{
    GRNode* f = pFromNode();
    GRNode* t = pToNode();
    toggleReversed();
    if (fromPad_.connected()) {
        disconnect(1, 1);
        if (toPad_.connected()) {
            disconnect(2, 1);
            connect(t, f, 3);
        } else {
            connect(t, f, 2);
            fromPad_.pNode(t);
        }
    } else if (toPad_.connected()) {
        disconnect(2, 1);
        connect(t, f, 1);
        toPad_.pNode(f);
    } else {
        fromPad_.pNode(t);
        toPad_.pNode(f);
    }
    // The points are exchanged as well, so each stays with the node it belonged to.
    GRPoint point = *fromPad_.pPoint();
    *fromPad_.pPoint() = *toPad_.pPoint();
    *toPad_.pPoint() = point;
}

void GREdge::reverse()
{
    if (multiEdges_.itemsInDList() == 0) {
        privateReverse();
        if (childPathDigraph_)
            childPathDigraph_->reverseAllEdges();
        return;
    }
    // Parallel edges may represent further parallel edges; walk them with a
    // stack, in the order a recursive walk would take, each edge once.
    std::vector<GREdge*> pending{this};
    std::vector<GREdge*> done;
    while (!pending.empty()) {
        GREdge* edge = pending.back();
        pending.pop_back();
        // Parallel edges can lead back to one already handled, and a second reversal would undo
        // the first.
        if (std::find(done.begin(), done.end(), edge) != done.end())
            continue;
        done.push_back(edge);
        edge->privateReverse();
        if (GRPathDigraph* path = edge->childPathDigraph_)
            path->reverseAllEdges();
        // Pushed from last to first, so that the first parallel edge is popped first.
        for (GRDListOb* cell = edge->multiEdges_.pLastDListOb(); cell; cell = cell->pPrevDListOb())
            pending.push_back(static_cast<GREdge*>(cell->pObject()));
    }
}

long GREdge::dxPads() const
{
    return long(toPad_.pPoint()->x()) - fromPad_.pPoint()->x();
}

long GREdge::dyPads() const
{
    return long(toPad_.pPoint()->y()) - fromPad_.pPoint()->y();
}

// Gives 0 if either node is missing, which looks the same as two nodes at equal x.
long GREdge::dxNodes() const
{
    GRNode* from = pFromNode();
    GRNode* to = pToNode();
    return from && to ? to->pRect()->x() - from->pRect()->x() : 0;
}

long GREdge::dyNodes() const
{
    GRNode* from = pFromNode();
    GRNode* to = pToNode();
    return from && to ? to->pRect()->y() - from->pRect()->y() : 0;
}

// An edge counts as parallel to itself. With undirected set, A to B also matches B to A.
int GREdge::isMultiEdge(GREdge* other, int undirected) const
{
    if (!other)
        return 0;
    if (pFromNode() == other->pFromNode() && pToNode() == other->pToNode())
        return 1;
    return undirected && pFromNode() == other->pToNode() && pToNode() == other->pFromNode();
}

int GREdge::isAggregateMultiEdge(GREdge* other, int undirected) const
{
    return isMultiEdge(other, undirected) && fromPad_.connected() && toPad_.connected()
        && other->fromPad_.connected() && other->toPad_.connected();
}

namespace {

// An edge without digraph, parent or tailor is treated as directed.
int drawnUndirected(GREdge* edge)
{
    GRDigraph* digraph = edge->pDigraph();
    if (!digraph || !edge->pParentBDigraph())
        return 0;
    GRTailor* tailor = digraph->pTailor();
    return tailor && tailor->undirected();
}

} // namespace

int GREdge::needsArrowTail()
{
    if (drawnUndirected(this))
        return 0;
    if (!isPathEdge())
        return 1;
    GRPathDigraph* path = pParentPathDigraph();
    // Within a path only the segment leaving the source gets a tail, as only the one entering the
    // target gets a head. For S to d to T, the first segment has the tail and the second the head.
    return path && pFromNode() == path->pSourceNode();
}

int GREdge::needsArrowHead()
{
    if (drawnUndirected(this))
        return 0;
    if (!isPathEdge())
        return 1;
    GRPathDigraph* path = pParentPathDigraph();
    return path && pToNode() == path->pTargetNode();
}

// Tests the straight line between the two node positions, not the route of a path. Here top is the
// larger y, and mapped chooses between the node's own coordinates and those of its rectangle.
int GREdge::intersectsRect(const GRRect* rect, int mapped)
{
    GRNode* from = pFromNode();
    GRNode* to = pToNode();
    if (!rect || !from || !to)
        return 0;
    const long x1 = mapped ? from->x() : from->pRect()->x();
    const long y1 = mapped ? from->y() : from->pRect()->y();
    const long x2 = mapped ? to->x() : to->pRect()->x();
    const long y2 = mapped ? to->y() : to->pRect()->y();
    const GRPoint p1(x1, y1);
    const GRPoint p2(x2, y2);
    if (rect->within(&p1) || rect->within(&p2))
        return 1;

    const long left = rect->left();
    const long right = rect->right();
    const long bottom = rect->bottom();
    const long top = rect->top();
    // Handled apart because equal x would divide by zero in the slope, and a slope of zero would
    // do so in intersectsHorizontal.
    if (x1 == x2 || y1 == y2) {
        // Take a rectangle from 0 to 10 both ways. A vertical line at x 5 from y 20 to -5 is
        // outside in y and spans it; a horizontal one at y 5 from x -3 to 12 goes to the last
        // test.
        const bool yOutside = y1 < bottom || y1 > top || y2 < bottom || y2 > top;
        if (yOutside) {
            const bool xInside = x1 >= left && x1 <= right && x2 >= left && x2 <= right;
            const bool spans = (y1 >= top && y2 <= bottom) || (y2 >= top && y1 <= bottom);
            return xInside && spans;
        }
        return (x1 <= left && x2 >= right) || (x2 <= left && x1 >= right);
    }
    const double m = double(y2 - y1) / double(x2 - x1);
    return intersectsVertical(left, x2, y2, x1, y1, top, bottom, m)
        || intersectsVertical(right, x2, y2, x1, y1, top, bottom, m)
        || intersectsHorizontal(top, x2, y2, x1, y1, left, right, m)
        || intersectsHorizontal(bottom, x2, y2, x1, y1, left, right, m);
}

// The end points must lie strictly on either side of xv. From (0,0) to (10,20) the slope is 2, so
// at xv 5 the line is at y 10, a hit for a side from 5 to 15.
int GREdge::intersectsVertical(
    long xv, long x2, long, long x1, long y1, long top, long bottom, double m) const
{
    if (!((x1 < xv && x2 > xv) || (x2 < xv && x1 > xv)))
        return 0;
    const double y = m * double(xv - x1) + double(y1);
    return y > double(std::min(top, bottom)) && y < double(std::max(top, bottom));
}

// Needs a slope other than zero. The same line meets yh 5 at x 5 / 2 + 0 = 2.5.
int GREdge::intersectsHorizontal(
    long yh, long x2, long y2, long x1, long y1, long left, long right, double m) const
{
    if (!((y1 < yh && y2 > yh) || (y2 < yh && y1 > yh)))
        return 0;
    // Computed from the point below the line.
    const bool firstBelow = y1 < yh;
    const long xb = firstBelow ? x1 : x2;
    const long yb = firstBelow ? y1 : y2;
    const double x = double(yh - yb) / m + double(xb);
    return x > double(std::min(left, right)) && x < double(std::max(left, right));
}
