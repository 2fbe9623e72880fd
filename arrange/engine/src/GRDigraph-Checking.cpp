// Checking and repairing a digraph's topology before a layout, and the list
// of all nodes that the traversals walk.
#include "GRDigraphStyle.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"

int GRDigraph::validTopology()
{
    auto belongsHere = [this](GRNode* node) {
        return node && node->pDigraph() == this && node->pParentBDigraph() == static_cast<GRBDigraph*>(this);
    };
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList())) {
        if (!belongsHere(node))
            return 0;
    }
    for (GREdge* edge : GRDListObjects<GREdge>(*pEdgeDList())) {
        if (edge->pDigraph() != this || edge->pParentBDigraph() != static_cast<GRBDigraph*>(this))
            return 0;
        if (!edge->pFromPad()->connected() || !edge->pToPad()->connected())
            return 0;
        if (!belongsHere(edge->pFromNode()) || !belongsHere(edge->pToNode()))
            return 0;
    }
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*pPathDigraphDList())) {
        if (!path->validTopology())
            return 0;
    }
    return styleValidTopology(this);
}

int GRDigraph::repairTopology(GRDList* edges)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*pDisconnectedEdgeDList())) {
        if (!edges) {
            discardEdge(edge);
        } else {
            removeEdge(edge);
            edges->addIntoDList(edges->pLastDListOb(), edge);
        }
    }
    return 1;
}

void GRDigraph::buildAllNodeDList(GRDList* nodes)
{
    if (!nodes)
        return;
    nodes->deleteAllFromDList();
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList()))
        nodes->addIntoDList(nodes->pLastDListOb(), node);
    // Bend nodes come in edge order; without paths there is no edge to look at.
    if (!pPathDigraphDList()->pFirstDListOb())
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*pEdgeDList())) {
        GRPathDigraph* path = edge->pChildPathDigraph();
        if (!path)
            continue;
        GREdge* source = path->pSourceEdge();
        GREdge* target = path->pTargetEdge();
        if ((source && source->pFromPad()->connected()) || (target && target->pToPad()->connected())) {
            for (GRNode* bend : GRDListObjects<GRNode>(*path->pNodeDList()))
                nodes->addIntoDList(nodes->pLastDListOb(), bend);
        }
    }
}

// The current style view knows whether a bent edge is drawn by its path or by
// itself, so it does the switching.
void GRDigraph::connectDisconnectedPaths()
{
    applyStyleSwitch(this, StyleSwitch::connectPaths);
}

void GRDigraph::disconnectConnectedPaths()
{
    applyStyleSwitch(this, StyleSwitch::disconnectPaths);
}

void GRDigraph::connectDisconnectedEdges()
{
    applyStyleSwitch(this, StyleSwitch::connectEdges);
}

void GRDigraph::disconnectConnectedEdges()
{
    applyStyleSwitch(this, StyleSwitch::disconnectEdges);
}
