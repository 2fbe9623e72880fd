// Self-loops and parallel edges: bent at once, so that their bends are spring
// nodes like any other. Nodes without edges: put back beside the drawing.
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/framework/GRRows.h"
#include "gr/symmetric/GRSGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

void GRSGraph::preprocessReflexiveEdges()
{
    if (GRDigraph* digraph = pDigraph()) {
        std::vector<GREdge*> loops;
        GRDList* edges = digraph->pEdgeDList();
        for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
            if (edge->isReflexive())
                loops.push_back(edge);
        }
        for (GREdge* loop : loops)
            pathForEdge(loop, 0);
    }
    progress(1);
}

void GRSGraph::aggregateMultiEdge(GRDList* partition)
{
    if (partition && partition->itemsInDList() >= 2) {
        for (GREdge* edge : GRDListObjects<GREdge>(*partition))
            pathForEdge(edge, 1);
    }
    yield();
}

void GRSGraph::moveMultiEdgePath(GREdge* edge, int index, int count)
{
    GRPathDigraph* path = edge ? edge->pChildPathDigraph() : nullptr;
    if (!path || !edge->isReflexive() || path->numberOfNodes() != 2) {
        GRStyleDigraph::moveMultiEdgePath(edge, index, count);
        return;
    }
    GRNode* first = static_cast<GRNode*>(path->pNodeDList()->pFirstDListOb()->pObject());
    GRNode* second = static_cast<GRNode*>(path->pNodeDList()->pLastDListOb()->pObject());
    // A stand-in edge from the first bend to the middle of both gives the
    // offsets; it joins no digraph, so the path's chain stays as it is.
    GRNode middle(pDigraph());
    middle.moveTo(first->x() + (second->x() - first->x()) / 2, first->y() + (second->y() - first->y()) / 2);
    GREdge joint(pDigraph());
    joint.pFromNode(first);
    joint.pToNode(&middle);
    const int dx = xMultiEdgeMove(&joint, index, count);
    const int dy = yMultiEdgeMove(&joint, index, count);
    joint.pFromNode(nullptr);
    joint.pToNode(nullptr);
    path->move(dx, dy);
}

void GRSGraph::prePostprocessDisconnectedNodes()
{
    GRStyleDigraph::prePostprocessDisconnectedNodes();
    GRDigraph* digraph = pDigraph();
    GRDList* loose = pProcessedDisconnectedNodeDList();
    if (!digraph || loose->itemsInDList() == 0)
        return;
    const std::vector<GRNode*> nodes = GRDListSnapshot<GRNode>(loose);
    const GRRect* drawing = nullptr;
    if (digraph->numberOfNodes() > 0) {
        digraph->updateBounds();
        drawing = digraph->pBoundingRect();
    }
    GRPlaceInRowsBelow(nodes, drawing);
}
