// Copy and paste of a thousand graphics: 250 rectangle symbols in a ring of 250 lines, each with
// its two vertices, all selected in one canvas view.
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <benchmark/benchmark.h>
#include <pf/Window.h>

namespace {

constexpr int Symbols = 250;

struct Scene {
    Scene()
    {
        registerZeltDrawEditorClasses();
        canvas = ZCCanvas::canvas();
        canvas->setPageSize({3000, 3000});
        window = pf::Window::make({{0, 0}, {600, 400}});
        view = ZCCanvasView::make(pf::Rect{{0, 0}, {3000, 3000}}, canvas.get());
        canvas->addDisplayData(*view->viewData());
        window->setContentView(view.get());
        window->makeFirstResponder(view.get());
        std::vector<pf::Ref<ZCSymbolGraphic>> symbols;
        for (int i = 0; i < Symbols; ++i) {
            pf::Ref<ZCSymbolGraphic> s = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get());
            s->setBounds({{float(i % 25) * 100, float(i / 25) * 100}, {40, 30}});
            canvas->addGraphic(*s);
            symbols.push_back(s);
        }
        for (int i = 0; i < Symbols; ++i) {
            pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
            for (ZCSymbolGraphic* end : {symbols[i].get(), symbols[(i + 1) % Symbols].get()}) {
                pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
                line->addCorner(*v);
                canvas->addGraphic(*v);
                v->attachToGraphic(*end);
            }
            canvas->addGraphic(*line);
            line->update();
        }
    }
    pf::Ref<ZCCanvas> canvas;
    pf::Ref<pf::Window> window;
    pf::Ref<ZCCanvasView> view;
};

void BM_CopyAndPaste1000(benchmark::State& state)
{
    Scene scene;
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
BENCHMARK(BM_CopyAndPaste1000)->Unit(benchmark::kMillisecond);

} // namespace
