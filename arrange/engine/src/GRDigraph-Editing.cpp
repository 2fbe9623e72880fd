// Editing a selection of a digraph through a clipboard digraph: cut, copy,
// duplicate, clear and paste. A selection is a list of nodes and a list of
// edges; bend nodes and segments stand for the bent edge that owns them.
#include "GRDigraphStyle.h"
#include "GRMarks.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"

#include <unordered_set>
#include <vector>

namespace {

GREdge* standIn(GREdge* edge)
{
    if (edge->isPathEdge())
        return edge->pParentPathDigraph()->pOwnerEdge();
    return edge;
}

void append(GRDList* list, GRObject* object)
{
    list->addIntoDList(list->pLastDListOb(), object);
}

// Reconnects the copies' paths and sets their drawing order; the lists asked
// for are given the copies.
void settleCopies(GRDigraph* copies, GRDList* newNodes, GRDList* newEdges)
{
    copies->connectDisconnectedPaths();
    copies->disconnectConnectedPaths();
    copies->setDrawingOrder();
    if (newNodes) {
        newNodes->deleteAllFromDList();
        newNodes->copyDList(copies->pNodeDList());
    }
    if (newEdges) {
        newEdges->deleteAllFromDList();
        newEdges->copyDList(copies->pEdgeDList());
    }
}

// Empties the result and calls visit(edge, fromIn, toIn) for each edge of the
// digraph, saying which of its ends are among the nodes; every node is
// untouched after.
template <class Visit> void forEachEdgeAt(GRDigraph& digraph, GRDList& nodes, GRDList& result, Visit visit)
{
    result.deleteAllFromDList();
    digraph.markAllNodesUnTouched();
    for (GRNode* node : GRDListObjects<GRNode>(nodes))
        setTouched(node, true);
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph.pEdgeDList())) {
        GRNode* from = edge->pFromNode();
        GRNode* to = edge->pToNode();
        visit(edge, from && isTouched(from), to && isTouched(to));
    }
    for (GRNode* node : GRDListObjects<GRNode>(nodes))
        setTouched(node, false);
}

// Moves the listed objects that the predicate accepts behind the others, in the
// order of the digraph's own list.
template <class T, class Accept> void sortIntoOrderOf(GRDList* list, GRDList* order, Accept accept)
{
    std::unordered_set<GRObject*> members;
    for (GRDListOb* cell : GRDListCells(*list)) {
        auto* object = static_cast<T*>(cell->pObject());
        if (accept(object) && members.insert(object).second)
            delete list->removeFromDList(cell);
    }
    GRDList sorted;
    for (T* object : GRDListObjects<T>(*order)) {
        if (members.erase(object))
            append(&sorted, object);
    }
    list->moveDList(list->pLastDListOb(), &sorted);
}

} // namespace

void GRDigraph::buildTopologicalObjectLists(
    GRDList* nodes, GRDList* edges, GRDList* nodesOut, GRDList* edgesOut, int sortNodes, int sortEdges)
{
    if (!nodes || !edges || !nodesOut || !edgesOut)
        return;
    markAllEdgesUnTraversed();
    nodesOut->deleteAllFromDList();
    edgesOut->deleteAllFromDList();
    std::unordered_set<GRNode*> listed;
    auto takeEdge = [edgesOut](GREdge* edge) {
        if (edge && !isTraversed(edge)) {
            append(edgesOut, edge);
            setTraversed(edge, true);
        }
    };
    for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
        if (!node || node->pDigraph() != this)
            continue;
        if (node->isPathNode())
            takeEdge(static_cast<GRPathDigraph*>(node->pParentBDigraph())->pOwnerEdge());
        else if (listed.insert(node).second)
            append(nodesOut, node);
    }
    yield();
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        if (edge && edge->pDigraph() == this)
            takeEdge(standIn(edge));
    }
    yield();
    if (sortNodes)
        sortTopologicalNodeList(nodesOut);
    if (sortEdges)
        sortTopologicalEdgeList(edgesOut);
    markAllEdgesUnTraversed();
    yield();
}

void GRDigraph::sortTopologicalNodeList(GRDList* nodes)
{
    if (!nodes)
        return;
    sortIntoOrderOf<GRNode>(nodes, pNodeDList(),
        [this](GRNode* node) { return node->pParentBDigraph() == static_cast<GRBDigraph*>(this); });
}

void GRDigraph::sortTopologicalEdgeList(GRDList* edges)
{
    if (!edges)
        return;
    sortIntoOrderOf<GREdge>(edges, pEdgeDList(), [this](GREdge* edge) {
        return isTraversed(edge) && edge->pParentBDigraph() == static_cast<GRBDigraph*>(this);
    });
}

void GRDigraph::findEdgesBetweenNodes(GRDList* nodes, GRDList* result)
{
    if (!nodes || !result)
        return;
    forEachEdgeAt(*this, *nodes, *result, [result](GREdge* edge, bool fromIn, bool toIn) {
        if (fromIn && toIn)
            append(result, edge);
    });
}

void GRDigraph::prepareNodesToBeCut(GRDList* nodes, GRDList* result)
{
    if (!nodes || !result)
        return;
    forEachEdgeAt(*this, *nodes, *result, [result](GREdge* edge, bool fromIn, bool toIn) {
        if (fromIn && toIn)
            append(result, edge);
        else if (fromIn)
            edge->disconnect(1, 1);
        else if (toIn)
            edge->disconnect(2, 1);
    });
}

void GRDigraph::cut(GRDList* nodes, GRDList* edges, GRDigraph* clip)
{
    // Cutting into the digraph itself would empty it before reading the selection.
    if (!nodes || !edges || !clip || clip == this)
        return;
    clip->emptyTopology();
    GRDList cutNodes;
    GRDList cutEdges;
    buildTopologicalObjectLists(nodes, edges, &cutNodes, &cutEdges, 1, 1);
    for (GREdge* edge : GRDListObjects<GREdge>(cutEdges))
        removeEdge(edge);
    yield();
    // A removed node keeps its other edges; they travel with it into the clip.
    for (GRNode* node : GRDListObjects<GRNode>(cutNodes)) {
        removeNode(node);
        clip->insertNode(node);
    }
    yield();
    for (GREdge* edge : GRDListObjects<GREdge>(cutEdges))
        clip->insertEdge(edge, edge->pFromNode(), edge->pToNode());
    yield();
}

void GRDigraph::copy(GRDList* nodes, GRDList* edges, GRDigraph* clip)
{
    if (!nodes || !edges || !clip || clip == this)
        return;
    clip->emptyTopology();
    GRDList copiedNodes;
    GRDList copiedEdges;
    buildTopologicalObjectLists(nodes, edges, &copiedNodes, &copiedEdges, 1, 1);
    if (copiedNodes.pFirstDListOb() || copiedEdges.pFirstDListOb())
        nullInternalUserFields();
    for (GRNode* node : GRDListObjects<GRNode>(copiedNodes)) {
        GRNode* copy = clip->addNode();
        copy->vCopy(node);
        node->pIUserField(copy);
        copy->shallowCopyNavigationRelationships(node);
        // A copy of a collapsed node has the size the node had before.
        if (GRRect* history = node->pQueryHistoryRect(); history && node->hasCollapsedDigraphs())
            copy->resize(history->width(), history->height());
    }
    yield();
    // Only a node of this digraph holds its copy in the internal user field.
    auto copyOf = [this](GRNode* node) -> GRNode* {
        if (!node || node->pParentBDigraph() != static_cast<GRBDigraph*>(this))
            return nullptr;
        return static_cast<GRNode*>(node->pIUserField());
    };
    for (GREdge* edge : GRDListObjects<GREdge>(copiedEdges)) {
        GRNode* from = copyOf(edge->pFromNode());
        GRNode* to = copyOf(edge->pToNode());
        if (from && to) {
            GREdge* copy = clip->addEdge(from, to);
            copy->vCopy(edge);
            if (GRPathDigraph* path = edge->pChildPathDigraph()) {
                if (GRPathDigraph* pathCopy = clip->addPathDigraph(copy))
                    pathCopy->vCopy(path);
            }
            copy->shallowCopyNavigationRelationships(edge);
        }
        yield();
    }
    clip->nullInternalUserFields();
    nullInternalUserFields();
    yield();
}

void GRDigraph::duplicate(GRDList* nodes, GRDList* edges, GRDList* newNodes, GRDList* newEdges)
{
    GRDigraph* copies = newDigraph();
    copy(nodes, edges, copies);
    const long count = copies->numberOfNodes();
    if (count == 0 && copies->numberOfEdges() == 0) {
        delete copies;
        return;
    }
    if (count >= 1) {
        long widths = 0;
        long heights = 0;
        copies->sumOfWidthsAndHeights(widths, heights);
        copies->move(widths / (2 * count), -heights / (2 * count));
    }
    settleCopies(copies, newNodes, newEdges);
    moveDigraph(copies);
    yield();
    delete copies;
}

void GRDigraph::clear(GRDList* nodes, GRDList* edges)
{
    if (!nodes || !edges)
        return;
    GRDList clearedNodes;
    GRDList clearedEdges;
    buildTopologicalObjectLists(nodes, edges, &clearedNodes, &clearedEdges, 0, 0);
    for (GREdge* edge : GRDListObjects<GREdge>(clearedEdges))
        discardEdge(edge);
    yield();
    for (GRNode* node : GRDListObjects<GRNode>(clearedNodes))
        discardNode(node);
    yield();
}

void GRDigraph::paste(GRDigraph* clip, long x, long y, GRDList* newNodes, GRDList* newEdges)
{
    if (!clip)
        return;
    // A clip edge may remember a node that has been deleted since the cut: the
    // test compares pointers with this digraph's nodes and never follows one.
    std::unordered_set<const GRNode*> here;
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList()))
        here.insert(node);
    auto canReattach = [&here](GRPad* pad) { return pad->connected() || here.count(pad->pNode()) != 0; };
    for (GREdge* edge : GRDListObjects<GREdge>(*clip->pDisconnectedEdgeDList())) {
        if (!canReattach(edge->pFromPad()) || !canReattach(edge->pToPad()))
            clip->discardEdge(edge);
    }
    // The copy finds a remembered node's copy through its internal user field.
    nullInternalUserFields();
    GRDigraph* copies = newDigraph();
    copies->vCopy(clip);
    copies->moveTo(x, y);
    settleCopies(copies, newNodes, newEdges);
    std::vector<GREdge*> reattaching;
    for (GREdge* edge : GRDListObjects<GREdge>(*copies->pDisconnectedEdgeDList()))
        reattaching.push_back(edge);
    moveDigraph(copies);
    delete copies;
    // Keep only the edges that found both their nodes: repairTopology deletes the rest.
    std::vector<GREdge*> reattached;
    for (GREdge* edge : reattaching) {
        if (edge->pFromPad()->connected() && edge->pToPad()->connected())
            reattached.push_back(edge);
    }
    repairTopology(nullptr);
    for (GREdge* edge : reattached) {
        if (edge->pChildPathDigraph())
            placePathPads(edge->pChildPathDigraph());
    }
    yield();
}
