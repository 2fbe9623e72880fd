// The spring layout on seeded random sparse graphs (about 1.5 edges per node)
// beside neato and fdp of Graphviz on the same graphs. Each drawing is judged
// by the spread of its edge lengths: the standard deviation of the distances
// between the centres of joined nodes, divided by their mean so that drawings
// of different scales compare. The count of overlapping node boxes goes
// beside it: a drawing may buy even edges with nodes on top of each other.
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

struct Arc {
    int from;
    int to;
};

std::vector<Arc> randomArcs(int nodes, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, nodes - 1);
    std::vector<Arc> arcs;
    // A random spanning tree keeps the graph in one piece, then extra edges.
    for (int i = 1; i < nodes; ++i)
        arcs.push_back({std::uniform_int_distribution<int>(0, i - 1)(random), i});
    while (static_cast<int>(arcs.size()) < nodes * 3 / 2) {
        const int a = pick(random);
        const int b = pick(random);
        if (a != b)
            arcs.push_back({a, b});
    }
    return arcs;
}

struct P {
    double x;
    double y;
};

double lengthSpread(const std::vector<P>& at, const std::vector<Arc>& arcs)
{
    double sum = 0.0;
    double squares = 0.0;
    for (const Arc& a : arcs) {
        const double d = std::hypot(at[std::size_t(a.from)].x - at[std::size_t(a.to)].x,
            at[std::size_t(a.from)].y - at[std::size_t(a.to)].y);
        sum += d;
        squares += d * d;
    }
    const double n = double(arcs.size());
    const double mean = sum / n;
    const double variance = std::max(0.0, squares / n - mean * mean);
    return mean > 0.0 ? std::sqrt(variance) / mean : 0.0;
}

// Pairs of equal boxes, w by h around the given centres, that overlap.
long overlaps(std::vector<P> at, double w, double h)
{
    std::sort(at.begin(), at.end(), [](const P& a, const P& b) { return a.x < b.x; });
    long count = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        for (std::size_t j = i + 1; j < at.size() && at[j].x - at[i].x < w; ++j)
            count += std::fabs(at[j].y - at[i].y) < h ? 1 : 0;
    }
    return count;
}

void springs(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes, 11);
    double spread = 0.0;
    long overlapping = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, 0);
        digraph->layoutStyle(2);
        std::vector<GRNode*> made;
        for (int i = 0; i < nodes; ++i) {
            made.push_back(digraph->addNode());
            made.back()->resize(40, 30);
        }
        for (const Arc& a : arcs)
            digraph->addEdge(made[std::size_t(a.from)], made[std::size_t(a.to)]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(digraph->layout());
        state.PauseTiming();
        std::vector<P> at;
        for (GRNode* node : made)
            at.push_back({double(node->x()), double(node->y())});
        spread = lengthSpread(at, arcs);
        overlapping = overlaps(at, 40.0, 30.0);
        digraph.reset();
        state.ResumeTiming();
    }
    state.counters["edgeLengthSpread"] = spread;
    state.counters["overlappingNodes"] = double(overlapping);
}

// A Graphviz program with -Tplain on the same graph, 40 by 30 point boxes.
void graphviz(benchmark::State& state, const char* program)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes, 11);
    const std::string file = "/tmp/zelt-springs-" + std::to_string(getpid()) + ".gv";
    {
        std::ofstream out(file);
        out << "graph G {\nnode [shape=box, fixedsize=true, width=0.5556, height=0.4167, label=\"\"];\n";
        for (int i = 0; i < nodes; ++i)
            out << "n" << i << ";\n";
        for (const Arc& a : arcs)
            out << "n" << a.from << " -- n" << a.to << ";\n";
        out << "}\n";
    }
    double spread = -1.0;
    long overlapping = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FILE* pipe = popen((std::string(program) + " -Tplain " + file).c_str(), "r");
        if (!pipe) {
            state.SkipWithError("the program does not run");
            break;
        }
        std::string text;
        char buffer[65536];
        for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, got);
        const int status = pclose(pipe);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        std::vector<P> at(static_cast<std::size_t>(nodes));
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string kind;
            std::string name;
            words >> kind >> name;
            if (kind == "node" && name.size() > 1) {
                const std::size_t i = std::stoul(name.substr(1));
                if (i < at.size())
                    words >> at[i].x >> at[i].y;
            }
        }
        spread = lengthSpread(at, arcs);
        // Plain output is in inches.
        overlapping = overlaps(at, 40.0 / 72.0, 30.0 / 72.0);
    }
    std::remove(file.c_str());
    state.counters["edgeLengthSpread"] = spread;
    state.counters["overlappingNodes"] = double(overlapping);
}

void neato(benchmark::State& state)
{
    graphviz(state, "neato");
}

void fdp(benchmark::State& state)
{
    graphviz(state, "fdp");
}

} // namespace

BENCHMARK(springs)->Arg(100)->Arg(1000)->Arg(5000)->ArgName("nodes")->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(neato)->Arg(100)->Arg(1000)->Arg(5000)->ArgName("nodes")->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(fdp)->Arg(100)->Arg(1000)->Arg(5000)->ArgName("nodes")->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);
