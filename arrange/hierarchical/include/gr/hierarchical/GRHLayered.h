#pragma once

// The layered drawing itself, on plain arrays, in the top-to-bottom working
// frame: x runs along the levels, the flow runs down y (level 0 at y = 0,
// later levels below). GRHDigraph turns a digraph into this input and the
// result back into node positions and bend nodes.

#include <cstdint>
#include <vector>

namespace grh {

struct Point {
    long x = 0;
    long y = 0;
    bool operator==(const Point&) const = default;
};

struct Input {
    // Per node: size along the level and size along the flow.
    std::vector<long> along;
    std::vector<long> across;
    // Edges between two different nodes; parallel edges may repeat.
    struct Edge {
        int from = 0;
        int to = 0;
    };
    std::vector<Edge> edges;
    long nodeSpacing = 24;
    long levelSpacing = 24;
    // Negative: no minimum slope.
    int minimumSlopePercent = 20;
    int justification = 0;
    int highQuality = 0;
    long parallelSpacing = 8;
};

struct Result {
    std::vector<Point> centre;
    std::vector<int> level;
    // Per edge, the bend points from its source to its target.
    std::vector<std::vector<Point>> bends;
    // Per edge: it points up the levels (it was turned to break a cycle).
    std::vector<char> reversed;
    int levels = 0;
    long crossings = 0;
};

void layout(const Input& input, Result& result);

// Crossings between two neighbouring levels. Edges are given as (position in
// the upper level, position in the lower level); O(E log V).
long countCrossings(std::vector<std::pair<int, int>> edges, int lowerCount);

} // namespace grh
