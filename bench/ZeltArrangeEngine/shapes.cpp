// Every style on the shapes that expose steps growing faster than the graph:
// paths, stars, binary trees, cycles, random graphs with two edges per node,
// and a cycle of nodes near the engine's size limit. The default sizes run in
// seconds; the sizes the engine is held to (a 100,000-node path, a 20,000-node
// star, ...) run only with ZELT_BENCH_LONG=1 in the environment.
#include "SparseGraphs.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/plain/GRCodes.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <linux/perf_event.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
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

// The instructions the calling thread (and any it starts) executes in user
// space, where the processor and the system count them for a program (not in
// most virtual machines): unlike times, they do not change with the load.
class InstructionCounter {
public:
    InstructionCounter()
    {
        perf_event_attr attr{};
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        attr.inherit = 1;
        fd_ = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool counts() const { return fd_ >= 0; }
    void start()
    {
        ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
        ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
    double stop()
    {
        ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
        std::uint64_t count = 0;
        return read(fd_, &count, sizeof count) == ssize_t(sizeof count) ? double(count) : 0.0;
    }

private:
    int fd_ = -1;
};

// The cost of the cheapest of three layouts of the shape: instructions where
// they are counted, else processor seconds.
double layoutCost(InstructionCounter& instructions, Shape shape, int nodes, int style)
{
    const auto arcs = arcsOf(shape, nodes);
    double best = 0.0;
    for (int run = 0; run < 3; ++run) {
        auto digraph = std::make_unique<GRDigraph>(nullptr, style);
        digraph->layoutStyle(style);
        sparse::addNodesAndArcs(*digraph, nodes, arcs, 40, 30);
        const std::clock_t start = std::clock();
        if (instructions.counts())
            instructions.start();
        benchmark::DoNotOptimize(digraph->layout());
        const double cost
            = instructions.counts() ? instructions.stop() : double(std::clock() - start) / CLOCKS_PER_SEC;
        best = run == 0 ? cost : std::min(best, cost);
    }
    return best;
}

// The guard against steps that grow faster than their rules have them: each
// style on each shape at half its size and at its size (the large sizes with
// the long runs). The exponent is that of the cost's growth from one to the
// other: about 1.1 for n log n, 2 for a quadratic step. The symmetric style's
// springs join every two nodes, so it is held to n squared, every other style
// to n log n. Counted in instructions, a cost that grows more than 1.5 times as
// much as its bound fails the case; measured in processor time, which a busy
// machine stretches unevenly, it is reported only.
void growth(benchmark::State& state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const int nodes = static_cast<int>(state.range(1));
    const int style = static_cast<int>(state.range(2));
    InstructionCounter instructions;
    double exponent = 0.0;
    for (auto _ : state) {
        const double half = layoutCost(instructions, shape, nodes / 2, style);
        const double whole = layoutCost(instructions, shape, nodes, style);
        exponent = half > 0.0 && whole > 0.0 ? std::log2(whole / half) : 0.0;
    }
    state.counters["exponent"] = exponent;
    state.SetLabel(instructions.counts() ? "instructions" : "processor time");
    const bool quadratic = style == GR_STYLE_SYMMETRIC;
    const double n = nodes;
    const double half = nodes / 2;
    const double bound = quadratic ? (n * n) / (half * half) : (n * std::log2(n)) / (half * std::log2(half));
    const double limit = std::log2(1.5 * bound);
    if (instructions.counts() && exponent > limit) {
        const std::string message = std::string("grows faster than ") + (quadratic ? "n squared" : "n log n")
            + ": exponent " + std::to_string(exponent);
        state.SkipWithError(message.c_str());
    }
}

void growthCases(benchmark::internal::Benchmark* benchmark)
{
    for (const Case c : allCases)
        if (c.shape == Path || c.shape == Star || c.shape == Tree || c.shape == Cycle)
            for (int style = 0; style < 4; ++style)
                benchmark->Args({c.shape, sparse::longRuns() ? c.longNodes : c.nodes, style});
    benchmark->ArgNames({"shape", "nodes", "style"})->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(shapes)->Apply(cases);
BENCHMARK(growth)->Apply(growthCases);
