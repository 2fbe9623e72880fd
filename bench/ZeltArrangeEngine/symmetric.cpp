// The spring layout on seeded random sparse graphs (about 1.5 edges per node)
// beside neato and fdp of Graphviz on the same graphs. Each drawing is judged
// by the spread of its edge lengths: the standard deviation of the distances
// between the centres of joined nodes, divided by their mean so that drawings
// of different scales compare. The count of overlapping node boxes goes
// beside it: a drawing may buy even edges with nodes on top of each other.
#include "SparseGraphs.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using sparse::Arc;
using sparse::P;

constexpr double boxWidth = 40.0;
constexpr double boxHeight = 30.0;

void springs(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = sparse::randomArcs(nodes, 11);
    double spread = 0.0;
    long overlapping = 0;
    long crossings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, 2);
        const auto made = sparse::addNodesAndArcs(*digraph, nodes, arcs, long(boxWidth), long(boxHeight));
        state.ResumeTiming();
        benchmark::DoNotOptimize(digraph->layout());
        state.PauseTiming();
        std::vector<P> at;
        for (GRNode* node : made)
            at.push_back({double(node->x()), double(node->y())});
        spread = sparse::lengthSpread(at, arcs);
        overlapping = sparse::overlappingPairs(at, boxWidth, boxHeight);
        crossings = sparse::straightCrossings(at, arcs);
        digraph.reset();
        state.ResumeTiming();
    }
    state.counters["edgeLengthSpread"] = spread;
    state.counters["overlappingNodes"] = double(overlapping);
    state.counters["crossings"] = double(crossings);
}

// A Graphviz program with -Tplain on the same graph.
void graphviz(benchmark::State& state, const char* program)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = sparse::randomArcs(nodes, 11);
    const sparse::GraphvizFile file(nodes, arcs);
    double spread = -1.0;
    long overlapping = 0;
    long crossings = -1;
    for (auto _ : state) {
        const auto run = sparse::runGraphviz(program, file, nodes);
        if (!run) {
            state.SkipWithError("the program did not run, failed or ran out of time");
            break;
        }
        state.SetIterationTime(run->seconds);
        spread = sparse::lengthSpread(run->at, arcs);
        // Plain output is in inches.
        overlapping = sparse::overlappingPairs(run->at, boxWidth / 72.0, boxHeight / 72.0);
        crossings = sparse::straightCrossings(run->at, arcs);
    }
    state.counters["edgeLengthSpread"] = spread;
    state.counters["overlappingNodes"] = double(overlapping);
    state.counters["crossings"] = double(crossings);
}

void neato(benchmark::State& state)
{
    graphviz(state, sparse::timed("neato").c_str());
}

void fdp(benchmark::State& state)
{
    graphviz(state, sparse::timed("fdp").c_str());
}

} // namespace

BENCHMARK(springs)->Arg(100)->Arg(1000)->Arg(5000)->Arg(10000)->ArgName("nodes")->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(neato)->Apply(sparse::peerSizes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(fdp)->Apply(sparse::peerSizes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
