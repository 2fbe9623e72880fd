/*
 * Runs the editing commands of a text object and checks its characters, selection and formatting
 * afterwards. Formatting is compared as a string with one mark a character, made by small
 * functions that each look at a single attribute. Selections are pairs of start and end, counted
 * in characters, and an empty pair is a caret. Copying and pasting go through the general
 * pasteboard, which the tests also read or fill themselves. User actions respect the editable and
 * selectable settings, while calls made by the program do not.
 */
#include <pf/Cell.h>
#include <pf/FontManager.h>
#include <pf/GraphicsContext.h>
#include <pf/NotificationCenter.h>
#include <pf/RTF.h>
#include <pf/RecordingContext.h>
#include <testsupport/TextFixture.h>

namespace {

using pf::Text;
using pf::TextAttributes;
using pf::TextScript;

char fontMark(const TextAttributes& a)
{
    const std::string& name = a.font->name();
    // The size is looked at first, so a font that is not 12 points is marked 's' whatever its
    // name.
    if (a.font->pointSize() != 12)
        return 's';
    // Other fonts show their first letter, so Times-Roman and Times-Bold both read as 'T'.
    return name == "Helvetica" ? '.' : name == "Helvetica-Bold" ? 'b' : name[0];
}
char colorMark(const TextAttributes& a)
{
    return a.color->isEqual(pf::Color::black()) ? '.' : 'c';
}
char scriptMark(const TextAttributes& a)
{
    return a.script == TextScript::Superscript ? '^' : a.script == TextScript::Subscript ? '_' : '.';
}
char underlineMark(const TextAttributes& a)
{
    return a.underline ? 'u' : '.';
}

// A cell that takes a fixed width and notes where it was drawn.
class StampCell : public pf::Cell {
public:
    // The width differs clearly from that of a space, so the test can tell that the layout asked
    // the cell for its size.
    pf::Size cellSize() const override { return {30, 8}; }
    void drawWithFrame(const pf::Rect& frame, pf::View&) override { drawn.push_back(frame); }
    std::vector<pf::Rect> drawn;
};

TEST_F(TextTest, ACellTakesOneCharacterAndItsOwnWidthAndTypingNextToItTypesText)
{
    text->setString("one two");
    pf::Ref stamp = pf::make<StampCell>();
    // Taken while a space still fills position 3, to show later that the wider cell pushed the
    // following text to the right.
    float before = text->pointForPosition(4).x;
    text->setSelection(3, 4);
    ASSERT_TRUE(text->replaceSelWithCell(*stamp));
    // The cell stands in the characters as a single object replacement character, so offsets count
    // it as one.
    EXPECT_EQ(text->characters(), U"one\uFFFCtwo");
    EXPECT_EQ(text->offsetOfCell(*stamp), 3u);
    EXPECT_FLOAT_EQ(text->pointForPosition(4).x - text->pointForPosition(3).x, 30);
    EXPECT_GT(text->pointForPosition(4).x, before);
    // The caret is right behind the cell here. The new character must not take over the cell from
    // the attributes next to it, or the cell would appear twice.
    text->replaceSelection("!");
    EXPECT_EQ(text->string(), pf::encodeUTF8(U"one\uFFFC!two"));
    EXPECT_EQ(text->contents().attributes().at(4).cell, nullptr);

    pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
    {
        // The cell notes its frame only when the text draws, so a drawing pass into a recording
        // context is needed before the checks below.
        pf::GraphicsContext::Focus focus(*context);
        text->drawRect(text->bounds());
    }
    ASSERT_EQ(stamp->drawn.size(), 1u);
    EXPECT_FLOAT_EQ(stamp->drawn[0].origin.x, text->pointForPosition(3).x);
    EXPECT_FLOAT_EQ(stamp->drawn[0].size.width, 30);

    // A text that is not rich holds no cells.
    text->setRichText(false);
    // A character is selected, so the refusal comes from the text being plain and not from a
    // missing selection. The cell already in the text keeps its character.
    text->setSelection(0, 1);
    EXPECT_FALSE(text->replaceSelWithCell(*pf::make<StampCell>()));
    EXPECT_EQ(text->string(), pf::encodeUTF8(U"one\uFFFC!two"));
}

// Each action runs on "one two three" with "two" selected.
TEST_F(TextTest, EditAndFormatActions)
{
    struct Case {
        const char* name;
        std::function<void(Text&)> action;
        const char* text;
        std::pair<long, long> selection;
        char (*mark)(const TextAttributes&);
        const char* marks;
    } cases[] = {
        {"cut", [](Text& t) { t.cut(nullptr); }, "one  three", {4, 4}, fontMark, ".........."},
        {"delete", [](Text& t) { t.deleteSelection(nullptr); }, "one  three", {4, 4}, fontMark, ".........."},
        {"clear", [](Text& t) { t.clear(nullptr); }, "one  three", {4, 4}, fontMark, ".........."},
        {"replaceSel", [](Text& t) { t.replaceSel("2\u00E9"); }, "one 2\u00E9 three", {6, 6}, fontMark,
            "............"},
        {"selectAll", [](Text& t) { t.selectAll(nullptr); }, "one two three", {0, 13}, fontMark,
            "............."},
        {"setSelFont", [](Text& t) { t.setSelFont(*pf::Font::named("Times-Roman", 12)); }, "one two three",
            {4, 7}, fontMark, "....TTT......"},
        {"setSelFontSize", [](Text& t) { t.setSelFontSize(20); }, "one two three", {4, 7}, fontMark,
            "....sss......"},
        {"setSelFontFamily", [](Text& t) { t.setSelFontFamily("Courier"); }, "one two three", {4, 7},
            fontMark, "....CCC......"},
        {"changeFont",
            [](Text& t) {
                // The font manager is shared, so the pending change is taken back after use;
                // otherwise a later font change could still add the bold trait.
                pf::FontManager::shared().setPendingChange(
                    {pf::FontChange::Kind::AddTraits, pf::BoldFontMask});
                t.changeFont(nullptr);
                pf::FontManager::shared().setPendingChange({});
            },
            "one two three", {4, 7}, fontMark, "....bbb......"},
        {"setSelColor", [](Text& t) { t.setSelColor(*pf::Color::calibratedRGB(1, 0, 0, 1)); },
            "one two three", {4, 7}, colorMark, "....ccc......"},
        {"superscript", [](Text& t) { t.superscript(nullptr); }, "one two three", {4, 7}, scriptMark,
            "....^^^......"},
        {"subscript", [](Text& t) { t.subscript(nullptr); }, "one two three", {4, 7}, scriptMark,
            "....___......"},
        {"unscript",
            [](Text& t) {
                // The script is raised first so that taking it away has something to undo.
                t.superscript(nullptr);
                t.unscript(nullptr);
            },
            "one two three", {4, 7}, scriptMark, "............."},
        {"underline", [](Text& t) { t.underline(nullptr); }, "one two three", {4, 7}, underlineMark,
            "....uuu......"},
        {"underline twice",
            [](Text& t) {
                t.underline(nullptr);
                // The second call finds the selection underlined and removes the line again.
                t.underline(nullptr);
            },
            "one two three", {4, 7}, underlineMark, "............."},
        {"copy and paste over the start",
            [](Text& t) {
                t.setSelColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
                t.copy(nullptr);
                // The copy is pasted over "one", so its colour shows at the start as well, and the
                // caret ends behind the three pasted characters.
                t.setSelection(0, 3);
                t.paste(nullptr);
            },
            "two two three", {3, 3}, colorMark, "ccc.ccc......"},
        {"paste into a plain text takes the string",
            [](Text& t) {
                t.setSelColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
                t.copy(nullptr);
                // Turned plain after the copy, so the pasteboard still holds the coloured form
                // while the paste takes just the characters. The red of the old "two" stays and
                // moves to positions 7 to 9.
                t.setRichText(false);
                t.setSelection(0, 0);
                t.paste(nullptr);
            },
            "twoone two three", {3, 3}, colorMark, ".......ccc......"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain text row switches rich text off, so it is switched on again for each row.
        // Setting the string also drops the formatting of the row before.
        text->setRichText(true);
        text->setString("one two three");
        text->setSelection(4, 7);
        c.action(*text);
        EXPECT_EQ(text->string(), c.text);
        EXPECT_EQ(text->selection(), c.selection);
        EXPECT_EQ(marks(c.mark), c.marks);
    }
}

TEST_F(TextTest, ScriptAndColourFormatTheTypingAttributesOfACaret)
{
    text->setString("ab");
    text->setSelection(1, 1);
    // With a caret there are no characters to format, so this and the colour are kept for what is
    // typed next. The letters on both sides stay as they were.
    text->superscript(nullptr);
    text->setSelColor(*pf::Color::calibratedRGB(0, 0, 1, 1));
    type("x");
    EXPECT_EQ(text->string(), "axb");
    EXPECT_EQ(marks(scriptMark), ".^.");
    EXPECT_EQ(marks(colorMark), ".c.");
}

TEST_F(TextTest, ParagraphPropertiesAndTabStops)
{
    text->setString("one\ntwo\nthree");
    // The second paragraph covers 4 to 7 and the third 8 to 12. The selection merely touches both,
    // yet their whole paragraphs change.
    text->setSelection(5, 9); // the second and third paragraphs
    // The rows run in order on the same text, and the tab stop rows build on each other: code 6
    // adds 40 and then 20, kept sorted as 20 and 40, and code 7 takes 40 away again. This leaves
    // the stop at 20 that is moved further down.
    struct Case {
        int code;
        float value;
        std::function<bool(const pf::Ruler&)> holds;
    } cases[] = {
        {1, 0, [](const pf::Ruler& r) { return r.alignment == pf::TextAlignment::Right; }},
        {2, 0, [](const pf::Ruler& r) { return r.alignment == pf::TextAlignment::Center; }},
        {3, 0, [](const pf::Ruler& r) { return r.alignment == pf::TextAlignment::Justified; }},
        {0, 0, [](const pf::Ruler& r) { return r.alignment == pf::TextAlignment::Left; }},
        {4, 12, [](const pf::Ruler& r) { return r.firstIndent == 12; }},
        {5, 8, [](const pf::Ruler& r) { return r.indent == 8; }},
        {6, 40, [](const pf::Ruler& r) { return r.tabStops == std::vector<float>{40}; }},
        {6, 20,
            [](const pf::Ruler& r) {
                return r.tabStops == std::vector<float>{20, 40};
            }},
        {7, 40, [](const pf::Ruler& r) { return r.tabStops == std::vector<float>{20}; }},
        {8, 3, [](const pf::Ruler& r) { return r.leftMargin == 3; }},
        {9, 4, [](const pf::Ruler& r) { return r.rightMargin == 4; }},
    };
    for (const auto& [code, value, holds] : cases) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(text->setSelProp(code, value));
        EXPECT_TRUE(holds(text->contents().rulerAt(4)));
        // Position 13 is the slot after the last character, which belongs to the third paragraph.
        EXPECT_TRUE(holds(text->contents().rulerAt(13)));
        EXPECT_EQ(text->contents().rulerAt(0), pf::Ruler{}) << "the first paragraph is not selected";
    }
    // Codes on either side of the known range are refused.
    EXPECT_FALSE(text->setSelProp(10, 1));
    EXPECT_FALSE(text->setSelProp(-1, 1));

    // The stop is moved, not copied, so the same call from 20 finds nothing the second time.
    EXPECT_TRUE(text->changeTabStopAt(20, 60));
    EXPECT_EQ(text->contents().rulerAt(4).tabStops, std::vector<float>{60});
    EXPECT_FALSE(text->changeTabStopAt(20, 70)) << "no paragraph has a stop at 20 any more";

    // Copy the ruler of the second paragraph and paste it onto the first.
    text->copyRuler(nullptr);
    // A caret is enough to name the paragraph that receives the ruler.
    text->setSelection(0, 0);
    text->pasteRuler(nullptr);
    EXPECT_EQ(text->contents().rulerAt(0), text->contents().rulerAt(4));
}

TEST_F(TextTest, CopyAndPasteFont)
{
    text->setString("one two");
    text->setSelection(0, 3);
    text->setSelFont(*pf::Font::named("Times-Bold", 12));
    text->copyFont(nullptr);
    // The font is put on the second word while its letters stay. The space between them lies
    // outside both selections and keeps its font.
    text->setSelection(4, 7);
    text->pasteFont(nullptr);
    EXPECT_EQ(marks(fontMark), "TTT.TTT");
}

TEST_F(TextTest, CutPutsRTFAndStringOnThePasteboard)
{
    text->setString("one two");
    text->setSelection(0, 3);
    // Underlined before the cut, so that the rich form on the pasteboard has formatting to lose.
    text->underline(nullptr);
    text->cut(nullptr);
    pf::Pasteboard& board = pf::Pasteboard::general();
    // The rich form is named first and the plain string second; readers that go by the order of
    // types rely on this.
    EXPECT_EQ(board.types(), (std::vector<std::string>{"NSRTFPboardType", "NSStringPboardType"}));
    EXPECT_EQ(board.stringForType(pf::StringPboardType), "one");
    // The text's typing attributes serve as the starting point for the reader, and the underline
    // checked below has to come from the RTF itself.
    pf::RichText pasted = pf::readRTF(*board.stringForType(pf::RTFPboardType), text->typingAttributes()).text;
    EXPECT_EQ(pasted.utf8(), "one");
    EXPECT_TRUE(pasted.attributes().at(0).underline);
}

// Another program's copy, given only when someone reads it.
class LazyOwner final : public pf::Object, public pf::PasteboardOwner {
public:
    void pasteboardProvideDataForType(pf::Pasteboard& board, std::string_view type) override
    {
        // The count shows whether the data was asked for at all, and how often.
        ++asked;
        board.setString("theirs", type);
    }
    int asked{0};
};

TEST_F(TextTest, CopiesAndPastesGoThroughTheGeneralPasteboard)
{
    pf::Pasteboard& board = pf::Pasteboard::general();
    text->setString("one two");
    text->setSelection(4, 7);
    text->copyFont(nullptr);
    EXPECT_TRUE(board.hasType(pf::FontPboardType));
    text->copyRuler(nullptr);
    EXPECT_TRUE(board.hasType(pf::RulerPboardType));
    text->copy(nullptr);
    EXPECT_EQ(board.stringForType(pf::StringPboardType), "two");

    auto owner = pf::make<LazyOwner>();
    // Declaring a type with an owner promises the data without giving it. The paste is the first
    // to read it, which makes the owner supply "theirs" just then.
    board.declareTypes({std::string(pf::StringPboardType)}, owner.get());
    text->setSelection(0, 3);
    text->paste(nullptr);
    // The paste takes the promised string and not the "two" copied earlier, so the text does not
    // keep a copy of its own.
    EXPECT_EQ(text->string(), "theirs two");
    // One paste asks the owner a single time.
    EXPECT_EQ(owner->asked, 1);
}

TEST_F(TextTest, EditActionsNeedAnEditableTextAndASelection)
{
    text->setString("one");
    text->setSelection(0, 3);
    // Deleting, cutting, pasting and typing must now leave the text alone, even though all of it
    // is selected.
    text->setEditable(false);
    text->deleteSelection(nullptr);
    text->cut(nullptr);
    text->copy(nullptr);
    EXPECT_EQ(text->string(), "one");
    EXPECT_EQ(pf::Pasteboard::general().stringForType(pf::StringPboardType), "one")
        << "copying needs no editing";
    text->paste(nullptr);
    type("x");
    EXPECT_EQ(text->string(), "one");

    // The program formats and replaces in texts the user may not edit.
    text->setSelectable(false);
    text->setSelection(0, 3);
    // Formatting by call works although the text can be neither edited nor selected by the user.
    // The replacement below takes on the underline of the characters it replaces.
    text->underline(nullptr);
    EXPECT_TRUE(text->setSelProp(1, 0));
    text->replaceSel("two");
    EXPECT_EQ(text->string(), "two");
    EXPECT_EQ(marks(underlineMark), "uuu");

    text->setEditable(true);
    // No selection at all differs from a caret: with a caret the replacement would insert its "x",
    // but here the calls do nothing even though the text is editable again.
    text->selectNull();
    text->deleteSelection(nullptr);
    text->replaceSel("x");
    text->underline(nullptr);
    EXPECT_EQ(text->string(), "two");
    EXPECT_EQ(marks(underlineMark), "uuu");
}

TEST_F(TextTest, RTFOfARangeAndReplacingARangeWithRTF)
{
    text->setString("one two three");
    text->setSelection(4, 7);
    text->setSelFont(*pf::Font::named("Times-Roman", 12));
    // The range is given by start and end, like a selection, and its font travels inside the RTF.
    std::string rtf = text->rtfFromRange(4, 7);
    text->replaceCharactersInRange(0, 3, rtf);
    EXPECT_EQ(text->string(), "two two three");
    EXPECT_EQ(marks(fontMark), "TTT.TTT......");
    // The replaced range is selected afterwards, in place of the earlier selection from 4 to 7.
    EXPECT_EQ(text->selection(), (std::pair<long, long>(0, 3)));
    // The whole text's RTF puts it back as it was.
    std::string whole = text->rtfFromRange(0, text->textLength());
    // Emptied first, so both the characters and the fonts checked below must come from the RTF.
    text->setString("");
    text->replaceCharactersInRange(0, 0, whole);
    EXPECT_EQ(text->string(), "two two three");
    EXPECT_EQ(marks(fontMark), "TTT.TTT......");
}

TEST_F(TextTest, DelegateHearsBeginChangeAndEnd)
{
    struct Delegate : pf::Object, pf::TextDelegate {
        std::optional<bool> textShouldBeginEditing(Text&) override
        {
            heard += "should-begin ";
            // The answer is given from a field, so the test can turn from consent to refusal
            // without a second delegate.
            return allow;
        }
        void textDidBeginEditing(pf::Notification&) override { heard += "begin "; }
        void textDidChange(pf::Notification&) override { heard += "change "; }
        void textDidEndEditing(pf::Notification&) override { heard += "end "; }
        std::string heard;
        bool allow = true;
    };
    auto delegate = pf::adopt(new Delegate);
    text->setDelegate(delegate.get());
    int posted = 0;
    // This one is not set as the text's delegate; it just identifies the registration, so that it
    // can be removed at the end.
    auto observer = pf::adopt(new Delegate);
    pf::NotificationCenter::defaultCenter().addObserver(
        *observer, [&](pf::Notification&) { ++posted; }, pf::TextDidChangeNotification, text.get());

    // Set by the program, so the delegate hears nothing of it; the list checked below starts with
    // the typing.
    text->setString("ab");
    text->setSelection(2, 2);
    type("c");
    type("d");
    // Consent is asked once, before the first typed character, and it lasts until editing ends.
    // The next typing has to ask again.
    text->endEditing(pf::textmovement::Other);
    EXPECT_EQ(delegate->heard, "should-begin begin change change end ");
    EXPECT_EQ(posted, 2);

    delegate->heard.clear();
    delegate->allow = false;
    type("e");
    EXPECT_EQ(text->string(), "abcd");
    // After a refusal there is no begin, change or end, and the typed character is dropped.
    EXPECT_EQ(delegate->heard, "should-begin ");
    // The notification center outlives this test and the handler writes to a local, so the
    // registration must go before that local does.
    pf::NotificationCenter::defaultCenter().removeObserver(*observer);
}

TEST_F(TextTest, RunsWithoutFontOrColourTakeTheTexts)
{
    // Default attributes carry neither font nor colour, and drawing and measuring need both.
    pf::RichText bare(U"ab", pf::TextAttributes{});
    text->setContents(bare);
    text->setSelection(1, 1);
    // Inserting attributes without a font is a second way in, so it is checked next to setting the
    // whole contents.
    text->replaceRange(1, 1, U"x", pf::TextAttributes{});
    EXPECT_EQ(text->string(), "axb");
    for (const auto& run : text->contents().attributes().runs()) {
        // Compares the font object itself, so the run must hold the very font that the fixture
        // hands out and not merely one with the same name and size.
        EXPECT_EQ(run.value.font.get(), &helvetica(12));
        EXPECT_TRUE(run.value.color->isEqual(pf::Color::black()));
    }
}

} // namespace
