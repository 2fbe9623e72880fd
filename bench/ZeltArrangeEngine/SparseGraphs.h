#pragma once

// Seeded random sparse graphs and a Graphviz program run on them with
// -Tplain, shared by the benchmarks that compare a layout style with
// Graphviz on the same graphs.
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace sparse {

struct Arc {
    int from;
    int to;
};

// Adds `count` nodes, each resized to width × height unless both are 0, then
// the arcs between them; answers the nodes in order.
inline std::vector<GRNode*> addNodesAndArcs(
    GRDigraph& digraph, int count, const std::vector<Arc>& arcs, long width = 0, long height = 0)
{
    std::vector<GRNode*> made;
    made.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        made.push_back(digraph.addNode());
        if (width || height)
            made.back()->resize(width, height);
    }
    for (const Arc& a : arcs)
        digraph.addEdge(made[std::size_t(a.from)], made[std::size_t(a.to)]);
    return made;
}

// Random edges up to the given number of edges per ten nodes (about 1.5 per
// node by default); a random spanning tree first keeps the graph in one
// piece unless the graph may fall apart.
inline std::vector<Arc> randomArcs(int nodes, unsigned seed, int edgesPerTenNodes = 15, bool connected = true)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, nodes - 1);
    std::vector<Arc> arcs;
    for (int i = 1; connected && i < nodes; ++i)
        arcs.push_back({std::uniform_int_distribution<int>(0, i - 1)(random), i});
    while (static_cast<int>(arcs.size()) < nodes * edgesPerTenNodes / 10) {
        const int a = pick(random);
        const int b = pick(random);
        if (a != b)
            arcs.push_back({a, b});
    }
    return arcs;
}

// A shallow, wide acyclic digraph: every node takes a rank from a small range
// that grows with the logarithm of the size, and each arc joins two nodes of
// different ranks, from the lower rank to the higher, so arcs span many
// ranks; about the given number of arcs per ten nodes.
inline std::vector<Arc> shallowDagArcs(int nodes, unsigned seed, int edgesPerTenNodes = 15)
{
    std::mt19937 random(seed);
    const int ranks = std::max(3, 2 * static_cast<int>(std::log2(std::max(nodes, 2))));
    std::vector<int> rank(static_cast<std::size_t>(nodes));
    for (int& r : rank)
        r = std::uniform_int_distribution<int>(0, ranks - 1)(random);
    std::uniform_int_distribution<int> pick(0, nodes - 1);
    std::vector<Arc> arcs;
    while (nodes > 1 && static_cast<int>(arcs.size()) < nodes * edgesPerTenNodes / 10) {
        const int a = pick(random);
        const int b = pick(random);
        if (rank[std::size_t(a)] < rank[std::size_t(b)])
            arcs.push_back({a, b});
        else if (rank[std::size_t(b)] < rank[std::size_t(a)])
            arcs.push_back({b, a});
    }
    return arcs;
}

struct P {
    double x;
    double y;
};

// The standard deviation of the lengths of the edges, divided by their mean.
inline double lengthSpread(const std::vector<P>& at, const std::vector<Arc>& arcs)
{
    double sum = 0.0;
    double squares = 0.0;
    for (const Arc& a : arcs) {
        const double d = std::hypot(at[std::size_t(a.from)].x - at[std::size_t(a.to)].x,
            at[std::size_t(a.from)].y - at[std::size_t(a.to)].y);
        sum += d;
        squares += d * d;
    }
    const double n = double(arcs.size());
    const double mean = sum / n;
    const double variance = std::max(0.0, squares / n - mean * mean);
    return mean > 0.0 ? std::sqrt(variance) / mean : 0.0;
}

// Pairs of equal boxes, width by height around the given centres, that
// overlap; the centres are swept in x order.
inline long overlappingPairs(std::vector<P> at, double width, double height)
{
    std::sort(at.begin(), at.end(), [](const P& a, const P& b) { return a.x < b.x; });
    long pairs = 0;
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = i + 1; j < at.size() && at[j].x - at[i].x < width; ++j)
            pairs += std::fabs(at[j].y - at[i].y) < height ? 1 : 0;
    return pairs;
}

struct Segment {
    P a;
    P b;
};

inline double cross(P o, P a, P b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline bool same(P a, P b)
{
    return a.x == b.x && a.y == b.y;
}

inline bool properlyCross(const Segment& s, const Segment& t)
{
    if (same(s.a, t.a) || same(s.a, t.b) || same(s.b, t.a) || same(s.b, t.b))
        return false;
    const double d1 = cross(s.a, s.b, t.a);
    const double d2 = cross(s.a, s.b, t.b);
    const double d3 = cross(t.a, t.b, s.a);
    const double d4 = cross(t.a, t.b, s.b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Segments of different edges that cross, found by a sweep along x.
inline long countCrossings(const std::vector<std::vector<P>>& polylines)
{
    struct Item {
        double left;
        double right;
        int edge;
        Segment s;
    };
    std::vector<Item> items;
    for (int e = 0; e < static_cast<int>(polylines.size()); ++e)
        for (std::size_t i = 1; i < polylines[e].size(); ++i) {
            const Segment s{polylines[e][i - 1], polylines[e][i]};
            items.push_back({std::min(s.a.x, s.b.x), std::max(s.a.x, s.b.x), e, s});
        }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.left < b.left; });
    long crossings = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size() && items[j].left <= items[i].right; ++j)
            if (items[i].edge != items[j].edge && properlyCross(items[i].s, items[j].s))
                ++crossings;
    return crossings;
}

// Crossings of the graph drawn with straight edges between node centres.
inline long straightCrossings(const std::vector<P>& at, const std::vector<Arc>& arcs)
{
    std::vector<std::vector<P>> lines;
    for (const Arc& a : arcs)
        lines.push_back({at[std::size_t(a.from)], at[std::size_t(a.to)]});
    return countCrossings(lines);
}

enum class Edges { Undirected, Directed };

// The graph as a Graphviz file of boxes 40 points wide and 30 (or the given
// height) high; removed with the object.
class GraphvizFile {
public:
    GraphvizFile(
        int nodes, const std::vector<Arc>& arcs, Edges edges = Edges::Undirected, double boxHeight = 30.0)
        : name_("/tmp/zelt-sparse-" + std::to_string(getpid()) + ".gv")
    {
        const bool directed = edges == Edges::Directed;
        std::ofstream out(name_);
        out << std::fixed << std::setprecision(4);
        out << (directed ? "digraph" : "graph")
            << " G {\nnode [shape=box, fixedsize=true, width=" << 40.0 / 72.0
            << ", height=" << boxHeight / 72.0 << ", label=\"\"];\n";
        for (int i = 0; i < nodes; ++i)
            out << "n" << i << ";\n";
        for (const Arc& a : arcs)
            out << "n" << a.from << (directed ? " -> n" : " -- n") << a.to << ";\n";
        out << "}\n";
    }
    ~GraphvizFile() { std::remove(name_.c_str()); }
    GraphvizFile(const GraphvizFile&) = delete;
    GraphvizFile& operator=(const GraphvizFile&) = delete;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// Peer programs run under a time limit, so that `make bench` stays short:
// 20 seconds, or 30 minutes with ZELT_BENCH_LONG set, when the largest
// graph is compared too.
inline bool longRuns()
{
    return std::getenv("ZELT_BENCH_LONG") != nullptr;
}

inline std::string timed(const char* program)
{
    std::string command = "timeout ";
    command += longRuns() ? "1800 " : "20 ";
    command += program;
    return command;
}

// The sizes a peer is compared on: 100 and 1,000 nodes, and 5,000 only with
// the long runs.
inline void peerSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("nodes")->Arg(100)->Arg(1000);
    if (longRuns())
        benchmark->Arg(5000);
}

// One edge of the plain output: its end nodes and its spline's control
// points.
struct Line {
    int from = -1;
    int to = -1;
    std::vector<P> points;
};

// What a run drew, in the inches of the plain output.
struct GraphvizRun {
    double seconds = 0.0;
    std::vector<P> at;
    std::vector<Line> lines;
};

// The index of a node named "n<index>"; -1 for any other name.
inline int nodeIndex(const std::string& name, int nodes)
{
    if (name.size() < 2 || name[0] != 'n')
        return -1;
    const int i = std::atoi(name.c_str() + 1);
    return i >= 0 && i < nodes ? i : -1;
}

// Runs the program (with any options of its own) on the file and reads the
// node centres and edge splines back; nothing when the program does not run
// or fails. Its warnings are dropped.
inline std::optional<GraphvizRun> runGraphviz(const char* program, const GraphvizFile& file, int nodes)
{
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen((std::string(program) + " -Tplain " + file.name() + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string text;
    char buffer[65536];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, got);
    const int status = pclose(pipe);
    GraphvizRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0)
        return std::nullopt;
    run.at.resize(static_cast<std::size_t>(nodes));
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        std::string name;
        words >> kind >> name;
        if (kind == "node") {
            if (const int i = nodeIndex(name, nodes); i >= 0)
                words >> run.at[std::size_t(i)].x >> run.at[std::size_t(i)].y;
        } else if (kind == "edge") {
            std::string head;
            int count = 0;
            words >> head >> count;
            Line edge{nodeIndex(name, nodes), nodeIndex(head, nodes), {}};
            edge.points.resize(std::size_t(std::max(count, 0)));
            for (P& p : edge.points)
                words >> p.x >> p.y;
            run.lines.push_back(std::move(edge));
        }
    }
    return run;
}

// The boxes of the nodes of the seeded random graphs below, in points.
constexpr double boxWidth = 40.0;
constexpr double boxHeight = 30.0;

// A drawing of such a graph judged with straight edges between node centres:
// the spread of the edge lengths, the pairs of overlapping boxes and the
// crossings, as counters of the benchmark.
inline void countStraightDrawing(
    benchmark::State& state, const std::vector<P>& at, const std::vector<Arc>& arcs, double pointsPerUnit)
{
    state.counters["edgeLengthSpread"] = lengthSpread(at, arcs);
    state.counters["overlappingPairs"]
        = double(overlappingPairs(at, boxWidth / pointsPerUnit, boxHeight / pointsPerUnit));
    state.counters["straightCrossings"] = double(straightCrossings(at, arcs));
}

// The layout in the given style, timed alone, on the seeded random graph of
// state.range(0) nodes (about 1.5 edges per node), with the given yield
// function if any.
inline void layOutRandomGraph(benchmark::State& state, int style, GRYieldFunction yield = nullptr)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes, 11);
    std::vector<P> at;
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, style);
        const auto made = addNodesAndArcs(*digraph, nodes, arcs, long(boxWidth), long(boxHeight));
        digraph->yieldFunction(yield);
        state.ResumeTiming();
        benchmark::DoNotOptimize(digraph->layout());
        state.PauseTiming();
        at.clear();
        for (GRNode* node : made)
            at.push_back({double(node->x()), double(node->y())});
        digraph.reset();
        state.ResumeTiming();
    }
    countStraightDrawing(state, at, arcs, 1.0);
}

// A Graphviz program (with any options of its own) under the time limit on
// the same graph.
inline void runGraphvizOnRandomGraph(benchmark::State& state, const char* program)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes, 11);
    const GraphvizFile file(nodes, arcs);
    for (auto _ : state) {
        const auto run = runGraphviz(timed(program).c_str(), file, nodes);
        if (!run) {
            state.SkipWithError((std::string(program) + " did not run, failed or ran out of time").c_str());
            return;
        }
        state.SetIterationTime(run->seconds);
        // Plain output is in inches.
        countStraightDrawing(state, run->at, arcs, 72.0);
    }
}

} // namespace sparse
