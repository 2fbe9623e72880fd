/*
 * Walks a digraph from a queue of seed nodes, along out-edges in mode 1, against in-edges in mode
 * 3 and both ways in mode 2, calling hooks on the way. traverse prepares marks, records and seeds,
 * then alternates between emptying the queue and starting a waiting node or a new root. In a
 * topological run of mode 1 or 3, a reached node waits in unFiredQDList_ until its remaining edges
 * are traversed; cycles are opened by reversing edges, which are turned back at the end. Each
 * node's state lives in a record stacked on its user field.
 */
#include "gr/GRTraversal.h"

#include "GRMarks.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTravInfo.h"

#include <vector>

GRTraversal::GRTraversal() = default;

GRTraversal::GRTraversal(GRDigraph* digraph, int seedMode, int topological)
    : digraph_(digraph)
    , seedMode_(seedMode)
    , topological_(topological)
{
}

GR_COPY_DEFINE(GRTraversal, GRObject());

GRTraversal::~GRTraversal()
{
    // Only records made by this traversal are removed; deleteTravInfoOfNode checks the owner.
    deleteTravInfos(nullptr);
}

void GRTraversal::GRTraversalmemberCopy(const GRTraversal& other)
{
    if (&other == this)
        return;
    // Records made for the digraph held until now go before it is replaced.
    if (travInfosMade_)
        deleteTravInfos(nullptr);
    digraph_ = other.digraph_;
    seedMode_ = other.seedMode_;
    topological_ = other.topological_;
}

void GRTraversal::vTouched(GRNode*, GRNode*)
{
}

void GRTraversal::vUnTouched(GRNode*, GRNode*)
{
}

void GRTraversal::newTravInfos(GRDigraph* digraph)
{
    GRDigraph* target = digraph ? digraph : digraph_;
    if (!target)
        return;
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*target->pPathDigraphDList()))
        newBDigraphTravInfos(path);
    newBDigraphTravInfos(target);
    // The flag speaks for the held digraph only. Records made for a digraph passed in have to be
    // deleted by a call that names it.
    if (!digraph)
        travInfosMade_ = 1;
}

void GRTraversal::newBDigraphTravInfos(GRBDigraph* digraph)
{
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList()))
        pTravInfo(node, newTravInfo());
}

void GRTraversal::deleteTravInfos(GRDigraph* digraph)
{
    GRDigraph* target = digraph ? digraph : digraph_;
    if (!digraph)
        travInfosMade_ = 0;
    if (!target)
        return;
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*target->pPathDigraphDList()))
        deleteBDigraphTravInfos(path);
    deleteBDigraphTravInfos(target);
}

void GRTraversal::deleteBDigraphTravInfos(GRBDigraph* digraph)
{
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList()))
        deleteTravInfoOfNode(node);
}

GRTravInfo* GRTraversal::newTravInfo()
{
    return new GRTravInfo(this);
}

void GRTraversal::emptyTravInfos(GRDigraph* digraph)
{
    GRDigraph* target = digraph ? digraph : digraph_;
    if (!target)
        return;
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*target->pPathDigraphDList()))
        emptyBDigraphTravInfos(path);
    emptyBDigraphTravInfos(target);
}

void GRTraversal::emptyBDigraphTravInfos(GRBDigraph* digraph)
{
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        // Without the record mark the user field may hold something other than a record, so the
        // node is skipped.
        if (hasRecordMark(node))
            pTravInfo(node)->emptyTravInfo();
    }
}

void GRTraversal::preInitTopologicalSort()
{
    // The marks must be cleared first, as the later steps set new ones. Loops are marked traversed
    // before any edge is followed, so followEdge does not take such a node as its own child.
    emptyInformation();
    digraph_->buildAllNodeDList(&potentialRootDList_);
    markAllReflexivesTraversed(digraph_);
    seedTraversalQDList();
}

void GRTraversal::emptyInformation()
{
    digraph_->markAllNodesUnTouched();
    digraph_->markAllEdgesUnTraversed();
    traversalDList_.deleteAllFromDList();
    traversalQDList_.deleteAllFromDList();
    potentialRootDList_.deleteAllFromDList();
    // Left over from an earlier run, these would reverse its edges a second time.
    unFiredQDList_.deleteAllFromDList();
    reversedEdgeDList_.deleteAllFromDList();
    localTouchedNodeDList_.deleteAllFromDList();
    // Records are made on the first run and only emptied on later ones. They stay on the nodes
    // after a run, so its results can still be read.
    if (!travInfosMade_)
        newTravInfos(nullptr);
    else
        emptyTravInfos(nullptr);
}

void GRTraversal::seedTraversalQDList()
{
    if (seedMode_ == 1) {
        digraph_->buildListOfRoots(&traversalQDList_);
        buildListOfPseudoRoots(&traversalQDList_);
        markTouched(&traversalQDList_);
    } else if (seedMode_ == 3) {
        digraph_->buildListOfLeaves(&traversalQDList_);
        markTouched(&traversalQDList_);
    } else {
        undirectedSeedTraversalQDList();
    }
}

void GRTraversal::undirectedSeedTraversalQDList()
{
    GRDList* nodes = digraph_->pNodeDList();
    if (!nodes->pFirstDListOb())
        return;
    // One seed is enough here: the first node of degree 1, or the first node of the list when
    // there is none. Other components are started later by disconnectedSubDigraph.
    GRNode* seed = static_cast<GRNode*>(nodes->pFirstDListOb()->pObject());
    for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
        if (node->degree() == 1) {
            seed = node;
            break;
        }
    }
    traversalQDList_.addIntoDList(traversalQDList_.pLastDListOb(), seed);
    markTouched(&traversalQDList_);
}

// Finds nodes that have in-edges but cannot be reached through them: those with nothing but loops,
// and those whose single in-edge starts at an unconnected pad.
void GRTraversal::buildListOfPseudoRoots(GRDList* list)
{
    for (GRNode* node : GRDListObjects<GRNode>(*digraph_->pNodeDList())) {
        GRDList* inEdges = node->pInEdgeDList();
        if (!inEdges->pFirstDListOb())
            continue;
        bool onlyLoops = true;
        for (GREdge* edge : GRDListObjects<GREdge>(*inEdges)) {
            if (!edge->isReflexive()) {
                onlyLoops = false;
                break;
            }
        }
        if (onlyLoops) {
            list->addIntoDList(list->pLastDListOb(), node);
            continue;
        }
        if (inEdges->itemsInDList() == 1) {
            auto* edge = static_cast<GREdge*>(inEdges->pFirstDListOb()->pObject());
            if (!edge->pFromPad()->connected()) {
                setTraversed(edge, true);
                list->addIntoDList(list->pLastDListOb(), node);
            }
            continue;
        }
        // With two or more in-edges, the unconnected ones are marked traversed so that the node
        // does not wait for them. The node itself is not listed here.
        for (GREdge* edge : GRDListObjects<GREdge>(*inEdges)) {
            if (!edge->pFromPad()->connected())
                setTraversed(edge, true);
        }
    }
}

void GRTraversal::postInitTopologicalSort()
{
    digraph_->markAllNodesUnTouched();
    digraph_->markAllEdgesUnTraversed();
    // A second reversal restores the original direction. The list is kept until emptyInformation
    // of the next run clears it.
    for (GREdge* edge : GRDListObjects<GREdge>(reversedEdgeDList_))
        edge->reverse();
}

int GRTraversal::continueTraversal()
{
    // A zero result ends the loops of traverse, traversalAllInQueue and traversalBody at their
    // next check; traverse still restores the edges afterwards.
    return 1;
}

GRDListOb* GRTraversal::moreUnTouchedNodes()
{
    // Touched nodes are dropped from the front as they are met, so repeated calls do not scan them
    // again. The returned cell stays listed until its node is touched.
    while (GRDListOb* cell = potentialRootDList_.pFirstDListOb()) {
        if (!isTouched(static_cast<GRNode*>(cell->pObject())))
            return cell;
        delete potentialRootDList_.removeFromDList(cell);
    }
    return nullptr;
}

void GRTraversal::preorderTraversal(GRNode* node)
{
    traversalDList_.addIntoDList(traversalDList_.pLastDListOb(), node);
}

void GRTraversal::postorderTraversal(GRNode*)
{
}

// Returns how many entries of lists were filled; the others are left unset. An unknown mode gives
// 0, so nodes are visited but no edge is followed.
int GRTraversal::edgeListsToFollow(GRNode* node, GRDList* lists[2]) const
{
    switch (seedMode_) {
    case 1:
        lists[0] = node->pOutEdgeDList();
        return 1;
    case 2:
        lists[0] = node->pOutEdgeDList();
        lists[1] = node->pInEdgeDList();
        return 2;
    case 3:
        lists[0] = node->pInEdgeDList();
        return 1;
    default:
        return 0;
    }
}

void GRTraversal::traversalWrapper(GRNode* node)
{
    preorderTraversal(node);
    GRDList* lists[2];
    int count = edgeListsToFollow(node, lists);
    for (int i = 0; i < count; ++i)
        traversalBody(node, lists[i]);
    // Children are by default only queued, so this runs after the node's edges were followed but
    // before those children are expanded.
    postorderTraversal(node);
}

void GRTraversal::traversalBody(GRNode* node, GRDList* edges)
{
    GRDListOb* cell = edges->pFirstDListOb();
    while (cell && continueTraversal()) {
        // The next cell is fetched beforehand because the hooks below followEdge may take the
        // current one out of the list.
        GRDListOb* following = cell->pNextDListOb();
        followEdge(node, static_cast<GREdge*>(cell->pObject()));
        cell = following;
    }
}

void GRTraversal::followEdge(GRNode* node, GREdge* edge)
{
    GRNode* other = otherEnd(edge, node);
    // In mode 2 an edge appears in the lists of both its ends; the mark lets it be followed once.
    // An edge to a node outside the run stays unmarked.
    if (isTraversed(edge) || !isPartOfRun(this, other))
        return;
    // The mark must be set before the calls below, since they decide by the child's remaining
    // untraversed edges whether it is ready.
    setTraversed(edge, true);
    if (isTouched(other))
        touched(node, other, edge);
    else
        unTouched(node, other, edge);
}

void GRTraversal::vUnTouchedWithEdge(GRNode* parent, GRNode* child, GREdge*)
{
    vUnTouched(parent, child);
}

void GRTraversal::actOnUnFiredChild(GRNode*, GRNode* child, GREdge*)
{
    GRDListOb* cell = unFiredQDList_.addIntoDList(nullptr, child);
    // The remembered cell spares removeFromUnFired a search, and while set it tells
    // findLocalCycleEdge that the node is waiting.
    pTravInfo(child)->unFiredCell_ = cell;
}

void GRTraversal::actOnReadyChild(GRNode*, GRNode* child, GREdge*)
{
    traversalQDList_.addIntoDList(traversalQDList_.pLastDListOb(), child);
}

void GRTraversal::actOnNowReadyChild(GRNode* parent, GRNode* child, GREdge* edge)
{
    removeFromUnFired(child);
    actOnReadyChild(parent, child, edge);
}

void GRTraversal::removeFromUnFired(GRNode* node)
{
    GRTravInfo* record = pTravInfo(node);
    GRDListOb* cell = record->unFiredCell_;
    if (!cell)
        cell = unFiredQDList_.searchDList(node);
    if (cell)
        delete unFiredQDList_.removeFromDList(cell);
    record->unFiredCell_ = nullptr;
}

void GRTraversal::vTouchedWithEdge(GRNode* parent, GRNode* child, GREdge*)
{
    vTouched(parent, child);
}

void GRTraversal::vPostRecursion(GRNode*, GRNode*)
{
}

void GRTraversal::vConnectedSubDigraph(GRNode*)
{
}

void GRTraversal::vDisconnectedSubDigraph(GRNode*)
{
}

GRDListOb* GRTraversal::chooseDisconnectedSubDigraphRoot()
{
    return moreUnTouchedNodes();
}

bool GRTraversal::deferTouchedAfterChild(GRNode*, GRNode*, GREdge*)
{
    return false;
}

void GRTraversal::traverse()
{
    if (!digraph_)
        return;
    preInitTopologicalSort();
    // The run goes on while nodes are queued, waiting or still untouched. Waiting nodes are
    // started before new roots, as disconnectedSubDigraph is called only when connectedSubDigraph
    // finds none.
    while (continueTraversal()
        && (traversalQDList_.pFirstDListOb() || unFiredQDList_.pFirstDListOb() || moreUnTouchedNodes())) {
        traversalAllInQueue();
        if (continueTraversal() && !connectedSubDigraph())
            disconnectedSubDigraph();
    }
    postInitTopologicalSort();
}

void GRTraversal::traverseTopologically()
{
    int saved = topological_;
    // The setting holds for this run only and is put back afterwards.
    topological_ = 1;
    traverse();
    topological_ = saved;
}

void GRTraversal::traversalAllInQueue()
{
    while (continueTraversal()) {
        GRDListOb* cell = traversalQDList_.pFirstDListOb();
        if (!cell)
            return;
        auto* node = static_cast<GRNode*>(cell->pObject());
        // The node leaves the queue before it is expanded. Children are appended at the back,
        // which gives breadth-first order.
        delete traversalQDList_.removeFromDList(cell);
        traversalWrapper(node);
    }
}

void GRTraversal::reverseWaitingEdges(GRNode* node)
{
    if (seedMode_ != 3) {
        node->reverseUnTraversedIncomingEdges(&reversedEdgeDList_);
        return;
    }
    // Mode 3 waits for out-edges: the mirror of reverseUnTraversedIncomingEdges.
    std::vector<GREdge*> outEdges;
    // The edges are collected first because reversing one changes the out-edge list being read.
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
        outEdges.push_back(edge);
    for (GREdge* edge : outEdges) {
        if (isTraversed(edge))
            continue;
        // No node lies behind an unconnected pad, so the edge is marked as done instead of being
        // reversed.
        if (!edge->pToPad()->connected()) {
            setTraversed(edge, true);
            continue;
        }
        GREdge* reversed = edge;
        // A path edge is reversed through the edge that owns its path, and that owner is what gets
        // listed for turning back.
        if (edge->isPathEdge())
            reversed = edge->pParentPathDigraph()->pOwnerEdge();
        reversed->reverse();
        reversedEdgeDList_.addIntoDList(reversedEdgeDList_.pLastDListOb(), reversed);
    }
}

// Starts a waiting node although some of its edges are untraversed, preferably one on a cycle.
// With A to B, B to C and C to B in mode 1, B waits for C; the search from B finds the edge C to
// B, which is reversed, so B can be queued and C follows it. Returns 0 when nothing waits.
int GRTraversal::connectedSubDigraph()
{
    GRDListOb* cell = nullptr;
    if (GREdge* edge = findLocalCycleEdge()) {
        // This is the node the search started from. Mode 3 searches against the edges, so there
        // the closing edge leaves that node instead of entering it.
        GRNode* chosen = seedMode_ == 3 ? edge->pFromNode() : edge->pToNode();
        cell = pTravInfo(chosen)->unFiredCell_;
        if (!cell)
            cell = unFiredQDList_.searchDList(chosen);
        if (!cell)
            return 0;
    } else {
        cell = unFiredQDList_.pFirstDListOb();
        if (!cell)
            return 0;
    }
    auto* node = static_cast<GRNode*>(cell->pObject());
    reverseWaitingEdges(node);
    // The cell is moved to the queue, not deleted, and the record must forget it, or the node
    // would still count as waiting.
    unFiredQDList_.removeFromDList(cell);
    pTravInfo(node)->unFiredCell_ = nullptr;
    traversalQDList_.insertIntoDList(traversalQDList_.pLastDListOb(), cell);
    vConnectedSubDigraph(node);
    return 1;
}

void GRTraversal::disconnectedSubDigraph()
{
    GRDListOb* cell = chooseDisconnectedSubDigraphRoot();
    if (!cell) {
        // The null call tells the hook that no untouched node is left.
        vDisconnectedSubDigraph(nullptr);
        return;
    }
    auto* root = static_cast<GRNode*>(cell->pObject());
    // A root picked here may still have untraversed edges it would wait for; they are reversed so
    // that it can come first.
    if (topological_ == 1)
        reverseWaitingEdges(root);
    traversalQDList_.addIntoDList(traversalQDList_.pLastDListOb(), root);
    setTouched(root, true);
    vUnTouchedWithEdge(nullptr, root, nullptr);
    vDisconnectedSubDigraph(root);
}

GREdge* GRTraversal::findLocalCycleEdge()
{
    for (GRNode* node : GRDListObjects<GRNode>(unFiredQDList_)) {
        localTouchedNodeDList_.deleteAllFromDList();
        GREdge* edge = findLocalCycleEdge(node, node);
        // The search borrows the touched marks. They are cleared before the next start, or these
        // nodes would pass for visited and be dropped by moreUnTouchedNodes.
        for (GRNode* local : GRDListObjects<GRNode>(localTouchedNodeDList_))
            setTouched(local, false);
        if (edge)
            return edge;
    }
    return nullptr;
}

GREdge* GRTraversal::findLocalCycleEdge(GRNode* start, GRNode* from)
{
    // A depth-first search along untraversed edges (against them in mode 3) for
    // an edge back into the start node. The edges of the current path carry the
    // traversed mark, which each branch clears again when it is done.
    const bool backward = seedMode_ == 3;
    auto edgesOf
        = [backward](GRNode* node) { return backward ? node->pInEdgeDList() : node->pOutEdgeDList(); };
    // One level of the path: the next edge to try and the edge that led here, null for the start
    // node.
    struct Step {
        GRDListOb* cursor;
        GREdge* via;
    };
    std::vector<Step> path;
    path.push_back({edgesOf(from)->pFirstDListOb(), nullptr});
    GREdge* found = nullptr;
    while (!path.empty() && !found) {
        Step& step = path.back();
        if (!step.cursor) {
            if (step.via)
                setTraversed(step.via, false);
            path.pop_back();
            continue;
        }
        auto* edge = static_cast<GREdge*>(step.cursor->pObject());
        // The cursor moves on before a push, because a push may relocate the vector and leave the
        // step reference dangling.
        step.cursor = step.cursor->pNextDListOb();
        GRNode* next = backward ? edge->pFromNode() : edge->pToNode();
        if (isTraversed(edge) || edge->isReflexive() || !isPartOfRun(this, next))
            continue;
        setTraversed(edge, true);
        if (next == start) {
            found = edge;
            setTraversed(edge, false);
            break;
        }
        if (!isTouched(next)) {
            localTouchedNodeDList_.addIntoDList(localTouchedNodeDList_.pLastDListOb(), next);
            setTouched(next, true);
            path.push_back({edgesOf(next)->pFirstDListOb(), edge});
        } else if (pTravInfo(next)->unFiredCell_) {
            path.push_back({edgesOf(next)->pFirstDListOb(), edge});
        } else {
            // The node was already handled by the run or searched from this start, so the edge
            // leads nowhere new.
            setTraversed(edge, false);
        }
    }
    // After a find the path is still on the stack, and its edges must lose their marks so that the
    // run can follow them later.
    for (Step& step : path) {
        if (step.via)
            setTraversed(step.via, false);
    }
    return found;
}

void GRTraversal::markTouched(GRDList* nodes)
{
    for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
        setTouched(node, true);
        // Seeds are announced like reached nodes, with a null parent and edge.
        vUnTouchedWithEdge(nullptr, node, nullptr);
    }
}

void GRTraversal::markAllReflexivesTraversed(GRBDigraph* digraph)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        if (edge->isReflexive())
            setTraversed(edge, true);
    }
}

void GRTraversal::unTouched(GRNode* parent, GRNode* child, GREdge* edge)
{
    // The touched mark and the parent are set before the hook runs. The parent is the node that
    // reached the child first; later arrivals go through touched and do not change it.
    setTouched(child, true);
    pTravInfo(child)->pParent(parent);
    vUnTouchedWithEdge(parent, child, edge);
    if (topological_ == 1
        && ((seedMode_ == 1 && child->unTraversedInEdges())
            || (seedMode_ == 3 && child->unTraversedOutEdges())))
        actOnUnFiredChild(parent, child, edge);
    else
        actOnReadyChild(parent, child, edge);
}

void GRTraversal::touched(GRNode* parent, GRNode* child, GREdge* edge)
{
    bool deferred = false;
    // The edge just followed is already marked, so this holds once the last awaited edge has
    // arrived.
    if (topological_ == 1
        && ((seedMode_ == 1 && !child->unTraversedInEdges())
            || (seedMode_ == 3 && !child->unTraversedOutEdges()))) {
        actOnNowReadyChild(parent, child, edge);
        deferred = deferTouchedAfterChild(parent, child, edge);
    }
    // When deferral is reported, vTouchedWithEdge is not called here.
    if (!deferred)
        vTouchedWithEdge(parent, child, edge);
}

GRTravInfo* GRTraversal::pTravInfo(GRNode* node) const
{
    return static_cast<GRTravInfo*>(node->pIUserField());
}

void GRTraversal::pTravInfo(GRNode* node, GRTravInfo* record)
{
    // Records stack up: the former user field is kept in the new record, with a note of whether it
    // was itself a record, so that nested traversals can share a node.
    record->pHistoryIUserField(node->pIUserField());
    record->historyIsTravInfo(hasRecordMark(node) ? 1 : 0);
    node->pIUserField(record);
    setRecordMark(node, true);
}

void GRTraversal::deleteTravInfoOfNode(GRNode* node)
{
    if (!hasRecordMark(node))
        return;
    GRTravInfo* record = pTravInfo(node);
    // A record of another traversal on top is left alone, so nested traversals must take theirs
    // off in reverse order.
    if (record->pOwnerTraversal() != this)
        return;
    setRecordMark(node, record->historyIsTravInfo() != 0);
    node->pIUserField(record->pHistoryIUserField());
    delete record;
}
