/*
 * Builds and destroys digraph nodes, moves and resizes them, and keeps their marks and working
 * data. The rectangle in rect_ is in the coordinates of the node's own digraph, while the position
 * getters map it outward through every digraph that one is collapsed into. A move or resize
 * prepares the current style view, changes rect_, repositions the pads of the incident edges and
 * then lets the style view finish. What belongs to one layout style lives in views reached through
 * the shared node, and code here must cope with that node, or a live digraph, being absent.
 */
#include "gr/GRNode.h"

#include "GRLinkedCell.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedNode.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTransform.h"
#include "gr/GRTravInfo.h"
#include "gr/framework/GRStyleEdge.h"
#include "gr/framework/GRStyleNode.h"

#include <cstdlib>
#include <vector>

namespace {

// Takes a snapshot of the pointers, so that a caller can disconnect or reverse edges, which
// changes the node's lists, while it loops. The edges themselves are not copied.
std::vector<GREdge*> edgesOf(const GRDList& list)
{
    std::vector<GREdge*> edges;
    edges.reserve(static_cast<std::size_t>(list.itemsInDList()));
    for (GREdge* edge : GRDListObjects<GREdge>(list))
        edges.push_back(edge);
    return edges;
}

// Deletes every edge of the list; an edge's destructor takes it out of the
// list, and a cell that survives its edge is taken out here, so no cell is
// freed twice.
void deleteEdgesOf(GRDList& list)
{
    while (GRDListOb* cell = list.pFirstDListOb()) {
        delete static_cast<GREdge*>(cell->pObject());
        if (list.pFirstDListOb() == cell)
            delete list.removeFromDList(cell);
    }
}

} // namespace

GRNode::GRNode(GRDigraph* digraph)
    : GRView(digraph)
{
    GRNodeinit();
}

GR_COPY_DEFINE_FROM(GRNode, GRNode&, GRView(nullptr));

GRNode::~GRNode()
{
    // A digraph that still lists the node must not keep a dangling cell.
    if (GRBDigraph* parent = pParentBDigraph()) {
        gr::unlink(*parent->pNodeDList(), this, nodeCell_);
        if (drawCell_)
            gr::unlink(*parent->pDrawNodeDList(), this, drawCell_);
    }
    deleteEdgesOf(inEdges_);
    deleteEdgesOf(outEdges_);
    if (pQueryFromNavigator())
        expand(1);
    // Relationships go while the node is still whole: discarding one may
    // expand it.
    deleteFromNavigator();
    discardNavigationAssociation();
    // Edges that only remember this node forget it rather than dangle.
    while (GRPad* pad = waitingPads_)
        pad->pNode(nullptr);
    gr::forget(nodeCell_);
    gr::forget(drawCell_);
    // The node owns the working digraph and the cut vertex list, including a digraph handed in
    // through a setter. Callers that got them from a getter must not delete them.
    delete connectedDigraph_;
    delete cutVertexList_;
    pSharedView(nullptr);
    deleteAllTravInfos();
    delete historyRect_;
}

void GRNode::GRNodeinit()
{
    // The touched mark is stored inverted: setting kUntouched is what touched(0) does.
    flag(kUntouched, true);
    flag(kRecordMark, false);
    GRDigraph* digraph = pDigraph();
    // The occlusion setters below would mark the digraph for recalculation, so that is switched
    // off meanwhile. The former setting is put back rather than cleared, so a caller that had
    // already disabled recalculation keeps it disabled.
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    // A node made without a digraph starts with both occlusion flags off.
    allowOcclusion(digraph ? 1 : 0);
    occlude(digraph ? 1 : 0);
    disableClipping(0);
    if (digraph)
        digraph->disableNeedsRecalculation(disabled);
    parentObject_ = nullptr;
    representedDigraph_ = nullptr;
    historyRect_ = nullptr;
    connectedDigraph_ = nullptr;
    cutVertexList_ = nullptr;
    blockTreeNode_ = nullptr;
    pSharedView(newSharedView(this));
}

void GRNode::GRNodememberCopy(GRNode& other)
{
    if (&other == this)
        return;
    GRView::operator=(other);
    rect_ = other.rect_;
    representedDigraph_ = other.representedDigraph_;
    allowOcclusion(other.allowOcclusion());
    occlude(other.occlude());
    // While the other node carries traversal records, its user field points at them and they are
    // its to delete. The copy's field is emptied so that the two nodes never free the same record.
    if (other.hasTravInfo())
        pIUserField(nullptr);
}

void GRNode::discardDependentObject()
{
    // A node no digraph holds is deleted without asking the digraph it once
    // had, which may be gone.
    if (GRDigraph* digraph = pLiveDigraph())
        digraph->discardNode(this);
    else
        delete this;
}

GRDigraph* GRNode::setpDigraph(GRDigraph* digraph)
{
    // Read before the base class stores the new digraph; afterwards the change could no longer be
    // detected. The shared node is told only when the digraph really differs.
    GRDigraph* previous = pDigraph();
    GRView::setpDigraph(digraph);
    if (digraph != previous) {
        if (GRSharedNode* shared = pSharedNode())
            shared->setpDigraphOfConstraints();
    }
    return digraph;
}

GRSharedView* GRNode::newSharedView(GRView* view)
{
    return new GRSharedNode(view);
}

GRSharedNode* GRNode::pSharedNode() const
{
    return pSharedView<GRSharedNode>();
}

GRStyleNode* GRNode::pStyleNode(int style)
{
    GRSharedNode* shared = pSharedNode();
    return shared ? static_cast<GRStyleNode*>(shared->pStyleView(style)) : nullptr;
}

// Gives the view for the style the live digraph is laid out in at the moment. The result is null
// without a live digraph or a shared node, so callers test it, and it can change when the
// digraph's style does.
GRStyleNode* GRNode::pStyleNode()
{
    GRDigraph* digraph = pLiveDigraph();
    return digraph ? pStyleNode(digraph->layoutStyle()) : nullptr;
}

// Asks for a fixed style number, as do the three getters after it, so unlike pStyleNode() it does
// not depend on the digraph's current style or on a live digraph.
GRStyleNode* GRNode::pHNode()
{
    return pStyleNode(0);
}

GRStyleNode* GRNode::pCNode()
{
    return pStyleNode(1);
}

GRStyleNode* GRNode::pSNode()
{
    return pStyleNode(2);
}

GRStyleNode* GRNode::pONode()
{
    return pStyleNode(3);
}

void GRNode::markDigraph()
{
    if (GRDigraph* digraph = pLiveDigraph())
        digraph->needsRecalculation(1);
}

namespace {

// Maps a coordinate out through every digraph the node's digraph is collapsed
// into, innermost first. A digraph without a collapsed transform maps to
// itself.
long mapOutward(GRNode* node, long value, long (GRTransform::*toDevice)(long) const)
{
    // If digraph A is collapsed into a node of B, and B into a node of C, the value passes through
    // A's transform, then B's, then C's where they exist. The member pointer picks the axis, so
    // both coordinates share this walk.
    GRDigraph* digraph = node->pLiveDigraph();
    // Nestings are shallow; the bound keeps a cycle made by moving nodes
    // between nested digraphs from hanging the getters.
    for (int depth = 0; digraph && depth < 4096; ++depth) {
        if (GRTransform* transform = digraph->pQueryCollapsedTransform())
            value = (transform->*toDevice)(value);
        GRNode* outer = digraph->pCollapsedIntoNode();
        digraph = outer ? outer->pLiveDigraph() : nullptr;
    }
    return value;
}

} // namespace

long GRNode::applyXCollapsedTransform(long x)
{
    return mapOutward(this, x, &GRTransform::xToDevice);
}

long GRNode::applyYCollapsedTransform(long y)
{
    return mapOutward(this, y, &GRTransform::yToDevice);
}

long GRNode::x()
{
    return applyXCollapsedTransform(rect_.x());
}

long GRNode::y()
{
    return applyYCollapsedTransform(rect_.y());
}

long GRNode::left()
{
    return applyXCollapsedTransform(rect_.left());
}

long GRNode::right()
{
    return applyXCollapsedTransform(rect_.right());
}

long GRNode::bottom()
{
    return applyYCollapsedTransform(rect_.bottom());
}

long GRNode::top()
{
    return applyYCollapsedTransform(rect_.top());
}

// Measured between the mapped edges, so a collapsed digraph's scale is included. With edges at 10
// and 30 and a transform that doubles, the result is 60 - 20 = 40; the absolute value keeps it
// positive when a transform flips the axis.
long GRNode::width()
{
    return std::labs(right() - left());
}

long GRNode::height()
{
    return std::labs(top() - bottom());
}

void GRNode::move(long dx, long dy)
{
    // The view is fetched once, so the preparing and the finishing call reach the same object.
    // Both run even for a move by zero, which skips everything in between.
    GRStyleNode* style = pStyleNode();
    if (style) {
        style->preMoveAndResizeReset();
        style->move(dx, dy);
    }
    if (dx || dy) {
        markDigraph();
        // The rectangle has to change before the bounds and pads are updated, since both follow
        // from the node's new place.
        rect_.x(rect_.x() + dx);
        rect_.y(rect_.y() + dy);
        if (GRDigraph* digraph = pLiveDigraph())
            digraph->incrementalUpdateBounds(this);
        movePadsComplex();
        updateAfterMove(dx, dy);
    }
    if (style)
        style->postMoveAndResizeReset();
}

// Takes a position in the node's own digraph, comparable with rect_. Inside a collapsed digraph
// that is not what x() and y() return, so their results can't be passed back in here.
void GRNode::moveTo(long x, long y)
{
    move(x - rect_.x(), y - rect_.y());
}

// The cheap move: pads are shifted by the same distance instead of being positioned and occluded
// afresh. It calls no style view, does not mark the digraph and leaves its bounds alone, so a
// caller that needs these must see to them.
void GRNode::moveWithoutOcclude(long dx, long dy)
{
    if (!dx && !dy)
        return;
    rect_.x(rect_.x() + dx);
    rect_.y(rect_.y() + dy);
    movePadsSimple(dx, dy);
    updateAfterMove(dx, dy);
}

// Only the end at this node is shifted. A self-loop is in both lists, and each pass moves a
// different pad, so neither end moves twice.
void GRNode::movePadsSimple(long dx, long dy)
{
    for (GREdge* edge : GRDListObjects<GREdge>(inEdges_)) {
        GRPoint* point = edge->pToPad()->pPoint();
        point->x(point->x() + dx);
        point->y(point->y() + dy);
    }
    for (GREdge* edge : GRDListObjects<GREdge>(outEdges_)) {
        GRPoint* point = edge->pFromPad()->pPoint();
        point->x(point->x() + dx);
        point->y(point->y() + dy);
    }
}

namespace {

void repositionPads(GREdge* edge)
{
    if (GRStyleEdge* style = edge->pStyleEdge()) {
        style->positionPads();
        style->occlude();
    }
}

} // namespace

void GRNode::moveIncomingPadsComplex()
{
    for (GREdge* edge : GRDListObjects<GREdge>(inEdges_)) {
        repositionPads(edge);
        // When a path of child edges stands in for the edge, its last edge is the one that arrives
        // at this node, so its pads are renewed as well. For outgoing edges it is the first.
        if (GRPathDigraph* path = edge->pChildPathDigraph()) {
            if (GREdge* last = path->pTargetEdge())
                repositionPads(last);
        }
    }
}

void GRNode::moveOutgoingPadsComplex()
{
    for (GREdge* edge : GRDListObjects<GREdge>(outEdges_)) {
        repositionPads(edge);
        if (GRPathDigraph* path = edge->pChildPathDigraph()) {
            if (GREdge* first = path->pSourceEdge())
                repositionPads(first);
        }
    }
}

void GRNode::movePadsComplex()
{
    // With clipping disabled, the pads stay where they are, after a move as well as after a
    // resize.
    if (disableClipping())
        return;
    moveIncomingPadsComplex();
    moveOutgoingPadsComplex();
}

void GRNode::resize(long width, long height)
{
    GRStyleNode* style = pStyleNode();
    if (style)
        style->preMoveAndResizeReset();
    setupHistoryRectangle();
    GRDigraph* digraph = pLiveDigraph();
    // Decides what happens to the remembered size. During a layout only the first resize records
    // it: a node of 100 by 50 resized to 120 by 60 and then to 140 by 70 still remembers 100 by
    // 50. Outside a layout, a resize forgets it, unless the digraph has updateOriginalsOnResize
    // off. This must come before rect_ changes, because the current size is what gets recorded.
    const bool running = digraph && digraph->running();
    if (!running && (!digraph || digraph->updateOriginalsOnResize()))
        removeOriginal();
    else if (running && !originalRectExists())
        recordOriginalSize(this->width(), this->height());
    resizeWithoutTransformUpdate(width, height);
    if (style)
        style->resize(width, height);
    if (digraph)
        digraph->incrementalUpdateBounds(this);
    updateAfterResize();
    if (style)
        style->postMoveAndResizeReset();
}

void GRNode::resizeWithoutTransformUpdate(long width, long height)
{
    resizeWithoutOcclude(width, height);
    movePadsComplex();
}

// Changes only the stored size and marks the digraph. Pads, bounds and style views are left to the
// callers above.
void GRNode::resizeWithoutOcclude(long width, long height)
{
    markDigraph();
    rect_.width(width);
    rect_.height(height);
}

int GRNode::originalRectExists()
{
    GRSharedNode* shared = pSharedNode();
    return shared && shared->originalRectExists();
}

void GRNode::recordOriginalSize(long width, long height)
{
    originalWidth(width);
    originalHeight(height);
    if (GRStyleNode* style = pStyleNode())
        style->recordOriginalSize(width, height);
}

// Without a shared node there is nowhere to keep the value; the argument is returned and nothing
// is stored.
long GRNode::originalWidth(long width)
{
    GRSharedNode* shared = pSharedNode();
    return shared ? shared->originalWidth(width) : width;
}

long GRNode::originalHeight(long height)
{
    GRSharedNode* shared = pSharedNode();
    return shared ? shared->originalHeight(height) : height;
}

// Falls back to the current width when no original is recorded, so the result alone doesn't tell
// whether there is one.
long GRNode::originalWidth()
{
    return originalRectExists() ? pSharedNode()->originalWidth() : width();
}

long GRNode::originalHeight()
{
    return originalRectExists() ? pSharedNode()->originalHeight() : height();
}

void GRNode::removeOriginal()
{
    if (originalRectExists())
        pSharedNode()->removeOriginalRect();
}

void GRNode::restoreOriginalSize()
{
    if (!originalRectExists())
        return;
    GRDigraph* digraph = pLiveDigraph();
    // The setting is forced on for this one resize, so that outside a running layout resize() also
    // drops the record, and is then put back. The original sizes are passed by value and so
    // outlive the record.
    const int update = digraph ? digraph->updateOriginalsOnResize() : 1;
    if (digraph)
        digraph->updateOriginalsOnResize(1);
    resize(originalWidth(), originalHeight());
    if (digraph)
        digraph->updateOriginalsOnResize(update);
}

void GRNode::preLayoutReset()
{
    restoreOriginalSize();
}

void GRNode::postLayoutReset()
{
}

// Made on first request with the size of that moment. Later calls return the same rectangle, so it
// does not follow the node's later resizes.
GRRect* GRNode::pHistoryRect()
{
    if (!historyRect_)
        historyRect_ = new GRRect(rect_.width(), rect_.height());
    return historyRect_;
}

int GRNode::allowOcclusion(int on)
{
    // Marks the digraph only on a real change, so setting the same value again costs no
    // recalculation.
    if ((on != 0) != flag(kAllowOcclusion)) {
        flag(kAllowOcclusion, on != 0);
        markDigraph();
    }
    return allowOcclusion();
}

int GRNode::occlude(int on)
{
    if ((on != 0) != flag(kOcclude)) {
        flag(kOcclude, on != 0);
        markDigraph();
    }
    return occlude();
}

int GRNode::disableClipping(int on)
{
    flag(kDisableClipping, on != 0);
    return disableClipping();
}

int GRNode::isCutvertex(int on)
{
    flag(kCutVertex, on != 0);
    return isCutvertex();
}

int GRNode::touched(int on)
{
    flag(kUntouched, on == 0);
    return touched();
}

int GRNode::hasTravInfo(int on)
{
    flag(kRecordMark, on != 0);
    return hasTravInfo();
}

// Unwinds the records like a stack. Each one remembers the user field and the flag it replaced:
// with R2 on top of R1 on top of a user value U, the first round restores R1 with the flag still
// set, the second restores U and clears it. Both values must be read before the record is deleted.
void GRNode::deleteAllTravInfos()
{
    while (hasTravInfo()) {
        auto* record = static_cast<GRTravInfo*>(pIUserField());
        // A set flag with an empty field, as a copied node may have, ends the loop instead of
        // being followed.
        if (!record) {
            hasTravInfo(0);
            break;
        }
        hasTravInfo(record->historyIsTravInfo());
        pIUserField(record->pHistoryIUserField());
        delete record;
    }
}

void GRNode::setOccludeState()
{
    GRSharedNode* shared = pSharedNode();
    if (!shared)
        return;
    for (int style = 0; style < GRSharedView::styleCount; ++style) {
        if (!IsLayoutStyleInstalled(style))
            continue;
        if (auto* view = static_cast<GRStyleNode*>(shared->pQueryStyleView(style)))
            view->setOccludeState();
    }
}

long GRNode::sizeOf()
{
    GRSharedNode* shared = pSharedNode();
    return long(sizeof(GRNode)) + (shared ? shared->sizeOf() : 0);
}

void GRNode::randomize(long randMax)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || randMax <= 0)
        return;
    const GRRect* bounds = digraph->pBoundingRect();
    // Scales a random number to the bounds; randMax should be the largest value rand() can return,
    // or the node may land outside them. For bounds at x 100 with width 40, the result runs from
    // 80 to 120. Only rect_ is written, so pads and digraph bounds do not follow.
    const double x = double(std::rand()) / double(randMax) * double(bounds->width());
    const double y = double(std::rand()) / double(randMax) * double(bounds->height());
    rect_.x(bounds->x() - (bounds->width() >> 1) + static_cast<long>(x));
    rect_.y(bounds->y() - (bounds->height() >> 1) + static_cast<long>(y));
}

// Tells whether the node is listed by a holder other than the digraph it belongs to. A node that
// nothing holds gives 0.
int GRNode::isPathNode()
{
    GRBDigraph* parent = pParentBDigraph();
    GRDigraph* digraph = pDigraph();
    return parent && parent != static_cast<GRBDigraph*>(digraph);
}

// Compares every pair of incoming edges, so the cost is the product of the two counts. A node
// compared with itself gives 1 as soon as it has an incoming edge.
int GRNode::connectsToSameParentAs(GRNode* other)
{
    if (!other)
        return 0;
    for (GREdge* edge : GRDListObjects<GREdge>(inEdges_)) {
        GRNode* parent = edge->pFromNode();
        for (GREdge* theirs : GRDListObjects<GREdge>(other->inEdges_)) {
            if (theirs->pFromNode() == parent)
                return 1;
        }
    }
    return 0;
}

int GRNode::connectsToSameChildAs(GRNode* other)
{
    if (!other)
        return 0;
    for (GREdge* edge : GRDListObjects<GREdge>(outEdges_)) {
        GRNode* child = edge->pToNode();
        for (GREdge* theirs : GRDListObjects<GREdge>(other->outEdges_)) {
            if (theirs->pToNode() == child)
                return 1;
        }
    }
    return 0;
}

void GRNode::disconnectIncidentEdges()
{
    disconnectIncidentEdges(&inEdges_);
    disconnectIncidentEdges(&outEdges_);
}

void GRNode::disconnectIncidentEdges(GRDList* edges)
{
    if (!edges)
        return;
    for (GREdge* edge : edgesOf(*edges)) {
        // A disconnected end still remembers its node, so comparing nodes is not enough; the pad
        // must be connected too. Both ends are tested, which frees a self-loop completely in one
        // pass.
        if (edge->pFromPad()->connected() && edge->pFromNode() == this)
            edge->disconnect(1, 1);
        if (edge->pToPad()->connected() && edge->pToNode() == this)
            edge->disconnect(2, 1);
    }
}

void GRNode::replaceEndNodesOfEdges(GRDList* edges, GRNode* newNode)
{
    if (!edges)
        return;
    for (GREdge* edge : edgesOf(*edges)) {
        if (edge->pFromNode() == this) {
            // The end lets go of this node before it is given the new one. Ends at other nodes are
            // untouched, and a self-loop gets newNode at both.
            if (edge->pFromPad()->connected())
                edge->disconnect(1, 1);
            edge->pFromNode(newNode);
        }
        if (edge->pToNode() == this) {
            if (edge->pToPad()->connected())
                edge->disconnect(2, 1);
            edge->pToNode(newNode);
        }
    }
}

// Answers yes or no, not how many: with 3 incoming edges and 2 traversed it gives 1, and with all
// 3 traversed 0.
int GRNode::unTraversedInEdges()
{
    return traversedInEdges_ < inEdges_.itemsInDList() ? 1 : 0;
}

int GRNode::unTraversedOutEdges()
{
    return traversedOutEdges_ < outEdges_.itemsInDList() ? 1 : 0;
}

void GRNode::reverseUnTraversedIncomingEdges(GRDList* reversed)
{
    for (GREdge* edge : edgesOf(inEdges_)) {
        if (edge->traversed())
            continue;
        // An edge whose source end is loose is not turned; it is marked traversed so that later
        // passes skip it.
        if (!edge->pFromPad()->connected()) {
            edge->traversed(1);
            continue;
        }
        // An edge inside a path is not turned alone: the edge that owns the path is reversed in
        // its place, and that owner is what the caller finds in the list.
        GREdge* turned = edge;
        if (GRPathDigraph* path = edge->pParentPathDigraph()) {
            if (path->pOwnerEdge())
                turned = path->pOwnerEdge();
        }
        turned->reverse();
        if (reversed)
            reversed->addIntoDList(reversed->pLastDListOb(), turned);
    }
}

GRDigraph* GRNode::pConnectedDigraph()
{
    if (!connectedDigraph_)
        connectedDigraph_ = new GRDigraph(nullptr, 0);
    return connectedDigraph_;
}

// The destructor deletes whatever was set last, so a caller that wants to keep the digraph for
// itself has to set null here first.
GRDigraph* GRNode::pConnectedDigraph(GRDigraph* digraph)
{
    return connectedDigraph_ = digraph;
}

// Shares its field with pConnectedDigraph(), so the two can't be held side by side: whichever
// getter runs first creates the digraph and the other returns the same one. Only the creation
// differs, as here the node's own digraph is asked to make it.
GRDigraph* GRNode::pBiconnectedDigraph()
{
    if (!connectedDigraph_) {
        GRDigraph* digraph = pDigraph();
        connectedDigraph_ = digraph ? digraph->newDigraph() : new GRDigraph(nullptr, 0);
    }
    return connectedDigraph_;
}

GRDigraph* GRNode::pBiconnectedDigraph(GRDigraph* digraph)
{
    return connectedDigraph_ = digraph;
}

GRDList* GRNode::pListOfCutvertices()
{
    if (!cutVertexList_)
        cutVertexList_ = new GRDList;
    return cutVertexList_;
}
