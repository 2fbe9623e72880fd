// Every style on the shapes that expose steps growing faster than the graph:
// paths, stars, binary trees, cycles, random graphs with two edges per node,
// and a cycle of nodes near the engine's size limit. The default sizes run in
// seconds; the sizes the engine is held to (a 100,000-node path, a 20,000-node
// star, ...) run only with ZELT_BENCH_LONG=1 in the environment.
#include "SparseGraphs.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Shape { Path, Star, Tree, Cycle, Random, HugeCycle };

std::vector<sparse::Arc> arcsOf(Shape shape, int nodes)
{
    std::vector<sparse::Arc> arcs;
    switch (shape) {
    case Path:
        for (int i = 1; i < nodes; ++i)
            arcs.push_back({i - 1, i});
        break;
    case Star:
        for (int i = 1; i < nodes; ++i)
            arcs.push_back({0, i});
        break;
    case Tree:
        for (int i = 1; i < nodes; ++i)
            arcs.push_back({(i - 1) / 2, i});
        break;
    case Cycle:
    case HugeCycle:
        for (int i = 0; i < nodes; ++i)
            arcs.push_back({i, (i + 1) % nodes});
        break;
    case Random:
        arcs = sparse::randomArcs(nodes, 13, 20);
        break;
    }
    return arcs;
}

// Arguments: shape, nodes, style.
void shapes(benchmark::State& state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const int nodes = static_cast<int>(state.range(1));
    const int style = static_cast<int>(state.range(2));
    const auto arcs = arcsOf(shape, nodes);
    // Near the engine's coordinate limit in the extreme case.
    const long width = shape == HugeCycle ? 100000000L : 40L;
    const long height = shape == HugeCycle ? 100000000L : 30L;
    int answer = 0;
    double spread = 0.0;
    long crossings = -1;
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, style);
        digraph->layoutStyle(style);
        const auto made = sparse::addNodesAndArcs(*digraph, nodes, arcs, width, height);
        state.ResumeTiming();
        answer = digraph->layout();
        state.PauseTiming();
        // The drawing with straight edges between centres; crossings only at
        // the default sizes, as counting them grows faster than the layouts.
        std::vector<sparse::P> at;
        for (GRNode* node : made)
            at.push_back({double(node->x()), double(node->y())});
        spread = sparse::lengthSpread(at, arcs);
        if (!sparse::longRuns())
            crossings = sparse::straightCrossings(at, arcs);
        digraph.reset();
        state.ResumeTiming();
    }
    state.counters["answer"] = answer;
    state.counters["edgeLengthSpread"] = spread;
    state.counters["straightCrossings"] = double(crossings);
}

struct Case {
    Shape shape;
    int nodes;
    int longNodes;
};

constexpr Case allCases[] = {Case{Path, 2000, 100000}, Case{Path, 500, 20000}, Case{Star, 1000, 20000},
    Case{Tree, 1000, 10000}, Case{Cycle, 500, 5000}, Case{Random, 500, 5000}, Case{HugeCycle, 3, 200}};

void cases(benchmark::internal::Benchmark* benchmark)
{
    for (const Case c : allCases)
        for (int style = 0; style < 4; ++style)
            benchmark->Args({c.shape, sparse::longRuns() ? c.longNodes : c.nodes, style});
    benchmark->ArgNames({"shape", "nodes", "style"})->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The processor seconds of the best of three layouts of the shape.
double bestLayoutSeconds(Shape shape, int nodes, int style)
{
    const auto arcs = arcsOf(shape, nodes);
    double best = 0.0;
    for (int run = 0; run < 3; ++run) {
        auto digraph = std::make_unique<GRDigraph>(nullptr, style);
        digraph->layoutStyle(style);
        sparse::addNodesAndArcs(*digraph, nodes, arcs, 40, 30);
        const std::clock_t start = std::clock();
        benchmark::DoNotOptimize(digraph->layout());
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        best = run == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// The guard against steps that grow faster than n log n: each style on each
// shape at half its size and at its size (the large sizes with the long runs).
// growthOverNLogN is the time's growth over that of n log n; a quadratic step
// shows as about 1.8, and anything above 1.5 fails the case.
void growth(benchmark::State& state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const int nodes = static_cast<int>(state.range(1));
    const int style = static_cast<int>(state.range(2));
    double ratio = 0.0;
    for (auto _ : state) {
        const double half = bestLayoutSeconds(shape, nodes / 2, style);
        const double whole = bestLayoutSeconds(shape, nodes, style);
        const double nLogN = (nodes * std::log2(double(nodes))) / ((nodes / 2) * std::log2(nodes / 2.0));
        ratio = half > 0.0 ? whole / half / nLogN : 0.0;
        state.SetIterationTime(half + whole);
    }
    state.counters["growthOverNLogN"] = ratio;
    if (ratio > 1.5)
        state.SkipWithError(("grows faster than n log n: growthOverNLogN=" + std::to_string(ratio)).c_str());
}

void growthCases(benchmark::internal::Benchmark* benchmark)
{
    for (const Case c : allCases)
        if (c.shape == Path || c.shape == Star || c.shape == Tree || c.shape == Cycle)
            for (int style = 0; style < 4; ++style)
                benchmark->Args({c.shape, sparse::longRuns() ? c.longNodes : c.nodes, style});
    benchmark->ArgNames({"shape", "nodes", "style"})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(shapes)->Apply(cases);
BENCHMARK(growth)->Apply(growthCases);
