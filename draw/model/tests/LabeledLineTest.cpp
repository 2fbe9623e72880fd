/*
 * Checks a line that carries a text label: where the label sits, how it is hit, dragged, hidden
 * and archived, and how its edits are undone. The label's box is derived from the line's path, the
 * label position and the offset, so the tests change those and call setTextBounds before they read
 * the box. The undo tests add an edit ledger, wrap an edit in a CMChangeScope and read the menu
 * title once the scope has ended. Hiding a label keeps its text, which the archive and redo tests
 * rely on.
 */
#include "LineFixtures.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <algorithm>
#include <editledger/CMChangeScope.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMObjectChange.h>
#include <functional>
#include <pf/Array.h>
#include <pf/Font.h>
#include <pf/PropertyList.h>
#include <testsupport/LedgerFixture.h>

namespace {

class LabeledLineTest : public LineTest {
protected:
    pf::Ref<ZCLabeledLineGraphic> labeledLine(std::initializer_list<pf::Point> points)
    {
        // The corners are put on the canvas before the line is, and update comes last because it
        // computes the path from them.
        pf::Ref<ZCLabeledLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLabeledLineGraphic>(canvas.get());
        for (pf::Point p : points)
            line->addCorner(*vertexAt(p));
        canvas->addGraphic(*line);
        line->update();
        return line;
    }

    // A label of the size given, on the line.
    static void label(ZCLabeledLineGraphic& line, pf::Size size)
    {
        // The label must be set first, as labelText is used right after. The bounds given carry
        // the size alone: setTextBounds keeps that and moves the box to its place on the line.
        line.setLabel("L");
        line.labelText()->setBounds({{0, 0}, size});
        line.setTextBounds();
    }

    static pf::Point centre(const pf::Rect& r)
    {
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
};

TEST_F(LabeledLineTest, TheLabelSitsAtItsPositionMovedAlongTheNormal)
{
    // The box is centred on the position: at 0.5 the point is (50, 0), so a 40 by 14 label starts
    // at (30, -7). An offset of 10 moves it towards smaller y on this line, to -17. A position of
    // 1.5 is held at the end of the line, the same as 1.
    struct Case {
        float position;
        float offset;
        pf::Rect expected;
    };
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({{0, 0}, {100, 0}});
    label(*line, {40, 14});
    for (const Case& c : {Case{0.5f, 0, {{30, -7}, {40, 14}}}, Case{0.5f, 10, {{30, -17}, {40, 14}}},
             Case{0, 0, {{-20, -7}, {40, 14}}}, Case{1, 0, {{80, -7}, {40, 14}}},
             Case{1.5f, 0, {{80, -7}, {40, 14}}}}) {
        line->setLabelPosition(c.position);
        line->setLabelOffset(c.offset);
        line->setTextBounds();
        EXPECT_EQ(line->labelText()->bounds(), c.expected) << c.position << " " << c.offset;
    }
}

TEST_F(LabeledLineTest, PositionsCountSegmentsNotLength)
{
    // With two segments each takes half of the range, whatever its length. Position 0.75 is the
    // middle of the second segment, (100, 150); counted by length it would be 300 of 400 points
    // along, at (100, 200).
    struct Case {
        float position;
        pf::Point centre;
    };
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({{0, 0}, {100, 0}, {100, 300}});
    label(*line, {20, 10});
    for (const Case& c :
        {Case{0.5f, {100, 0}}, Case{0.75f, {100, 150}}, Case{1.0f, {100, 300}}, Case{0.25f, {50, 0}}}) {
        line->setLabelPosition(c.position);
        line->setTextBounds();
        EXPECT_EQ(centre(line->labelText()->bounds()), c.centre) << c.position;
    }
}

TEST_F(LabeledLineTest, TheLabelIsPartOfTheHitAreaAndTheExtendedBounds)
{
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({{0, 0}, {100, 0}});
    label(*line, {40, 14});
    // The point is 5 off the line but inside the label, which covers x 30 to 70 and y -7 to 7.
    EXPECT_TRUE(line->hit({35, 5}));
    pf::Rect extended = line->extendedBounds();
    // The expected area is the label's box grown by 4 on each side, for example 30 - 4 = 26 and 40
    // + 8 = 48.
    EXPECT_TRUE(pf::containsRect(extended, pf::Rect{{26, -11}, {48, 22}}));
    // Once the label is hidden, the same point misses, text answers null and replaceAll finds no
    // "L", although that is the label's string.
    line->setLabeled(false);
    EXPECT_FALSE(line->hit({35, 5}));
    EXPECT_EQ(line->text(), nullptr);
    EXPECT_FALSE(line->replaceAll("L", "M", false, false, false));
}

TEST_F(LabeledLineTest, DraggingALabelKnobAcrossTheMiddleSwapsIt)
{
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({{0, 0}, {100, 0}});
    label(*line, {40, 14});
    // The label spans x 30 to 70 at y 0, so these two points are the middles of its right and left
    // edges.
    EXPECT_EQ(line->knobHit({70, 0}, true), ZCKnob::MaxXMidY);
    EXPECT_EQ(line->knobHit({30, 0}, true), ZCKnob::MinXMidY);
    // The label stays centred on x 50 while it is resized. Pulling the right edge to 35 leaves a
    // half width of 15, so the box runs from 35 to 65, and the pointer now holds the left edge.
    // The returned knob is the one with which a drag has to go on.
    EXPECT_EQ(line->moveCorner(ZCKnob::MaxXMidY, {35, 0}, false), ZCKnob::MinXMidY);
    pf::Rect box = line->labelText()->bounds();
    EXPECT_EQ(box.origin.x, 35);
    EXPECT_EQ(box.size.width, 30);
}

TEST_F(LabeledLineTest, ArchivesKeepTheLabelEvenWhenItIsHidden)
{
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({{0, 0}, {100, 0}});
    line->setLabel("hello");
    line->setLabelPosition(0.25f);
    line->setLabeled(false);
    pf::Ref<pf::MutableDictionary> archived = line->archiveDictionary();
    // A hidden label is recorded by leaving the key out, while its text is still written.
    EXPECT_EQ(archived->objectForKey("labeled"), nullptr);
    EXPECT_NE(archived->objectForKey("text"), nullptr);
    EXPECT_EQ(archived->objectForKey("type")->description(), "line");

    pf::Ref<ZCLabeledLineGraphic> read
        = ZCGraphic::graphicWithCanvas<ZCLabeledLineGraphic>(canvas.get(), false, *archived);
    EXPECT_FALSE(read->labeled());
    EXPECT_FLOAT_EQ(read->labelPosition(), 0.25f);
    // The text read from the archive was kept while hidden, so showing the label brings back the
    // old string and not a new one.
    read->setLabeled(true);
    ASSERT_NE(read->text(), nullptr);
    EXPECT_EQ(read->text()->stringValue(), "hello");
}

// A corner belongs to one line. An archive where a second line names the first one's corners reads
// with them in one line only, and reads the same after every write.
TEST_F(LabeledLineTest, TwoLinesNamingTheSameCornersReadTheSameAfterEveryWrite)
{
    pf::Ref<ZCLabeledLineGraphic> first = labeledLine({{0, 0}, {100, 0}});
    // This line has three corners and the first has two, so swapping in the first line's list
    // changes the count as well as the ids.
    pf::Ref<ZCLabeledLineGraphic> second = labeledLine({{0, 50}, {100, 80}, {200, 80}});
    label(*first, {40, 14});
    label(*second, {30, 10});
    pf::Ref<StandInPlain> box = graphic<StandInPlain>(pf::makeRect(120, -15, 40, 20));
    canvas->addGraphic(*box);
    // An attached end is placed by calculation when read, so it would reveal a position that
    // drifts from one write to the next.
    first->headVertex()->attachTo(box.get());
    pf::Ref<pf::MutableDictionary> archive = canvas->archiveDictionary();
    pf::Ref<pf::Array> graphics = archive->objectForKeyAs<pf::Array>("graphics");
    // The archive is rebuilt from mutable copies of its graphics, so that the second line's
    // corners can be replaced by the first line's. An entry without an id reads as -1 and is left
    // as it is.
    pf::Ref<pf::MutableArray> damaged = pf::MutableArray::withCapacity(graphics->count());
    for (std::size_t i = 0; i < graphics->count(); ++i) {
        pf::Ref<pf::MutableDictionary> g = pf::MutableDictionary::make();
        g->addEntriesFromDictionary(dynamic_cast<pf::Dictionary&>(*graphics->objectAtIndex(i)));
        if (intForKey(*g, "id", -1) == second->uniqueID())
            g->setObject(first->archiveDictionary()->objectForKey("corners"), "corners");
        damaged->addObject(g);
    }
    archive->setObject(damaged, "graphics");

    // Each round reads the archive, checks it and writes it as text, and that text becomes the
    // archive of the next round. The first round starts from the damaged archive, the other two
    // from what was written.
    std::string texts[3];
    for (std::string& text : texts) {
        pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*archive);
        std::vector<ZCVertex*> held;
        for (const pf::Ref<ZCGraphic>& g : read->graphicsList())
            if (auto* line = dynamic_cast<ZCLineGraphic*>(g.get()))
                for (std::size_t i = 0; i < line->cornerCount(); ++i) {
                    // Ownership has to agree both ways: the line holds the corner and the corner
                    // names that line.
                    EXPECT_EQ(line->cornerAtIndex(i).line(), line);
                    held.push_back(&line->cornerAtIndex(i));
                }
        // Sorting the pointers puts equal ones side by side, so adjacent_find reaches the end just
        // when no corner is held twice, in one line or in two.
        std::sort(held.begin(), held.end());
        EXPECT_EQ(std::adjacent_find(held.begin(), held.end()), held.end());
        text = pf::propertyListText(*read->archiveDictionary());
        archive = pf::dynamicCast<pf::MutableDictionary>(pf::propertyListFromText(text));
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(texts[2], texts[0]);
}

class LabeledLineUndoTest : public LabeledLineTest {
protected:
    // The ledger is declared before the locator, so it is destroyed after it and the plain
    // pointers set here stay valid for as long as the locator lives.
    LabeledLineUndoTest() { locator.anyView = locator.key = ledger.get(); }
    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator;
};

TEST_F(LabeledLineUndoTest, EditingAnUnlabelledLineMakesTheLabelAsOneStep)
{
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({{0, 0}, {100, 0}});
    // Editing the text of a line without a label creates one with the text "Label" and records
    // this in the ledger, with no change scope opened here.
    line->editText(nullptr);
    ASSERT_TRUE(line->labeled());
    ZCTextThing* made = line->text();
    EXPECT_EQ(made->stringValue(), "Label");
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Style Change");
    ledger->undo(nullptr);
    EXPECT_FALSE(line->labeled());
    // Undone, the line is as it was: it has no text to archive.
    EXPECT_EQ(line->labelText(), nullptr);
    EXPECT_EQ(line->archiveDictionary()->objectForKey("text"), nullptr);
    ledger->redo(nullptr);
    // Redo brings back the very text object that undo took away, not a new one with equal
    // contents.
    EXPECT_EQ(line->text(), made);
}

// Hiding a label and redoing it: the label's width stays what it was.
TEST_F(LabeledLineUndoTest, RedoingHideLabelKeepsTheWidth)
{
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({{0, 0}, {100, 0}});
    label(*line, {40, 14});
    pf::Ref<CMObjectChange> change = CMObjectChange::objectChangeWithObject(*line);
    CMChangeScope scope(*change);
    line->setLabeled(false);
    // The scope must end before the ledger is asked, since the title and the undo below depend on
    // the finished change.
    scope.end();
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Style Change");
    ledger->undo(nullptr);
    EXPECT_TRUE(line->labeled());
    EXPECT_FLOAT_EQ(line->textWidth(), 40);
    ledger->redo(nullptr);
    EXPECT_FALSE(line->labeled());
    // Redo hid the label again, so it has to be shown before its width is compared with the first
    // 40.
    line->setLabeled(true);
    EXPECT_FLOAT_EQ(line->labelText()->bounds().size.width, 40);
}

TEST_F(LabeledLineUndoTest, TitlesNameTheFirstDifference)
{
    struct Case {
        std::function<void(ZCLabeledLineGraphic&)> edit;
        const char* title;
    };
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({{0, 0}, {100, 0}});
    label(*line, {40, 14});
    for (const Case& c : {Case{[](ZCLabeledLineGraphic& l) { l.setLabelOffset(5); }, "Undo Label Offset"},
             Case{[](ZCLabeledLineGraphic& l) { l.setLabelPosition(0.2f); }, "Undo Label Move"},
             Case{[](ZCLabeledLineGraphic& l) { l.setTextWidth(60); }, "Undo Resize"}}) {
        // The edits pile up on one line, so each case starts a new change object. It compares with
        // the state just before its own edit, and the title names that edit and not an earlier
        // one.
        pf::Ref<CMObjectChange> change = CMObjectChange::objectChangeWithObject(*line);
        CMChangeScope scope(*change);
        c.edit(*line);
        scope.end();
        EXPECT_EQ(ledger->undoMenuTitle(), c.title);
    }
}

} // namespace
