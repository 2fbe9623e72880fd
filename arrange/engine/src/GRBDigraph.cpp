/*
 * Holds a digraph's nodes and edges and keeps its lists, parent pointers and style views in step
 * as they come and go. Nodes and edges remember their list cells, and an edge with an open end
 * waits in a list of disconnected edges until the node it remembers is inserted. Removing a node
 * takes its edges out but leaves them hanging on it, so that inserting it again brings them back.
 * newNode, newEdge and newSharedView answer null here, so adding needs a derived class that makes
 * the objects. Copying links each source to its copy through the internal user field.
 */
#include "gr/GRBDigraph.h"

#include "GRLinkedCell.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedView.h"
#include "gr/GRStyleBDigraph.h"
#include "gr/GRStyleRegistry.h"

#include <algorithm>
#include <vector>

namespace {

template <class T> T* firstOf(const GRDList& list)
{
    GRDListOb* cell = list.pFirstDListOb();
    return cell ? static_cast<T*>(cell->pObject()) : nullptr;
}

template <class T> T* lastOf(const GRDList& list)
{
    GRDListOb* cell = list.pLastDListOb();
    return cell ? static_cast<T*>(cell->pObject()) : nullptr;
}

// Every style view that exists, of an installed style; none is made for this.
template <class Visit> void forEachExistingView(GRSharedView* shared, Visit visit)
{
    if (!shared)
        return;
    for (int style = 0; style < GRSharedView::styleCount; ++style) {
        if (!IsLayoutStyleInstalled(style))
            continue;
        if (auto* view = static_cast<GRStyleBDigraph*>(shared->pQueryStyleView(style)))
            visit(view);
    }
}

} // namespace

GRBDigraph::GRBDigraph() = default;

GR_COPY_DEFINE(GRBDigraph, GRObject());

GRBDigraph::~GRBDigraph()
{
    // Topology goes first, because removing nodes and edges still reports to the views reached
    // through sharedView_, which emptyContents deletes.
    GRBDigraph::emptyTopology();
    GRBDigraph::emptyContents();
}

void GRBDigraph::GRBDigraphmemberCopy(const GRBDigraph& other)
{
    deepCopy(&other);
}

void GRBDigraph::pSharedView(GRSharedView* shared)
{
    // The digraph owns its shared view. Setting the same one again has to stop here, or the delete
    // below would destroy the view being set.
    if (shared == sharedView_)
        return;
    delete sharedView_;
    sharedView_ = shared;
}

GRStyleBDigraph* GRBDigraph::pStyleBDigraph()
{
    // Null without a shared view, so every caller tests the answer before using it.
    return sharedView_ ? static_cast<GRStyleBDigraph*>(sharedView_->pStyleView(vLayoutStyle())) : nullptr;
}

int GRBDigraph::vLayoutStyle()
{
    return 0;
}

GREdge* GRBDigraph::newEdge()
{
    return nullptr;
}

GRNode* GRBDigraph::newNode()
{
    return nullptr;
}

GRSharedView* GRBDigraph::newSharedView(GRObject*)
{
    return nullptr;
}

void GRBDigraph::emptyContents()
{
    pSharedView(nullptr);
}

void GRBDigraph::emptyTopology()
{
    // With the edges gone first, removeNode finds nothing to take out and hang back on each node.
    discardEdges();
    discardNodes();
}

// ---- Edges ----

int GRBDigraph::edgeExists(GRNode* from, GRNode* to)
{
    return pExistingEdge(from, to) != nullptr;
}

namespace {

// A segment of a bent edge stands for the bent edge in a path-aware walk.
GREdge* standIn(GREdge* edge, bool pathAware)
{
    if (!pathAware)
        return edge;
    // A segment whose path has no owner edge stands for itself.
    if (GRPathDigraph* path = edge->pParentPathDigraph())
        return path->pOwnerEdge() ? path->pOwnerEdge() : edge;
    return edge;
}

} // namespace

GREdge* GRBDigraph::pExistingEdge(GRNode* from, GRNode* to)
{
    if (!from || !to)
        return nullptr;
    const bool pathAware = !from->isPathNode() && !to->isPathNode();
    for (GRDListOb* cell = from->pOutEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        // For an edge a to b bent at p, the out-edge of a can be the segment a to p. Its target p
        // wouldn't match b, but that of the owner edge does.
        GREdge* edge = standIn(static_cast<GREdge*>(cell->pObject()), pathAware);
        if (edge->pToNode() == to)
            return edge;
    }
    return nullptr;
}

void GRBDigraph::buildExistingEdgeDList(GRNode* from, GRNode* to, GRDList* result)
{
    if (!from || !to || !result)
        return;
    // Earlier contents are dropped, but a null argument returns before this and leaves the list as
    // it was.
    result->deleteAllFromDList();
    const bool pathAware = !from->isPathNode() && !to->isPathNode();
    for (GRDListOb* cell = from->pOutEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GREdge* edge = standIn(static_cast<GREdge*>(cell->pObject()), pathAware);
        if (edge->pToNode() == to)
            result->addIntoDList(result->pLastDListOb(), edge);
    }
}

GREdge* GRBDigraph::addEdge(GRNode* from, GRNode* to)
{
    if (!from || !to)
        return nullptr;
    GREdge* edge = newEdge();
    if (!edge)
        return nullptr;
    // The new edge is kept if it really got a parent; otherwise it is deleted below, as nobody
    // else holds it.
    if (GREdge* inserted = insertEdge(edge, from, to); inserted == edge && edge->pParentBDigraph())
        return edge;
    delete edge;
    return nullptr;
}

GRDListOb* GRBDigraph::linkEdgeAfter(GRDListOb* after, GREdge* edge)
{
    return gr::linkAfter(edges_, after, edge, edge->edgeCell_);
}

GRDListOb* GRBDigraph::cellOfNode(GRNode* node)
{
    if (!node)
        return nullptr;
    // The remembered cell is trusted as long as it is linked into this list for this node;
    // otherwise the list is searched.
    return gr::isLinkedInto(nodes_, node, node->nodeCell_) ? node->nodeCell_ : nodes_.searchDList(node);
}

GRDListOb* GRBDigraph::cellOfEdge(GREdge* edge)
{
    if (!edge)
        return nullptr;
    return gr::isLinkedInto(edges_, edge, edge->edgeCell_) ? edge->edgeCell_ : edges_.searchDList(edge);
}

GREdge* GRBDigraph::insertEdge(GREdge* edge, GRNode* from, GRNode* to)
{
    if (!edge || !from || !to)
        return nullptr;
    // An edge held by a digraph stays where it is.
    if (edge->pParentBDigraph())
        return edge;
    linkEdgeAfter(edges_.pLastDListOb(), edge);
    if (GRStyleBDigraph* view = pStyleBDigraph())
        view->insertEdgeIntoDrawingList(edge);
    edge->setpParentBDigraph(this);
    // An end is connected here if it is still open and its node already belongs to this digraph.
    // An edge whose target has no parent yet gets just its from end, is listed as disconnected,
    // and is completed by reattachWaitingEdges when the target is inserted.
    const bool connectFrom = !edge->pFromPad()->connected() && from->pParentBDigraph() == this;
    const bool connectTo = !edge->pToPad()->connected() && to->pParentBDigraph() == this;
    // An edge whose open ends are all about to be connected would leave the
    // disconnected-edge list at once; it is not put there.
    const bool staysOpen
        = (!edge->pFromPad()->connected() && !connectFrom) || (!edge->pToPad()->connected() && !connectTo);
    if (!edge->isPathEdge() && staysOpen)
        listAsDisconnected(edge);
    // The last argument names the end: 1 for from, 2 for to, as with the ends in deepCopy.
    if (connectFrom)
        edge->connect(from, to, 1);
    // The pad is asked again because the first connect has run since connectTo was worked out.
    if (connectTo && !edge->pToPad()->connected())
        edge->connect(from, to, 2);
    // Pads can be placed and clipped once both nodes are known.
    if (edge->pFromPad()->connected() && edge->pToPad()->connected()) {
        edge->positionPads();
        edge->occlude();
    }
    return edge;
}

GREdge* GRBDigraph::removeEdge(GREdge* edge)
{
    if (!edge)
        return nullptr;
    // Another digraph's edge is left to that digraph.
    GRBDigraph* parent = edge->pParentBDigraph();
    // An edge without a parent passes this test and is still cleared out of the lists and views
    // below.
    if (parent && parent != this)
        return edge;
    gr::unlink(edges_, edge, edge->edgeCell_);
    if (parent == this)
        edge->disconnectIfConnected();
    if (GRStyleBDigraph* view = pStyleBDigraph())
        view->removeEdgeFromDrawingList(edge);
    if (edge->drawCell_)
        takeOffDrawEdgeDList(edge);
    // Views of styles other than the current one may hold the edge too, so each existing view is
    // told.
    forEachExistingView(sharedView_, [edge](GRStyleBDigraph* view) { view->removeEdge(edge); });
    // Comes after the disconnect, so that a listing made while the ends were opened is undone as
    // well.
    unlistAsDisconnected(edge);
    // While the parent is set, insertEdge refuses to move the edge; clearing it frees the edge for
    // another digraph.
    edge->setpParentBDigraph(nullptr);
    return edge;
}

void GRBDigraph::discardEdge(GREdge* edge)
{
    if (!edge || edge->pParentBDigraph() != this)
        return;
    removeEdge(edge);
    delete edge;
}

void GRBDigraph::discardEdges()
{
    drawEdges_.deleteAllFromDList();
    discardEdges(&edges_);
}

void GRBDigraph::discardEdges(GRDList* edges)
{
    if (!edges)
        return;
    while (GRDListOb* cell = edges->pFirstDListOb()) {
        const long before = edges->itemsInDList();
        discardEdge(static_cast<GREdge*>(cell->pObject()));
        // An item that doesn't leave the list, such as another digraph's edge, would be met as the
        // first cell again and again; the loop stops instead.
        if (edges->itemsInDList() >= before)
            return;
    }
}

void GRBDigraph::listAsDisconnected(GREdge* edge)
{
    // An edge stands in at most one disconnected list, so it leaves the old one before it joins
    // this one.
    if (edge->disconnectedIn_)
        edge->disconnectedIn_->unlistAsDisconnected(edge);
    gr::linkAfter(disconnectedEdges_, nullptr, edge, edge->disconnectedCell_);
    edge->disconnectedIn_ = this;
    // New entries go to the front and the stamp grows with each, so a higher stamp means nearer
    // the front. reattachWaitingEdges sorts by it.
    edge->disconnectStamp_ = ++disconnectStamp_;
}

void GRBDigraph::unlistAsDisconnected(GREdge* edge)
{
    if (edge->disconnectedIn_ != this)
        return;
    gr::unlink(disconnectedEdges_, edge, edge->disconnectedCell_);
    edge->disconnectedIn_ = nullptr;
}

// ---- Nodes ----

GRNode* GRBDigraph::addNode()
{
    GRNode* node = newNode();
    if (!node)
        return nullptr;
    if (insertNode(node) == node && node->pParentBDigraph())
        return node;
    delete node;
    return nullptr;
}

GRNode* GRBDigraph::insertNode(GRNode* node)
{
    if (!node)
        return nullptr;
    // A node held by a digraph stays where it is.
    if (node->pParentBDigraph())
        return node;
    gr::linkLast(nodes_, node, node->nodeCell_);
    // The parent has to be set before the edges are inserted, because insertEdge connects an end
    // just when its node belongs to this digraph.
    node->setpParentBDigraph(this);
    if (GRStyleBDigraph* view = pStyleBDigraph())
        view->insertNodeIntoDrawingList(node);
    // Edges hanging on the node come in with it; those already held by a digraph are handed back
    // unchanged. The snapshot is needed because connecting alters the lists being walked.
    for (GREdge* edge : GRDListSnapshot<GREdge>(*node->pInEdgeDList()))
        insertEdge(edge, edge->pFromNode(), edge->pToNode());
    for (GREdge* edge : GRDListSnapshot<GREdge>(*node->pOutEdgeDList())) {
        // A reflexive edge is in both lists and came in with the in-edges.
        if (!edge->isReflexive())
            insertEdge(edge, edge->pFromNode(), edge->pToNode());
    }
    reattachWaitingEdges(node);
    return node;
}

void GRBDigraph::reattachWaitingEdges(GRNode* node)
{
    // The edges of this digraph's disconnected-edge list that remember the
    // node, taken in that list's order; found through the node, not by
    // walking the whole list.
    std::vector<GREdge*> waiting;
    for (GRPad* pad = node->waitingPads_; pad; pad = pad->waitingNext_) {
        GREdge* edge = pad->edge_;
        // A reflexive edge can wait with both pads on the same node and has to be taken just once.
        if (edge->disconnectedIn_ == this && std::find(waiting.begin(), waiting.end(), edge) == waiting.end())
            waiting.push_back(edge);
    }
    // Descending stamps give the order of the list, newest first.
    std::sort(waiting.begin(), waiting.end(),
        [](const GREdge* a, const GREdge* b) { return a->disconnectStamp_ > b->disconnectStamp_; });
    for (GREdge* edge : waiting) {
        // Each end is connected only if it is open and remembers this very node; the other end may
        // go on waiting.
        if (!edge->pFromPad()->connected() && edge->pFromNode() == node)
            edge->connect(node, edge->pToNode(), 1);
        if (!edge->pToPad()->connected() && edge->pToNode() == node)
            edge->connect(edge->pFromNode(), node, 2);
    }
}

GRNode* GRBDigraph::removeNode(GRNode* node)
{
    if (!node || node->pParentBDigraph() != this)
        return node;
    gr::unlink(nodes_, node, node->nodeCell_);
    if (node->drawCell_)
        takeOffDrawNodeDList(node);
    forEachExistingView(sharedView_, [node](GRStyleBDigraph* view) { view->removeNode(node); });

    // Copied before the loop, since removeEdge disconnects the edges and so changes the node's
    // list.
    const std::vector<GREdge*> inEdges = GRDListSnapshot<GREdge>(*node->pInEdgeDList());
    for (GREdge* edge : inEdges)
        removeEdge(edge);
    // All in-edges are out of the digraph by now, and their to ends are hung back on the node. The
    // from ends stay open, so the node leaves with its edges but without ties to the nodes left
    // behind.
    for (GREdge* edge : inEdges) {
        if (edge->isReflexive())
            edge->connectIfDisconnected();
        else if (!edge->pToPad()->connected())
            edge->connect(edge->pFromNode(), edge->pToNode(), 2);
    }

    std::vector<GREdge*> outEdges = GRDListSnapshot<GREdge>(*node->pOutEdgeDList());
    // Reflexive edges were removed and reconnected with the in-edges; a second round would undo
    // that.
    std::erase_if(outEdges, [](GREdge* edge) { return edge->isReflexive(); });
    for (GREdge* edge : outEdges)
        removeEdge(edge);
    for (GREdge* edge : outEdges) {
        if (!edge->pFromPad()->connected())
            edge->connect(edge->pFromNode(), edge->pToNode(), 1);
    }
    // From here on insertNode accepts the node again, in this digraph or another.
    node->setpParentBDigraph(nullptr);
    return node;
}

void GRBDigraph::discardNode(GRNode* node)
{
    if (!node || node->pParentBDigraph() != this)
        return;
    removeNode(node);
    delete node;
}

void GRBDigraph::discardNodes()
{
    drawNodes_.deleteAllFromDList();
    while (GRDListOb* cell = nodes_.pFirstDListOb()) {
        const long before = nodes_.itemsInDList();
        discardNode(static_cast<GRNode*>(cell->pObject()));
        // Stops if the node didn't leave the list, as the loop would otherwise never end.
        if (nodes_.itemsInDList() >= before)
            return;
    }
}

// ---- Drawing lists ----

void GRBDigraph::appendToDrawNodeDList(GRNode* node)
{
    if (node)
        gr::linkLast(drawNodes_, node, node->drawCell_);
}

void GRBDigraph::appendToDrawEdgeDList(GREdge* edge)
{
    if (edge)
        gr::linkLast(drawEdges_, edge, edge->drawCell_);
}

bool GRBDigraph::takeOffDrawNodeDList(GRNode* node)
{
    return node && gr::unlink(drawNodes_, node, node->drawCell_);
}

bool GRBDigraph::takeOffDrawEdgeDList(GREdge* edge)
{
    return edge && gr::unlink(drawEdges_, edge, edge->drawCell_);
}

// ---- Whole-digraph operations ----

void GRBDigraph::reverseReversedEdges()
{
    // The current style view does the reversal when there is one; the loop below serves digraphs
    // without a view.
    if (GRStyleBDigraph* view = pStyleBDigraph()) {
        view->reverseReversedEdges();
        return;
    }
    for (GREdge* edge : GRDListSnapshot<GREdge>(edges_)) {
        if (edge->reversed())
            edge->reverse();
    }
}

void GRBDigraph::reverseAllEdges()
{
    if (GRStyleBDigraph* view = pStyleBDigraph()) {
        view->reverseAllEdges();
        return;
    }
    for (GREdge* edge : GRDListSnapshot<GREdge>(edges_))
        edge->reverse();
}

GRNode* GRBDigraph::pPrimeNode(const GRBDigraph*, GREdge*, GRNode* node)
{
    // Reads the copy that deepCopy left in the source node's user field. A node outside the copied
    // digraph has to have a null field there, since null is what marks an edge end as hanging out.
    return node ? static_cast<GRNode*>(node->pIUserField()) : nullptr;
}

void GRBDigraph::updateBoundsOfRect(GRRect* rect)
{
    if (!rect)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
        // A hidden node still counts, but as its centre point alone and not with its full size.
        if (node->isVisible())
            rect->updateBounds(node->pRect());
        else
            rect->updateBounds(node->pRect()->pCenterPoint());
    }
}

void GRBDigraph::moveWithoutOcclude(long dx, long dy)
{
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        static_cast<GRNode*>(cell->pObject())->moveWithoutOcclude(dx, dy);
}

void GRBDigraph::move(long dx, long dy)
{
    for (GRNode* node : GRDListSnapshot<GRNode>(nodes_))
        node->move(dx, dy);
}

void GRBDigraph::nullInternalUserFields()
{
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        // Traversal data is dropped along with the user field, so that a later algorithm starts
        // from clean nodes.
        node->deleteAllTravInfos();
        node->pIUserField(nullptr);
    }
    for (GREdge* edge : GRDListObjects<GREdge>(edges_))
        edge->pIUserField(nullptr);
}

void GRBDigraph::deleteAllTravInfos()
{
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        static_cast<GRNode*>(cell->pObject())->deleteAllTravInfos();
}

void GRBDigraph::markAllNodesUnTouched()
{
    for (GRNode* node : GRDListObjects<GRNode>(nodes_))
        node->touched(0);
}

void GRBDigraph::markAllEdgesUnTraversed()
{
    for (GREdge* edge : GRDListObjects<GREdge>(edges_))
        edge->traversed(0);
}

GRNode* GRBDigraph::getFirstNode()
{
    return firstOf<GRNode>(nodes_);
}

GREdge* GRBDigraph::getFirstEdge()
{
    return firstOf<GREdge>(edges_);
}

GRNode* GRBDigraph::getLastNode()
{
    return lastOf<GRNode>(nodes_);
}

GREdge* GRBDigraph::getLastEdge()
{
    return lastOf<GREdge>(edges_);
}

void GRBDigraph::updatePointers(GRDigraph* digraph, GRBDigraph* parent)
{
    updateNodePointers(digraph, parent);
    updateEdgePointers(digraph, parent);
}

void GRBDigraph::updateNodePointers(GRDigraph* digraph, GRBDigraph* parent)
{
    // Rewrites the owner pointers alone; lists, views and connections stay untouched, so the
    // caller answers for those.
    for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
        node->setpDigraph(digraph);
        node->setpParentBDigraph(parent);
    }
}

void GRBDigraph::updateEdgePointers(GRDigraph* digraph, GRBDigraph* parent)
{
    for (GREdge* edge : GRDListObjects<GREdge>(edges_)) {
        edge->setpDigraph(digraph);
        edge->setpParentBDigraph(parent);
    }
}

// ---- Deep copy ----

void GRBDigraph::deepCopy(const GRBDigraph* other)
{
    // A self-copy has to stop here, since emptying the topology would destroy the source.
    if (!other || other == this)
        return;
    emptyTopology();
    for (GRNode* source : GRDListSnapshot<GRNode>(other->nodes_)) {
        GRNode* copy = addNode();
        if (!copy)
            continue;
        copy->vCopy(source);
        // The source is marked with its copy so that pPrimeNode can find the copied ends of each
        // edge. The marks stay behind in the other digraph after the copy.
        source->pIUserField(copy);
    }
    for (GREdge* source : GRDListSnapshot<GREdge>(other->edges_)) {
        GRNode* from = pPrimeNode(other, source, source->pFromNode());
        GRNode* to = pPrimeNode(other, source, source->pToNode());
        GREdge* copy = nullptr;
        if (from && to) {
            copy = addEdge(from, to);
            if (copy)
                copy->vCopy(source);
        } else {
            // An edge that hangs out of the other digraph becomes a
            // disconnected edge that remembers the same outside node.
            GRNode* fromStandIn = from ? from : addNode();
            GRNode* toStandIn = to ? to : addNode();
            if (fromStandIn && toStandIn)
                copy = addEdge(fromStandIn, toStandIn);
            if (copy) {
                copy->vCopy(source);
                // The ends to open are 2 when just the from node was copied, 1 when just the to
                // node was, and 3 when neither was.
                const int ends = from ? 2 : to ? 1 : 3;
                // The edge has to let go before the temporary nodes are discarded, or removeNode
                // would take it out with them.
                copy->disconnect(ends, 0);
                if (!from)
                    copy->pFromNode(source->pFromNode());
                if (!to)
                    copy->pToNode(source->pToNode());
            }
            if (!from && fromStandIn)
                discardNode(fromStandIn);
            if (!to && toStandIn)
                discardNode(toStandIn);
        }
        // Edges are marked with their copies as well; the mark is null when no copy could be made.
        source->pIUserField(copy);
    }
}

// ---- Queries ----

long GRBDigraph::numberOfRoots()
{
    long count = 0;
    for (GRNode* node : GRDListObjects<GRNode>(nodes_))
        count += node->isRoot();
    return count;
}

long GRBDigraph::numberOfLeaves()
{
    long count = 0;
    for (GRNode* node : GRDListObjects<GRNode>(nodes_))
        count += node->isLeaf();
    return count;
}

void GRBDigraph::buildListOfRoots(GRDList* list)
{
    if (!list)
        return;
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        // Roots are appended behind what the list already holds, unlike buildExistingEdgeDList,
        // which empties its result first.
        if (static_cast<GRNode*>(cell->pObject())->isRoot())
            list->addIntoDList(list->pLastDListOb(), cell->pObject());
    }
}

void GRBDigraph::buildListOfLeaves(GRDList* list)
{
    if (!list)
        return;
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        if (static_cast<GRNode*>(cell->pObject())->isLeaf())
            list->addIntoDList(list->pLastDListOb(), cell->pObject());
    }
}

GRNode* GRBDigraph::pHighestDegreeNode()
{
    GRNode* best = nullptr;
    for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
        // The strict comparison keeps the first of equals: degrees 3, 5 and 5 give the second
        // node. An empty digraph gives null.
        if (!best || node->degree() > best->degree())
            best = node;
    }
    return best;
}

void GRBDigraph::sumOfWidthsAndHeights(long& widths, long& heights)
{
    widths = 0;
    heights = 0;
    for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
        widths += node->width();
        heights += node->height();
    }
}

long GRBDigraph::sumOfWidths()
{
    long widths = 0;
    long heights = 0;
    sumOfWidthsAndHeights(widths, heights);
    return widths;
}

long GRBDigraph::sumOfHeights()
{
    long widths = 0;
    long heights = 0;
    sumOfWidthsAndHeights(widths, heights);
    return heights;
}

// Turns listed edges between listed nodes so that they run from earlier to later in the node list;
// a null list stands for all nodes or all edges of the digraph. It uses the touched and traversed
// marks as scratch space, so callers can't keep their own marks across it.
void GRBDigraph::reverseEdgesWithNodeDList(GRDList* nodes, GRDList* edges)
{
    GRDList& nodeList = nodes ? *nodes : nodes_;
    GRDList& edgeList = edges ? *edges : edges_;
    const std::vector<GREdge*> listedEdges = GRDListSnapshot<GREdge>(edgeList);
    const std::vector<GRNode*> listedNodes = GRDListSnapshot<GRNode>(nodeList);
    // Ends outside the node list are cleared too. They are never touched later, so an edge to such
    // a node keeps its direction.
    for (GREdge* edge : listedEdges) {
        if (edge->pFromNode())
            edge->pFromNode()->touched(0);
        if (edge->pToNode())
            edge->pToNode()->touched(0);
    }
    // Old marks on edges that aren't in the edge list would otherwise get those edges reversed.
    for (GRNode* node : listedNodes) {
        for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
            edge->traversed(0);
        for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
            edge->traversed(0);
    }
    for (GREdge* edge : listedEdges) {
        // A reflexive edge would meet its own touched node and be reversed for nothing.
        if (!edge->isReflexive())
            edge->traversed(1);
    }
    for (GRNode* node : listedNodes) {
        node->touched(1);
        // A touched target stands earlier in the list, or is the node itself. With the order a, b,
        // c, an edge c to a is turned when c is reached, while a to c is kept because c isn't
        // touched yet. The snapshot is needed because reversing takes the edge off this out-list.
        for (GREdge* edge : GRDListSnapshot<GREdge>(*node->pOutEdgeDList())) {
            GRNode* to = edge->pToNode();
            if (edge->traversed() && to && to->touched())
                edge->reverse();
        }
    }
    // Both kinds of marks are left at zero for the next algorithm.
    for (GRNode* node : listedNodes)
        node->touched(0);
    for (GREdge* edge : listedEdges)
        edge->traversed(0);
}
