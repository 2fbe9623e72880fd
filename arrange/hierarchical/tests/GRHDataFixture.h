#pragma once

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <memory>
#include <vector>

// A digraph with its layered view, nodes placed by hand and levels the test
// owns. The levels go before the digraph, so no node outlives its level.
struct GRHData {
    GRDigraph digraph{nullptr, 0};
    GRHDigraph* view = pIHDigraph(&digraph);
    std::vector<std::unique_ptr<GRHLevel>> levels;

    GRHTailor* tailor() { return view->pHTailor(); }

    // A node of the given size at (x, y); its frame follows.
    GRNode* node(long x, long y = 0, long width = 16, long height = 16)
    {
        GRNode* node = digraph.addNode();
        node->resize(width, height);
        node->moveTo(x, y);
        return node;
    }
    GREdge* edge(GRNode* from, GRNode* to) { return digraph.addEdge(from, to); }

    GRHLevel* level(int number)
    {
        levels.push_back(std::make_unique<GRHLevel>(view));
        levels.back()->number(number);
        return levels.back().get();
    }

    static std::vector<GRNode*> order(GRHLevel* level)
    {
        std::vector<GRNode*> nodes;
        for (GRDListOb* cell = level->pHNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            nodes.push_back(static_cast<GRNode*>(cell->pObject()));
        return nodes;
    }
};

// Levels 0 to count - 1 in the digraph's own level list.
inline std::vector<GRHLevel*> digraphLevels(GRHData& d, int count)
{
    std::vector<GRHLevel*> levels;
    GRHLevel* previous = nullptr;
    for (int i = 0; i < count; ++i)
        levels.push_back(previous = d.view->addHLevel(previous));
    return levels;
}
