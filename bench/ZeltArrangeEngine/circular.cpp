// The circular layout on seeded random sparse graphs (about 1.5 edges per
// node) beside circo of Graphviz on the same graphs, with the number of
// overlapping pairs of 40 by 30 boxes in each drawing, the crossings of its
// straight edges and the spread of their lengths.
#include "SparseGraphs.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/plain/GRCircular.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using sparse::Arc;

void circles(benchmark::State& state)
{
    sparse::layOutRandomGraph(state, 1);
}

// As circles, with a host's yield function that only counts its calls: a
// host that keeps its turn should wait about as long as one that does not.
double yieldCalls = 0;

void circlesYielding(benchmark::State& state)
{
    yieldCalls = 0;
    sparse::layOutRandomGraph(state, 1, [] { ++yieldCalls; });
    state.counters["yieldCalls"] = yieldCalls / double(state.iterations());
}

// circo grows steeply with the graph (minutes at 1,000 nodes).
void circo(benchmark::State& state)
{
    sparse::runGraphvizOnRandomGraph(state, "circo");
}

// Graphs whose nodes all share one group: one fixed cluster as large as the
// graph, filled in by expanding its trees.
void grouped(benchmark::State& state, std::vector<Arc> (*arcsOf)(int))
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = arcsOf(nodes);
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, 1);
        const auto made
            = sparse::addNodesAndArcs(*digraph, nodes, {}, long(sparse::boxWidth), long(sparse::boxHeight));
        for (GRNode* node : made)
            pICNode(node)->groupID(1);
        for (const Arc& arc : arcs)
            digraph->addEdge(made[std::size_t(arc.from)], made[std::size_t(arc.to)]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(digraph->layout());
        state.PauseTiming();
        digraph.reset();
        state.ResumeTiming();
    }
}

std::vector<Arc> star(int nodes)
{
    std::vector<Arc> arcs;
    for (int i = 1; i < nodes; ++i)
        arcs.push_back({0, i});
    return arcs;
}

std::vector<Arc> binaryTree(int nodes)
{
    std::vector<Arc> arcs;
    for (int i = 1; i < nodes; ++i)
        arcs.push_back({(i - 1) / 2, i});
    return arcs;
}

// A ring with a leaf on each of its nodes: every ring node is the root of a
// tree of its own.
std::vector<Arc> ringWithLeaves(int nodes)
{
    std::vector<Arc> arcs;
    const int ring = nodes / 2;
    for (int i = 0; i < ring; ++i) {
        arcs.push_back({i, (i + 1) % ring});
        arcs.push_back({i, ring + i});
    }
    return arcs;
}

void groupedSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000);
    if (sparse::longRuns())
        benchmark->Arg(8000)->Arg(20000);
}

} // namespace

BENCHMARK_CAPTURE(grouped, star, star)
    ->Apply(groupedSizes)
    ->ArgName("nodes")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(grouped, binaryTree, binaryTree)
    ->Apply(groupedSizes)
    ->ArgName("nodes")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(grouped, ringWithLeaves, ringWithLeaves)
    ->Apply(groupedSizes)
    ->ArgName("nodes")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(circles)->Arg(100)->Arg(1000)->Arg(5000)->Arg(10000)->ArgName("nodes")->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(circlesYielding)->Arg(10000)->ArgName("nodes")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(circo)->Apply(sparse::peerSizes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
