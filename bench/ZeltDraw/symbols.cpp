#include <ZeltDraw/Registration.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <benchmark/benchmark.h>
#include <pf/CairoContext.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <random>
#include <vector>

namespace {

constexpr int Count = 10'000;
constexpr float Side = 2000;

// Symbols of every shape (or only of the shape at index `only`) scattered over the page, framed,
// filled or both, a few with shadows.
std::vector<pf::Ref<ZCSymbolGraphic>> scatteredSymbols(ZCCanvas& canvas, int only = -1)
{
    registerZeltDrawModelClasses();
    SHShapeManager::instance().instantiateAllKnownShapes();
    std::vector<SHShape*> shapes = SHShapeManager::instance().shapeList();
    std::mt19937 random(29);
    std::uniform_real_distribution<float> place(0, Side - 60);
    std::uniform_real_distribution<float> size(12, 60);
    std::vector<pf::Ref<ZCSymbolGraphic>> symbols;
    for (int i = 0; i < Count; ++i) {
        pf::Ref<ZCSymbolStyle> style = pf::make<ZCSymbolStyle>();
        style->setFramed(i % 3 != 2);
        style->setFilled(i % 3 != 0);
        style->setShadowed(i % 10 == 0);
        style->setLineWidth(static_cast<float>(i % 4));
        style->setFillColor(
            *pf::Color::calibratedRGB(0.2f + 0.6f * static_cast<float>(i % 7) / 7, 0.5f, 0.8f, 1));
        std::size_t shape = static_cast<std::size_t>(only >= 0 ? only : i) % shapes.size();
        pf::Ref<ZCSymbolGraphic> symbol
            = ZCSymbolGraphic::symbolGraphicWithCanvas(&canvas, shapes[shape], style.get());
        symbol->setBounds({{place(random), place(random)}, {size(random), size(random)}});
        symbols.push_back(symbol);
    }
    return symbols;
}

// A full redraw of a 2000 by 2000 flipped view, back to front, as the canvas view draws.
void redraw(benchmark::State& state, int only)
{
    pf::Ref<ZCCanvas> canvas = ZCCanvas::canvas();
    std::vector<pf::Ref<ZCSymbolGraphic>> symbols = scatteredSymbols(*canvas, only);
    pf::Ref<pf::BitmapImageRep> bitmap
        = pf::BitmapImageRep::make(static_cast<int>(Side), static_cast<int>(Side), true);
    pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap, true);
    pf::GraphicsContext::Focus focus(*context);
    const pf::Rect all{{0, 0}, {Side, Side}};
    for (auto _ : state) {
        pf::ps::setgray(1);
        pf::ps::rectfill(all);
        for (const pf::Ref<ZCSymbolGraphic>& symbol : symbols)
            symbol->draw(all);
        pf::ps::flush();
    }
    state.SetItemsProcessed(state.iterations() * Count);
}

void BM_RedrawTenThousandSymbols(benchmark::State& state)
{
    redraw(state, -1);
}
BENCHMARK(BM_RedrawTenThousandSymbols)->Unit(benchmark::kMillisecond);

// The same redraw with every symbol of one shape, by its index in the shape list, to show which
// outlines the rasteriser finds dear.
void BM_RedrawTenThousandSymbolsOfOneShape(benchmark::State& state)
{
    auto shape = static_cast<std::size_t>(state.range(0));
    redraw(state, static_cast<int>(shape));
    state.SetLabel(SHShapeManager::instance().shapeList()[shape]->shapeName());
}
BENCHMARK(BM_RedrawTenThousandSymbolsOfOneShape)->DenseRange(0, 12)->Unit(benchmark::kMillisecond);

} // namespace
