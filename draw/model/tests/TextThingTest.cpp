/*
 * Checks text from the inside out: first the text object alone, with its archive, layout, embedded
 * cells, undo and searching, then the graphics that hold one. Most tests build their object from a
 * short property list, change it and look at the archive, the bounds or the runs that result. The
 * fixtures build on one another, each adding what its tests share, such as a cell that notes its
 * drawing, a ledger or the known shapes. Text without runs is archived as plain characters and
 * text with runs as RTF, a difference many of the checks depend on.
 */
#include "ModelFixtures.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCDrawCell.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCTextThing.h>
#include <algorithm>
#include <any>
#include <cmath>
#include <editledger/CMChangeScope.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMObjectChange.h>
#include <functional>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Font.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>
#include <pf/RecordingContext.h>
#include <pf/SpellChecker.h>
#include <pf/String.h>
#include <sstream>
#include <testsupport/LedgerFixture.h>

namespace {

// The list must have a dictionary at its root: for anything else the cast gives null, and the
// callers dereference the result at once.
pf::Ref<pf::Dictionary> dictionary(std::string_view text)
{
    return pf::Ref<pf::Dictionary>(dynamic_cast<pf::Dictionary*>(pf::propertyListFromText(text).get()));
}

// Sorting makes the answer independent of the dictionary's own order. The comparison is by byte,
// so capitals come first, as in \"RTF bounds\"; an empty dictionary gives an empty string.
std::string keys(const pf::Dictionary& d)
{
    std::vector<std::string> sorted;
    pf::Ref<pf::Array> all = d.allKeys();
    for (std::size_t i = 0; i < all->count(); ++i)
        sorted.push_back(all->objectAtIndex(i)->description());
    std::sort(sorted.begin(), sorted.end());
    std::string joined;
    for (const std::string& key : sorted)
        joined += (joined.empty() ? "" : " ") + key;
    return joined;
}

// A host's cell: a fixed size, and a note of every frame it was drawn in.
class BadgeCell : public ZCDrawCell {
public:
    PF_CLASS();
    pf::Size cellSize() const override { return {14, 10}; }
    // Appends instead of overwriting, so a test can tell how often the cell was drawn as well as
    // where.
    void drawWithFrame(const pf::Rect& frame, pf::View&) override { drawn.push_back(frame); }
    std::vector<pf::Rect> drawn;
};

// Registers the cell as a named class derived from ZCDrawCell, the kind of cell a text keeps; a
// plain pf::Cell is dropped.
PF_DEFINE_NAMED_CLASS(BadgeCell, "TestBadgeCell", ZCDrawCell);

// Drawing needs a focused context, and the focus lasts until this function returns. The recording
// is thrown away, so callers check what drawing left behind: the cell's notes and the layout in
// the shared text object.
void draw(ZCTextThing& t)
{
    pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
    pf::GraphicsContext::Focus focus(*context);
    t.draw();
}

class TextThingTest : public ModelTest {
protected:
    // Creation takes two steps, make and then initWithDictionary; the default \"{}\" gives a text
    // with nothing set.
    pf::Ref<ZCTextThing> text(std::string_view archive = "{}")
    {
        pf::Ref<ZCTextThing> t = pf::make<ZCTextThing>();
        t->initWithDictionary(*dictionary(archive));
        return t;
    }
    // Tests compare the address of this font with the one a text holds, so they count on the same
    // name and size giving the same font object each time.
    pf::Font& font(float size) { return *pf::Font::named("Helvetica", size); }
};

TEST_F(TextThingTest, AnEmptyArchiveGivesEveryDefaultAndWritesNothing)
{
    pf::Ref<ZCTextThing> t = text();
    EXPECT_TRUE(t->isResizable());
    EXPECT_EQ(t->textPlacement(), ZCTextThing::Top);
    EXPECT_EQ(t->bounds(), pf::ZeroRect);
    // Defaults are recognised when writing and left out, so an untouched text costs nothing in an
    // archive; isUnique() agrees that nothing sets it apart from a nil dictionary.
    EXPECT_EQ(t->archiveDictionary()->count(), 0u);
    EXPECT_FALSE(t->isUnique(nilDictionary()));
}

TEST_F(TextThingTest, PlainCharactersArchiveAsTextUntilTheyHaveRuns)
{
    pf::Ref<ZCTextThing> t = text("{text = hello; bounds = {x = 0; y = 0; w = 200; h = 40;};}");
    EXPECT_FALSE(t->runData());
    // The archive holds either \"text\" or \"RTF\", not both. Colouring the characters creates
    // runs, and from then on only RTF can carry the look.
    EXPECT_EQ(keys(*t->archiveDictionary()), "bounds text");

    pf::Ref<pf::Color> red = pf::Color::calibratedRGB(1, 0, 0, 1);
    t->changeFontColor(*red);
    pf::Ref<pf::MutableDictionary> archived = t->archiveDictionary();
    EXPECT_EQ(keys(*archived), "RTF bounds");

    // Goes through the printed form and the parser, so the check covers the written text of the
    // archive and not just objects in memory.
    pf::Ref<ZCTextThing> back = text(archived->description());
    ASSERT_TRUE(back->runData());
    EXPECT_EQ(back->stringValue(), "hello");
    EXPECT_TRUE(back->firstColor().isEqual(*red));
}

TEST_F(TextThingTest, RulersAndRunsSurviveTheDictionaryAndTheCoder)
{
    pf::Ref<ZCTextThing> t = text("{text = \"one\\ntwo\"; bounds = {x = 0; y = 0; w = 200; h = 40;}; "
                                  "placement = Bottom;}");
    // The two calls touch different halves of the runs: alignment belongs to a paragraph's ruler,
    // underline to the characters' attributes. Both must come back by either way of archiving.
    t->alignRight(nullptr);
    t->underline(nullptr);
    ASSERT_TRUE(t->runData());
    // A copy of the runs, to compare with what the dictionary and the coder bring back.
    pf::RichText runs = *t->runData();

    pf::Ref<ZCTextThing> read = text(t->archiveDictionary()->description());
    ASSERT_TRUE(read->runData());
    EXPECT_EQ(read->runData()->characters(), runs.characters());
    EXPECT_EQ(read->runData()->rulers(), runs.rulers());
    EXPECT_EQ(read->firstAlignment(), pf::TextAlignment::Right);
    EXPECT_TRUE(read->firstUnderline());
    EXPECT_EQ(read->textPlacement(), ZCTextThing::Bottom);

    // The cast gives null if something else was decoded, and the assertion below stops the test
    // before anything uses it.
    pf::Ref<ZCTextThing> decoded = pf::Ref<ZCTextThing>(
        dynamic_cast<ZCTextThing*>(pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*t)).get()));
    ASSERT_TRUE(decoded && decoded->runData());
    EXPECT_EQ(decoded->runData()->rulers(), runs.rulers());
    EXPECT_TRUE(decoded->firstUnderline());
    EXPECT_EQ(decoded->bounds(), t->bounds());
}

TEST_F(TextThingTest, ThePlacementPutsTheTextInItsBox)
{
    struct Case {
        const char* placement;
        float textHeight;
        pf::Rect expected;
    };
    // The box is 100 points high. A text that fits is moved to the middle or the bottom, while Top
    // keeps the whole box; a text of 120 points does not fit and gets the whole box whatever its
    // placement.
    for (const Case& c : {Case{"Middle", 20, {{0, 40}, {100, 20}}}, Case{"Bottom", 20, {{0, 80}, {100, 20}}},
             Case{"Top", 20, {{0, 0}, {100, 100}}}, Case{"Middle", 120, {{0, 0}, {100, 100}}},
             Case{"Bottom", 120, {{0, 0}, {100, 100}}}}) {
        pf::Ref<ZCTextThing> t
            = text(std::string("{resizable = N; bounds = {x = 0; y = 0; w = 100; h = 100;}; placement = ")
                + c.placement + ";}");
        // A text of the given height: lines of a font that high.
        t->setDefaultFont(&font(10));
        // Starts with one line, whose height is noted for the failure message, and adds lines
        // until the text is about as high as the case asks. Heights come in whole lines, so the
        // result may overshoot the target.
        std::string lines = "x";
        t->setString(lines);
        float line = t->textHeight();
        // Twenty more lines at most, so a height that never grows cannot loop for ever; the half
        // point lets a height just under the target count as reached.
        for (int i = 0; i < 20 && t->textHeight() < c.textHeight - 0.5f; ++i) {
            lines += "\nx";
            t->setString(lines);
        }
        float height = t->textHeight();
        pf::Rect expected = c.expected;
        // With a measured height of 24, for example, Middle starts at (100 - 24) / 2 = 38 and
        // Bottom at 100 - 24 = 76. The other cases keep the full box from the table.
        if (c.textHeight < 100 && std::string(c.placement) != "Top") {
            // Measured heights are whole lines; the placement uses what was measured.
            expected.size.height = height;
            expected.origin.y = std::string(c.placement) == "Middle" ? (100 - height) / 2 : 100 - height;
        }
        EXPECT_EQ(t->actualBounds(), expected)
            << c.placement << " " << c.textHeight << " line " << line << " height " << height;
    }
}

TEST_F(TextThingTest, AnEmptyTextTakesTheLineHeightOfItsFont)
{
    pf::Ref<ZCTextThing> t = text();
    t->setDefaultFont(&font(12));
    // Called for its effect: it lays the text out, and the height read below comes from that
    // layout.
    t->actualBounds();
    EXPECT_FLOAT_EQ(t->textHeight(), font(12).lineHeight());
}

TEST_F(TextThingTest, BoxesAreWholePoints)
{
    pf::Ref<ZCTextThing> t = text();
    // Fractions are cut off and not rounded, for origin and size alike: 10.7 becomes 10 and 100.9
    // becomes 100.
    t->setBounds({{10.7f, 20.2f}, {100.9f, 50.5f}});
    EXPECT_EQ(t->bounds(), (pf::Rect{{10, 20}, {100, 50}}));
}

TEST_F(TextThingTest, SetRunDataKeepsACopyOfItsOwn)
{
    pf::Ref<ZCTextThing> t = text();
    pf::RichText runs(U"owned", {&font(12), &pf::Color::black()});
    t->setRunData(runs);
    // Changes both the characters and the font of the caller's runs after they were handed over. A
    // text that shared them would now answer \"changed\" in 14 points.
    runs.replace(0, 5, U"changed", {&font(14), &pf::Color::black()});
    EXPECT_EQ(t->stringValue(), "owned");
    EXPECT_EQ(&t->firstFont(), &font(12));
}

class TextCellTest : public TextThingTest {
protected:
    // Brings the cell's class into being before any test reads an archive that names it.
    TextCellTest() { BadgeCell::classObject(); }

    // "a", the badge in 18 points, red and underlined, "b", then a cell the text does not keep.
    pf::Ref<ZCTextThing> withCells()
    {
        // U+FFFC is the character that holds a cell's place. The string has four positions: the
        // letter a at 0, the badge at 1, the letter b at 2 and the other cell at 3.
        pf::Ref<ZCTextThing> t = text("{bounds = {x = 0; y = 0; w = 200; h = 40;};}");
        pf::RichText runs(U"a\uFFFCb\uFFFC", {&font(12), &pf::Color::black()});
        // Replaces every attribute of position 1 in one go, so the badge's run differs from its
        // neighbours in font, colour and underline; the change at position 3 sets the cell alone
        // and keeps the common look.
        runs.updateAttributes(1, 1, [&](pf::TextAttributes& a) {
            a = {&font(18), red, pf::TextScript::None, true, badge};
        });
        runs.updateAttributes(3, 1, [&](pf::TextAttributes& a) { a.cell = other; });
        t->setRunData(runs);
        return t;
    }
    // Needs a text that has runs. Null means there is no cell at the position or one of another
    // kind, so a test can check the result before using it.
    static BadgeCell* cellAt(const ZCTextThing& t, std::size_t position)
    {
        return dynamic_cast<BadgeCell*>(t.runData()->attributes().at(position).cell.get());
    }

    pf::Ref<BadgeCell> badge = pf::make<BadgeCell>();
    pf::Ref<pf::Cell> other = pf::Cell::make();
    pf::Ref<pf::Color> red = pf::Color::calibratedRGB(1, 0, 0, 1);
};

// Drawing is what tells a cell about itself: its offset, font, colour and underline are read only
// after the first draw.
TEST_F(TextCellTest, ACellIsDrawnInItsPlaceWithTheLookOfItsRunAndOtherCellsAreDropped)
{
    pf::Ref<ZCTextThing> t = withCells();
    draw(*t);
    EXPECT_EQ(badge->offset(), 1);
    EXPECT_EQ(badge->font(), &font(18));
    EXPECT_TRUE(badge->fontColor()->isEqual(*red));
    EXPECT_TRUE(badge->underline());
    // Stops here on a wrong count, because the checks below read the first frame.
    ASSERT_EQ(badge->drawn.size(), 1u);
    // In its character's place, which is as wide as the cell.
    pf::Text& laidOut = ZCTextThing::drawText();
    // The layout of the text just drawn is still in the shared drawing object, so these positions
    // must be read before another text is drawn.
    EXPECT_FLOAT_EQ(badge->drawn[0].origin.x, laidOut.pointForPosition(1).x);
    EXPECT_FLOAT_EQ(badge->drawn[0].size.width, 14);
    EXPECT_FLOAT_EQ(laidOut.pointForPosition(2).x - laidOut.pointForPosition(1).x, 14);
    EXPECT_EQ(cellAt(*t, 1), badge.get());
    // The unsuitable cell is gone from its run, but its placeholder character stays; removing that
    // too would shift every later offset.
    EXPECT_EQ(t->runData()->attributes().at(3).cell, nullptr);
    EXPECT_EQ(t->stringValue(), pf::encodeUTF8(U"a\uFFFCb\uFFFC"));
    // Drawn again, the cell is where it was.
    draw(*t);
    // A second draw must neither lose the cell nor let its frame creep.
    EXPECT_EQ(badge->drawn.size(), 2u);
    EXPECT_EQ(badge->drawn[1], badge->drawn[0]);
}

TEST_F(TextCellTest, ACellIsArchivedAndReadBackInItsPlaceWithItsLook)
{
    pf::Ref<ZCTextThing> t = withCells();
    pf::Ref<ZCTextThing> fromDictionary = text(t->archiveDictionary()->description());
    pf::Ref<pf::Object> fromCoder = pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*t));
    // The dictionary and the coder results go through the same checks. The two references above
    // own the objects, and the loop only borrows pointers.
    for (ZCTextThing* back : {fromDictionary.get(), dynamic_cast<ZCTextThing*>(fromCoder.get())}) {
        ASSERT_TRUE(back && back->runData());
        EXPECT_EQ(back->stringValue(), t->stringValue());
        BadgeCell* read = cellAt(*back, 1);
        ASSERT_TRUE(read);
        // Reading creates a new cell: the archive holds the cell's content and not a link to the
        // original.
        EXPECT_NE(read, badge.get());
        const pf::TextAttributes& look = back->runData()->attributes().at(1);
        EXPECT_EQ(look.font.get(), &font(18));
        EXPECT_TRUE(look.color->isEqual(*red));
        EXPECT_TRUE(look.underline);
        EXPECT_EQ(back->runData()->attributes().at(3).cell, nullptr);
        // The cell that was read back has not been drawn yet, so its offset and its count of one
        // come from this draw.
        draw(*back);
        EXPECT_EQ(read->offset(), 1);
        EXPECT_EQ(read->drawn.size(), 1u);
    }
}

// Provokes a failure that normal use does not show, by loading a text with a badge into a text
// object that cannot hold cells.
TEST_F(TextCellTest, AReinsertedCellWhoseRunIsMissingIsReportedAndLogged)
{
    pf::Ref<ZCTextThing> t = withCells();
    std::vector<std::string> failures;
    // The handler is global and writes to a local vector, so the previous one is put back as soon
    // as the load is over.
    pf::AssertionHandler previous = pf::setAssertionHandler(
        [&](const pf::AssertionFailure& failure, bool) { failures.push_back(failure.description); });
    pf::LogCapture log;
    // A text object that is not rich holds no cells.
    pf::Ref<pf::Text> plain = pf::Text::make({{0, 0}, {200, 40}});
    plain->setRichText(false);
    t->loadTextObject(*plain);
    pf::setAssertionHandler(previous);
    // One report only: the badge's token finds no run, while the cell at position 3 was not kept
    // and so has nothing to put back.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ZCTextThing: Failed to get aRun for a token"});
    // The characters arrive whole, placeholders included, even though the cell itself could not be
    // placed.
    EXPECT_EQ(plain->characters(), U"a\uFFFCb\uFFFC");
    EXPECT_EQ(plain->offsetOfCell(*badge), std::nullopt);
}

class TextUndoTest : public TextThingTest {
protected:
    TextUndoTest() { locator.anyView = locator.key = ledger.get(); }

    // The change object is made before the edit runs and its scope ended afterwards; that pair
    // turns the edit into one ledger step. An edit made outside this helper is not recorded by it,
    // which some tests use on purpose.
    void recorded(ZCTextThing& t, const std::function<void()>& edit)
    {
        pf::Ref<CMObjectChange> change = CMObjectChange::objectChangeWithObject(t);
        CMChangeScope scope(*change);
        edit();
        scope.end();
    }

    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator;
};

TEST_F(TextUndoTest, UndoRestoresRunsAndPlacementWithTheirTitles)
{
    pf::Ref<ZCTextThing> t = text("{text = words; bounds = {x = 0; y = 0; w = 200; h = 40;};}");
    t->setDefaultFont(&font(12));
    // Sets the words again after the font, outside any recorded change, so the first step in the
    // ledger is the colour.
    t->setString("words");
    recorded(*t, [&] { t->changeFontColor(*pf::Color::calibratedRGB(0, 0, 1, 1)); });
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Text Change");
    ledger->undo(nullptr);
    EXPECT_TRUE(t->firstColor().isEqual(pf::Color::black()));

    // Recorded after the first change was undone, so the title shown belongs to the placement and
    // must name it, not the text.
    recorded(*t, [&] { t->setTextPlacement(ZCTextThing::Middle); });
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Text Placement Change");
    ledger->undo(nullptr);
    EXPECT_EQ(t->textPlacement(), ZCTextThing::Top);
}

TEST_F(TextUndoTest, UndoingAFormatChangeKeepsTheCellAndBringsBackItsLook)
{
    BadgeCell::classObject();
    pf::Ref<ZCTextThing> t = text("{bounds = {x = 0; y = 0; w = 200; h = 40;};}");
    pf::Ref badge = pf::make<BadgeCell>();
    pf::RichText runs(U"x\uFFFC", {&font(12), &pf::Color::black()});
    // Sets only the cell, leaving the run in black, the colour that undo must give back.
    runs.updateAttributes(1, 1, [&](pf::TextAttributes& a) { a.cell = badge; });
    t->setRunData(runs);
    pf::Ref<pf::Color> blue = pf::Color::calibratedRGB(0, 0, 1, 1);
    recorded(*t, [&] { t->changeFontColor(*blue); });
    // Two rounds: black follows an undo and blue the redo after it. Comparing the pointer picks
    // the command that belongs to the expected colour.
    for (pf::Color* expected : {&pf::Color::black(), blue.get()}) {
        expected == blue.get() ? ledger->redo(nullptr) : ledger->undo(nullptr);
        ASSERT_TRUE(t->runData());
        // The very same cell object must survive both ways. A copy would lose whatever the host
        // has attached to its own.
        EXPECT_EQ(t->runData()->attributes().at(1).cell.get(), badge.get());
        // The cell learns its colour when it is drawn, so without this draw it would still report
        // the look of the round before.
        draw(*t);
        EXPECT_EQ(badge->offset(), 1);
        EXPECT_TRUE(badge->fontColor()->isEqual(*expected));
    }
}

// A replace-all outside any change, then an undo of a colour change recorded before it: the runs
// come back over the characters the text has now, never over the old ones.
TEST_F(TextUndoTest, RestoredRunsCoverTheCurrentCharacters)
{
    pf::Ref<ZCTextThing> t = text("{bounds = {x = 0; y = 0; w = 200; h = 40;};}");
    t->setString("short");
    recorded(*t, [&] { t->changeFontColor(*pf::Color::calibratedRGB(0, 0, 1, 1)); });
    // Not wrapped in recorded(), so the ledger knows nothing of the longer text when it later
    // restores the runs it saved for \"short\".
    ASSERT_TRUE(t->replaceAll("short", "much longer", false, false, false));
    ledger->undo(nullptr);
    ASSERT_TRUE(t->runData());
    EXPECT_EQ(t->stringValue(), "much longer");
    // The saved runs covered 5 characters and the text now has 11. Attributes must number 11 and
    // rulers 12, one more than the characters; lengths left over from the old text would leave
    // positions without a look.
    EXPECT_EQ(t->runData()->attributes().length(), t->runData()->length());
    EXPECT_EQ(t->runData()->rulers().length(), t->runData()->length() + 1);
    EXPECT_TRUE(t->firstColor().isEqual(pf::Color::black()));
}

// Find and replace in a text object.

class TextFindTest : public TextThingTest {
protected:
    // A bare text object, as the find and replace functions work on one directly and need no text
    // thing around it.
    pf::Ref<pf::Text> t = pf::Text::make({{0, 0}, {300, 40}});
};

// Bit 1 means forward; bit 2 searches the part ahead of the selection and bit 4 the part behind
// it. With neither part named the whole text is searched, from the front or from the back: \"c\"
// is found at 2 to 3 with flag 1 and at 5 to 6 with flag 0.
TEST_F(TextFindTest, TheFlagsNameThePartsAheadAndBehindInTheSearchDirection)
{
    struct Case {
        const char* pattern;
        int flags;
        long start;
        long end;
    };
    // abcabc with 3 to 4 selected: ahead of it forward is 4..6, backward 0..3.
    for (const Case& c : {Case{"bc", 1 | 2 | 4, 4, 6}, Case{"ab", 1 | 2 | 4, 0, 2}, Case{"abc", 2, 0, 3},
             Case{"bc", 4, 4, 6}, Case{"abc", 1 | 4, 0, 3}, Case{"bc", 1 | 2, 4, 6},
             Case{"ab", 1 | 2, -1, -1}, Case{"c", 0, 5, 6}, Case{"c", 1, 2, 3}, Case{"a.c", 1 | 2, -1, -1}}) {
        // A hit moves the selection and the flags work relative to it, so text and selection are
        // set anew for each case.
        t->setString("abcabc");
        t->setSelection(3, 4);
        bool found = ZCTextCheckSpelling(*t, false, c.pattern, false, false, c.flags);
        EXPECT_EQ(found, c.start >= 0) << c.pattern << " " << c.flags;
        // A start of -1 in the table means no match, and a failed search must leave 3 to 4
        // selected. \"a.c\" fails because the dot is an ordinary character here.
        auto expected = found ? std::pair<long, long>{c.start, c.end} : std::pair<long, long>{3, 4};
        EXPECT_EQ(t->selection(), expected) << c.pattern << " " << c.flags;
    }
}

// Working from the end keeps the offsets of earlier matches valid and never searches the
// replacement itself: each \"a\" in \"banana\" becomes \"aa\" once, giving \"baanaanaa\". The
// accented case shows that offsets count characters and not UTF-8 bytes.
TEST_F(TextFindTest, ReplaceAllReplacesLiterallyFromTheLastOccurrence)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        bool regex;
        bool answer;
        const char* result;
    };
    for (const Case& c : {Case{"banana", "a", "aa", false, true, "baanaanaa"},
             Case{"banana", "a.", "x", true, false, "banana"}, Case{"a.b", "a.", "x", true, true, "xb"},
             Case{"banana", "", "x", false, false, "banana"},
             Case{"banana", "q", "x", false, false, "banana"}, Case{"héhé", "é", "e", false, true, "hehe"}}) {
        t->setString(c.text);
        // False means nothing was replaced, which covers an empty pattern as well as one that does
        // not occur.
        EXPECT_EQ(ZCTextReplaceAll(*t, c.pattern, c.replacement, false), c.answer)
            << c.text << " " << c.pattern;
        EXPECT_EQ(t->string(), c.result);
        (void)c.regex;
    }
}

// A checker with a fixed answer: it reports the first \"teh\" as a mistake wherever the search is
// asked to start, and NotFound with length 0 if there is none. The word sent to the spelling panel
// is kept for the test to compare.
class OneWrongWord final : public pf::SpellChecker {
public:
    std::pair<std::size_t, std::size_t> checkSpellingOfString(std::u32string_view text, std::size_t) override
    {
        std::size_t at = std::u32string_view(text).find(U"teh");
        return at == std::u32string_view::npos ? std::pair<std::size_t, std::size_t>{pf::NotFound, 0}
                                               : std::pair<std::size_t, std::size_t>{at, 3};
    }
    void updateSpellingPanelWithMisspelledWord(std::string_view word) override { shown = word; }
    std::string shown;
};

TEST_F(TextFindTest, SpellingAsksTheInstalledChecker)
{
    t->setString("in teh end");
    // With no checker installed the spelling search finds nothing and returns false.
    EXPECT_FALSE(ZCTextCheckSpelling(*t, true, "", false, false, 1));
    OneWrongWord checker;
    pf::SpellChecker::setShared(&checker);
    bool found = ZCTextCheckSpelling(*t, true, "", false, false, 1);
    // The shared pointer refers to a local object, so it is cleared before any check runs and
    // before that object is destroyed.
    pf::SpellChecker::setShared(nullptr);
    EXPECT_TRUE(found);
    // In \"in teh end\" the word begins at 3 and has three letters.
    EXPECT_EQ(t->selection(), (std::pair<long, long>{3, 6}));
    EXPECT_EQ(checker.shown, "teh");
}

// Text graphics.

class TextGraphicTest : public TextThingTest {
protected:
    // The archives below name shapes such as Circle, so the shapes have to exist before a graphic
    // is read.
    TextGraphicTest() { SHShapeManager::instance().instantiateAllKnownShapes(); }

    // The template argument decides which class is made, whatever type the archive states, so the
    // two should agree.
    template <class T = ZCTextGraphic> pf::Ref<T> read(std::string_view archive)
    {
        return ZCGraphic::graphicWithCanvas<T>(canvas.get(), false, *dictionary(archive));
    }
};

TEST_F(TextGraphicTest, AGraphicWithoutTextHasAnEmptyTextAndWritesNone)
{
    // Set before the graphic is read, so that its text can take the canvas's font as its default.
    canvas->setDefaultFont(&font(14));
    pf::Ref<ZCTextGraphic> g = read("{type = graphic; bounds = {x = 10; y = 10; w = 100; h = 50;};}");
    EXPECT_TRUE(g->text().isEmpty());
    EXPECT_EQ(g->text().defaultAlignment(), pf::TextAlignment::Left);
    EXPECT_EQ(g->text().textPlacement(), ZCTextThing::Top);
    EXPECT_EQ(&g->text().defaultFont(), &font(14));
    EXPECT_EQ(g->archiveDictionary()->objectForKey("text"), nullptr);

    g->setString("inside");
    pf::Ref<pf::MutableDictionary> archived = g->archiveDictionary();
    auto* written = dynamic_cast<pf::Dictionary*>(archived->objectForKey("text"));
    ASSERT_NE(written, nullptr);
    // Only the runs are written. The text's box follows from the graphic's shape and bounds, so no
    // bounds appear here, unlike in a text archived alone.
    EXPECT_EQ(keys(*written), "RTF");
    // Moves away from the default Top, which is the point at which a placement entry appears in
    // the archive.
    g->text().setTextPlacement(ZCTextThing::Middle);
    archived = g->archiveDictionary();
    written = dynamic_cast<pf::Dictionary*>(archived->objectForKey("text"));
    EXPECT_EQ(keys(*written), "RTF placement");
}

TEST_F(TextGraphicTest, TheTextBoxIsTheShapesInscribedRectangleMirroredWithTheFlips)
{
    pf::Ref<ZCTextGraphic> g
        = read("{type = graphic; shape = Circle; bounds = {x = 0; y = 0; w = 200; h = 100;};}");
    // Takes the shape's own answer and cuts it to whole points, since a text's box keeps no
    // fractions.
    pf::Rect inscribed = g->shape().inscribedRectForSymbol(*g);
    EXPECT_EQ(g->text().bounds(),
        (pf::Rect{{std::floor(inscribed.origin.x), std::floor(inscribed.origin.y)},
            {std::floor(inscribed.size.width), std::floor(inscribed.size.height)}}));
    g->setShape(SHShapeManager::instance().findShapeNamed("Rectangle"));
    g->setBounds({{0, 0}, {200, 100}});
    pf::Rect plain = g->text().bounds();
    g->setShape(SHShapeManager::instance().findShapeNamed("Diamond"));
    pf::Rect triangle = g->text().bounds();
    g->setHorizontalFlip(true);
    pf::Rect mirrored = g->text().bounds();
    // Mirroring in a width of 200 sends a box at x 30 with width 80 to 200 - 30 - 80 = 90. One
    // point of slack allows for the cut to whole points; the size must not change at all.
    EXPECT_NEAR(mirrored.origin.x, 200 - triangle.origin.x - triangle.size.width, 1);
    EXPECT_EQ(mirrored.size, triangle.size);
    (void)plain;
}

// A shadowed text without a fill is shown twice, once for the shadow and once for itself. With a
// fill, or without a shadow, the words are shown once.
TEST_F(TextGraphicTest, AnUnfilledShadowedTextCastsAShadow)
{
    struct Case {
        bool filled;
        bool shadowed;
        std::size_t shows;
    };
    for (const Case& c : {Case{false, true, 2}, Case{true, true, 1}, Case{false, false, 1}}) {
        pf::Ref<ZCTextGraphic> g = read("{type = graphic; bounds = {x = 0; y = 0; w = 200; h = 40;};}");
        g->setString("shade");
        g->graphicStyle().setFilled(c.filled);
        g->graphicStyle().setShadowed(c.shadowed);
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
        {
            pf::GraphicsContext::Focus focus(*context);
            g->drawGraphic();
        }
        // Counts the text-showing operations in the recording and ignores all others, such as
        // paths or colours.
        std::size_t shows = 0;
        for (const pf::RecordedOperation& op : context->operations())
            shows += op.name == "show";
        EXPECT_EQ(shows, c.shows) << c.filled << c.shadowed;
    }
}

TEST_F(TextGraphicTest, FreeTextIsTheDefaultAndIsNotWritten)
{
    pf::Ref<ZCFlexTextGraphic> free
        = read<ZCFlexTextGraphic>("{type = \"free text\"; bounds = {x = 0; y = 0; w = 120; h = 40;};}");
    EXPECT_TRUE(free->isFlexText());
    EXPECT_EQ(free->archiveDictionary()->objectForKey("isFlexText"), nullptr);
    // Only the exception, N, has to be stated in an archive. Such a text keeps its given height of
    // 40 and does not refit to its words.
    pf::Ref<ZCFlexTextGraphic> fixed = read<ZCFlexTextGraphic>(
        "{type = \"free text\"; isFlexText = N; bounds = {x = 0; y = 0; w = 120; h = 40;};}");
    EXPECT_FALSE(fixed->isFlexText());
    EXPECT_EQ(fixed->bounds().size.height, 40);
}

TEST_F(TextGraphicTest, FreeTextGrowsAndShrinksWithItsText)
{
    for (const char* shape : {"Rectangle", "Circle"}) {
        pf::Ref<ZCFlexTextGraphic> g = read<ZCFlexTextGraphic>(std::string("{type = \"free text\"; shape = ")
            + shape + "; bounds = {x = 10; y = 10; w = 160; h = 30;};}");
        // The font is fixed before the first words, so all three heights measured below come from
        // the same line height.
        g->text().setDefaultFont(&font(12));
        g->setString("one");
        g->update();
        float oneLine = g->bounds().size.height;
        float textOne = g->text().bounds().size.height;
        // The room inside the shape is cut down and the text's height rounded up before they are
        // compared: 28.6 and 27.2 both give 28. A difference of one point is still accepted.
        EXPECT_LE(
            std::abs(std::floor(g->shape().inscribedRectForSymbol(*g).size.height) - std::ceil(textOne)), 1)
            << shape;

        g->setString("one\ntwo");
        g->update();
        float textTwo = g->text().bounds().size.height;
        EXPECT_GT(textTwo, textOne);
        EXPECT_LE(
            std::abs(std::floor(g->shape().inscribedRectForSymbol(*g).size.height) - std::ceil(textTwo)), 1)
            << shape;
        if (std::string(shape) == "Rectangle") {
            // Checked for the rectangle alone. In a circle the inscribed box is only part of the
            // frame, so the frame has to grow by more than the text does.
            EXPECT_FLOAT_EQ(g->bounds().size.height - oneLine, std::ceil(textTwo) - std::ceil(textOne));
        }
        // Growth goes into the height only; the origin and the width stay as the user set them.
        EXPECT_EQ(g->bounds().origin, (pf::Point{10, 10}));
        EXPECT_EQ(g->bounds().size.width, 160);

        g->setString("one");
        g->update();
        // Going back to one line must give the first height again, so repeated edits do not let
        // the frame drift.
        EXPECT_FLOAT_EQ(g->bounds().size.height, oneLine) << shape;
    }
}

TEST_F(TextGraphicTest, FreeTextOffersOnlyItsSideKnobs)
{
    pf::Ref<ZCFlexTextGraphic> g
        = read<ZCFlexTextGraphic>("{type = \"free text\"; bounds = {x = 0; y = 0; w = 100; h = 40;};}");
    pf::Rect b = g->bounds();
    // Computed from the bounds as they are, because a free text may already have refitted its
    // height from the 40 in the archive.
    float middle = b.origin.y + b.size.height / 2;
    EXPECT_EQ(g->knobHit({0, middle}, true), ZCKnob::MinXMidY);
    EXPECT_EQ(g->knobHit({100, middle}, true), ZCKnob::MaxXMidY);
    // A corner answers 0, no knob, as the height belongs to the text and cannot be dragged; the
    // same corner works once flex text is switched off.
    EXPECT_EQ(g->knobHit({100, b.origin.y + b.size.height}, true), 0);
    EXPECT_EQ(g->knobHit({100, middle}, false), 0);
    g->setFlexText(false);
    EXPECT_EQ(g->knobHit({100, b.origin.y + b.size.height}, true), ZCKnob::MaxXMaxY);
    EXPECT_EQ(g->text().textPlacement(), ZCTextThing::Top);
}

TEST_F(TextGraphicTest, ReplaceAllAcrossTheCanvasChangesEveryText)
{
    pf::Ref<ZCFlexTextGraphic> a
        = read<ZCFlexTextGraphic>("{type = \"free text\"; bounds = {x = 0; y = 0; w = 100; h = 40;};}");
    pf::Ref<ZCFlexTextGraphic> b
        = read<ZCFlexTextGraphic>("{type = \"free text\"; bounds = {x = 0; y = 50; w = 100; h = 40;};}");
    canvas->addGraphic(*a);
    canvas->addGraphic(*b);
    a->setString("cat and cat");
    b->setString("dog");
    // True as soon as one text changed, although \"dog\" has no match. The empty pattern below
    // changes nothing and answers false.
    EXPECT_TRUE(canvas->replaceAll("cat", "cow", false, false, false));
    EXPECT_EQ(a->text().stringValue(), "cow and cow");
    EXPECT_EQ(b->text().stringValue(), "dog");
    EXPECT_FALSE(canvas->replaceAll("", "x", false, false, false));
}

// A change of a graphic's text shows at once, as typing does: the views redraw what the graphic
// covered before the change and what it covers after, also when the text grew or shrank.
TEST_F(TextGraphicTest, EachChangeOfAGraphicsTextRedrawsItsOldAndNewArea)
{
    using Change = std::function<void(ZCTextGraphic&)>;
    // Returns a change that holds copies of the two pointers. They point at string literals, which
    // stay valid after this call ends.
    auto replacing = [](const char* pattern, const char* replacement) -> Change {
        return [=](ZCTextGraphic& g) { g.text().replaceAll(pattern, replacement, false, false, false); };
    };
    // Undo of typing puts back the words the text held before more were typed.
    std::any typedBefore;
    // Saves the state first and then types. It must run before undoTyping, which reads the same
    // variable; the table ensures this by putting one under before and the other under change.
    Change typeMore = [&](ZCTextGraphic& g) {
        typedBefore = g.text().editedState();
        g.setString("one two three four five six");
        g.update();
    };
    Change undoTyping = [&](ZCTextGraphic& g) { g.text().restoreEditedState(typedBefore); };
    struct Case {
        const char* name;
        const char* archive;
        const char* words;
        Change before;
        Change change;
        // Whether the graphic's frame follows its text.
        bool refits;
    };
    // The loop below tells the two kinds of graphic apart by comparing this pointer, so a case for
    // a free text must use this variable and not an equal string.
    const char* freeText = "{type = \"free text\"; bounds = {x = 20; y = 30; w = 60; h = 20;};}";
    const char* box = "{type = graphic; bounds = {x = 20; y = 30; w = 100; h = 60;};}";
    // \"set words\" expects no refit although its graphic is a free text: setString alone leaves
    // the frame, and no update() follows. Replace-all and undo refit by themselves.
    const Case cases[] = {
        {"replace all that lengthens", freeText, "beta one", nullptr,
            replacing("beta", "delta delta delta delta"), true},
        {"replace all that shortens", freeText, "beta beta beta beta one", nullptr, replacing("beta ", ""),
            true},
        {"replace all in a shape", box, "beta one", nullptr, replacing("beta", "delta"), false},
        {"undo of typing", freeText, "one", typeMore, undoTyping, true},
        {"set words", freeText, "one", nullptr, [](ZCTextGraphic& g) { g.setString("one two three four"); },
            false},
        {"colour", box, "one", nullptr,
            [](ZCTextGraphic& g) { g.text().changeFontColor(*pf::Color::calibratedRGB(0, 0, 1, 1)); }, false},
    };
    auto describe = [](const pf::Rect& r) {
        std::ostringstream out;
        out << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " by " << r.size.height;
        return out.str();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh canvas and view for each case, so redraws caused by an earlier graphic cannot be
        // counted here.
        pf::Ref<ZCCanvas> shown = ZCCanvas::canvas();
        pf::Ref<StandInView> view = StandInView::showing(*shown);
        pf::Ref<ZCTextGraphic> g = c.archive == freeText
            ? ZCGraphic::graphicWithCanvas<ZCFlexTextGraphic>(shown.get(), false, *dictionary(c.archive))
            : ZCGraphic::graphicWithCanvas<ZCTextGraphic>(shown.get(), false, *dictionary(c.archive));
        shown->addGraphic(*g);
        g->setString(c.words);
        g->update();
        // Preparation runs before the old area is measured, so its own growth belongs to the
        // starting state.
        if (c.before)
            c.before(*g);
        // Asks for the extended bounds to be worked out anew before they are read, here and again
        // after the change, so neither reading is left over from earlier.
        g->setCalcExtendedBound(true);
        pf::Rect old = g->extendedBounds();
        // Drops the redraws caused by setting up; what is collected from here on comes from the
        // change alone.
        view->flushed.clear();
        view->hasPending = false;
        c.change(*g);
        g->setCalcExtendedBound(true);
        pf::Rect now = g->extendedBounds();
        EXPECT_EQ(old != now, c.refits) << "old " << describe(old) << ", new " << describe(now);
        // Must stop the test, since the next line takes the first element, which an empty list
        // does not have.
        ASSERT_FALSE(view->flushed.empty()) << "nothing redrawn";
        // Joins all flushed rectangles, starting from a real one. The old and new areas may be
        // redrawn by separate flushes and only together have to cover both.
        pf::Rect redrawn = view->flushed.front();
        for (const pf::Rect& r : view->flushed)
            redrawn = pf::unionRect(redrawn, r);
        EXPECT_TRUE(pf::containsRect(redrawn, old)) << describe(redrawn) << " misses " << describe(old);
        EXPECT_TRUE(pf::containsRect(redrawn, now)) << describe(redrawn) << " misses " << describe(now);
        // The redraw must already have gone out: damage that merely waits would leave the old
        // words on screen until something else flushed it.
        EXPECT_FALSE(view->hasPending) << "damage left waiting";
    }
}

} // namespace
