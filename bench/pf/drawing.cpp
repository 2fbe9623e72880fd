/*
 * Measures two kinds of drawing work: filling and stroking many small paths into a bitmap, and
 * breaking a megabyte of text into lines. Both take their input from a small generator with a
 * fixed seed, so shapes and words are the same on every run and times can be compared. Bitmap,
 * font and text are made before the loops and are not timed.
 */
#include <benchmark/benchmark.h>
#include <cstdint>
#include <pf/CairoContext.h>
#include <pf/Font.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <pf/TextLayout.h>
#include <string>

namespace {

namespace ps = pf::ps;

// The same pseudo-random numbers on every run.
class Numbers {
public:
    float next(float limit)
    {
        // The unsigned state wraps at 64 bits by design. Its top 24 bits, 0 to 16777215, fit a
        // float exactly; divided by 2^24 they give a fraction from 0 to just under 1, so the
        // result stays below a positive limit.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(m_state >> 40) / static_cast<float>(1 << 24) * limit;
    }

private:
    std::uint64_t m_state{42};
};

// 10,000 small paths, each filled in a colour of its own and stroked, into a 2000 by 2000 bitmap.
void FillAndStrokePaths(benchmark::State& state)
{
    auto bitmap = pf::BitmapImageRep::make(2000, 2000);
    auto context = pf::CairoContext::forBitmap(*bitmap);
    pf::GraphicsContext::Focus focus(*context);
    for (auto _ : state) {
        // Started afresh in each round, so every round draws the same paths.
        Numbers numbers;
        for (int i = 0; i < 10000; ++i) {
            // The corner is below 1960 and the size below 40, so the path's points stay within the
            // 2000 by 2000 bitmap.
            float x = numbers.next(1960), y = numbers.next(1960), size = 8 + numbers.next(32);
            ps::newpath();
            ps::moveto(x, y);
            ps::lineto(x + size, y);
            ps::curveto(x + size, y + size / 2, x + size / 2, y + size, x, y + size);
            ps::closepath();
            ps::setrgbcolor(numbers.next(1), numbers.next(1), numbers.next(1));
            // Filling uses up the current path, as in PostScript; the saved state brings it back
            // for the stroke.
            ps::gsave();
            ps::fill();
            ps::grestore();
            ps::setgray(pf::gray::Black);
            ps::setlinewidth(1);
            ps::stroke();
        }
        context->flush();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(FillAndStrokePaths)->Unit(benchmark::kMillisecond);

std::string megabyteOfText()
{
    static const char* words[] = {"the", "canvas", "draws", "graphics", "with", "lines", "and", "text", "of",
        "every", "shape", "a", "diagram", "holds", "vertices", "inspector", "layout", "hierarchical"};
    Numbers numbers;
    std::string text;
    text.reserve(1 << 20);
    int paragraph = 0;
    while (text.size() < (1 << 20)) {
        // With 18 words the index runs from 0 to 17. The count below is of words, and every 120th
        // ends a paragraph.
        text += words[static_cast<int>(numbers.next(std::size(words)))];
        if (++paragraph % 120 == 0)
            text += ".\n";
        else
            text += ' ';
    }
    return text;
}

// One megabyte of text in 12-point Helvetica broken into lines 400 points wide.
void LayOutTextIntoLines(benchmark::State& state)
{
    std::string text = megabyteOfText();
    auto font = pf::Font::named("Helvetica", 12);
    std::size_t lines = 0;
    for (auto _ : state) {
        pf::TextLayout layout(text, *font, 400);
        lines = layout.lines().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(LayOutTextIntoLines)->Unit(benchmark::kMillisecond);

} // namespace
