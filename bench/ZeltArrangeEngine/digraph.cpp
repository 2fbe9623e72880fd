// Building, walking, copying and deleting a digraph of N nodes and 1.5 N
// edges the way a client builds one: every node placed on a grid of 1,000
// columns, then the edges. Two shapes of edges: "grid" joins each node to its
// right neighbour and every other node to the one below, as a drawing's lines
// mostly join nearby shapes; "random" joins seeded pseudo-random nodes, the
// worst case for the memory caches.
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

enum class Shape { Grid, Random };

constexpr long columns = 1000;

std::unique_ptr<GRDigraph> buildDigraph(long nodeCount, Shape shape)
{
    auto digraph = std::make_unique<GRDigraph>(nullptr, 0);
    std::vector<GRNode*> nodes;
    nodes.reserve(static_cast<std::size_t>(nodeCount));
    for (long i = 0; i < nodeCount; ++i) {
        GRNode* node = digraph->addNode();
        node->moveTo((i % columns) * 60, (i / columns) * 60);
        nodes.push_back(node);
    }
    const auto count = static_cast<std::size_t>(nodeCount);
    if (shape == Shape::Grid) {
        for (std::size_t i = 0; i + 1 < count; ++i)
            digraph->addEdge(nodes[i], nodes[i + 1]);
        for (std::size_t i = 0; i < count; i += 2)
            digraph->addEdge(nodes[i], nodes[(i + columns) % count]);
    } else {
        std::uint64_t state = 12345;
        auto next = [&state, count] {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<std::size_t>((state >> 33) % count);
        };
        for (long i = 0; i < nodeCount * 3 / 2; ++i)
            digraph->addEdge(nodes[next()], nodes[next()]);
    }
    return digraph;
}

// Freed memory stays with the process, and each benchmark builds and deletes
// one digraph of its size before it measures, so the times are those of the
// engine on a heap that has its pages, not of the kernel's first page faults.
void warmHeap(long nodeCount, Shape shape)
{
    static const bool kept = [] {
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        return true;
    }();
    benchmark::DoNotOptimize(kept);
    buildDigraph(nodeCount, shape).reset();
}

void BuildDigraph(benchmark::State& state, Shape shape)
{
    warmHeap(state.range(0), shape);
    for (auto _ : state) {
        std::unique_ptr<GRDigraph> digraph = buildDigraph(state.range(0), shape);
        benchmark::DoNotOptimize(digraph.get());
        state.PauseTiming();
        digraph.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BuildDigraph, grid, Shape::Grid)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BuildDigraph, random, Shape::Random)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void IterateDigraph(benchmark::State& state)
{
    std::unique_ptr<GRDigraph> digraph = buildDigraph(state.range(0), Shape::Random);
    for (auto _ : state) {
        long sum = 0;
        for (GRDListOb* cell = digraph->pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* node = static_cast<GRNode*>(cell->pObject());
            sum += node->x();
            for (GRDListOb* out = node->pOutEdgeDList()->pFirstDListOb(); out; out = out->pNextDListOb())
                sum += static_cast<GREdge*>(out->pObject())->pToNode()->y();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(IterateDigraph)->Arg(100000)->Unit(benchmark::kMillisecond);

void CopyDigraph(benchmark::State& state)
{
    warmHeap(2 * state.range(0), Shape::Random);
    std::unique_ptr<GRDigraph> digraph = buildDigraph(state.range(0), Shape::Random);
    for (auto _ : state) {
        auto copy = std::make_unique<GRDigraph>(nullptr, 0);
        copy->vCopy(digraph.get());
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CopyDigraph)->Arg(100000)->Unit(benchmark::kMillisecond);

void DeleteDigraph(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GRDigraph> digraph = buildDigraph(state.range(0), Shape::Random);
        state.ResumeTiming();
        digraph.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DeleteDigraph)->Arg(100000)->Unit(benchmark::kMillisecond);

// Discarding every other node, one by one, as clearing a selection does: each
// removal is constant time, whatever the size of the digraph.
void DiscardNodes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GRDigraph> digraph = buildDigraph(state.range(0), Shape::Grid);
        std::vector<GRNode*> chosen;
        long i = 0;
        for (GRDListOb* cell = digraph->pNodeDList()->pFirstDListOb(); cell;
             cell = cell->pNextDListOb(), ++i) {
            if (i % 2 == 0)
                chosen.push_back(static_cast<GRNode*>(cell->pObject()));
        }
        state.ResumeTiming();
        for (GRNode* node : chosen)
            digraph->discardNode(node);
        state.PauseTiming();
        digraph.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DiscardNodes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
