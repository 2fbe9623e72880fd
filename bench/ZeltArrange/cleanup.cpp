// A clean-up of 1,000 symbols joined by 1,500 lines (every tenth with a bend) in each style, through
// the canvas view's command; then its steps one by one: the bridge's own work (recording the change,
// sorting the graphics and building the digraph, moving the graphics) against the engine's layout
// of the same digraph. "bridge_share" is the first over the second.
#include "../ZeltArrangeEngine/SparseGraphs.h"

#include <ZeltArrange/ZCLCleanUp.h>
#include <ZeltArrange/ZCLManager.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <editledger/CMEditLedger.h>
#include <gr/GRDigraph.h>
#include <gr/GRTransform.h>
#include <memory>
#include <pf/Window.h>
#include <testsupport/CanvasLines.h>
#include <testsupport/CanvasWindow.h>

namespace {

constexpr int Symbols = 1'000;

// The symbols in rows of 40, the lines between random pairs of them, a spanning tree first.
struct Diagram : CanvasWindow {
    Diagram()
    {
        registerZeltArrangeClasses();
        makeCanvas({2400, 1300});
        std::vector<ZCSymbolGraphic*> symbols;
        for (int i = 0; i < Symbols; ++i) {
            pf::Ref<ZCSymbolGraphic> g = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get());
            g->setBounds({{60.0f * float(i % 40) + 10, 50.0f * float(i / 40) + 10}, {30, 20}});
            canvas->addGraphic(*g);
            symbols.push_back(g.get());
        }
        std::vector<sparse::Arc> arcs = sparse::randomArcs(Symbols, 36);
        for (std::size_t k = 0; k < arcs.size(); ++k) {
            std::vector<LineCorner> corners{*symbols[std::size_t(arcs[k].from)]};
            if (k % 10 == 0)
                corners.push_back(pf::Point{float(k % 2400), float(k % 1300)});
            corners.push_back(*symbols[std::size_t(arcs[k].to)]);
            addLine(*canvas, corners, false);
        }
        show(*window);
        for (ZCSymbolGraphic* g : symbols)
            view->addGraphicToSelection(*g);
        selection = view->selectedGraphics();
    }

    struct Phases {
        double record = 0; // the change and the active set, as a clean-up that lays out nothing
        double build = 0; // sorting the graphics and building the digraph
        double engine = 0; // the layout and freeing what it made
        double place = 0; // moving the graphics
    };

    // The clean-up's steps one by one, each timed, in the command's order of work.
    Phases phases(int canvasStyle)
    {
        using Clock = std::chrono::steady_clock;
        auto since = [](Clock::time_point start) {
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        Phases p;
        auto start = Clock::now();
        ZCLCleanUp::cleanUpWithStyle(*view, -1);
        p.record = since(start);
        ledger->undo(nullptr);

        std::vector<pf::Rect> heap;
        for (const pf::Ref<ZCGraphic>& g : selection)
            heap.push_back(g->bounds());
        static const int engineStyle[]
            = {ZCLManager::Hierarchical, ZCLManager::Circular, ZCLManager::Orthogonal, ZCLManager::Symmetric};
        start = Clock::now();
        ZCLManager manager(canvas.get(), view->bounds(), true);
        manager.setLayoutStyle(engineStyle[canvasStyle]);
        manager.expandedNodelistForGraphics(selection);
        for (const pf::Ref<pf::Object>& node : manager.nodes())
            if (auto* bend = dynamic_cast<ZCVertex*>(node.get()))
                bend->setPoint({0, 0});
        auto owned = std::make_unique<GRDigraph>(nullptr, 0);
        GRDigraph& digraph = *owned;
        GRTransform& t = *digraph.pTransform();
        ZCLRect b = manager.graphBounds();
        GRRect frame(GRPoint(b.centerX, b.centerY), b.width, b.height);
        t.mappingMode(1);
        *t.pDeviceRect() = frame;
        *t.pWorldRect() = frame;
        t.finalSetup();
        manager.createNodes(digraph);
        manager.createEdges(digraph);
        p.build = since(start);

        start = Clock::now();
        manager.layout(digraph);
        p.engine = since(start);

        start = Clock::now();
        GRRect* result = digraph.pFrameBoundingRect();
        t.pWorldRect()->x(result->x());
        t.pWorldRect()->y(result->y());
        t.finalSetup();
        manager.updateGraphics(digraph);
        p.place = since(start);

        start = Clock::now();
        owned.reset();
        p.engine += since(start);

        for (std::size_t i = 0; i < heap.size(); ++i)
            selection[i]->setBounds(heap[i]);
        return p;
    }

    pf::Ref<pf::Window> window = pf::Window::make({{0, 0}, {2400, 1300}});
    std::vector<pf::Ref<ZCGraphic>> selection;
};

void CleanUp(benchmark::State& state)
{
    const int style = int(state.range(0));
    Diagram d;
    // The least of each over the runs, as other work on the machine only ever adds to them.
    double whole = 1e9;
    Diagram::Phases least{1e9, 1e9, 1e9, 1e9};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ZCLCleanUp::cleanUpWithStyle(*d.view, style);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        whole = std::min(whole, seconds);
        d.ledger->undo(nullptr);
        Diagram::Phases p = d.phases(style);
        least = {std::min(least.record, p.record), std::min(least.build, p.build),
            std::min(least.engine, p.engine), std::min(least.place, p.place)};
    }
    const double bridge = least.record + least.build + least.place;
    state.counters["whole_ms"] = 1e3 * whole;
    state.counters["engine_ms"] = 1e3 * least.engine;
    state.counters["bridge_ms"] = 1e3 * bridge;
    state.counters["record_ms"] = 1e3 * least.record;
    state.counters["build_ms"] = 1e3 * least.build;
    state.counters["place_ms"] = 1e3 * least.place;
    state.counters["bridge_share_%"] = 100 * bridge / least.engine;
}

} // namespace

// Canvas styles: 0 hierarchical, 1 circular, 2 orthogonal, 3 symmetric.
BENCHMARK(CleanUp)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
