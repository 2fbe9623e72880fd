// Self-loops and parallel edges: bent at once, so that their bends are spring
// nodes like any other. Nodes without edges: put back beside the drawing.
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/symmetric/GRSGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

void GRSGraph::preprocessReflexiveEdges()
{
    if (GRDigraph* digraph = pDigraph()) {
        std::vector<GREdge*> loops;
        GRDList* edges = digraph->pEdgeDList();
        for (GRDListOb* cell = edges->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(cell->pObject());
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
        for (GRDListOb* cell = partition->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            pathForEdge(static_cast<GREdge*>(cell->pObject()), 1);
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
    std::vector<GRNode*> nodes;
    long widest = 0;
    long sides = 0;
    for (GRDListOb* cell = loose->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        nodes.push_back(node);
        widest = std::max(widest, node->width());
        sides += std::min(node->width(), node->height());
    }
    const long gap = std::max(8L, sides / long(nodes.size()) / 2);
    const double count = double(nodes.size());
    long rowWidth = long(std::ceil(std::sqrt(count))) * (widest + gap);
    long left = 0;
    long top = 0;
    if (digraph->numberOfNodes() > 0) {
        digraph->updateBounds();
        const GRRect* bounds = digraph->pBoundingRect();
        left = bounds->x() - bounds->width() / 2;
        top = bounds->y() - bounds->height() / 2 - gap;
        rowWidth = std::max(rowWidth, bounds->width());
    }
    // Rows from left to right, each under the one before.
    long at = left;
    long rowHeight = 0;
    for (GRNode* node : nodes) {
        if (at > left && at + node->width() > left + rowWidth) {
            top -= rowHeight + gap;
            at = left;
            rowHeight = 0;
        }
        node->moveTo(at + node->width() / 2, top - node->height() / 2);
        at += node->width() + gap;
        rowHeight = std::max(rowHeight, node->height());
    }
}
