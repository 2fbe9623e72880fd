/*
 * Times archiving a canvas of 10,000 boxes to a dictionary and reading it back, then undoing and
 * redoing one move of them all. Each benchmark builds its own canvas through makeCanvas, which
 * registers the classes first. The undo and redo benchmarks share MovedCanvas, whose ledger holds
 * the move; they time one direction and run the other with the clock stopped, so that each pass
 * starts from the same state.
 */
#include <ZeltDraw/Registration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <benchmark/benchmark.h>
#include <editledger/CMEditLedger.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <testsupport/LedgerFixture.h>

namespace {

constexpr int Count = 10'000;

class Box final : public ZCGraphic {
public:
    PF_CLASS();
};

pf::Class& Box::classObject()
{
    // The static's initialiser runs once, so later calls return the same class without defining or
    // registering it again.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<Box>("BenchBox", ZCGraphic::classObject());
        ZCGraphic::registerClass(c, "box");
        return c;
    }();
    return defined;
}

// A canvas of Count boxes on a grid of pages, some rotated, some locked.
pf::Ref<ZCCanvas> makeCanvas()
{
    registerZeltDrawModelClasses();
    Box::classObject();
    pf::Ref<ZCCanvas> canvas = ZCCanvas::canvas();
    canvas->setPageSize({612, 792});
    canvas->setHorizontalPages(10);
    canvas->setVerticalPages(10);
    for (int i = 0; i < Count; ++i) {
        pf::Ref<Box> box = ZCGraphic::graphicWithCanvas<Box>(canvas.get());
        // Box 9,999 lands in column 99 and row 99, at (5940, 6930), within the 6120 by 7920 of ten
        // pages each way.
        box->setBounds(
            pf::makeRect(static_cast<float>(i % 100) * 60, static_cast<float>(i / 100) * 70, 48, 36));
        if (i % 7 == 0)
            box->setRotationAngle(i % 360);
        if (i % 11 == 0)
            box->lock();
        // Inserting at the current count appends, so a box's list index equals i; UndoMove relies
        // on this.
        canvas->insertGraphic(*box, canvas->graphicsList().count());
    }
    return canvas;
}

void ArchiveCanvas(benchmark::State& state)
{
    pf::Ref<ZCCanvas> canvas = makeCanvas();
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas->archiveDictionary());
}
BENCHMARK(ArchiveCanvas)->Unit(benchmark::kMillisecond);

void ReadCanvas(benchmark::State& state)
{
    pf::Ref<pf::MutableDictionary> archive = makeCanvas()->archiveDictionary();
    for (auto _ : state)
        benchmark::DoNotOptimize(ZCCanvas::canvasWithDictionary(*archive));
}
BENCHMARK(ReadCanvas)->Unit(benchmark::kMillisecond);

// One recorded move of every graphic, undone and redone.
struct MovedCanvas {
    MovedCanvas()
        : ledger(pf::make<CMEditLedger>())
        , locator(ledger.get())
        , canvas(makeCanvas())
    {
        const std::vector<pf::Ref<ZCGraphic>>& graphics = canvas->graphicsList().array();
        ZCGraphicEdit move(nullptr, graphics, "Undo Move", "Redo Move");
        move.recordEach(graphics, [](ZCGraphic& g) { g.moveBy({5, 5}); });
        move.end();
    }

    // Declared first because the locator's initialiser takes its pointer; destruction runs in
    // reverse, so the ledger reference goes last.
    pf::Ref<CMEditLedger> ledger;
    TestLedgerLocator locator;
    pf::Ref<ZCCanvas> canvas;
};

void UndoMove(benchmark::State& state)
{
    MovedCanvas moved;
    const ZCGraphic& last = moved.canvas->graphicsList().objectAtIndex(Count - 1);
    moved.ledger->undo(nullptr);
    // Box 9,999 must be back at x = 5940 after the undo. The redo below restores the moved state
    // that the loop expects.
    if (last.bounds().origin.x != 99 * 60)
        state.SkipWithError("the move was not undone");
    moved.ledger->redo(nullptr);
    for (auto _ : state) {
        moved.ledger->undo(nullptr);
        state.PauseTiming();
        moved.ledger->redo(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(UndoMove)->Unit(benchmark::kMillisecond);

void RedoMove(benchmark::State& state)
{
    MovedCanvas moved;
    for (auto _ : state) {
        state.PauseTiming();
        // The constructor leaves the move applied, so it is undone, untimed, before each redo.
        moved.ledger->undo(nullptr);
        state.ResumeTiming();
        moved.ledger->redo(nullptr);
    }
}
BENCHMARK(RedoMove)->Unit(benchmark::kMillisecond);

} // namespace
