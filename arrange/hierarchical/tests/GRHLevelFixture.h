/*
 * Builds a digraph from a node count and index pairs, so that a test can speak of nodes, edges and
 * levels by number. Nodes are added before edges, and an index is the order of creation. The
 * readers look everything up anew on each call, so they show the state left by whichever layout
 * step ran last. placeRows swaps computed levels for rows chosen by the test.
 */
#pragma once

#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"

#include <utility>
#include <vector>

// A small digraph and its layered view, for driving the level, crossing and
// coordinate steps one at a time.
struct LevelFixture {
    GRDigraph digraph{nullptr, 0};
    std::vector<GRNode*> nodes;
    std::vector<GREdge*> edges;

    LevelFixture(int count, const std::vector<std::pair<int, int>>& arcs, long width = 20, long height = 10)
    {
        for (int i = 0; i < count; ++i) {
            nodes.push_back(digraph.addNode());
            nodes.back()->resize(width, height);
        }
        // Arcs name nodes by index, so the nodes must exist by now and each index must lie in 0 to
        // count - 1.
        for (auto [a, b] : arcs)
            edges.push_back(digraph.addEdge(nodes[a], nodes[b]));
    }

    GRHDigraph* view() { return static_cast<GRHDigraph*>(digraph.pHDigraph()); }
    GRHNode* node(int i) { return static_cast<GRHNode*>(nodes[i]->pHNode()); }
    GRHEdge* edge(int i) { return static_cast<GRHEdge*>(edges[i]->pHEdge()); }
    // -1 while off the levels.
    int level(int i)
    {
        GRHLevel* level = node(i)->pHLevel();
        return level ? level->number() : -1;
    }
    std::vector<int> levels()
    {
        std::vector<int> result;
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
            result.push_back(level(i));
        return result;
    }
    GRHLevel* levelAt(int number)
    {
        // The search starts from the first level in the list, so the view must already hold at
        // least one.
        return view()->pFindHLevel(
            static_cast<GRHLevel*>(view()->pHLevelDList()->pFirstDListOb()->pObject()), number);
    }
    // The fixture's node indices of a level, left to right.
    std::vector<int> order(int number)
    {
        std::vector<int> result;
        GRDList* list = levelAt(number)->pHNodeDList();
        for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
                // Comparing pointers leaves out nodes in the level that the fixture did not
                // create, such as those of edge paths.
                if (nodes[i] == cell->pObject())
                    result.push_back(i);
            }
        }
        return result;
    }
    // Lays the given rows of node indices out as levels, first row on top.
    void placeRows(const std::vector<std::vector<int>>& rows)
    {
        view()->discardHLevels();
        GRHLevel* previous = nullptr;
        for (const auto& row : rows) {
            previous = view()->addHLevel(previous);
            for (int i : row)
                previous->insertNode(previous->pHNodeDList()->pLastDListOb(), nodes[i]);
        }
        view()->positionDraft();
    }
};
