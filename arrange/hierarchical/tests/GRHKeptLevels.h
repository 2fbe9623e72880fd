#pragma once

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <utility>
#include <vector>

// A digraph of `n` nodes and the given arcs whose layered run keeps its
// levels afterwards, to be looked at.
struct GRHKeptLevels {
    GRDigraph digraph{nullptr, 0};
    std::vector<GRNode*> nodes;
    std::vector<GREdge*> edges;

    GRHKeptLevels(int n, const std::vector<std::pair<int, int>>& arcs)
    {
        for (int i = 0; i < n; ++i)
            nodes.push_back(digraph.addNode());
        for (auto [a, b] : arcs)
            edges.push_back(digraph.addEdge(nodes[a], nodes[b]));
        pHTailor(pIHDigraph(&digraph))->discardHLevels(0);
    }
};
