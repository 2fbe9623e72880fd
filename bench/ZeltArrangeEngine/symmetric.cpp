// The spring layout on seeded random sparse graphs (about 1.5 edges per node)
// beside neato and fdp of Graphviz on the same graphs. Each drawing is judged
// by the spread of its edge lengths: the standard deviation of the distances
// between the centres of joined nodes, divided by their mean so that drawings
// of different scales compare. The count of overlapping node boxes goes
// beside it: a drawing may buy even edges with nodes on top of each other.
#include "SparseGraphs.h"

#include <benchmark/benchmark.h>

namespace {

void springs(benchmark::State& state)
{
    sparse::layOutRandomGraph(state, 2);
}

void neato(benchmark::State& state)
{
    sparse::runGraphvizOnRandomGraph(state, "neato");
}

void fdp(benchmark::State& state)
{
    sparse::runGraphvizOnRandomGraph(state, "fdp");
}

} // namespace

BENCHMARK(springs)->Arg(100)->Arg(1000)->Arg(5000)->Arg(10000)->ArgName("nodes")->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(neato)->Apply(sparse::peerSizes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(fdp)->Apply(sparse::peerSizes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
