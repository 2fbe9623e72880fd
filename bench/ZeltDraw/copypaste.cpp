// Copy and paste of a thousand (and four thousand) graphics: rectangle symbols in a ring of lines,
// each line with its two vertices, all selected in one canvas view.
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <benchmark/benchmark.h>
#include <pf/Window.h>
#include <testsupport/CanvasLines.h>

namespace {

struct Scene {
    explicit Scene(int symbols)
    {
        registerZeltDrawEditorClasses();
        canvas = ZCCanvas::canvas();
        canvas->setPageSize({3000, 3000});
        window = pf::Window::make({{0, 0}, {600, 400}});
        view = ZCCanvasView::make(pf::Rect{{0, 0}, {3000, 3000}}, canvas.get());
        canvas->addDisplayData(*view->viewData());
        window->setContentView(view.get());
        window->makeFirstResponder(view.get());
        std::vector<pf::Ref<ZCSymbolGraphic>> made;
        for (int i = 0; i < symbols; ++i) {
            pf::Ref<ZCSymbolGraphic> s = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get());
            s->setBounds({{float(i % 25) * 100, float(i / 25) * 100}, {40, 30}});
            canvas->addGraphic(*s);
            made.push_back(s);
        }
        for (int i = 0; i < symbols; ++i)
            addLine(*canvas, {*made[i], *made[(i + 1) % symbols]});
    }
    pf::Ref<ZCCanvas> canvas;
    pf::Ref<pf::Window> window;
    pf::Ref<ZCCanvasView> view;
};

// Four graphics a symbol: a symbol, a line and its two vertices.
void BM_CopyAndPaste(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)) / 4);
    for (auto _ : state) {
        state.PauseTiming();
        scene.view->selectAll(nullptr);
        state.ResumeTiming();
        scene.view->copy(nullptr);
        scene.view->paste(nullptr);
        state.PauseTiming();
        benchmark::DoNotOptimize(scene.view->selectedGraphics().size());
        // Back to the thousand originals.
        std::vector<pf::Ref<ZCGraphic>> pasted = scene.view->selectedGraphics();
        for (const pf::Ref<ZCGraphic>& g : pasted) {
            scene.canvas->removeGraphic(*g);
            scene.canvas->objectIdentifier().removeObject(*g);
        }
        state.ResumeTiming();
    }
    state.counters["graphics"] = static_cast<double>(scene.canvas->graphicsList().count());
}
BENCHMARK(BM_CopyAndPaste)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
