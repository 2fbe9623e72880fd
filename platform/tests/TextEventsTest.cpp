/*
 * Feeds typed characters, mouse gestures and input-manager strings to a text view and checks the
 * string, the selection and the notifications that result. A character filter may change or drop
 * single keys, while a text filter gets a whole typed run and may rewrite it before it goes in.
 * Within a test the selection carries over from one event to the next, so the order of the steps
 * matters. Shift gestures also depend on an anchor left by an earlier click, drag or setSelection.
 * Expected pairs are a selection's start and end, equal for a bare caret.
 */
#include <pf/Dictionary.h>
#include <pf/NotificationCenter.h>
#include <pf/Number.h>
#include <testsupport/TextFixture.h>

namespace {

using pf::Text;

// Returning 0 drops the key, and a different character replaces it. The check for a comes before
// the one for Control, so Control-a would still give b; keys not handled here go on to
// editorFilter.
char32_t lettersOnly(char32_t c, unsigned flags, unsigned encoding)
{
    if (c == U'a')
        return U'b';
    if (c == U'q' || (flags & pf::modifier::Control))
        return 0;
    return pf::editorFilter(c, flags, encoding);
}

TEST_F(TextTest, CharacterFilterMapsAndDropsKeys)
{
    text->setCharacterFilter(lettersOnly);
    text->setSelection(0, 0);
    // The a turns into b, the q is dropped and z passes through, giving "bz"; the Control-z that
    // follows is dropped by the flags check.
    type("aqz");
    type("z", pf::modifier::Control);
    EXPECT_EQ(text->string(), "bz");
}

TEST_F(TextTest, TextFilterSeesTypedCharactersAndMayAddBackspaces)
{
    // Gets one entry per call of the filter, so it shows both how typing is grouped and where each
    // run was about to go.
    std::vector<std::size_t> positions;
    text->setTextFilter([&](Text&, std::u32string typed, std::size_t position) {
        positions.push_back(position);
        // The loop edits the filter's own copy through a reference. Subtracting 32 makes an ASCII
        // lower-case letter a capital, and # becomes a backspace for the view to carry out when it
        // takes the returned run.
        for (char32_t& c : typed)
            c = c == U'#' ? U'\b' : c >= U'a' && c <= U'z' ? c - 32 : c;
        return typed;
    });
    text->setString("xy");
    text->setSelection(2, 2);
    // The filter returns A, B, backspace, C. The backspace removes the B just typed, so "xy"
    // becomes "xyAC" with the caret at 4.
    type("ab#c");
    EXPECT_EQ(text->string(), "xyAC");
    type("\x08");
    EXPECT_EQ(text->string(), "xyA");
    text->setSelection(0, 2);
    type("\x7F"); // delete takes the selection
    EXPECT_EQ(text->string(), "A");
    // Three calls of type gave three entries, not one per character: 2 is the caret after "xy", 4
    // the caret before the backspace, and 0 the start of the selection that delete removed.
    EXPECT_EQ(positions, (std::vector<std::size_t>{2, 4, 0}));
}

TEST_F(TextTest, ArrowsMoveTheCaret)
{
    // The width holds "abcd efgh " and no more words, so the second "abcd" wraps: the first line
    // covers positions 0 to 9 and the second starts at 10.
    text->setFrame({{0, 0}, {width("abcd efgh ") + 2, 100}});
    text->setString("abcd efgh abcd");
    text->setSelection(12, 12);
    // Each step starts from the caret the one before left. Up from 12, column 2 of the second
    // line, gives 2; up again from the first line goes to the start of the text, and down from the
    // last line goes to its end. Right at the end stays at 14.
    struct Step {
        const char* key;
        long caret;
    } steps[] = {
        {"\uF702", 11},
        {"\uF703", 12},
        {"\uF700", 2},
        {"\uF700", 0},
        {"\uF701", 10},
        {"\uF701", 14},
        {"\uF703", 14},
    };
    for (const auto& [key, caret] : steps) {
        type(key);
        EXPECT_EQ(text->selection(), (std::pair<long, long>(caret, caret))) << key;
    }
    // With a range selected, a plain left arrow collapses it to its start and moves no further: 3,
    // not 2.
    text->setSelection(3, 7);
    type("\uF702");
    EXPECT_EQ(text->selection(), (std::pair<long, long>(3, 3))) << "left takes a selection's start";
}

TEST_F(TextTest, ShiftArrowsExtendTheSelectionFromWhereTheyStarted)
{
    text->setFrame({{0, 0}, {width("abcd efgh ") + 2, 100}});
    text->setString("abcd efgh abcd");
    text->setSelection(7, 7);
    // The anchor stays at 7 while the other end moves, and the pair is reported in ascending
    // order. Down from 8 has no such column in the short second line, so it lands on 14. Up from
    // there starts at column 4, not the earlier 8, and gives 4, which lies before the anchor.
    struct Step {
        const char* key;
        long start, end;
    } steps[] = {
        {"\uF702", 6, 7},
        {"\uF702", 5, 7},
        {"\uF703", 6, 7},
        {"\uF703", 7, 7},
        {"\uF703", 7, 8},
        {"\uF701", 7, 14},
        {"\uF700", 4, 7},
        {"\uF700", 0, 7},
    };
    for (const auto& [key, start, end] : steps) {
        type(key, pf::modifier::Shift);
        EXPECT_EQ(text->selection(), (std::pair<long, long>(start, end))) << key;
    }
    type("\uF703");
    EXPECT_EQ(text->selection(), (std::pair<long, long>(7, 7))) << "a plain arrow ends the extension";
    text->setSelection(3, 5);
    type("\uF703", pf::modifier::Shift);
    EXPECT_EQ(text->selection(), (std::pair<long, long>(3, 6))) << "right moves a fresh selection's end";
    // Selecting again forgets the direction of the last extension. Without this the left arrow
    // would only take back the step to 6 and give (3, 5).
    text->setSelection(3, 5);
    type("\uF702", pf::modifier::Shift);
    EXPECT_EQ(text->selection(), (std::pair<long, long>(2, 5))) << "left moves a fresh selection's start";
}

// Home and End go to the ends of the caret's line as it is shown: never past a newline, nor past
// the space a wrapped line breaks at.
TEST_F(TextTest, HomeAndEndMoveTheCaretToItsLinesEnds)
{
    text->setFrame({{0, 0}, {width("abcd efgh ") + 2, 100}});
    text->setString("abcd efgh abcd\nxy");
    text->setSelection(12, 12);
    // The lines start at 0, 10 and 15. End gives 9 on the first, before the space it wraps at, and
    // 14 on the second, before the newline. With Shift, Home and End move about the anchor at 12,
    // so Shift-End after Shift-Home gives (12, 14) and not (10, 14), and repeating it changes
    // nothing.
    struct Step {
        const char* key;
        unsigned flags;
        long start, end;
    } steps[] = {
        {"\uF72B", 0, 14, 14},
        {"\uF729", 0, 10, 10},
        {"\uF702", 0, 9, 9},
        {"\uF729", 0, 0, 0},
        {"\uF72B", 0, 9, 9},
        {"\uF701", 0, 14, 14},
        {"\uF701", 0, 17, 17},
        {"\uF729", 0, 15, 15},
        {"\uF72B", 0, 17, 17},
        {"\uF700", 0, 12, 12},
        {"\uF729", pf::modifier::Shift, 10, 12},
        {"\uF72B", pf::modifier::Shift, 12, 14},
        {"\uF72B", pf::modifier::Shift, 12, 14},
    };
    for (const auto& [key, flags, start, end] : steps) {
        type(key, flags | pf::modifier::FunctionKey);
        EXPECT_EQ(text->selection(), (std::pair<long, long>(start, end))) << start;
    }
    // The selection spans two lines, which tells its ends apart: Home from 2 goes to 0, while from
    // 12 it would have gone to 10.
    text->setSelection(2, 12);
    type("\uF729", pf::modifier::FunctionKey);
    EXPECT_EQ(text->selection(), (std::pair<long, long>(0, 0))) << "Home goes from a selection's start";
    text->setSelection(2, 12);
    type("\uF72B", pf::modifier::FunctionKey);
    EXPECT_EQ(text->selection(), (std::pair<long, long>(14, 14))) << "End goes from a selection's end";
    EXPECT_EQ(text->string(), "abcd efgh abcd\nxy");
}

TEST_F(TextTest, ClicksSelectCharactersWordsAndLines)
{
    text->setFrame({{0, 0}, {width("one two ") + 2, 100}});
    text->setString("one two three\nfour");
    pf::Window& window = inWindow();
    float middle = helvetica(12).lineHeight() / 2;
    // A negative dragTo means no drag, so the path has a single point. The y of each point is half
    // a line height, which keeps the gesture on the first line.
    auto click = [&](float x, int clicks, float dragTo = -1) {
        std::vector<pf::Point> path{{x, middle}};
        if (dragTo >= 0)
            path.push_back({dragTo, middle});
        Hand(*text, Hand::ToView).press(Gesture(path, {.clicks = clicks}));
        return text->selection();
    };
    // A point after "one t" is position 5, inside the word at 4 to 7. Three clicks take 0 to 8,
    // with the trailing space but without "three", which wraps to the next line.
    float insideTwo = width("one t");
    EXPECT_EQ(click(insideTwo, 1), (std::pair<long, long>(5, 5)));
    EXPECT_EQ(text->clickCount(), 1);
    EXPECT_EQ(click(insideTwo, 2), (std::pair<long, long>(4, 7)));
    EXPECT_EQ(text->clickCount(), 2);
    EXPECT_EQ(click(insideTwo, 3), (std::pair<long, long>(0, 8))) << "the line as wrapped";
    EXPECT_EQ(click(1, 2, insideTwo), (std::pair<long, long>(0, 7)))
        << "a double-click drag takes whole words";
    EXPECT_EQ(click(1, 1, insideTwo), (std::pair<long, long>(0, 5)));
    // Tracking a press must use up all of its events; a leftover one would reach whatever reads
    // the queue next.
    EXPECT_EQ(pf::Application::shared().queuedEventCount(), 0u);
    EXPECT_EQ(window.firstResponder(), text.get());

    text->setClickCount(2);
    EXPECT_EQ(text->clickCount(), 2);
}

TEST_F(TextTest, ShiftClickExtendsTheSelectionFromItsOtherEnd)
{
    // Wide enough for the whole string on one line, so x alone decides the position.
    text->setFrame({{0, 0}, {400, 100}});
    text->setString("one two three");
    inWindow();
    float middle = helvetica(12).lineHeight() / 2;
    auto press = [&](float x, unsigned flags, float dragTo = -1) {
        std::vector<pf::Point> path{{x, middle}};
        if (dragTo >= 0)
            path.push_back({dragTo, middle});
        Hand(*text, Hand::ToView).press(Gesture(path, {.flags = flags}));
        return text->selection();
    };
    using Range = std::pair<long, long>;
    // Puts the anchor at 2. The next three presses all measure from it, so the last one, at 1,
    // turns the range round to (1, 2) instead of shrinking (2, 10).
    press(width("on"), 0);
    EXPECT_EQ(press(width("one tw"), pf::modifier::Shift), (Range(2, 6))) << "from the caret";
    EXPECT_EQ(press(width("one two th"), pf::modifier::Shift), (Range(2, 10))) << "again from it";
    EXPECT_EQ(press(width("o"), pf::modifier::Shift), (Range(1, 2))) << "back over it";
    // Dragging back from 11 to 5 leaves the anchor at 11, the upper end. The drag after it runs
    // from 5 to 11 and leaves the anchor at 5, so both directions are covered.
    press(width("one two thr"), 0, width("one t"));
    EXPECT_EQ(press(width("one two three"), pf::modifier::Shift), (Range(11, 13)))
        << "from where the drag started";
    press(width("one t"), 0, width("one two thr"));
    EXPECT_EQ(press(width("o"), pf::modifier::Shift), (Range(1, 5)));
    EXPECT_EQ(press(width("one two t"), 0), (Range(9, 9))) << "a plain click places the caret";
}

TEST_F(TextTest, FieldEditorEndsEditingWithTheMovement)
{
    // Keeps the movement code carried by each end-editing notification, in the order they arrive.
    struct Delegate : pf::Object, pf::TextDelegate {
        void textDidEndEditing(pf::Notification& notification) override
        {
            auto* info = notification.userInfo();
            movements.push_back(info->objectForKeyAs<pf::Number>(pf::TextMovementKey)->intValue());
        }
        std::vector<int> movements;
    };
    pf::Window& window = inWindow();
    auto client = pf::adopt(new Delegate);
    auto* editor = dynamic_cast<Text*>(window.fieldEditor(true, client.get()));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isFieldEditor());
    EXPECT_EQ(editor, window.fieldEditor(true, nullptr)) << "one per window";
    editor->setDelegate(client.get());
    editor->setString("");
    editor->setSelection(0, 0);
    // Return comes in the same event as the letters: they are inserted first, then it ends editing
    // instead of adding a newline. Tab, back-tab and 0x03 follow, and the last reports the same
    // code as Return, 0x10.
    editor->keyDown(*key("ab\r"));
    editor->keyDown(*key("\t"));
    editor->keyDown(*key("\x19"));
    editor->keyDown(*key("\x03"));
    EXPECT_EQ(editor->string(), "ab") << "a field keeps one line";
    EXPECT_EQ(client->movements, (std::vector<int>{0x10, 0x11, 0x12, 0x10}));
    EXPECT_EQ(editor->lines().size(), 1u);

    // A field editor that resigns ends editing too; another that is not editing keeps quiet.
    window.contentView()->addSubview(*editor);
    window.makeFirstResponder(editor);
    window.makeFirstResponder(nullptr);
    EXPECT_EQ(client->movements.back(), 0);
}

TEST_F(TextTest, EditorFilterStartsParagraphsAndTypesTabs)
{
    // The two filters part on Return and Tab: the editor filter yields text, the field filter a
    // movement code. Back-tab is a movement even in the editor filter.
    EXPECT_EQ(pf::editorFilter(U'\r', 0, 0), U'\n');
    EXPECT_EQ(pf::editorFilter(U'\t', 0, 0), U'\t');
    EXPECT_EQ(pf::fieldFilter(U'\t', 0, 0), pf::textmovement::Tab);
    EXPECT_EQ(pf::editorFilter(0x19, 0, 0), pf::textmovement::Backtab);
    EXPECT_EQ(pf::editorFilter(0x7F, 0, 0), U'\b');
    EXPECT_EQ(pf::editorFilter(0x01, 0, 0), 0u);
    EXPECT_EQ(pf::editorFilter(0xF700, 0, 0), 0xF700u);
    EXPECT_EQ(pf::fieldFilter(U'\r', 0, 0), pf::textmovement::Return);
    EXPECT_EQ(pf::fieldFilter(U'x', 0, 0), U'x');
    // Command drops characters and Return, but arrow keys still pass so that they can move the
    // caret.
    EXPECT_EQ(pf::fieldFilter(U'x', pf::modifier::Command, 0), 0u);
    EXPECT_EQ(pf::editorFilter(U'\r', pf::modifier::Command, 0), 0u);
    EXPECT_EQ(pf::editorFilter(0xF702, pf::modifier::Command, 0), 0xF702u);
    text->setString("a");
    text->setSelection(1, 1);
    type("\rb\t");
    EXPECT_EQ(text->string(), "a\nb\t");
}

TEST_F(TextTest, InputManagerTextIsTypedThroughTheFilter)
{
    std::u32string seen;
    text->setTextFilter([&](Text&, std::u32string typed, std::size_t) {
        seen += typed;
        return typed;
    });
    text->setSelection(0, 0);
    // Text still being composed goes into the string without passing the text filter, so seen
    // stays empty.
    text->imReplaceString(u"\u304B", 0, 0, &pf::Color::lightGray());
    EXPECT_EQ(text->string(), "\u304B");
    EXPECT_TRUE(seen.empty()) << "marked text is not typed";
    // Selects the composed character so that the final input replaces it; otherwise it would
    // appear twice.
    text->setSelection(0, 1);
    text->imInputString(u"\u304B\u306A\U0001F600");
    EXPECT_EQ(text->string(), "\u304B\u306A\U0001F600");
    EXPECT_EQ(seen, U"\u304B\u306A\U0001F600");
    // The input is four UTF-16 units, since the last character is a surrogate pair, but positions
    // count whole characters and the caret is at 3.
    EXPECT_EQ(text->selection(), (std::pair<long, long>(3, 3)));
}

} // namespace
