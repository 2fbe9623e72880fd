/*
 * Runs a table of editing actions, each as a test of its own: set-up, action, undo, redo and undo
 * again. The states are compared as rich text, because many actions change only fonts or paragraph
 * settings and leave the string alone. A row's name serves both as the expected menu title and as
 * part of the test's name.
 */
#include "UndoTextFixture.h"

#include <functional>
#include <pf/Color.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/Pasteboard.h>
#include <pf/Text.h>
#include <proseedit/TCProseEdit.h>
#include <proseedit/TCTypingChange.h>
#include <stdexcept>

namespace {

struct ActionCase {
    const char* name;
    long start; // the selection the action works on
    long end;
    std::function<void(TCUndoText&)> action;
    // Runs before the ledger is reset, so its own edits leave no steps to undo. Rows that need no
    // preparation omit it, and the empty function is skipped.
    std::function<void(TCUndoText&)> setUp{};
};

void putOnPasteboard(std::string_view string)
{
    // The general pasteboard is shared, so the paste row stores its own string instead of relying
    // on what is there.
    pf::Pasteboard& pasteboard = pf::Pasteboard::general();
    pasteboard.declareTypes({std::string(pf::StringPboardType)}, nullptr);
    pasteboard.setString(string, pf::StringPboardType);
}

// Characters 4 to 9 are "quick" in the fixture's text. Titles repeat where two methods record the
// same kind of step, as deleteSelection and clear do.
const ActionCase actionCases[] = {
    {"Cut", 4, 9, [](TCUndoText& t) { t.cut(nullptr); }},
    {"Delete", 4, 9, [](TCUndoText& t) { t.deleteSelection(nullptr); }},
    {"Delete", 4, 9, [](TCUndoText& t) { t.clear(nullptr); }},
    {"Paste", 4, 9, [](TCUndoText& t) { t.paste(nullptr); }, [](TCUndoText&) { putOnPasteboard("slow"); }},
    {"Replace", 4, 9, [](TCUndoText& t) { t.replaceSel("lazy"); }},
    {"Text Color", 4, 9, [](TCUndoText& t) { t.setSelColor(*pf::Color::calibratedRGB(1, 0, 0, 1)); }},
    {"Set Font", 4, 9, [](TCUndoText& t) { t.setSelFont(*pf::Font::named("Courier", 14)); }},
    {"Font Size", 4, 9, [](TCUndoText& t) { t.setSelFontSize(30); }},
    {"Paste Font", 4, 9, [](TCUndoText& t) { t.pasteFont(nullptr); },
        [](TCUndoText&) {
            // Copying from a second view gives the pasteboard a font that differs from the text's
            // without touching the text under test.
            pf::Ref other = TCUndoText::make({{0, 0}, {100, 100}});
            other->setFont(*pf::Font::named("Times-Bold", 20));
            other->setString("x");
            other->setSelection(0, 1);
            other->copyFont(nullptr);
        }},
    {"Paste Ruler", 4, 9, [](TCUndoText& t) { t.pasteRuler(nullptr); },
        [](TCUndoText&) {
            pf::Ref other = TCUndoText::make({{0, 0}, {100, 100}});
            other->setString("x");
            other->setSelection(0, 1);
            // Centred, so that pasting the ruler has a visible effect on the text.
            other->setSelProp(2, 0);
            other->copyRuler(nullptr);
        }},
    {"Subscript", 4, 9, [](TCUndoText& t) { t.subscript(nullptr); }},
    {"Superscript", 4, 9, [](TCUndoText& t) { t.superscript(nullptr); }},
    {"Underline", 4, 9, [](TCUndoText& t) { t.underline(nullptr); }},
    {"Unscript", 4, 9, [](TCUndoText& t) { t.unscript(nullptr); },
        [](TCUndoText& t) {
            // The set-up makes its own selection, since the test sets the row's only afterwards.
            // Without the superscript, unscript would have nothing to change.
            t.setSelection(4, 9);
            t.superscript(nullptr);
        }},
    {"Font Change", 4, 9,
        [](TCUndoText& t) {
            pf::FontManager& manager = pf::FontManager::shared();
            manager.setPendingChange({pf::FontChange::Kind::Size, 0, "", 24});
            t.changeFont(nullptr);
            // The font manager is shared, so the pending change is cleared before other tests can
            // meet it.
            manager.setPendingChange({});
        }},
    {"Tab Move", 4, 9, [](TCUndoText& t) { EXPECT_TRUE(t.changeTabStopAt(40, 80)); },
        [](TCUndoText& t) {
            t.selectAllText();
            // Places the tab stop at 40 that the action then moves to 80.
            t.setSelProp(6, 40);
        }},
    {"Align Left", 4, 9, [](TCUndoText& t) { EXPECT_TRUE(t.setSelProp(0, 0)); },
        [](TCUndoText& t) {
            t.selectAllText();
            // Centres the text first, as aligning it left must make a difference.
            t.setSelProp(2, 0);
        }},
    {"Align Right", 4, 9, [](TCUndoText& t) { t.setSelProp(1, 0); }},
    {"Center", 4, 9, [](TCUndoText& t) { t.setSelProp(2, 0); }},
    {"Center", 4, 9, [](TCUndoText& t) { t.alignCenter(nullptr); }},
    {"Justify", 4, 9, [](TCUndoText& t) { t.setSelProp(3, 0); }},
    {"First Indent Change", 4, 9, [](TCUndoText& t) { t.setSelProp(4, 12); }},
    {"Indent Change", 4, 9, [](TCUndoText& t) { t.setSelProp(5, 12); }},
    {"New Tab", 4, 9, [](TCUndoText& t) { t.setSelProp(6, 30); }},
    {"Delete Tab", 4, 9, [](TCUndoText& t) { t.setSelProp(7, 30); },
        [](TCUndoText& t) {
            t.selectAllText();
            t.setSelProp(6, 30);
        }},
    {"Left Margin", 4, 9, [](TCUndoText& t) { t.setSelProp(8, 10); }},
    {"Right Margin", 4, 9, [](TCUndoText& t) { t.setSelProp(9, 10); }},
    {"Paragraph Change", 4, 9, [](TCUndoText& t) { EXPECT_FALSE(t.setSelProp(12, 0)); }},
    {"Typing", 4, 4,
        [](TCUndoText& t) {
            for (const char* key : {"v", "é", "r", "y", " "}) {
                pf::Event::KeyFields fields;
                fields.characters = key;
                t.keyDown(*pf::Event::keyEvent(fields));
            }
        }},
};

class RecordedActions : public UndoTextTest, public testing::WithParamInterface<ActionCase> { };

TEST_P(RecordedActions, UndoAndRedoExactlyWithTheirTitles)
{
    const ActionCase& c = GetParam();
    if (c.setUp)
        c.setUp(*text);
    // Drops the steps of the set-up; otherwise something would still be undoable after the single
    // undo below.
    ledger->reset(nullptr);
    text->setSelection(c.start, c.end);
    std::string before = rtf();
    c.action(*text);
    std::string after = rtf();
    // The action of this row answers false but still records a step, so its title and undo are
    // checked without requiring a different text.
    if (std::string_view(c.name) != "Paragraph Change") {
        EXPECT_NE(after, before);
    }
    EXPECT_EQ(ledger->undoMenuTitle(), std::string("Undo ") + c.name);

    ledger->undo(nullptr);
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_EQ(rtf(), before);
    EXPECT_EQ(text->selection(), std::pair(c.start, c.end));
    EXPECT_EQ(ledger->redoMenuTitle(), std::string("Redo ") + c.name);
    ledger->redo(nullptr);
    EXPECT_EQ(rtf(), after);
    // A second undo shows that redo left the step able to restore the text again.
    ledger->undo(nullptr);
    EXPECT_EQ(rtf(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordedActions, testing::ValuesIn(actionCases), [](const auto& info) {
    std::string name;
    // Test names must be unique and are kept to letters and digits, so the index is added and
    // blanks are dropped: the two "Delete" rows become Delete1 and Delete2.
    for (char c : std::string(info.param.name) + std::to_string(info.index))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
});

} // namespace
