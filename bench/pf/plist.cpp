/*
 * Measures reading and writing a property list of about 5 MB. The text is made once, on first use,
 * from a generated archive and shared by both benchmarks, so either can run alone. The writer
 * first parses that text, outside its loop, and so writes out a tree that came from the reader.
 */
#include <benchmark/benchmark.h>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/PropertyList.h>
#include <pf/String.h>

namespace {

// A canvas-like archive: graphics as dictionaries of short strings, some nested, some quoted.
pf::Ref<pf::Dictionary> makeArchive(int count)
{
    auto graphics = pf::MutableArray::make();
    auto archive = pf::MutableDictionary::make();
    // The array goes into the archive while still empty, so the graphics added below must reach
    // this same array.
    archive->setObject(graphics, "graphics");
    archive->setObject(pf::String::make("canvas"), "type");
    for (int i = 0; i < count; ++i) {
        auto bounds = pf::MutableDictionary::make();
        // A hundred digits are enough to print these binary fractions in full: graphic 3 gets x =
        // 3.75 and y = 1.5.
        bounds->setObject(pf::String::withFormat("%.100g", i * 1.25), "x");
        bounds->setObject(pf::String::withFormat("%.100g", i * 0.5f), "y");
        bounds->setObject(pf::String::make("72"), "w");
        bounds->setObject(pf::String::make("36"), "h");
        auto graphic = pf::MutableDictionary::make();
        graphic->setObject(pf::String::make("symbol"), "type");
        graphic->setObject(pf::String::withFormat("%d", i), "id");
        graphic->setObject(bounds, "bounds");
        // The quotes and the tab give the writer characters to escape and the reader escapes to
        // undo.
        graphic->setObject(pf::String::withFormat("Label \"%d\" of the\tdiagram", i), "text");
        graphic->setObject(pf::Array::make({pf::String::make("1"), pf::String::make("2")}), "corners");
        if (i % 16 == 0)
            graphic->setObject(pf::Data::withString("\x01\x02\x03\x04\x05\x06\x07\x08"), "icon");
        graphics->addObject(graphic);
    }
    return archive;
}

const std::string& archiveText()
{
    // Scaled from a sample to about 5 MB.
    static const std::string text = [] {
        constexpr std::size_t target = 5'000'000;
        // The size of 1000 graphics sets the final count. If they took 300,000 bytes, it would be
        // 5,000,000 * 1000 / 300,000 = 16,666; dividing before multiplying would give only 16,000.
        std::size_t sample = pf::propertyListText(*makeArchive(1000)).size();
        return pf::propertyListText(*makeArchive(static_cast<int>(target * 1000 / sample)));
    }();
    return text;
}

void readPropertyList(benchmark::State& state)
{
    const std::string& text = archiveText();
    for (auto _ : state)
        benchmark::DoNotOptimize(pf::propertyListFromText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void writePropertyList(benchmark::State& state)
{
    auto archive = pf::propertyListFromText(archiveText());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = pf::propertyListText(*archive);
        // Each round writes the same archive, so the last size stands for all of them in the byte
        // count.
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

} // namespace

BENCHMARK(readPropertyList)->Unit(benchmark::kMillisecond);
BENCHMARK(writePropertyList)->Unit(benchmark::kMillisecond);
