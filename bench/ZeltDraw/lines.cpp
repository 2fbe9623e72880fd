/*
 * Times drawing 10,000 zigzag lines into a bitmap and finding which line lies under each of 10,000
 * points. Both benchmarks use the one set of lines that fixture() builds on its first call, ahead
 * of their timed loops. The points are chosen along with the lines, from the same grid positions,
 * so that hits and misses alternate.
 */
#include <ZeltDraw/Registration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <benchmark/benchmark.h>
#include <pf/CairoContext.h>
#include <pf/ImageRep.h>
#include <vector>

namespace {

constexpr int Count = 10'000;
constexpr int Corners = 5;

// 10,000 zigzag lines of 5 corners with arrow heads at both ends, 100 to a row.
struct Lines {
    pf::Ref<ZCCanvas> canvas = ZCCanvas::canvas();
    std::vector<pf::Ref<ZCLineGraphic>> lines;
    std::vector<pf::Point> probes;

    Lines()
    {
        registerZeltDrawModelClasses();
        lines.reserve(Count);
        for (int i = 0; i < Count; ++i) {
            float x = static_cast<float>(i % 100) * 40;
            float y = static_cast<float>(i / 100) * 40;
            pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
            for (int k = 0; k < Corners; ++k) {
                pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
                // The corners run (0, 0), (8, 20), (16, 0), (24, 20), (32, 0) from the line's
                // origin, leaving 8 points before the next line's.
                v->setPoint({x + static_cast<float>(k) * 8, y + (k % 2 ? 20.0f : 0.0f)});
                line->addCorner(*v);
            }
            line->setHeadType(1);
            line->setTailType(1);
            line->update();
            canvas->graphicsList().addObject(*line);
            lines.push_back(line);
            // One probe on the line's second segment, one on empty canvas beside it.
            probes.push_back({x + 12, y + 10});
            probes.push_back({x + 36, y + 30});
        }
        probes.resize(Count);
    }
};

Lines& fixture()
{
    static Lines made;
    return made;
}

void DrawLinesWithArrowHeads(benchmark::State& state)
{
    Lines& f = fixture();
    pf::Ref<pf::BitmapImageRep> bitmap = pf::BitmapImageRep::make(4000, 4000, true);
    pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap);
    // drawGraphic takes no context, so the bitmap's must stay in focus throughout the loop. Its
    // 4000 points a side match 100 lines at 40 points each.
    pf::GraphicsContext::Focus focus(*context);
    for (auto _ : state)
        for (const pf::Ref<ZCLineGraphic>& line : f.lines)
            line->drawGraphic();
}
BENCHMARK(DrawLinesWithArrowHeads)->Unit(benchmark::kMillisecond);

// As the editor finds what lies under the mouse: front to back, the first graphic hit.
void HitTestPointsAgainstTheLines(benchmark::State& state)
{
    Lines& f = fixture();
    for (auto _ : state) {
        int hits = 0;
        for (pf::Point p : f.probes)
            for (const pf::Ref<ZCLineGraphic>& line : f.lines)
                if (line->hit(p)) {
                    ++hits;
                    break;
                }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(HitTestPointsAgainstTheLines)->Unit(benchmark::kMillisecond);

} // namespace
