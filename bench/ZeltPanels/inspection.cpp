// The cost of one vote of a tri-state control and of one coalesced update request, for bursts of
// growing size: the time per item stays flat.
#include <ZeltPanels/ZIInspector.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriTextField.h>
#include <benchmark/benchmark.h>
#include <pf/Application.h>
#include <pf/Color.h>
#include <pf/Font.h>
#include <pf/RunLoop.h>

namespace {

// Each round opens with beginReset, casts range(0) votes and closes with endReset. The bracket is
// timed with the votes, so its cost shows most in the runs of 10 and fades in those of 100,000.
// The benchmarks of the other controls follow the same pattern.
void TriButtonVotes(benchmark::State& state)
{
    auto button = ZITriButton::make({{0, 0}, {100, 20}});
    for (auto _ : state) {
        button->beginReset();
        // Enabled and state follow different cycles, so the pairs repeat every six votes: (off,
        // 0), (on, 1), (on, 0), (off, 1), (on, 0), (on, 1).
        for (int64_t i = 0; i < state.range(0); ++i)
            button->setEnabled(i % 3 != 0, static_cast<int>(i % 2));
        button->endReset();
    }
    // Turns the total into a rate per vote, which is what makes bursts of different size
    // comparable: 50 rounds of 1000 votes count as 50,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TriButtonVotes)->RangeMultiplier(10)->Range(10, 100000);

void TextFieldVotes(benchmark::State& state)
{
    auto field = ZITriTextField::make({{0, 0}, {100, 20}});
    for (auto _ : state) {
        field->beginReset();
        // The values run from 0 to 6 and round again, so neighbouring votes always differ.
        for (int64_t i = 0; i < state.range(0); ++i)
            field->setEnabledFloatValue(true, static_cast<float>(i % 7));
        field->endReset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TextFieldVotes)->RangeMultiplier(10)->Range(10, 100000);

void FontFieldVotes(benchmark::State& state)
{
    auto field = ZITriFontField::make({{0, 0}, {100, 20}});
    // Made once before the loop, so looking the fonts up is not timed. The array also keeps them
    // alive while raw pointers to them are passed as votes.
    pf::Ref<pf::Font> fonts[] = {pf::Font::named("Helvetica", 12), pf::Font::named("Times-Roman", 12)};
    for (auto _ : state) {
        field->beginReset();
        for (int64_t i = 0; i < state.range(0); ++i)
            field->setFontValue(fonts[i % 2].get());
        field->endReset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FontFieldVotes)->RangeMultiplier(10)->Range(10, 10000);

void ColorWellVotes(benchmark::State& state)
{
    auto well = ZITriColorWell::make({{0, 0}, {60, 30}});
    pf::Ref<pf::Color> colours[]
        = {pf::Color::calibratedRGB(1, 0, 0, 1), pf::Color::calibratedRGB(0, 0, 1, 1)};
    for (auto _ : state) {
        well->beginReset();
        // One item here is two calls, a colour and an enabled vote, so its time is not that of a
        // single call.
        for (int64_t i = 0; i < state.range(0); ++i) {
            well->setColor(*colours[i % 2]);
            well->setEnabled(true);
        }
        well->endReset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ColorWellVotes)->RangeMultiplier(10)->Range(10, 100000);

void RadioVotes(benchmark::State& state)
{
    auto radio = ZITriRadio::make({{0, 0}, {100, 40}});
    for (auto _ : state) {
        radio->beginReset();
        for (int64_t i = 0; i < state.range(0); ++i)
            radio->selectCellAtRow(static_cast<int>(i % 2), 0);
        radio->endReset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RadioVotes)->RangeMultiplier(10)->Range(10, 100000);

// A burst of requests to each of many inspectors: every request moves a due time on.
void UpdateRequests(benchmark::State& state)
{
    // Declared before the inspectors, so it is destroyed after them.
    pf::ManualClock clock;
    pf::Application::shared().activateIgnoringOtherApps(true);
    std::vector<pf::Ref<ZIInspector>> inspectors;
    for (int i = 0; i < 100; ++i)
        inspectors.push_back(pf::make<ZIInspector>());
    for (auto _ : state) {
        // Requests go round the inspectors in turn: a burst of 100 gives each one request, a burst
        // of 1000 gives each ten.
        for (int64_t i = 0; i < state.range(0); ++i)
            inspectors[static_cast<std::size_t>(i % 100)]->update(nullptr);
        // Pending updates are cancelled off the clock, so every burst starts from the same state
        // and only the requests are measured.
        state.PauseTiming();
        for (auto& inspector : inspectors)
            inspector->cancelUpdates();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UpdateRequests)->RangeMultiplier(10)->Range(100, 1000000);

} // namespace
