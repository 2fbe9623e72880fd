// Connectivity, blocks and st-ordering on random digraphs with twice as many
// edges as nodes, at sizes ten and three times apart: the work is linear. A
// plain walk over every edge end of the digraph gives the cost of merely
// touching the model at each size: once the digraph outgrows the caches that
// cost per element rises too, and the algorithms follow it.
#include "gr/GRBiconn.h"
#include "gr/GRConn.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNode.h"
#include "gr/GRSTOrder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// `parts` connected parts: each a random spanning tree plus random edges inside
// the part, 2 * nodes edges in all. With a reach, every edge joins nodes at
// most that far apart in creation order (and so, mostly, in memory).
std::unique_ptr<GRDigraph> makeDigraph(long nodes, int parts, unsigned seed, long reach = 0)
{
    auto digraph = std::make_unique<GRDigraph>(nullptr, 0);
    std::mt19937 random(seed);
    std::vector<GRNode*> made;
    made.reserve(static_cast<std::size_t>(nodes));
    for (long i = 0; i < nodes; ++i)
        made.push_back(digraph->addNode());
    const long size = nodes / parts;
    long edges = 0;
    for (int part = 0; part < parts; ++part) {
        const long first = part * size;
        for (long i = 1; i < size; ++i) {
            std::uniform_int_distribution<long> earlier(reach ? std::max(0L, i - reach) : 0, i - 1);
            digraph->addEdge(made[first + earlier(random)], made[first + i]);
            ++edges;
        }
    }
    std::uniform_int_distribution<long> inPart(0, size - 1);
    std::uniform_int_distribution<int> whichPart(0, parts - 1);
    while (edges < 2 * nodes) {
        const long first = whichPart(random) * size;
        long a = inPart(random);
        long b = reach
            ? std::clamp(a + std::uniform_int_distribution<long>(-reach, reach)(random), 0L, size - 1)
            : inPart(random);
        if (a == b)
            continue;
        digraph->addEdge(made[first + a], made[first + b]);
        ++edges;
    }
    return digraph;
}

void BM_EdgeWalk(benchmark::State& state)
{
    auto digraph = makeDigraph(state.range(0), 1, 5, state.range(1));
    for (auto _ : state) {
        long seen = 0;
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
                seen += edge->traversed() + edge->pToNode()->touched();
            for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
                seen += edge->traversed() + edge->pFromNode()->touched();
        }
        benchmark::DoNotOptimize(seen);
    }
}

void BM_Connectivity(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = makeDigraph(state.range(0), 10, 7, state.range(1));
        state.ResumeTiming();
        GRConn components(digraph.get(), 2);
        components.depthFirstSearch();
        benchmark::DoNotOptimize(digraph->pDigraphOfConnectedDigraphs()->numberOfNodes());
        state.PauseTiming();
        digraph.reset();
        state.ResumeTiming();
    }
}

void BM_CutVerticesAndBlockMarks(benchmark::State& state)
{
    auto digraph = makeDigraph(state.range(0), 1, 11, state.range(1));
    for (auto _ : state) {
        GRBiconn search(digraph.get(), 2);
        search.depthFirstSearch();
        benchmark::DoNotOptimize(search.blockNumber());
    }
}

void BM_BlockTree(benchmark::State& state)
{
    auto digraph = makeDigraph(state.range(0), 1, 13, state.range(1));
    for (auto _ : state) {
        digraph->buildBlockTree();
        benchmark::DoNotOptimize(digraph->pBlockTree()->numberOfNodes());
        digraph->restoreGraphFromBlockTree();
    }
}

void BM_StOrdering(benchmark::State& state)
{
    auto digraph = makeDigraph(state.range(0), 1, 17, state.range(1));
    // The linear choices: s and t from the first edge, depth-first ears, each
    // ear's inner nodes right after its first end.
    GRExpert* expert = digraph->pExpert();
    expert->stChoice(1);
    expert->earDecompType(static_cast<int>(state.range(2)));
    expert->mergeEarType(0);
    for (auto _ : state) {
        GRSTOrder order(digraph.get());
        order.buildSTOrder(nullptr, nullptr);
        benchmark::DoNotOptimize(order.pSTOrderDList()->itemsInDList());
    }
}

} // namespace

// Arguments: nodes and reach (0: edges between random nodes); for the
// st-ordering also the ear search (0 depth-first, 2 Even-Tarjan).
void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (long nodes : {10000L, 100000L, 300000L})
        benchmark->Args({nodes, 0});
    benchmark->Args({100000, 100});
    benchmark->Unit(benchmark::kMillisecond);
}

void orderings(benchmark::internal::Benchmark* benchmark)
{
    for (long nodes : {10000L, 100000L, 300000L})
        benchmark->Args({nodes, 0, 0});
    benchmark->Args({100000, 0, 2});
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_EdgeWalk)->Apply(sizes);
BENCHMARK(BM_Connectivity)->Apply(sizes);
BENCHMARK(BM_CutVerticesAndBlockMarks)->Apply(sizes);
BENCHMARK(BM_BlockTree)->Apply(sizes);
BENCHMARK(BM_StOrdering)->Apply(orderings);
