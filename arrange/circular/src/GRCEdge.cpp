/*
 * Keeps the circular edge lists of the end nodes in step when an edge is disconnected or connected
 * during a run. Each end is handled separately: the private methods update that node's lists, then
 * the base class does its own part. Disconnecting records in inOrOut_ which side list held the
 * edge, and a later connect uses it to put the edge back on the same side. A layout reset clears
 * that memory.
 */
#include "gr/circular/GRCEdge.h"

#include "gr/GRCopy.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/plain/GRCircular.h"

namespace {

// Only nodes that take part in a run (members of a cluster, or nodes of the
// cluster graph) keep circular edge lists.
GRCNode* runningView(GRNode* node)
{
    GRCNode* view = pICNode(node);
    return view && (view->pCluster() || view->pChildCluster()) ? view : nullptr;
}

} // namespace

GRCEdge::GRCEdge(GRSharedView* sharedView)
    : GRStyleEdge(sharedView)
{
}

GRCEdge::GRCEdge(const GRCEdge&) = default;
GRCEdge& GRCEdge::operator=(const GRCEdge&) = default;

GRCEdge::~GRCEdge() = default;

void GRCEdge::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRCEdge::preLayoutReset()
{
    inOrOut_ = 0;
    GRStyleEdge::preLayoutReset();
}

void GRCEdge::disconnect(int end)
{
    // End 1 is the from node and end 2 the to node; other values go straight to the base class.
    // The node is read from the edge before the base call.
    if (GREdge* edge = pEdge(); edge && (end == 1 || end == 2))
        privateDisconnect(end == 1 ? edge->pFromNode() : edge->pToNode());
    GRStyleEdge::disconnect(end);
}

void GRCEdge::connect(GRNode* from, GRNode* to, int end)
{
    if (GREdge* edge = pEdge(); edge && (end == 1 || end == 2))
        privateConnect(end == 1 ? from : to, end == 1 ? edge->pToNode() : edge->pFromNode());
    GRStyleEdge::connect(from, to, end);
}

void GRCEdge::privateDisconnect(GRNode* node)
{
    GRCNode* view = node ? runningView(node) : nullptr;
    GREdge* edge = pEdge();
    if (!view || !edge)
        return;
    delete view->takeCEdge(view->pCEdgeDList(), edge);
    if (GRDListOb* cell = view->takeCEdge(view->pInCEdgeDList(), edge)) {
        delete cell;
        inOrOut_ = 1;
    }
    if (GRDListOb* cell = view->takeCEdge(view->pOutCEdgeDList(), edge)) {
        delete cell;
        inOrOut_ = 2;
    }
}

void GRCEdge::privateConnect(GRNode* node, GRNode* other)
{
    GRCNode* view = node ? runningView(node) : nullptr;
    GREdge* edge = pEdge();
    if (!view || !edge)
        return;
    GRDList* all = view->pCEdgeDList();
    // An edge from a node to itself connects twice at the same node, so the second time it is
    // added only if absent.
    if (node != other || !all->searchDList(edge))
        view->addCEdge(all, edge);
    // With inOrOut_ still 0, the edge joins neither side list, only the full one.
    GRDList* side = inOrOut_ == 1 ? view->pInCEdgeDList() : inOrOut_ == 2 ? view->pOutCEdgeDList() : nullptr;
    if (side)
        view->addCEdge(side, edge);
}
