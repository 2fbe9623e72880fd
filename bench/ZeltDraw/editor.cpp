#include "../EditedCanvas.h"

#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <benchmark/benchmark.h>
#include <editledger/CMEditLedger.h>
#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/RunLoop.h>
#include <pf/Window.h>

namespace {

constexpr int Count = 10'000;

// A canvas of 2000 by 2000 points holding Count framed rectangle symbols, 100 to a row, shown by a
// canvas view that fills a window of the same size.
struct Editor : EditedCanvas {
    Editor()
    {
        registerZeltDrawEditorClasses();
        canvas = ZCCanvas::canvas();
        canvas->setPageSize({2000, 2000});
        for (int i = 0; i < Count; ++i) {
            pf::Ref<ZCSymbolGraphic> g = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get());
            g->graphicStyle().setFramed(true);
            g->setBounds({{20.0f * static_cast<float>(i % 100) + 2, 20.0f * static_cast<float>(i / 100) + 2}, {14, 14}});
            canvas->addGraphic(*g);
        }
        show({2000, 2000});
    }
};

pf::Ref<pf::Event> mouse(pf::EventType type, pf::Point p, int window, double at)
{
    pf::Event::MouseFields fields;
    fields.type = type;
    fields.location = p;
    fields.windowNumber = window;
    fields.timestamp = at;
    return pf::Event::mouseEvent(fields);
}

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
    int number = e.window->windowNumber();
    for (auto _ : state) {
        state.PauseTiming();
        e.view->clearSelection();
        pf::Application::shared().postEvent(*mouse(pf::EventType::LeftMouseDragged, {1999, 1}, number, clock.now() + 0.01));
        pf::Application::shared().postEvent(*mouse(pf::EventType::LeftMouseUp, {1999, 1}, number, clock.now() + 0.02));
        state.ResumeTiming();
        e.view->mouseDown(*mouse(pf::EventType::LeftMouseDown, {1, 1999}, number, clock.now()));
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
    int number = e.window->windowNumber();
    for (int i = 0; i < 1000; ++i)
        e.view->addGraphicToSelection(e.canvas->graphicsList().objectAtIndex(static_cast<std::size_t>(i)));
    // A press on a selected graphic, in base coordinates (the view is flipped and fills the window).
    pf::Point start = e.canvas->graphicsList().objectAtIndex(0).centerPoint();
    pf::Point press{start.x, 2000 - start.y};
    for (auto _ : state) {
        state.PauseTiming();
        double at = clock.now();
        for (int step = 1; step <= 100; ++step)
            pf::Application::shared().postEvent(*mouse(pf::EventType::LeftMouseDragged,
                {press.x + 9.0f * static_cast<float>(step % 2 ? 1 : 0), press.y - 9.0f * static_cast<float>(step)},
                number, at += 0.01));
        pf::Application::shared().postEvent(*mouse(pf::EventType::LeftMouseUp, press, number, at + 0.01));
        state.ResumeTiming();
        e.view->mouseDown(*mouse(pf::EventType::LeftMouseDown, press, number, clock.now()));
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
