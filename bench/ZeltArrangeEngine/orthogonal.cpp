// The orthogonal layout on seeded random sparse digraphs (about 1.3 edges per
// node) beside dot's orthogonal splines on the same digraphs. Each drawing is
// judged by its total bends (changes of direction along every edge) and its
// total edge length, both in points.
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"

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
    // A random spanning tree keeps the digraph in one piece, then extra edges.
    for (int i = 1; i < nodes; ++i)
        arcs.push_back({std::uniform_int_distribution<int>(0, i - 1)(random), i});
    while (static_cast<int>(arcs.size()) < nodes * 13 / 10) {
        const int a = pick(random);
        const int b = pick(random);
        if (a != b)
            arcs.push_back({a, b});
    }
    return arcs;
}

struct Point {
    double x;
    double y;
};

struct Measure {
    long bends = 0;
    double length = 0.0;

    // Adds one polyline; repeated points and straight joints are no bends.
    void add(const std::vector<Point>& points)
    {
        int lastX = 0;
        int lastY = 0;
        bool started = false;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double dx = points[i].x - points[i - 1].x;
            const double dy = points[i].y - points[i - 1].y;
            const double step = std::hypot(dx, dy);
            if (step < 1e-6)
                continue;
            length += step;
            const int sx = std::fabs(dx) < 1e-6 ? 0 : (dx > 0 ? 1 : -1);
            const int sy = std::fabs(dy) < 1e-6 ? 0 : (dy > 0 ? 1 : -1);
            if (started && (sx != lastX || sy != lastY))
                ++bends;
            lastX = sx;
            lastY = sy;
            started = true;
        }
    }
};

// Pad to pad along the chain of the edge's path, from its source.
std::vector<Point> polyline(GREdge* edge)
{
    std::vector<Point> points;
    auto add = [&](GREdge* piece) {
        points.push_back(
            {double(piece->pFromPad()->pPoint()->x()), double(piece->pFromPad()->pPoint()->y())});
        points.push_back({double(piece->pToPad()->pPoint()->x()), double(piece->pToPad()->pPoint()->y())});
    };
    GRPathDigraph* path = edge->pChildPathDigraph();
    if (!path || path->numberOfEdges() == 0) {
        add(edge);
        return points;
    }
    GRNode* current = edge->pFromNode();
    for (long steps = 0; current != edge->pToNode() && steps <= path->numberOfEdges(); ++steps) {
        GREdge* next = nullptr;
        for (GRDListOb* cell = path->pEdgeDList()->pFirstDListOb(); cell && !next;
             cell = cell->pNextDListOb()) {
            auto* candidate = static_cast<GREdge*>(cell->pObject());
            if (candidate->pFromNode() == current)
                next = candidate;
        }
        if (!next)
            break;
        add(next);
        current = next->pToNode();
    }
    return points;
}

void orthogonal(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes, 11);
    Measure measure;
    for (auto _ : state) {
        state.PauseTiming();
        auto digraph = std::make_unique<GRDigraph>(nullptr, 3);
        digraph->layoutStyle(3);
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
        measure = {};
        for (GRDListOb* cell = digraph->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            measure.add(polyline(static_cast<GREdge*>(cell->pObject())));
        digraph.reset();
        state.ResumeTiming();
    }
    state.counters["bends"] = double(measure.bends);
    state.counters["edgeLength"] = measure.length;
}

// dot -Tplain -Gsplines=ortho on the same digraph, 40 by 30 point boxes; its
// spline points (inches) become a polyline in points.
void dotOrtho(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto arcs = randomArcs(nodes, 11);
    const std::string file = "/tmp/zelt-orthogonal-" + std::to_string(getpid()) + ".gv";
    {
        std::ofstream out(file);
        out << "digraph G {\nnode [shape=box, fixedsize=true, width=0.5556, height=0.4167, label=\"\"];\n";
        for (int i = 0; i < nodes; ++i)
            out << "n" << i << ";\n";
        for (const Arc& a : arcs)
            out << "n" << a.from << " -> n" << a.to << ";\n";
        out << "}\n";
    }
    Measure measure;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FILE* pipe = popen(("dot -Tplain -Gsplines=ortho " + file + " 2>/dev/null").c_str(), "r");
        if (!pipe) {
            state.SkipWithError("dot does not run");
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
            state.SkipWithError("dot failed");
            break;
        }
        measure = {};
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string kind;
            std::string tail;
            std::string head;
            int count = 0;
            words >> kind >> tail >> head >> count;
            if (kind != "edge")
                continue;
            std::vector<Point> points(static_cast<std::size_t>(std::max(count, 0)));
            for (Point& p : points) {
                words >> p.x >> p.y;
                p.x *= 72.0;
                p.y *= 72.0;
            }
            measure.add(points);
        }
    }
    std::remove(file.c_str());
    state.counters["bends"] = double(measure.bends);
    state.counters["edgeLength"] = measure.length;
}

} // namespace

BENCHMARK(orthogonal)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->ArgName("nodes")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(dotOrtho)->Arg(50)->Arg(200)->Arg(1000)->ArgName("nodes")->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);
