/*
 * Measures saving and loading a drawing of 10,000 small objects, kept in the archive as
 * dictionaries of strings. The document class turns its items into such dictionaries on the way
 * out and parses them on the way in. A shared fixture fills one drawing and saves it once; the
 * save benchmark then rewrites that open drawing and the load benchmark reads its file. Neither
 * changes the items, so the two can run in either order.
 */
#include "ScratchFolder.h"

#include <ZeltFolio/ZDDocument.h>
#include <benchmark/benchmark.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/FileManager.h>
#include <pf/String.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One small object of a drawing: a kind, an identifier, a frame and a label.
struct Item {
    std::string kind;
    int identifier;
    double x, y, width, height;
    std::string label;
};

pf::Ref<pf::String> text(std::string value)
{
    return pf::String::make(std::move(value));
}

class DrawingDocument : public ZDDocument {
public:
    PF_CLASS();
    static std::vector<std::string> extensionsArray() { return {"drawing"}; }

    // Lets the base class read its part first, then appends one item for each dictionary in the
    // "items" array. Without that array the drawing stays as it was; entries of another kind are
    // skipped. Nothing is cleared here, so items should be empty beforehand.
    void initWithDictionary(const pf::Dictionary& dictionary) override
    {
        ZDDocument::initWithDictionary(dictionary);
        auto* list = dictionary.objectForKeyAs<pf::Array>("items");
        if (!list)
            return;
        items.reserve(list->count());
        for (const pf::Ref<pf::Object>& entry : *list) {
            auto* item = pf::dynamicCast<pf::Dictionary>(entry.get());
            if (!item)
                continue;
            // A missing key counts as 0. The identifier also passes through a double, which holds
            // every 32-bit int exactly: "9999" becomes 9999.0, then 9999.
            auto number = [&](const char* key) {
                auto* value = item->objectForKeyAs<pf::String>(key);
                return value ? std::strtod(value->str().c_str(), nullptr) : 0.0;
            };
            auto* kind = item->objectForKeyAs<pf::String>("type");
            auto* label = item->objectForKeyAs<pf::String>("text");
            items.push_back({kind ? kind->str() : "", static_cast<int>(number("id")), number("x"),
                number("y"), number("w"), number("h"), label ? label->str() : ""});
        }
    }
    // Adds the items to the dictionary the base class makes, so its entries are kept. The keys
    // must match those read in initWithDictionary.
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override
    {
        pf::Ref<pf::MutableDictionary> dictionary = ZDDocument::archiveDictionary();
        pf::Ref<pf::MutableArray> list = pf::MutableArray::withCapacity(items.size());
        for (const Item& item : items) {
            // %g keeps six significant digits, just enough for this fixture: object 9999 has x =
            // 9999 * 1.5 = 14998.5 and y = 9999 * 0.25 = 2499.75. A coordinate that needs a
            // seventh digit is rounded.
            list->addObject(pf::Dictionary::make({
                {"type", text(item.kind)},
                {"id", text(std::to_string(item.identifier))},
                {"x", text(pf::format("%g", item.x))},
                {"y", text(pf::format("%g", item.y))},
                {"w", text(pf::format("%g", item.width))},
                {"h", text(pf::format("%g", item.height))},
                {"text", text(item.label)},
            }));
        }
        dictionary->setObject(list, "items");
        return dictionary;
    }

    std::vector<Item> items;
};

PF_DEFINE_CLASS(DrawingDocument, ZDDocument);

// A scratch folder with defaults of its own, and one saved drawing of 10,000 objects in it.
struct Fixture : ScratchFolder<DrawingDocument> {
    Fixture()
    {
        drawing = ZDDocument::document<DrawingDocument>();
        for (int i = 0; i < 10'000; ++i)
            drawing->items.push_back({"symbol", i, i * 1.5, i * 0.25, 72, 36, pf::format("Label %d", i)});
        path = pf::format("%s/drawing.drawing", directory);
        if (!saveThroughPanel(*drawing, path))
            throw std::runtime_error("the drawing was not saved");
    }
    std::string path;
    pf::Ref<DrawingDocument> drawing;
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void BM_SaveTenThousandObjects(benchmark::State& state)
{
    DrawingDocument& drawing = *fixture().drawing;
    for (auto _ : state) {
        // Marking the drawing changed is part of each round, so its cost is in the measured time.
        drawing.becomeDirty();
        if (!drawing.save(nullptr))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveTenThousandObjects)->Unit(benchmark::kMillisecond);

void BM_LoadTenThousandObjects(benchmark::State& state)
{
    const std::string& path = fixture().path;
    for (auto _ : state) {
        pf::Ref<DrawingDocument> read = ZDDocument::documentWithContentsOfFile<DrawingDocument>(path);
        // The reference is tested before the item count, so a failed read is reported without
        // being followed.
        if (!read || read->items.size() != 10'000)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(read.get());
    }
}
BENCHMARK(BM_LoadTenThousandObjects)->Unit(benchmark::kMillisecond);

} // namespace
