#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <benchmark/benchmark.h>
#include <editledger/CMEditLedger.h>
#include <pf/Event.h>
#include <pf/RunLoop.h>
#include <pf/Window.h>
#include <testsupport/CanvasWindow.h>
#include <testsupport/Hand.h>
#include <vector>

namespace {

constexpr int Count = 10'000;

// A canvas of 2000 by 2000 points holding Count framed rectangle symbols, 100 to a row, shown by a
// canvas view that fills a key window of the same size.
struct Editor : CanvasWindow {
    Editor()
    {
        registerZeltDrawEditorClasses();
        makeCanvas({2000, 2000});
        for (int i = 0; i < Count; ++i) {
            pf::Ref<ZCSymbolGraphic> g = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get());
            g->graphicStyle().setFramed(true);
            g->setBounds({{20.0f * static_cast<float>(i % 100) + 2, 20.0f * static_cast<float>(i / 100) + 2},
                {14, 14}});
            canvas->addGraphic(*g);
        }
        show(*window);
    }

    pf::Ref<pf::Window> window = pf::Window::make({{0, 0}, {2000, 2000}});
};

void RedrawTheWholeCanvas(benchmark::State& state)
{
    Editor e;
    for (auto _ : state) {
        e.view->setNeedsDisplay(true);
        e.window->displayIfNeeded();
    }
}
BENCHMARK(RedrawTheWholeCanvas)->Unit(benchmark::kMillisecond);

// A press on the rearmost graphic: the hit test walks every graphic in front of it.
void HitTestAClick(benchmark::State& state)
{
    Editor e;
    pf::Point p = e.canvas->graphicsList().objectAtIndex(Count - 1).centerPoint();
    for (auto _ : state) {
        int row = 0;
        int specific = 0;
        benchmark::DoNotOptimize(e.view->itemAtPoint(row, specific, p, e.canvas->graphicsList().array()));
    }
}
BENCHMARK(HitTestAClick)->Unit(benchmark::kMicrosecond);

// A band over the whole canvas in one step: every graphic joins the selection in layer order.
void SelectEverythingWithABand(benchmark::State& state)
{
    Editor e;
    pf::ManualClock clock;
    Hand hand(*e.view);
    for (auto _ : state) {
        state.PauseTiming();
        e.view->clearSelection();
        pf::Ref<pf::Event> press = hand.post(Gesture({{1, 1}, {1999, 1999}}, {.interval = 0.01}));
        state.ResumeTiming();
        e.view->mouseDown(*press);
    }
    if (e.view->selectedGraphics().size() != Count)
        state.SkipWithError("the band missed graphics");
}
BENCHMARK(SelectEverythingWithABand)->Unit(benchmark::kMillisecond);

// 1,000 selected graphics dragged by 100 events, each a grid step, as one recorded change. The time is
// per drag event, with the selection's set-up outside it.
void MoveASelection(benchmark::State& state)
{
    Editor e;
    pf::ManualClock clock;
    Hand hand(*e.view);
    for (int i = 0; i < 1000; ++i)
        e.view->addGraphicToSelection(e.canvas->graphicsList().objectAtIndex(static_cast<std::size_t>(i)));
    // A press on a selected graphic, then a grid step down for each event, every other one to the right.
    pf::Point start = e.canvas->graphicsList().objectAtIndex(0).centerPoint();
    std::vector<pf::Point> path{start};
    for (int step = 1; step <= 100; ++step)
        path.push_back({start.x + 9.0f * static_cast<float>(step % 2 ? 1 : 0),
            start.y + 9.0f * static_cast<float>(step)});
    for (auto _ : state) {
        state.PauseTiming();
        pf::Ref<pf::Event> press = hand.post(Gesture(path, {.interval = 0.01}));
        state.ResumeTiming();
        e.view->mouseDown(*press);
        state.PauseTiming();
        e.ledger->undo(nullptr);
        e.ledger->reset(nullptr);
        e.view->display();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 100);
}
BENCHMARK(MoveASelection)->Unit(benchmark::kMillisecond);

} // namespace
