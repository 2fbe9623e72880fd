#pragma once

// Small digraphs for the algorithm tests, written as text: "ab bc ca" is the
// triangle a to b, b to c, c to a. Node names are single characters; nodes are
// made in the order of the names given first (or of first mention).

#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct TestGraph {
    std::unique_ptr<GRDigraph> digraph = std::make_unique<GRDigraph>(nullptr, 0);
    std::map<char, GRNode*> byName;
    std::map<const GRNode*, char> names;
    std::vector<GREdge*> edges;

    GRNode* node(char name)
    {
        auto found = byName.find(name);
        if (found != byName.end())
            return found->second;
        GRNode* made = digraph->addNode();
        made->pNameText()->pString(std::string(1, name).c_str());
        byName[name] = made;
        names[made] = name;
        return made;
    }
    GRNode* operator[](char name) { return node(name); }
    GREdge* edge(char from, char to)
    {
        GREdge* made = digraph->addEdge(node(from), node(to));
        edges.push_back(made);
        return made;
    }
    char nameOf(const GRNode* node) const
    {
        auto found = names.find(node);
        return found == names.end() ? '?' : found->second;
    }
    std::string namesOf(GRDList* nodes) const
    {
        std::string text;
        for (GRNode* n : GRDListObjects<GRNode>(*nodes))
            text += nameOf(n);
        return text;
    }
};

// N new nodes of a digraph, in list order.
template <std::size_t N> std::array<GRNode*, N> addNodes(GRBDigraph& digraph)
{
    std::array<GRNode*, N> nodes{};
    for (GRNode*& node : nodes)
        node = digraph.addNode();
    return nodes;
}

// nodes: the names in node-list order; edges: pairs of names.
inline std::unique_ptr<TestGraph> makeGraph(const std::string& nodes, const std::string& edges)
{
    auto graph = std::make_unique<TestGraph>();
    for (char name : nodes)
        graph->node(name);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        if (edges[i] == ' ')
            continue;
        graph->edge(edges[i], edges[i + 1]);
        ++i;
    }
    return graph;
}

// A seeded random digraph: n nodes, m edges between random ends (self-loops and
// multi-edges allowed when asked).
inline std::unique_ptr<TestGraph> makeRandomGraph(unsigned seed, int n, int m, bool loops)
{
    std::mt19937 random(seed);
    auto graph = std::make_unique<TestGraph>();
    std::vector<GRNode*> nodes;
    for (int i = 0; i < n; ++i)
        nodes.push_back(graph->node(static_cast<char>(33 + i)));
    std::uniform_int_distribution<int> pick(0, n - 1);
    for (int i = 0; i < m; ++i) {
        int from = pick(random);
        int to = pick(random);
        if (from == to && !loops)
            continue;
        graph->edges.push_back(graph->digraph->addEdge(nodes[from], nodes[to]));
    }
    return graph;
}
