// The orthogonal layout on seeded random sparse digraphs (about 1.3 edges per
// node) beside dot's orthogonal splines on the same digraphs. Each drawing is
// judged by its total bends (changes of direction along every edge) and its
// total edge length, both in points.
#include "SparseGraphs.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A random spanning tree keeps the digraph in one piece, then extra edges.
std::vector<sparse::Arc> randomArcs(int nodes)
{
    return sparse::randomArcs(nodes, 11, 13);
}

struct Point {
    double x;
    double y;
};

struct Measure {
    long bends = 0;
    double length = 0.0;

    // Adds one polyline; repeated points and straight joints are no bends.
    void add(const std::vector<Point>& points)
    {
        int lastX = 0;
        int lastY = 0;
        bool started = false;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double dx = points[i].x - points[i - 1].x;
            const double dy = points[i].y - points[i - 1].y;
            const double step = std::hypot(dx, dy);
            if (step < 1e-6)
                continue;
            length += step;
            const int sx = std::fabs(dx) < 1e-6 ? 0 : (dx > 0 ? 1 : -1);
            const int sy = std::fabs(dy) < 1e-6 ? 0 : (dy > 0 ? 1 : -1);
            if (started && (sx != lastX || sy != lastY))
                ++bends;
            lastX = sx;
            lastY = sy;
            started = true;
        }
    }
};

// Pad to pad along the chain of the edge's path, from its source.
std::vector<Point> polyline(GREdge* edge)
{
    std::vector<Point> points;
    auto add = [&](GREdge* piece) {
        points.push_back(
            {double(piece->pFromPad()->pPoint()->x()), double(piece->pFromPad()->pPoint()->y())});
        points.push_back({double(piece->pToPad()->pPoint()->x()), double(piece->pToPad()->pPoint()->y())});
    };
    GRPathDigraph* path = edge->pChildPathDigraph();
    if (!path || path->numberOfEdges() == 0) {
        add(edge);
        return points;
    }
    GRNode* current = edge->pFromNode();
    for (long steps = 0; current != edge->pToNode() && steps <= path->numberOfEdges(); ++steps) {
        GREdge* next = nullptr;
        for (GRDListOb* cell = path->pEdgeDList()->pFirstDListOb(); cell && !next;
             cell = cell->pNextDListOb()) {
            auto* candidate = static_cast<GREdge*>(cell->pObject());
            if (candidate->pFromNode() == current)
                next = candidate;
        }
        if (!next)
            break;
        add(next);
        current = next->pToNode();
    }
    return points;
}

void orthogonal(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes);
    Measure measure;
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, 3);
        digraph->layoutStyle(3);
        sparse::addNodesAndArcs(*digraph, nodes, arcs, 40, 30);
        state.ResumeTiming();
        benchmark::DoNotOptimize(digraph->layout());
        state.PauseTiming();
        measure = {};
        for (GRDListOb* cell = digraph->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            measure.add(polyline(static_cast<GREdge*>(cell->pObject())));
        digraph.reset();
        state.ResumeTiming();
    }
    state.counters["bends"] = double(measure.bends);
    state.counters["edgeLength"] = measure.length;
}

// dot -Tplain -Gsplines=ortho on the same digraph, 40 by 30 point boxes; its
// spline points (inches) become a polyline in points.
void dotOrtho(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes);
    const sparse::GraphvizFile file(nodes, arcs, sparse::Edges::Directed);
    Measure measure;
    for (auto _ : state) {
        const auto run = sparse::runGraphviz(sparse::timed("dot -Gsplines=ortho").c_str(), file, nodes);
        if (!run) {
            state.SkipWithError("dot did not run, failed or ran out of time");
            break;
        }
        state.SetIterationTime(run->seconds);
        measure = {};
        for (const sparse::Line& edge : run->lines) {
            std::vector<Point> points;
            for (const sparse::P& p : edge.points)
                points.push_back({p.x * 72.0, p.y * 72.0});
            measure.add(points);
        }
    }
    state.counters["bends"] = double(measure.bends);
    state.counters["edgeLength"] = measure.length;
}

} // namespace

BENCHMARK(orthogonal)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("nodes")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(dotOrtho)->Arg(50)->Arg(200)->Arg(1000)->ArgName("nodes")->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);
