// Edge paths, pads, occlusion and drawing order: the finishing steps that turn
// positioned nodes into a drawing.
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRDrawOrder.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/GRStyleEdge.h"
#include "gr/framework/GRStylePathDigraph.h"

namespace {

// Applies the action to the digraph's own path list, not a copy; a null digraph is simply skipped.
template <class Action> void forEachPath(GRDigraph* digraph, Action action)
{
    if (!digraph)
        return;
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList()))
        action(path);
}

// Paths without a style view are passed over, so the action can use its argument without a null
// test.
template <class Action> void forEachPathView(GRDigraph* digraph, Action action)
{
    forEachPath(digraph, [&](GRPathDigraph* path) {
        if (GRStylePathDigraph* view = path->pStylePathDigraph())
            action(view);
    });
}

} // namespace

void GRStyleDigraph::pathsForEachEdge()
{
    GRDigraph* digraph = pDigraph();
    if (digraph) {
        GRDList* edges = digraph->pEdgeDList();
        // With path generation on, an existing path is kept and converted. Otherwise old paths are
        // thrown away and each edge is given a fresh path of one straight segment.
        if (pExpert()->generatePaths()) {
            for (GREdge* edge : GRDListObjects<GREdge>(*edges))
                pathForEdge(edge, 0);
        } else {
            // Old paths go first, so that bends from an earlier run do not survive under the new
            // segments.
            digraph->discardPathDigraphs();
            for (GRDListOb* cell = edges->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
                auto* edge = static_cast<GREdge*>(cell->pObject());
                // The edge is taken off its nodes before its path is connected, so the segment
                // takes its place there instead of joining it.
                edge->disconnectIfConnected();
                GRPathDigraph* path = digraph->addPathDigraph(edge);
                if (!path)
                    continue;
                path->addEdge(edge->pFromNode(), edge->pToNode());
                path->connect();
            }
        }
    }
    progress(3);
}

// Returns the edge's path, making one if it is missing or empty, or null if there is no digraph or
// edge or the path cannot be made. The mode is passed on for a new segment; segments that already
// exist are converted with 0 whatever the mode. Mode 3 leaves the path disconnected, other modes
// connect it through the edge's view.
GRPathDigraph* GRStyleDigraph::pathForEdge(GREdge* edge, int mode)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !edge)
        return nullptr;
    GRPathDigraph* path = edge->pChildPathDigraph();
    if (path && path->numberOfEdges() > 0) {
        if (GRStylePathDigraph* view = path->pStylePathDigraph()) {
            GRDList* segments = path->pEdgeDList();
            for (GRDListOb* cell = segments->pLastDListOb(); cell;) {
                // The previous cell is read before the conversion, which may change the segment
                // list around the current one. Walking from the end also keeps segments added
                // behind the cell out of the loop.
                GRDListOb* previous = cell->pPrevDListOb();
                view->convertLongSpanEdge(static_cast<GREdge*>(cell->pObject()), 0);
                cell = previous;
            }
        }
    } else {
        // A path that exists but has no edges is reused, so the edge does not get a second one.
        if (!path)
            path = digraph->addPathDigraph(edge);
        if (!path)
            return nullptr;
        GREdge* segment = path->addEdge(edge->pFromNode(), edge->pToNode());
        // If there is no view or no segment, the conversion is skipped and the path is returned as
        // it stands.
        if (GRStylePathDigraph* view = path->pStylePathDigraph(); view && segment)
            view->convertLongSpanEdge(segment, mode);
    }
    if (mode == 3) {
        path->disconnect();
    } else if (GRStyleEdge* view = edge->pStyleEdge()) {
        view->connectPath();
    }
    return path;
}

void GRStyleDigraph::connectDisconnectedPaths()
{
    forEachPath(pDigraph(), [](GRPathDigraph* path) { path->connect(); });
    yield();
}

void GRStyleDigraph::disconnectConnectedPaths()
{
    forEachPath(pDigraph(), [](GRPathDigraph* path) { path->disconnect(); });
    progress(1);
}

void GRStyleDigraph::connectDisconnectedEdges()
{
    // The connecting itself is left to the overload that takes a list, so the same walk also
    // serves lists other than the digraph's own.
    if (GRDigraph* digraph = pDigraph())
        connectDisconnectedEdges(digraph->pEdgeDList());
    progress(1);
}

void GRStyleDigraph::connectDisconnectedEdges(GRDList* edges)
{
    if (!edges)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*edges))
        edge->connectIfDisconnected();
}

void GRStyleDigraph::disconnectConnectedEdges(GRDList* edges)
{
    if (!edges)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*edges))
        edge->disconnectIfConnected();
}

void GRStyleDigraph::sortNodesInPaths()
{
    forEachPath(pDigraph(), [](GRPathDigraph* path) { path->sortNodes(); });
    progress(3);
}

void GRStyleDigraph::positionPads()
{
    GRStyleBDigraph::positionPads();
    forEachPathView(pDigraph(), [](GRStylePathDigraph* view) { view->positionPads(); });
    progress(2);
}

void GRStyleDigraph::occlude()
{
    if (pTailor()->occlude()) {
        GRStyleBDigraph::occlude();
        forEachPathView(pDigraph(), [](GRStylePathDigraph* view) { view->occlude(); });
    }
    progress(2);
}

void GRStyleDigraph::setDrawingOrder()
{
    if (pTailor()->generateDrawingLists()) {
        // Nodes come first because setDigraphDrawingOrder() walks the node drawing list that this
        // call fills.
        setNodeDrawingOrder();
        setEdgeDrawingOrder();
        setDigraphDrawingOrder();
    }
    progress(2);
}

void GRStyleDigraph::setNodeDrawingOrder()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !pTailor()->generateDrawingLists())
        return;
    GRDList* drawNodes = digraph->pDrawNodeDList();
    // The list is rebuilt from the digraph's nodes, so nodes that have gone since the last run
    // drop out of it and none is listed twice.
    drawNodes->deleteAllFromDList();
    GRDList* nodes = digraph->pNodeDList();
    for (GRDListOb* cell = nodes->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        digraph->appendToDrawNodeDList(static_cast<GRNode*>(cell->pObject()));
    GRNDrawQSDList().qsortDList(drawNodes);
    setPathNodeDrawingOrder();
    yield();
}

void GRStyleDigraph::setEdgeDrawingOrder()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !pTailor()->generateDrawingLists())
        return;
    // The paths put their own drawing lists in order first, because those lists may be copied into
    // the digraph's list below.
    setPathEdgeDrawingOrder();
    GRDList* drawEdges = digraph->pDrawEdgeDList();
    const long paths = digraph->pPathDigraphDList()->itemsInDList();
    // Every edge is drawn through its path: the list is made of the paths'.
    if (paths >= 1 && paths >= digraph->numberOfEdges()) {
        drawEdges->deleteAllFromDList();
        forEachPath(
            digraph, [drawEdges](GRPathDigraph* path) { drawEdges->copyDList(path->pDrawEdgeDList()); });
    }
    yield();
    // Sorting comes after the choice above, so it applies to the list whichever way it was made.
    GREDrawQSDList().qsortDList(drawEdges);
    yield();
}

void GRStyleDigraph::setPathNodeDrawingOrder()
{
    if (!pTailor()->generateDrawingLists())
        return;
    forEachPathView(pDigraph(), [](GRStylePathDigraph* view) { view->setNodeDrawingOrder(); });
}

void GRStyleDigraph::setPathEdgeDrawingOrder()
{
    forEachPathView(pDigraph(), [](GRStylePathDigraph* view) { view->setEdgeDrawingOrder(); });
}

void GRStyleDigraph::setDigraphDrawingOrder()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !pTailor()->generateDrawingLists())
        return;
    GRDList* drawn = digraph->pDrawDigraphDList();
    // Clearing comes before the early return, so a manager with fewer than two digraphs leaves an
    // empty list and not a stale one.
    drawn->deleteAllFromDList();
    GRNavigationMgr* manager = digraph->pNavigationMgr();
    if (!manager || manager->pDigraphDList()->itemsInDList() < 2)
        return;
    // Collapsed digraphs are drawn in the order of the nodes that show them.
    GRDList collapsed;
    for (GRDListOb* cell = digraph->pDrawNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        static_cast<GRNode*>(cell->pObject())->buildCollapsedDigraphDList(&collapsed);
        // Moving the entries to the end keeps the order of the nodes and hands the scratch list on
        // to the next node.
        drawn->moveDList(drawn->pLastDListOb(), &collapsed);
    }
}

GRNode* GRStyleDigraph::insertNodeIntoDrawingList(GRNode* node)
{
    // The node is returned whether or not it was listed, so a caller can use the result without
    // knowing the setting.
    if (pTailor()->generateDrawingLists())
        GRStyleBDigraph::insertNodeIntoDrawingList(node);
    return node;
}

GREdge* GRStyleDigraph::insertEdgeIntoDrawingList(GREdge* edge)
{
    if (pTailor()->generateDrawingLists())
        GRStyleBDigraph::insertEdgeIntoDrawingList(edge);
    return edge;
}

void GRStyleDigraph::drawInsertPathDigraph(GREdge*, GRPathDigraph* path)
{
    GRDigraph* digraph = pDigraph();
    GRTailor* tailor = pTailor();
    if (!digraph || !path || !tailor->generateDrawingLists())
        return;
    // The path's entries are copied into the digraph's list without a sort; the full order comes
    // from setEdgeDrawingOrder(). Path nodes are added just when their own setting is on.
    digraph->pDrawEdgeDList()->copyDList(path->pDrawEdgeDList());
    if (tailor->generatePathNodeDrawingLists())
        digraph->pDrawNodeDList()->copyDList(path->pDrawNodeDList());
}

void GRStyleDigraph::removePathDigraph(GRPathDigraph*)
{
}

void GRStyleDigraph::drawRemovePathDigraph(GRPathDigraph* path)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !path)
        return;
    GRDList* drawEdges = digraph->pDrawEdgeDList();
    for (GRDListOb* cell = path->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        // The search hands back the list cell, which then belongs to this code and is deleted; the
        // segment itself is not. A segment that is not listed gives null and is skipped.
        if (GRDListOb* listed = drawEdges->searchAndRemoveFromDList(cell->pObject()))
            delete listed;
    }
}

void GRStyleDigraph::updateBoundsOfPaths(GRRect* rect)
{
    if (!rect)
        return;
    forEachPath(pDigraph(), [rect](GRPathDigraph* path) { path->updateBoundsOfRect(rect); });
}
