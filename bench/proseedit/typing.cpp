// Typing 10,000 characters at the end of a 100,000-character text, one key at a time: into the
// platform text alone, into the Emacs-style text, and into the undoable text with a document recording it;
// then one undo of it all. The difference between the undoable text and its superclass is the cost of
// recording.
#include <benchmark/benchmark.h>
#include <editledger/CMEditLedger.h>
#include <pf/Event.h>
#include <pf/Text.h>
#include <proseedit/TCUndoText.h>
#include <string>
#include <testsupport/LedgerFixture.h>
#include <vector>

namespace {

constexpr std::size_t TextLength = 100'000;
constexpr int Keys = 10'000;

std::string longText()
{
    std::string text;
    const std::string sentence = "The quick brown fox jumps over the lazy dog. ";
    while (text.size() < TextLength) {
        text += sentence;
        if (text.size() % 7 == 0)
            text += '\n';
    }
    text.resize(TextLength);
    return text;
}

const std::vector<pf::Ref<pf::Event>>& keys()
{
    static const std::vector<pf::Ref<pf::Event>> events = [] {
        std::vector<pf::Ref<pf::Event>> made;
        const std::string typed = "pack my box with five dozen liquor jugs\n";
        for (int i = 0; i < Keys; ++i) {
            pf::Event::KeyFields key;
            key.characters = std::string(1, typed[static_cast<std::size_t>(i) % typed.size()]);
            made.push_back(pf::Event::keyEvent(key));
        }
        return made;
    }();
    return events;
}

template <class T> void prepare(T& text)
{
    text.setString(longText());
    auto end = static_cast<long>(text.textLength());
    text.setSelection(end, end);
}

template <class T> void typeAll(T& text)
{
    for (const auto& key : keys())
        text.keyDown(*key);
}

void perKey(benchmark::State& state)
{
    state.counters["per key"] = benchmark::Counter(
        Keys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times typing every key into a fresh text of class T, outside the making and freeing of it.
template <class T> void typeInto(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        pf::Ref text = T::make({{0, 0}, {500, 400}});
        prepare(*text);
        state.ResumeTiming();
        typeAll(*text);
        state.PauseTiming();
        text = nullptr;
        state.ResumeTiming();
    }
    perKey(state);
}

void BM_TypePlainText(benchmark::State& state)
{
    typeInto<pf::Text>(state);
}
BENCHMARK(BM_TypePlainText)->Unit(benchmark::kMillisecond);

// The undoable text's superclass: the same keys without recording.
void BM_TypeEmacsText(benchmark::State& state)
{
    typeInto<ZGEmacsText>(state);
}
BENCHMARK(BM_TypeEmacsText)->Unit(benchmark::kMillisecond);

void BM_TypeRecorded(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        pf::Ref ledger = pf::make<CMEditLedger>();
        TestLedgerLocator document(ledger.get());
        pf::Ref text = TCUndoText::make({{0, 0}, {500, 400}});
        prepare(*text);
        state.ResumeTiming();
        typeAll(*text);
        state.PauseTiming();
        text = nullptr;
        ledger = nullptr;
        state.ResumeTiming();
    }
    perKey(state);
}
BENCHMARK(BM_TypeRecorded)->Unit(benchmark::kMillisecond);

void BM_UndoTyping(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        pf::Ref ledger = pf::make<CMEditLedger>();
        TestLedgerLocator document(ledger.get());
        pf::Ref text = TCUndoText::make({{0, 0}, {500, 400}});
        prepare(*text);
        typeAll(*text);
        state.ResumeTiming();
        ledger->undo(nullptr);
        state.PauseTiming();
        if (text->textLength() != TextLength)
            state.SkipWithError("undo did not restore the text");
        text = nullptr;
        ledger = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoTyping)->Unit(benchmark::kMillisecond);

} // namespace
