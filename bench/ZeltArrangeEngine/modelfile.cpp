// Writing and reading the model file of a digraph of 100,000 named, placed
// nodes, each joined to an earlier one (99,999 edges); the throughput is the
// file's size per second.
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr long nodeCount = 100000;

// Both benchmarks build their digraph here. The fixed seed restarts the generator in the same
// state, so repeated calls draw the same number sequence.
std::unique_ptr<GRDigraph> makeDigraph()
{
    auto digraph = std::make_unique<GRDigraph>(nullptr, 0);
    std::mt19937 random(7);
    std::vector<GRNode*> nodes;
    nodes.reserve(nodeCount);
    for (long i = 0; i < nodeCount; ++i) {
        GRNode* node = digraph->addNode();
        node->pNameText()->pString(("node " + std::to_string(i)).c_str());
        node->moveTo(static_cast<long>(random() % 100000), static_cast<long>(random() % 100000));
        node->resize(40 + static_cast<long>(random() % 60), 30);
        // The first node has nothing to join, and a remainder by the empty vector's size would
        // divide by zero. A node enters the vector only after this step, so node 1 can join only
        // node 0 and no node joins itself.
        if (i > 0)
            digraph->addEdge(nodes[random() % nodes.size()], node);
        nodes.push_back(node);
    }
    return digraph;
}

std::string fileName()
{
    return (std::filesystem::temp_directory_path() / "zelt-bench-modelfile.mdl").string();
}

void BM_WriteModelFile(benchmark::State& state)
{
    auto digraph = makeDigraph();
    const std::string name = fileName();
    for (auto _ : state) {
        if (digraph->writeModelFile(name.c_str(), 1) != 0)
            state.SkipWithError("write failed");
    }
    // Read before the file is removed. Each pass writes the same digraph, so one size times the
    // passes gives the bytes.
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(name));
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file MB"] = static_cast<double>(size) / 1e6;
    std::filesystem::remove(name);
}

void BM_ReadModelFile(benchmark::State& state)
{
    const std::string name = fileName();
    // The digraph is a temporary, gone before the timed loop. SkipWithError does not leave the
    // function, hence the return.
    if (makeDigraph()->writeModelFile(name.c_str(), 1) != 0) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        // A fresh digraph for each pass lets the node count be checked against exactly 100,000.
        // Making and destroying it stay untimed.
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, 0);
        state.ResumeTiming();
        if (digraph->readModelFile(name.c_str()) != 0 || digraph->numberOfNodes() != nodeCount)
            state.SkipWithError("read failed");
        state.PauseTiming();
        digraph.reset();
        state.ResumeTiming();
    }
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(name));
    state.SetBytesProcessed(state.iterations() * size);
    std::filesystem::remove(name);
}

} // namespace

BENCHMARK(BM_WriteModelFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMillisecond);
