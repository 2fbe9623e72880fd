/*
 * Tests how a canvas view exchanges graphics, pictures, text and colours through pasteboards and
 * drags. The copy and paste tests put symbols on the fixture's canvas, run the view's own commands
 * against the shared general pasteboard, then read the result from the selection, the canvas list
 * and the undo ledger. The drag tests fill the drag pasteboard first, wrap it in a TestDrag and
 * call the view's destination methods directly, entering before concluding or exiting. One test
 * compares pictures of the window before, during and after a drag.
 */
#include "EditorFixture.h"

#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCImporters.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <fstream>
#include <iterator>
#include <pf/Array.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Dragging.h>
#include <pf/ImageRep.h>
#include <pf/Pasteboard.h>
#include <pf/PropertyList.h>
#include <pf/TextPasteboard.h>
#include <random>

namespace {

class PasteboardTest : public EditorTest {
protected:
    pf::Pasteboard& general() { return pf::Pasteboard::general(); }
    // Lists the origins in selection order. Comparing the result with a one-element list therefore
    // checks two things at once: where the latest paste landed, and that earlier pastes and the
    // original are no longer selected.
    std::vector<pf::Point> origins() const
    {
        std::vector<pf::Point> list;
        for (const pf::Ref<ZCGraphic>& g : view->selectedGraphics())
            list.push_back(g->bounds().origin);
        return list;
    }
};

TEST_F(PasteboardTest, ACopyWritesTheNativeTypeAndOffersPicturesLazily)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    view->addGraphicToSelection(a);
    view->copy(nullptr);
    // The whole list is compared, so the order counts as well: the native type has to come before
    // the two pictures.
    EXPECT_EQ(general().types(),
        (std::vector<std::string>{
            "ZCanvasLib GraphicPB v2.0", "NSPostScriptPboardType", "NSTIFFPboardType"}));
    std::optional<std::string> text = general().stringForType("ZCanvasLib GraphicPB v2.0");
    ASSERT_TRUE(text);
    pf::Ref<pf::MutableDictionary> d = pf::dictionaryFromStringsFileText(*text);
    ASSERT_TRUE(d && d->objectForKey("selectionArray"));

    // Each picture must really be of the format it is offered as: the PostScript is known by its
    // header, the TIFF by decoding to exactly one image.
    pf::Ref<pf::Data> eps = general().dataForType(pf::PostScriptPboardType);
    ASSERT_TRUE(eps);
    EXPECT_EQ(eps->view().substr(0, 10), "%!PS-Adobe");
    pf::Ref<pf::Data> tiff = general().dataForType(pf::TIFFPboardType);
    ASSERT_TRUE(tiff);
    std::vector<pf::Ref<pf::BitmapImageRep>> reps = pf::BitmapImageRep::fromData(*tiff);
    ASSERT_EQ(reps.size(), 1u);
    // A lower bound, as the symbol is 36 wide and the picture may leave room around it.
    EXPECT_GE(reps[0]->pixelsWide(), 36);
}

TEST_F(PasteboardTest, PastesStepByTheGridThenRepeatTheUsersStep)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    view->addGraphicToSelection(a);
    view->copy(nullptr);
    view->paste(nullptr);
    // The grid is 9, so the first paste steps from (18, 18) to (27, 27) and the second to (36,
    // 36).
    EXPECT_EQ(origins(), (std::vector<pf::Point>{{27, 27}}));
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo New Symbol");
    view->paste(nullptr);
    EXPECT_EQ(origins(), (std::vector<pf::Point>{{36, 36}}));

    // The user moves the latest paste; the next ones repeat that step.
    view->copy(nullptr);
    // The copy was taken from the graphic at (36, 36), so this paste lands at (45, 45) before the
    // test moves it.
    view->paste(nullptr);
    ZCGraphic& pasted = *view->selectedGraphics().front();
    pasted.moveTo({100, 45});
    view->paste(nullptr);
    // Moving the paste to (100, 45) put it (64, 9) from the copied graphic at (36, 36). The next
    // paste repeats that step from the moved one: 100 + 64 = 164 and 45 + 9 = 54.
    EXPECT_EQ(origins(), (std::vector<pf::Point>{{164, 54}}));
    // The original, two pastes from the first copy and two from the second.
    EXPECT_EQ(canvas->graphicsList().count(), 5u);
}

TEST_F(PasteboardTest, CutThenPastePutsTheGraphicsBackAndCopiesGetNewIdentifiers)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    // Read before the cut, so that the test need not go through the reference once the canvas has
    // given the graphic up.
    std::int32_t id = a.uniqueID();
    view->addGraphicToSelection(a);
    view->cut(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Cut");
    view->paste(nullptr);
    // After a cut the old place is empty, so the first paste takes no step and lands where the
    // graphic was. The stepping by 9 starts with the second paste.
    EXPECT_EQ(origins(), (std::vector<pf::Point>{{18, 18}}));
    EXPECT_NE(view->selectedGraphics().front()->uniqueID(), id);
    view->paste(nullptr);
    EXPECT_EQ(origins(), (std::vector<pf::Point>{{27, 27}}));
}

TEST_F(PasteboardTest, ACutThatCouldNotCopyDeletesNothing)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    view->addGraphicToSelection(a);
    // The loop walks a copy of the list, because removing an export type may change the list the
    // view holds.
    for (const std::string& t : std::vector(view->pboardExportTypes()))
        view->removePBoardExport(t);
    EXPECT_FALSE(view->canCopy());
    view->cut(nullptr);
    EXPECT_TRUE(canvas->graphicsList().containsObject(a));
    // The refused cut must not leave an empty entry to undo. The check also relies on the
    // fixture's symbol() recording nothing in the ledger.
    EXPECT_FALSE(ledger->canUndo());
}

// Selecting everything picks the line and also its end vertices, which the line brings along
// itself. This checks that such a vertex is not archived a second time and that the pasted line
// hangs on pasted graphics.
TEST_F(PasteboardTest, ALineAndItsSelectedVertexAreCopiedOnceAndPastedConnected)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{180, 18}, {36, 36}});
    pf::Ref<ZCLineGraphic> line = lineBetween(a, b);
    view->selectAll(nullptr);
    pf::Ref<pf::MutableDictionary> d = view->dictionaryForCopy();
    auto* archives = dynamic_cast<pf::Array*>(d->objectForKey("selectionArray"));
    ASSERT_TRUE(archives);
    // Two symbols, the line and its two vertices; a vertex archived both alone and with its line
    // would raise the count.
    EXPECT_EQ(archives->count(), 5u);
    view->copy(nullptr);
    view->paste(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 10u);
    ZCLineGraphic* copy = nullptr;
    for (const pf::Ref<ZCGraphic>& g : view->selectedGraphics())
        if (auto* l = dynamic_cast<ZCLineGraphic*>(g.get()))
            copy = l;
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, line.get());
    ASSERT_EQ(copy->cornerCount(), 2u);
    // The copied end must be attached, but not to the original symbol; otherwise moving the
    // original would drag the copy's line along.
    EXPECT_TRUE(copy->cornerAtIndex(0).graphic() && copy->cornerAtIndex(0).graphic() != &a);
}

// The vertex is copied together with the symbol it is attached to, but its line stays behind. The
// paste must yield a vertex with neither line nor symbol, while the original keeps its attachment.
TEST_F(PasteboardTest, ALineEndCopiedWithoutItsLineIsPastedFree)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{180, 18}, {36, 36}});
    pf::Ref<ZCLineGraphic> line = lineBetween(a, b);
    ZCVertex& end = *line->tailVertex();
    ASSERT_EQ(end.graphic(), &a);
    view->addGraphicToSelection(a);
    view->addGraphicToSelection(end);
    view->copy(nullptr);
    view->paste(nullptr);
    ZCVertex* pasted = nullptr;
    for (const pf::Ref<ZCGraphic>& g : view->selectedGraphics())
        if (auto* v = dynamic_cast<ZCVertex*>(g.get()))
            pasted = v;
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->line(), nullptr);
    // Nothing would move it with the pasted symbol.
    EXPECT_EQ(pasted->graphic(), nullptr);
    EXPECT_EQ(end.graphic(), &a);
}

TEST_F(PasteboardTest, AnotherViewPastesInPlaceTheFirstTime)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    view->addGraphicToSelection(a);
    view->copy(nullptr);
    // A second view on the same canvas, so the difference in where the paste lands comes from the
    // view and not from the drawing.
    pf::Ref<ZCCanvasView> other = ZCCanvasView::make(pf::Rect{{0, 0}, {600, 400}}, canvas.get());
    window->setContentView(other.get());
    window->makeFirstResponder(other.get());
    other->paste(nullptr);
    // The view that copied would step to (27, 27) here; a view pasting for the first time keeps
    // the copied place.
    EXPECT_EQ(other->selectedGraphics().front()->bounds().origin, (pf::Point{18, 18}));
}

TEST_F(PasteboardTest, TextPastesAsACentredSymbolPreferringRTF)
{
    general().declareTypes({std::string(pf::RTFPboardType), std::string(pf::StringPboardType)}, nullptr);
    general().setString("{\\rtf1 Hi}", pf::RTFPboardType);
    general().setString("Hi", pf::StringPboardType);
    view->paste(nullptr);
    ASSERT_EQ(selection().size(), 1u);
    pf::Rect b = selection()[0]->bounds();
    // 100 wide; a free text is as high as its text.
    EXPECT_EQ(b.size.width, 100);
    // Centred in the visible 300 by 200 and snapped to the grid of 9.
    EXPECT_EQ(b.origin, view->gridAll({100, (200 - b.size.height) / 2}));
}

// Whatever the pasteboard holds, a paste never crashes; what is not of the expected shape
// pastes and records nothing.
TEST_F(PasteboardTest, MutatedNativeDataNeverCrashesThePasteReader)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{180, 18}, {36, 36}});
    lineBetween(a, b);
    view->selectAll(nullptr);
    view->copy(nullptr);
    std::string good = *general().stringForType(ZCanvasPboardType);
    // Mostly the punctuation and digits of the property list text, so that edits break its nesting
    // and its numbers and not just its words.
    const std::string alphabet = "(){};=\"\\,0123456789-. abcxyzY";
    // The fixed seed makes every run try the same texts, so a failing round can be repeated.
    std::mt19937 random(33);
    for (int round = 0; round < 300; ++round) {
        std::string text = good;
        int edits = 1 + static_cast<int>(random() % 4);
        // Erasing can use the text up; without the check for empty text the next line would take a
        // remainder by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                // Removes one to eight characters; std::string shortens a count that runs past the
                // end.
                text.erase(at, 1 + random() % 8);
                break;
            default:
                text.insert(at, 1, alphabet[random() % alphabet.size()]);
            }
        }
        general().declareTypes({std::string(ZCanvasPboardType)}, nullptr);
        general().setString(text, ZCanvasPboardType);
        std::size_t before = canvas->graphicsList().count();
        view->paste(nullptr);
        // A mutated text may still be readable and paste something, so growth is allowed. What
        // must not happen is that a paste loses graphics already there.
        EXPECT_GE(canvas->graphicsList().count(), before);
    }
    // Text of another shape is refused whole.
    for (const char* text : {"selectionArray = 3;", "selectionArray = (a, {type = Symbol;});", "(", ""}) {
        general().declareTypes({std::string(ZCanvasPboardType)}, nullptr);
        general().setString(text, ZCanvasPboardType);
        std::size_t before = canvas->graphicsList().count();
        view->paste(nullptr);
        // In the second text a dictionary stands beside a plain string. The count must stay the
        // same, so that entry may not be pasted on its own.
        EXPECT_EQ(canvas->graphicsList().count(), before) << text;
    }
}

// A drag of a colour or a palette graphic, as the destination sees it.
class TestDrag : public pf::DraggingInfo {
public:
    TestDrag(pf::Pasteboard& pasteboard, pf::Object* source, pf::Point at)
        : m_pasteboard(&pasteboard)
        , m_source(source)
        , m_at(at)
    {
    }
    pf::Object* draggingSource() const override { return m_source; }
    pf::Pasteboard* draggingPasteboard() const override { return m_pasteboard.get(); }
    pf::Image* draggedImage() const override { return nullptr; }
    pf::Image* draggedImageCopy() const override { return nullptr; }
    pf::Point draggedImageLocation() const override { return m_at; }
    // In the window's base coordinates, which is why the tests convert their view points with
    // ControlTest::base first.
    pf::Point draggingLocation() const override { return m_at; }
    pf::DragOperation draggingSourceOperationMask() const override
    {
        // Offers two operations, so the answer from draggingEntered shows which one the view
        // chose.
        return pf::dragop::Copy | pf::dragop::Generic;
    }
    int draggingSequenceNumber() const override { return 0; }
    pf::Window* draggingDestinationWindow() const override { return nullptr; }
    void slideDraggedImageTo(pf::Point) override { }

private:
    pf::Ref<pf::Pasteboard> m_pasteboard;
    // Not owned: the source has to outlive the drag, whereas the pasteboard is held by a counted
    // reference.
    pf::Object* m_source;
    pf::Point m_at;
};

TEST_F(PasteboardTest, ADroppedColourRecoloursTheSelectionOrTheGraphicUnderIt)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{90, 18}, {36, 36}});
    ZCSymbolGraphic& c = symbol({{180, 18}, {36, 36}});
    view->addGraphicToSelection(a);
    view->addGraphicToSelection(b);
    pf::Ref<pf::Pasteboard> drag = pf::Pasteboard::named(pf::DragPboard);
    drag->declareTypes({std::string(pf::ColorPboardType)}, nullptr);
    pf::writeColorToPasteboard(*pf::Color::calibratedRGB(1, 0, 0, 1), *drag);

    // The point (30, 30) lies in the first symbol, which spans 18 to 54 and is selected. The
    // colour therefore goes to the whole selection, and one undo takes it back.
    TestDrag onSelected(*drag, nullptr, ControlTest::base(*view, {30, 30}));
    EXPECT_EQ(view->draggingEntered(onSelected), pf::dragop::Generic);
    view->concludeDragOperation(onSelected);
    EXPECT_TRUE(a.graphicStyle().isFilled());
    EXPECT_TRUE(b.graphicStyle().isFilled());
    EXPECT_FALSE(c.graphicStyle().isFilled());
    ledger->undo(nullptr);
    EXPECT_FALSE(a.graphicStyle().isFilled());

    // The point (190, 30) lies in the third symbol, which was not selected, so the colour goes to
    // it alone.
    TestDrag onOther(*drag, nullptr, ControlTest::base(*view, {190, 30}));
    EXPECT_EQ(view->draggingEntered(onOther), pf::dragop::Generic);
    view->concludeDragOperation(onOther);
    EXPECT_TRUE(c.graphicStyle().isFilled());
    EXPECT_FALSE(a.graphicStyle().isFilled());
}

// The window's backing store as a picture.
pf::Ref<pf::BitmapImageRep> backingStore(pf::Window& window, const std::string& name)
{
    std::string path = testing::TempDir() + name + ".png";
    window.writePNG(path);
    std::ifstream file(path, std::ios::binary);
    std::vector<pf::Ref<pf::BitmapImageRep>> pictures = pf::BitmapImageRep::fromData(*pf::Data::make(
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())));
    // A null reference tells the caller that the file did not decode to exactly one picture.
    return pictures.size() == 1 ? pictures[0] : pf::Ref<pf::BitmapImageRep>();
}

// Pixels of the drop frame's light gray in the picture that the earlier one did not have.
int framePixels(pf::BitmapImageRep& earlier, pf::BitmapImageRep& now)
{
    int count = 0;
    for (int y = 0; y < now.pixelsHigh(); ++y)
        for (int x = 0; x < now.pixelsWide(); ++x) {
            pf::BitmapImageRep::Pixel p = now.pixelAt(x, y);
            bool gray = p.red == p.green && p.green == p.blue && p.red > 140 && p.red < 200;
            // Grays already in the earlier picture, such as those of the symbol's own drawing, are
            // left out. Both pictures must be of the same size, as the earlier one is read at the
            // later one's coordinates.
            count += gray && !(p == earlier.pixelAt(x, y));
        }
    return count;
}

// The frame drawn around the graphic under a dragged colour shows whole at every step, and goes whole
// when the colour is dropped and when the drag leaves the view.
TEST_F(PasteboardTest, TheDropFrameLeavesNothingDrawnWhenTheDragEnds)
{
    symbol({{60, 60}, {72, 45}});
    pf::Ref<pf::Pasteboard> drag = pf::Pasteboard::named(pf::DragPboard);
    drag->declareTypes({std::string(pf::ColorPboardType)}, nullptr);
    pf::writeColorToPasteboard(*pf::Color::calibratedRGB(1, 0, 0, 1), *drag);
    for (bool dropped : {true, false}) {
        const char* ending = dropped ? "dropped" : "carried away";
        window->display();
        // Taken anew in each round, because the drop in the first round leaves the symbol
        // recoloured.
        pf::Ref<pf::BitmapImageRep> before = backingStore(*window, "drop-before");
        ASSERT_TRUE(before);
        // Over the symbol for two steps, the window displayed before each next one, as it waits.
        TestDrag over(*drag, nullptr, ControlTest::base(*view, {90, 80}));
        ASSERT_EQ(view->draggingEntered(over), pf::dragop::Generic);
        window->displayIfNeeded();
        ASSERT_EQ(view->draggingUpdated(over), pf::dragop::Generic);
        window->displayIfNeeded();
        pf::Ref<pf::BitmapImageRep> framed = backingStore(*window, "drop-framed");
        // The symbol is 72 by 45, about 234 points around, so a frame missing more than half its
        // outline fails.
        EXPECT_GT(framePixels(*before, *framed), 100) << ending << ": no drop frame over the symbol";
        if (dropped)
            view->concludeDragOperation(over);
        else
            view->draggingExited(over);
        // Redraws just what the view has marked. A full display here would paint over a leftover
        // frame and hide that the view failed to mark it.
        window->displayIfNeeded();
        pf::Ref<pf::BitmapImageRep> after = backingStore(*window, "drop-done");
        // The dropped red does not disturb the count, since its three channels differ and so it is
        // no gray.
        EXPECT_EQ(framePixels(*before, *after), 0) << ending << ": the drop frame stays drawn";
    }
}

TEST_F(PasteboardTest, PaletteDropsAreTakenOnlyFromCanvasViewsOfThisProcess)
{
    pf::Ref<pf::Pasteboard> drag = pf::Pasteboard::named(pf::DragPboard);
    drag->declareTypes({std::string(ZCanvasDragPboardType)}, nullptr);
    // A null source stands for a drag begun in another process. It is concluded in spite of the
    // refusal, to show that this adds nothing to the canvas.
    TestDrag foreign(*drag, nullptr, ControlTest::base(*view, {30, 30}));
    EXPECT_EQ(view->draggingEntered(foreign), pf::dragop::None);
    view->concludeDragOperation(foreign);
    // A canvas view is an accepted kind of source, but not when it is the destination itself.
    TestDrag fromItself(*drag, view.get(), ControlTest::base(*view, {30, 30}));
    EXPECT_EQ(view->draggingEntered(fromItself), pf::dragop::None);
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
}

TEST_F(PasteboardTest, AClickThatCreatesNothingLeavesNothingRegistered)
{
    std::int32_t highest = canvas->objectIdentifier().maximumIdentifier();
    view->setGraphicsMode(ZCMode::Create);
    click({90, 90});
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
    // Looks up the identifiers handed out since the click; none may still lead to a graphic. If
    // the maximum did not rise, the loop has nothing to check.
    for (std::int32_t id = highest + 1; id <= canvas->objectIdentifier().maximumIdentifier(); ++id)
        EXPECT_EQ(canvas->objectIdentifier().objectForIdentifier(id), nullptr) << id;
}

TEST_F(PasteboardTest, PastedGraphicsBelongToNoGroupAndTheMovingGroupIsGone)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    view->addGraphicToSelection(a);
    view->copy(nullptr);
    std::int32_t highest = canvas->objectIdentifier().maximumIdentifier();
    view->paste(nullptr);
    view->paste(nullptr);
    ASSERT_EQ(selection().size(), 1u);
    EXPECT_EQ(selection()[0]->ownerGroup(), nullptr);
    // Identifiers may have been used up during the two pastes, but none of them may still lead to
    // a group.
    for (std::int32_t id = highest + 1; id <= canvas->objectIdentifier().maximumIdentifier(); ++id)
        EXPECT_FALSE(dynamic_cast<ZCGroup*>(canvas->objectIdentifier().objectForIdentifier(id))) << id;
}

TEST_F(PasteboardTest, APasteStandsInFrontSelectedInStackingOrderAndUndoesWhole)
{
    for (float x : {0.0f, 100.0f, 200.0f})
        symbol({{x, 18}, {36, 36}});
    view->selectAll(nullptr);
    view->copy(nullptr);
    view->paste(nullptr);
    const std::vector<pf::Ref<ZCGraphic>>& list = canvas->graphicsList().array();
    ASSERT_EQ(list.size(), 6u);
    // The canvas list runs from front to back: the three copies take places 0 to 2, and the
    // originals move to 3 to 5. The selection must follow that same order.
    EXPECT_EQ(view->selectedGraphics(), std::vector<pf::Ref<ZCGraphic>>(list.begin(), list.begin() + 3));
    // The copies, moved alike, stand as their originals do.
    float shift = list[0]->bounds().origin.x - list[3]->bounds().origin.x;
    // Copy i and original i + 3 must lie the same distance apart for each pair, which shows that
    // the copies were not reversed or shuffled.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(list[i]->bounds().origin.x - list[i + 3]->bounds().origin.x, shift) << i;
    // A single undo must remove all three copies, and a single redo must bring them back.
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 3u);
    ledger->redo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 6u);
}

} // namespace
