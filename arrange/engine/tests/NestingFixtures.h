#pragma once

// Nested digraphs for the nesting tests: a manager holding digraphs a, b and
// c, where node a1 of a navigates to b and node b1 of b navigates to c.
// Every digraph is a chain of two nodes, laid out once in the line style.

#include "LineStyle.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNode.h"
#include "gr/GRTransform.h"

#include <tuple>
#include <vector>

struct NodeState {
    long x, y, width, height;
    bool operator==(const NodeState&) const = default;
};

inline NodeState stateOf(GRNode* node)
{
    return {node->pRect()->x(), node->pRect()->y(), node->pRect()->width(), node->pRect()->height()};
}

// What an edge connects and where its pads are.
struct EdgeState {
    GRNode* from;
    GRNode* to;
    long fromX, fromY, toX, toY;
    bool operator==(const EdgeState&) const = default;
};

inline EdgeState stateOf(GREdge* edge)
{
    return {edge->pFromNode(), edge->pToNode(), edge->pFromPad()->pPoint()->x(),
        edge->pFromPad()->pPoint()->y(), edge->pToPad()->pPoint()->x(), edge->pToPad()->pPoint()->y()};
}

// The world-coordinate state of every node and edge of the digraphs.
inline std::tuple<std::vector<NodeState>, std::vector<EdgeState>> snapshot(std::vector<GRDigraph*> digraphs)
{
    std::vector<NodeState> nodes;
    std::vector<EdgeState> edges;
    for (GRDigraph* digraph : digraphs) {
        for (GRDListOb* cell = digraph->pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            nodes.push_back(stateOf(static_cast<GRNode*>(cell->pObject())));
        for (GRDListOb* cell = digraph->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            edges.push_back(stateOf(static_cast<GREdge*>(cell->pObject())));
    }
    return {nodes, edges};
}

struct Nest {
    LineStyleInstalled style{0};
    GRNavigationMgr manager;
    GRDigraph* a = manager.addDigraph();
    GRDigraph* b = manager.addDigraph();
    GRDigraph* c = manager.addDigraph();
    GRNode* a1;
    GRNode* a2;
    GRNode* b1;
    GRNode* b2;
    GRNode* c1;
    GRNode* c2;

    Nest()
    {
        chain(a, a1, a2, 40, 40);
        chain(b, b1, b2, 60, 30);
        chain(c, c1, c2, 50, 20);
        manager.addNavigationRelationship(a1, b);
        manager.addNavigationRelationship(b1, c);
        manager.recalculateAll();
    }

    static void chain(GRDigraph* digraph, GRNode*& first, GRNode*& second, long width, long height)
    {
        first = digraph->addNode();
        second = digraph->addNode();
        first->resize(width, height);
        second->resize(width, height);
        digraph->addEdge(first, second);
    }
};
