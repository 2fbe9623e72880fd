#pragma once

// Checks of an orientation: acyclic, and one source and one sink in every
// biconnected block (blocks found by a fresh biconnectivity search).

#include "GRTestGraphs.h"
#include "gr/GRBiconn.h"
#include "gr/GRGeometry.h"

#include <map>
#include <string>

// Empty when the digraph has no directed cycle; else the name of a node on one.
inline bool isAcyclic(GRDigraph* digraph)
{
    std::map<GRNode*, long> waiting;
    std::vector<GRNode*> ready;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        waiting[node] = node->inDegree();
        if (node->inDegree() == 0)
            ready.push_back(node);
    }
    std::size_t fired = 0;
    while (!ready.empty()) {
        GRNode* node = ready.back();
        ready.pop_back();
        ++fired;
        for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
            if (--waiting[edge->pToNode()] == 0)
                ready.push_back(edge->pToNode());
        }
    }
    return fired == waiting.size();
}

// For every block: the number of its nodes without an in-edge of the block and
// without an out-edge of the block; "1/1" each when the orientation is bipolar.
inline std::string sourcesAndSinksPerBlock(GRDigraph* digraph)
{
    GRBiconn search(digraph, 2);
    search.depthFirstSearch();
    std::map<long, std::map<GRNode*, std::pair<int, int>>> blocks;
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        auto* mark = static_cast<GRInt*>(edge->pIUserField());
        if (!mark)
            continue;
        auto& degrees = blocks[mark->value()];
        ++degrees[edge->pToNode()].first;
        ++degrees[edge->pFromNode()].second;
    }
    std::string result;
    for (auto& [block, degrees] : blocks) {
        int sources = 0;
        int sinks = 0;
        for (auto& [node, inOut] : degrees) {
            sources += inOut.first == 0;
            sinks += inOut.second == 0;
        }
        result += std::to_string(sources) + "/" + std::to_string(sinks) + " ";
    }
    return result;
}

inline std::string bipolarBlocks(std::size_t count)
{
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
        result += "1/1 ";
    return result;
}
