// The layered layout on seeded random sparse digraphs (about 1.5 edges per
// node, any direction, so with cycles) and on shallow, wide acyclic digraphs
// with many long edges, in draft and in high quality, beside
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
    return sparse::countCrossings(lines);
}

void layOut(benchmark::State& state, const std::vector<sparse::Arc>& arcs)
{
    const int nodes = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    long crossings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, 0);
        sparse::addNodesAndArcs(*digraph, nodes, arcs);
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

void layered(benchmark::State& state)
{
    layOut(state, randomArcs(static_cast<int>(state.range(0))));
}

void layeredShallow(benchmark::State& state)
{
    layOut(state, sparse::shallowDagArcs(static_cast<int>(state.range(0)), 7));
}

// dot -Tplain on the same graph, with 40 by 40 boxes as the layout uses.
void dot(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes);
    const sparse::GraphvizFile file(nodes, arcs, sparse::Edges::Directed, 40.0);
    long crossings = -1;
    for (auto _ : state) {
        const auto run = sparse::runGraphviz(sparse::timed("dot").c_str(), file, nodes);
        if (!run) {
            state.SkipWithError("dot did not run, failed or ran out of time");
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
        crossings = sparse::countCrossings(lines);
    }
    state.counters["crossings"] = static_cast<double>(crossings);
}

} // namespace

// 5,000 and 10,000 nodes take minutes: only with the long runs.
BENCHMARK(layered)
    ->Apply([](benchmark::internal::Benchmark* benchmark) {
        benchmark->ArgsProduct({{100, 1000}, {0, 1}});
        if (sparse::longRuns())
            benchmark->ArgsProduct({{5000, 10000}, {0, 1}});
    })
    ->ArgNames({"nodes", "highQuality"})
    ->Unit(benchmark::kMillisecond);
// Few levels keep even 10,000 nodes to seconds.
BENCHMARK(layeredShallow)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"nodes", "highQuality"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(dot)->Apply(sparse::peerSizes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
