// The layered layout on seeded random sparse digraphs (about 1.5 edges per
// node, any direction, so with cycles), in draft and in high quality, beside
// the dot program of Graphviz on the same graphs. Both drawings are judged the
// same way: every edge is a polyline from its tail's centre through its bend
// points (dot's spline control points) to its head's centre, and the proper
// crossings of those straight segments are counted.
#include "SparseGraphs.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using sparse::P;

// Any direction and no spanning tree, so with cycles and loose pieces.
std::vector<sparse::Arc> randomArcs(int nodes)
{
    return sparse::randomArcs(nodes, 7, 15, false);
}

struct Segment {
    P a;
    P b;
};

double cross(P o, P a, P b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool same(P a, P b)
{
    return a.x == b.x && a.y == b.y;
}

bool properlyCross(const Segment& s, const Segment& t)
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
long countCrossings(const std::vector<std::vector<P>>& polylines)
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

long countOurCrossings(GRDigraph& digraph)
{
    std::vector<std::vector<P>> lines;
    for (GRDListOb* c = digraph.pEdgeDList()->pFirstDListOb(); c; c = c->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(c->pObject());
        std::vector<P> line{{double(edge->pFromNode()->x()), double(edge->pFromNode()->y())}};
        if (GRPathDigraph* path = edge->pChildPathDigraph()) {
            path->sortNodes();
            for (GRDListOb* b = path->pNodeDList()->pFirstDListOb(); b; b = b->pNextDListOb()) {
                auto* bend = static_cast<GRNode*>(b->pObject());
                line.push_back({double(bend->x()), double(bend->y())});
            }
        }
        line.push_back({double(edge->pToNode()->x()), double(edge->pToNode()->y())});
        lines.push_back(std::move(line));
    }
    return countCrossings(lines);
}

void layered(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    const auto arcs = randomArcs(nodes);
    long crossings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, 0);
        std::vector<GRNode*> made;
        for (int i = 0; i < nodes; ++i)
            made.push_back(digraph->addNode());
        for (const sparse::Arc& a : arcs)
            digraph->addEdge(made[std::size_t(a.from)], made[std::size_t(a.to)]);
        digraph->pExpert()->highQuality(quality);
        state.ResumeTiming();
        benchmark::DoNotOptimize(digraph->layout());
        state.PauseTiming();
        crossings = countOurCrossings(*digraph);
        digraph.reset();
        state.ResumeTiming();
    }
    state.counters["crossings"] = static_cast<double>(crossings);
}

// dot -Tplain on the same graph, with 40 by 40 boxes as the layout uses.
void dot(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes);
    const sparse::GraphvizFile file(nodes, arcs, sparse::Edges::Directed, 40.0);
    long crossings = -1;
    for (auto _ : state) {
        const auto run = sparse::runGraphviz("timeout 1800 dot", file, nodes);
        if (!run) {
            state.SkipWithError("dot did not run, failed or took more than 30 minutes");
            break;
        }
        state.SetIterationTime(run->seconds);
        std::vector<std::vector<P>> lines;
        for (const sparse::Line& edge : run->lines) {
            if (edge.from < 0 || edge.to < 0)
                continue;
            lines.push_back({run->at[std::size_t(edge.from)]});
            lines.back().insert(lines.back().end(), edge.points.begin(), edge.points.end());
            lines.back().push_back(run->at[std::size_t(edge.to)]);
        }
        crossings = countCrossings(lines);
    }
    state.counters["crossings"] = static_cast<double>(crossings);
}

} // namespace

BENCHMARK(layered)
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->ArgNames({"nodes", "highQuality"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(dot)->Arg(100)->Arg(1000)->Arg(5000)->ArgName("nodes")->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);
