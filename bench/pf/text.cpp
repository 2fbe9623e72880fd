/*
 * Measures a text view holding a long styled text: laying it out, drawing it, doing both, and
 * typing at its end. Each benchmark builds the same prose and puts it into a view of fixed width
 * whose height may grow, before its loop starts. The drawing benchmarks then size a bitmap to the
 * laid-out view. The two typing benchmarks send the same key and differ in the full layout that
 * one of them adds, so they are meant to be read together.
 */
#include <benchmark/benchmark.h>
#include <pf/CairoContext.h>
#include <pf/Event.h>
#include <pf/ImageRep.h>
#include <pf/Text.h>

namespace {

constexpr std::size_t TextLength = 100000;
constexpr float TextWidth = 500;

// About 100,000 characters of prose in paragraphs of some 600, with a bold word and a coloured one
// in every sentence.
pf::RichText prose()
{
    pf::TextAttributes plain{pf::Font::named("Helvetica", 12), &pf::Color::black()};
    pf::TextAttributes bold = plain;
    bold.font = pf::Font::named("Helvetica-Bold", 12);
    pf::TextAttributes red = plain;
    red.color = pf::Color::calibratedRGB(0.8f, 0, 0, 1);
    const std::u32string sentence = U"The quick brown fox jumps over the lazy dog while the diagram grows. ";

    pf::RichText text;
    while (text.length() < TextLength) {
        std::size_t at = text.length();
        // The sentence has 69 characters, so at / 69 tells roughly how many came before. The ninth
        // starts at 552, and 552 / 69 = 8 ends the paragraph. The line breaks add to at as well,
        // so now and then a paragraph comes out a sentence shorter.
        bool endsParagraph = (at / sentence.size()) % 9 == 8;
        text.replace(at, 0, sentence, plain);
        // Offsets into the sentence: 4 to 8 is "quick" and 16 to 18 is "fox". They must change
        // with its wording.
        text.updateAttributes(at + 4, 5, [&](pf::TextAttributes& a) { a = bold; });
        text.updateAttributes(at + 16, 3, [&](pf::TextAttributes& a) { a = red; });
        if (endsParagraph)
            text.replace(text.length(), 0, U"\n", plain);
    }
    return text;
}

// The resizing limits are set before the contents, so the view can grow past its first height of
// 100 when the text arrives. Callers rely on its bounds to size their bitmaps.
pf::Ref<pf::Text> makeText(const pf::RichText& contents)
{
    pf::Ref<pf::Text> text = pf::Text::make({{0, 0}, {TextWidth, 100}});
    text->setVerticallyResizable(true);
    text->setMaxSize({TextWidth, 1e7f});
    text->setContents(contents);
    return text;
}

void layOut(benchmark::State& state)
{
    pf::RichText contents = prose();
    pf::Ref<pf::Text> text = makeText(contents);
    for (auto _ : state) {
        text->setContents(contents);
        // Reading the lines inside the loop makes sure the round includes having them ready.
        benchmark::DoNotOptimize(text->lines().size());
    }
    state.counters["lines"] = static_cast<double>(text->lines().size());
}
BENCHMARK(layOut)->Unit(benchmark::kMillisecond);

void drawAll(benchmark::State& state)
{
    pf::Ref<pf::Text> text = makeText(prose());
    text->selectNull();
    pf::Rect bounds = text->bounds();
    // The cast drops any fraction of the height, so one row is added: 30000.5 becomes 30001.
    auto bitmap = pf::BitmapImageRep::make(
        static_cast<int>(TextWidth), static_cast<int>(bounds.size.height) + 1, true);
    pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap, true);
    pf::GraphicsContext::Focus focus(*context);
    // The first drawing fills the glyph caches and touches every page of the bitmap.
    text->drawRect(bounds);
    for (auto _ : state)
        text->drawRect(bounds);
}
BENCHMARK(drawAll)->Unit(benchmark::kMillisecond);

void layOutAndDraw(benchmark::State& state)
{
    pf::RichText contents = prose();
    pf::Ref<pf::Text> text = makeText(contents);
    auto bitmap = pf::BitmapImageRep::make(
        static_cast<int>(TextWidth), static_cast<int>(text->bounds().size.height) + 1, true);
    pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap, true);
    pf::GraphicsContext::Focus focus(*context);
    text->drawRect(text->bounds());
    for (auto _ : state) {
        text->setContents(contents);
        // The contents are the same each round, so the bitmap sized before the loop still fits.
        text->drawRect(text->bounds());
    }
}
BENCHMARK(layOutAndDraw)->Unit(benchmark::kMillisecond);

// One key typed at the end of the long text: the edit, the text filter's path and the relayout of
// the last lines only.
void typeAtEnd(benchmark::State& state)
{
    pf::Ref<pf::Text> text = makeText(prose());
    auto end = static_cast<long>(text->textLength());
    text->setSelection(end, end);
    pf::Event::KeyFields fields;
    fields.characters = "x";
    pf::Ref<pf::Event> key = pf::Event::keyEvent(fields);
    int typed = 0;
    for (auto _ : state) {
        text->keyDown(*key);
        // Keep the text near its length.
        if (++typed == 500) {
            state.PauseTiming();
            // The end was taken before the first key, so the deletion starts where the typing
            // began and the prose is left alone. At most 500 characters are added to some 100,000
            // between deletions.
            text->deleteRange(static_cast<std::size_t>(end), text->textLength());
            typed = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(typeAtEnd)->Unit(benchmark::kMicrosecond);

// For comparison: laying the whole text out again after the same key.
void typeAtEndWithFullRelayout(benchmark::State& state)
{
    pf::Ref<pf::Text> text = makeText(prose());
    auto end = static_cast<long>(text->textLength());
    text->setSelection(end, end);
    pf::Event::KeyFields fields;
    fields.characters = "x";
    pf::Ref<pf::Event> key = pf::Event::keyEvent(fields);
    for (auto _ : state) {
        text->keyDown(*key);
        // Runs on top of whatever layout the key itself caused, so the time covers both. Results
        // are shown in milliseconds, those of typeAtEnd in microseconds.
        text->calcLine();
    }
}
BENCHMARK(typeAtEndWithFullRelayout)->Unit(benchmark::kMillisecond);

} // namespace
