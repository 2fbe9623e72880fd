/*
 * Tests the Emacs key bindings of a text by handing it key events and reading the text, the
 * selection, the pasteboard and what its delegate heard. A table covers single keys, one row to a
 * case. The tests after it cover sequences of keys, the setting that turns the bindings on and
 * off, the hook for special keys, menu validation and the character filters. The general
 * pasteboard and the setting outlive a single text, so the fixture sets both before each test.
 */
#include "AppFixture.h"

#include <ZeltBase/ZGEmacsText.h>
#include <pf/Dictionary.h>
#include <pf/Event.h>
#include <pf/Font.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/Pasteboard.h>
#include <pf/Window.h>
#include <string>
#include <vector>

namespace {

using pf::modifier::Alternate;
using pf::modifier::Control;
using pf::modifier::Shift;

// "one two\n" is 0 to 7, "three four\n" 8 to 18, "five" 19 to 22.
constexpr const char* Sample = "one two\nthree four\nfive";

// Logs what the text tells it, in order, so tests can check both which messages came and which did
// not. Validation is answered from validates and not logged.
class Delegate final : public pf::Object, public pf::TextDelegate, public ZGEmacsTextDelegate {
public:
    void textWillReceiveKeyEvent(pf::Text&, pf::Event&) override { log.push_back("will receive key"); }
    std::optional<bool> textWillValidateCommand(pf::Text&, pf::MenuItem&) override { return validates; }
    void moveTo(pf::Selector position, ZGEmacsText&, bool forward) override
    {
        log.push_back("move to " + position.name() + (forward ? " forward" : " backward"));
    }
    // The text uses this form for moves up and down, and the one without a point for moves by
    // character or word.
    bool moveTo(pf::Selector position, ZGEmacsText&, pf::Point, bool forward) override
    {
        log.push_back("move to " + position.name() + (forward ? " forward" : " backward") + " at a point");
        return true;
    }
    void goBeginning() override { log.push_back("go beginning"); }
    void goEnd() override { log.push_back("go end"); }

    std::vector<std::string> log;
    bool validates{false};
};

// Counts how often the hook for special keys is asked, and claims the key if consumes is set.
class SpecialText final : public ZGEmacsText {
public:
    explicit SpecialText(const pf::Rect& frame)
        : ZGEmacsText(frame)
    {
    }
    bool specialKeyDown(pf::Event&) override
    {
        ++asked;
        return consumes;
    }
    int asked{0};
    bool consumes{false};
};

class EmacsTextTest : public AppTest {
protected:
    EmacsTextTest()
    {
        // Emptied first, so that "(empty)" after a key means the key killed nothing.
        pf::Pasteboard::general().declareTypes({}, nullptr);
        text = ZGEmacsText::make({{0, 0}, {300, 100}});
        text->setFont(*pf::Font::named("Helvetica", 12));
        text->setString(Sample);
        text->setDelegate(delegate.get());
        ZGEmacsText::setEmacsEnabled(true);
    }

    // The event carries only characters and modifiers, which is all that the bindings tested here
    // look at.
    static pf::Ref<pf::Event> key(std::string characters, unsigned flags)
    {
        pf::Event::KeyFields fields;
        fields.characters = std::move(characters);
        fields.modifierFlags = flags;
        return pf::Event::keyEvent(fields);
    }
    // Goes straight to the text, past the event queue and the menus.
    void press(const std::string& characters, unsigned flags) { text->keyDown(*key(characters, flags)); }

    static std::string pasteboard()
    {
        return pf::Pasteboard::general().stringForType(pf::StringPboardType).value_or("(empty)");
    }

    // Declared before the text, so it is destroyed after it and is still there for as long as the
    // text may call it.
    pf::Ref<Delegate> delegate = pf::make<Delegate>();
    pf::Ref<ZGEmacsText> text;
};

// One key press, with the state before it and everything expected after it.
struct KeyCase {
    const char* what;
    std::string characters;
    unsigned flags;
    long start, end; // the selection before the key
    // The whole text after the key, given as Same where the key must not change it.
    std::string result;
    long caretStart, caretEnd; // the selection after it
    // What the board holds afterwards. "(empty)" stands for no string at all.
    std::string pasteboard;
    // Leaves out the "will receive key" that comes with every key, which the test adds itself.
    std::vector<std::string> delegateHears;
};

// Must stay above the table: both are initialised at start-up in the order of definition, and the
// rows copy this string.
const std::string Same = Sample;

// Control characters are the letter's code less 0x40, so C-a is \x01 and C-k is \x0B. Offset 10 is
// the r of "three", so C-k there takes 10 to 17, "ree four", and leaves the newline at 18. With
// the caret already at 18 it takes just that newline. Kills put the removed text on the
// pasteboard, while C-d and C-h leave the board alone. A move that has nowhere to go in the text
// is handed to the delegate, and the caret stays.
const KeyCase keyCases[] = {
    {"C-a goes to the line's start", "\x01", Control, 10, 10, Same, 8, 8, "(empty)", {}},
    {"C-e goes to the line's newline", "\x05", Control, 10, 10, Same, 18, 18, "(empty)", {}},
    {"C-e on the last line goes to the end", "\x05", Control, 20, 20, Same, 23, 23, "(empty)", {}},
    {"C-f", "\x06", Control, 3, 3, Same, 4, 4, "(empty)", {}},
    {"C-b", "\x02", Control, 3, 3, Same, 2, 2, "(empty)", {}},
    {"C-f at the end hands over", "\x06", Control, 23, 23, Same, 23, 23, "(empty)",
        {"move to nextChar forward"}},
    {"C-b at the start hands over", "\x02", Control, 0, 0, Same, 0, 0, "(empty)",
        {"move to previousChar backward"}},
    {"C-k kills to the line's end", "\x0B", Control, 10, 10, "one two\nth\nfive", 10, 10, "ree four", {}},
    {"C-k at a line's end kills the newline", "\x0B", Control, 18, 18, "one two\nthree fourfive", 18, 18,
        "\n", {}},
    {"C-k on the last line kills to the end", "\x0B", Control, 20, 20, "one two\nthree four\nf", 20, 20,
        "ive", {}},
    {"C-k at the text's end kills nothing", "\x0B", Control, 23, 23, Same, 23, 23, "(empty)", {}},
    {"C-d deletes the next character", "\x04", Control, 3, 3, "onetwo\nthree four\nfive", 3, 3, "(empty)",
        {}},
    {"C-d deletes the selection", "\x04", Control, 0, 4, "two\nthree four\nfive", 0, 0, "(empty)", {}},
    {"C-d at the end deletes nothing", "\x04", Control, 23, 23, Same, 23, 23, "(empty)", {}},
    {"M-sum goes to the word's start", "∑", Alternate, 10, 10, Same, 8, 8, "(empty)", {}},
    {"M-f goes to the word's end", "ƒ", Alternate, 10, 10, Same, 13, 13, "(empty)", {}},
    {"M-f skips what separates words", "ƒ", Alternate, 13, 13, Same, 18, 18, "(empty)", {}},
    {"M-f from the last character", "ƒ", Alternate, 22, 22, Same, 23, 23, "(empty)", {}},
    {"M-delta kills to the word's end", "Δ", Alternate, 10, 10, "one two\nth four\nfive", 10, 10, "ree", {}},
    {"M-a kills to the word's start", "ª", Alternate, 10, 10, "one two\nree four\nfive", 8, 8, "th", {}},
    {"M-a at the start kills nothing", "ª", Alternate, 0, 0, Same, 0, 0, "(empty)", {}},
    {"M-less-or-equal only tells the delegate", "≤", Alternate, 10, 10, Same, 10, 10, "(empty)",
        {"go beginning"}},
    {"M-greater-or-equal only tells the delegate", "≥", Alternate, 10, 10, Same, 10, 10, "(empty)",
        {"go end"}},
    {"left", "\xEF\x9C\x82", 0, 10, 10, Same, 9, 9, "(empty)", {}},
    {"right", "\xEF\x9C\x83", 0, 10, 10, Same, 11, 11, "(empty)", {}},
    {"S-left goes a word back", "\xEF\x9C\x82", Shift, 10, 10, Same, 8, 8, "(empty)", {}},
    {"S-left at 0 hands over", "\xEF\x9C\x82", Shift, 0, 0, Same, 0, 0, "(empty)",
        {"move to positionForWordBegin backward"}},
    {"S-right goes a word on", "\xEF\x9C\x83", Shift, 4, 4, Same, 7, 7, "(empty)", {}},
    {"C-left goes to the line's start", "\xEF\x9C\x82", Control, 10, 10, Same, 8, 8, "(empty)", {}},
    {"C-right goes to the line's end", "\xEF\x9C\x83", Control, 10, 10, Same, 18, 18, "(empty)", {}},
    {"C-h deletes backwards", "\x08", Control, 10, 10, "one two\ntree four\nfive", 9, 9, "(empty)", {}},
    {"C-p on the first line hands over", "\x10", Control, 2, 2, Same, 2, 2, "(empty)",
        {"move to previousLine: backward at a point"}},
    {"C-n on the last line hands over", "\x0E", Control, 20, 20, Same, 20, 20, "(empty)",
        {"move to nextLine: forward at a point"}},
    {"a plain letter is typed", "x", 0, 3, 3, "onex two\nthree four\nfive", 4, 4, "(empty)", {}},
};

// gtest finds this by argument type and uses it in messages. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.what;
}

class EmacsKeys : public EmacsTextTest, public testing::WithParamInterface<KeyCase> { };

TEST_P(EmacsKeys, GiveTheTextAndSelection)
{
    const KeyCase& c = GetParam();
    text->setSelection(c.start, c.end);
    // Drops anything heard during set-up, so that the log holds this key press only.
    delegate->log.clear();
    press(c.characters, c.flags);
    EXPECT_EQ(text->string(), c.result);
    EXPECT_EQ(text->selection(), std::pair(c.caretStart, c.caretEnd));
    EXPECT_EQ(pasteboard(), c.pasteboard);
    // Each key is announced exactly once, before any hand-over, even when the key changes nothing.
    std::vector<std::string> hears{"will receive key"};
    hears.insert(hears.end(), c.delegateHears.begin(), c.delegateHears.end());
    EXPECT_EQ(delegate->log, hears);
}

// gtest allows only letters, digits and underscores in these names and needs them to be unique, so
// two descriptions must not differ in punctuation alone. "C-f at the end hands over" becomes
// "C_f_at_the_end_hands_over".
INSTANTIATE_TEST_SUITE_P(Table, EmacsKeys, testing::ValuesIn(keyCases), [](const auto& info) {
    std::string name;
    // Letters outside ASCII may be negative as char, which isalnum does not accept, hence the cast
    // below.
    for (char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST_F(EmacsTextTest, UpAndDownInsideTheTextUseTheTextsOwnArrows)
{
    text->setSelection(2, 2);
    press("\x0E", Control);
    EXPECT_EQ(text->lineIndex(static_cast<std::size_t>(text->selection().first)), 1u);
    press("\x10", Control);
    EXPECT_EQ(text->selection(), std::pair(2L, 2L));
    // No move is logged: the delegate is asked to move only from the first line up or from the
    // last line down.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"will receive key", "will receive key"}));
}

TEST_F(EmacsTextTest, YankPastesWhatWasKilled)
{
    text->setSelection(10, 10);
    // Kills "ree four" from offset 10. The yank then puts it in front of what is left.
    press("\x0B", Control);
    text->setSelection(0, 0);
    press("\x19", Control);
    EXPECT_EQ(text->string(), "ree fourone two\nth\nfive");
}

TEST_F(EmacsTextTest, BindingsOffLeaveKeysToThePlatformText)
{
    auto special = pf::make<SpecialText>(pf::Rect{{0, 0}, {300, 100}});
    special->setString(Sample);
    special->setDelegate(delegate.get());
    special->setSelection(10, 10);
    // The bindings are off in two ways: first with no value stored, then with false stored. The
    // first pass has to remove the value that the fixture set.
    for (bool registered : {false, true}) {
        if (registered)
            ZGEmacsText::setEmacsEnabled(false);
        else
            defaults->removeObjectForKey("UseEmacsKeyBindings");
        EXPECT_FALSE(ZGEmacsText::emacsEnabled());
        special->keyDown(*key("\x01", Control));
        // With the bindings on, C-a would have gone to 8, the start of the line.
        EXPECT_EQ(special->selection(), std::pair(10L, 10L));
    }
    // The hook and the delegate hear of the key in both passes, so neither depends on the
    // bindings.
    EXPECT_EQ(special->asked, 2);
    EXPECT_EQ(delegate->log.size(), 2u);
}

TEST_F(EmacsTextTest, SpecialKeysComeFirst)
{
    auto special = pf::make<SpecialText>(pf::Rect{{0, 0}, {300, 100}});
    special->setString(Sample);
    special->setSelection(10, 10);
    // Once the hook claims the key the binding must not run, so the caret stays at 10. The text
    // has no delegate here and must work without one.
    special->consumes = true;
    special->keyDown(*key("\x01", Control));
    EXPECT_EQ(special->selection(), std::pair(10L, 10L));
    EXPECT_EQ(special->asked, 1);
}

TEST_F(EmacsTextTest, ControlILeavesTheField)
{
    std::vector<long> movements;
    pf::NotificationCenter::defaultCenter().addObserver(
        *delegate,
        [&](pf::Notification& n) {
            // A notification without a movement is noted as -1, so it cannot pass for the expected
            // one.
            auto* movement = n.userInfo() ? n.userInfo()->objectForKey(pf::TextMovementKey) : nullptr;
            movements.push_back(movement ? std::stol(movement->description()) : -1);
        },
        pf::TextDidEndEditingNotification, text.get());
    text->setSelection(3, 3);
    press("\x09", Control);
    // The observer refers to a local vector, so it is removed before the test ends.
    pf::NotificationCenter::defaultCenter().removeObserver(*delegate);
    // Editing ends exactly once, reported as a Tab movement, and the check below shows that no tab
    // character was typed.
    EXPECT_EQ(movements, std::vector<long>{static_cast<long>(pf::textmovement::Tab)});
    EXPECT_EQ(text->string(), Sample);
    // After the key the text has its editor filter, so later keys are read as usual.
    EXPECT_EQ(text->characterFilter(), &pf::editorFilter);
}

TEST_F(EmacsTextTest, ValidKeysAreTheControlAndAlternateBindings)
{
    EXPECT_TRUE(ZGEmacsText::validEmacsKey(*key("\x01", Control)));
    // The character alone is not enough: without Control the same code is no binding.
    EXPECT_FALSE(ZGEmacsText::validEmacsKey(*key("\x01", 0)));
    EXPECT_TRUE(ZGEmacsText::validEmacsKey(*key("ƒ", Alternate)));
    // Both modifiers together match neither set of bindings.
    EXPECT_FALSE(ZGEmacsText::validEmacsKey(*key("ƒ", Alternate | Control)));
    // A plain arrow works in the text but needs no modifier, so it does not count as an Emacs key.
    EXPECT_FALSE(ZGEmacsText::validEmacsKey(*key("\xEF\x9C\x82", 0)));
}

// The text keeps the Control keys its bindings use from the menus, and only while they are on.
TEST_F(EmacsTextTest, WithTheBindingsOnTheTextOwnsItsControlKeys)
{
    EXPECT_TRUE(text->ownsControlKey(*key("\x01", Control)));
    EXPECT_TRUE(text->ownsControlKey(*key("\x08", Control))) << "the filter's keys too";
    // No binding uses this key, so it is left to the menus.
    EXPECT_FALSE(text->ownsControlKey(*key("\x13", Control)));
    EXPECT_FALSE(text->ownsControlKey(*key("\x01", 0)));
    ZGEmacsText::setEmacsEnabled(false);
    EXPECT_FALSE(text->ownsControlKey(*key("\x01", Control)));
}

TEST_F(EmacsTextTest, MenuValidationAsksTheDelegate)
{
    auto item = pf::make<pf::MenuItem>();
    EXPECT_FALSE(text->validateMenuItem(item.get()));
    delegate->validates = true;
    EXPECT_TRUE(text->validateMenuItem(item.get()));
    text->setDelegate(nullptr);
    // Set to false so that the answer below can only come from the text having no delegate, in
    // which case items are enabled.
    delegate->validates = false;
    EXPECT_TRUE(text->validateMenuItem(item.get()));
}

TEST_F(EmacsTextTest, EnabledByDefaultRegistersTheDefault)
{
    // A value that was set explicitly wins over a registered default, so the fixture's value has
    // to go first.
    defaults->removeObjectForKey("UseEmacsKeyBindings");
    ZGEmacsText::setEmacsEnabledByDefault(true);
    EXPECT_TRUE(ZGEmacsText::emacsEnabled());
    ZGEmacsText::setEmacsEnabledByDefault(false);
    EXPECT_FALSE(ZGEmacsText::emacsEnabled());
}

TEST_F(EmacsTextTest, AClickAtAPointPlacesTheCaret)
{
    auto window = pf::Window::make({{0, 0}, {300, 100}});
    window->contentView()->addSubview(*text);
    // Left of and far beyond the 300 by 100 text, so both coordinates must be clamped.
    pf::Point point{-5, 1000};
    long position = text->convertPoint(point);
    EXPECT_EQ(position, 19); // the start of the last line, clamped inside the bounds
    EXPECT_EQ(text->selection(), std::pair(19L, 19L));
    // Placing the caret must leave no event behind in the application's queue.
    EXPECT_EQ(app().queuedEventCount(), 0u);
}

TEST(EmacsFilters, MapControlKeys)
{
    // Control with b, f, n and p turns into the arrow keys, so the text moves as it does for real
    // arrows.
    EXPECT_EQ(emacsFilter(0x02, Control, 0), pf::key::LeftArrow);
    EXPECT_EQ(emacsFilter(0x06, Control, 0), pf::key::RightArrow);
    EXPECT_EQ(emacsFilter(0x0E, Control, 0), pf::key::DownArrow);
    EXPECT_EQ(emacsFilter(0x10, Control, 0), pf::key::UpArrow);
    // Backspace passes through unchanged, while the tab below becomes a movement that ends
    // editing.
    EXPECT_EQ(emacsFilter(0x08, Control, 0), 0x08u);
    EXPECT_EQ(emacsFilter(0x09, Control, 0), pf::textmovement::Tab);
    // A control key the filter does not map gives 0. The text handles C-a itself, as the table
    // shows.
    EXPECT_EQ(emacsFilter(0x01, Control, 0), 0u);
    // In a field, Return ends editing only without Control. An ordinary letter passes through even
    // with Control held.
    EXPECT_EQ(ZTFieldFilter(0x0D, Control, 0), 0u);
    EXPECT_EQ(ZTFieldFilter(0x0D, 0, 0), pf::textmovement::Return);
    EXPECT_EQ(ZTFieldFilter(U'a', Control, 0), U'a');
}

} // namespace
