#include "UndoTextFixture.h"

#include <pf/Color.h>
#include <pf/Pasteboard.h>
#include <pf/Window.h>
#include <proseedit/TCProseEdit.h>
#include <proseedit/TCTypingChange.h>
#include <stdexcept>

namespace {

void putOnPasteboard(std::string_view type, std::string_view contents)
{
    pf::Pasteboard& pasteboard = pf::Pasteboard::general();
    // Declares a single type, so that paste() finds just this one when it looks for a string or
    // RTF.
    pasteboard.declareTypes({std::string(type)}, nullptr);
    pasteboard.setString(contents, type);
}

class ChangeRecordsTest : public UndoTextTest {
protected:
    std::string colorAt(std::size_t position) const
    {
        return text->contents().attributes().at(position).color->description();
    }
};

TEST_F(ChangeRecordsTest, APasteOfThreeOverTwoRecordsExactlyTheThree)
{
    // Three characters but five bytes in UTF-8, so a range counted in bytes would end at 9 and not
    // at 7.
    putOnPasteboard(pf::StringPboardType, "a€c");
    text->setSelection(4, 6);
    // The change is driven by hand around the unrecorded paste, because paste() keeps its change
    // to itself and the after range could not be read.
    pf::Ref change = pf::make<TCPasteChange>(*text);
    change->startChangeInView(text.get());
    text->performSuperPaste(nullptr);
    change->endChange();
    ASSERT_NE(change->after(), nullptr);
    EXPECT_EQ(change->after()->start(), 4);
    EXPECT_EQ(change->after()->end(), 7);
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown fox");
    ledger->redo(nullptr);
    EXPECT_EQ(text->string(), "The a€cick brown fox");
}

TEST_F(ChangeRecordsTest, ActionsWithNothingToActOnRecordNothing)
{
    text->setSelection(4, 4);
    text->deleteSelection(nullptr);
    putOnPasteboard(pf::ColorPboardType, "1 0 0");
    // With text selected, the missing string and RTF types are the only reason for the paste to do
    // nothing.
    text->setSelection(4, 9);
    text->paste(nullptr);
    // Changes the font without a record, so canUndo() must stay false even though this edit takes
    // place.
    text->setSelFontFamily("Courier");
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_EQ(text->string(), "The quick brown fox");
}

TEST_F(ChangeRecordsTest, ColourChangesOfOneSelectionMergeAndRedoTheLatestColour)
{
    std::string original = colorAt(4);
    text->setSelection(4, 9);
    text->setSelColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
    text->setSelColor(*pf::Color::calibratedRGB(0, 0, 1, 1));
    // Read before the undo, for comparison after the redo.
    std::string blue = colorAt(4);
    ledger->undo(nullptr);
    // One undo has used up both colour changes, which shows that they merged.
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_EQ(colorAt(4), original);
    ledger->redo(nullptr);
    // The after snapshot of the first change alone would bring back red; blue shows that it was
    // taken again when the run ended.
    EXPECT_EQ(colorAt(4), blue);
}

TEST_F(ChangeRecordsTest, ColourChangesMergeOnlyInTheSameViewAndSelection)
{
    pf::Ref other = TCUndoText::make({{0, 0}, {400, 200}});
    // Same text and same selection as the first view, so only the identity of the view keeps the
    // two changes apart.
    other->setString("The quick brown fox");
    text->setSelection(4, 9);
    other->setSelection(4, 9);
    text->setSelColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
    other->setSelColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
    text->setSelection(10, 15);
    text->setSelColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
    int steps = 0;
    for (; ledger->canUndo(); ++steps)
        ledger->undo(nullptr);
    // One step for each colour call: nothing merged across views or across selections.
    EXPECT_EQ(steps, 3);
}

// Throws out of the first change notification.
class Throwing final : public pf::Object, public pf::TextDelegate {
public:
    bool armed{true};
    std::vector<std::string> resizes;
    void textDidChange(pf::Notification&) override
    {
        // Disarmed before it throws, so the notifications sent by the later undo and redo pass.
        if (std::exchange(armed, false))
            throw std::runtime_error("refused");
    }
    void textDidResize(pf::Text&, const pf::Rect&) override { resizes.emplace_back("resize"); }
};

TEST_F(ChangeRecordsTest, AnEditThatThrowsIsStillRecordedAndUndone)
{
    pf::Ref delegate = pf::make<Throwing>();
    text->setDelegate(delegate.get());
    text->setSelection(4, 10);
    EXPECT_THROW(text->cut(nullptr), std::runtime_error);
    // The text was already cut when the notification threw, so there is something to undo.
    EXPECT_EQ(text->string(), "The brown fox");
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown fox");
    // Undo sends no resize to the delegate; the redo below sends exactly one.
    EXPECT_TRUE(delegate->resizes.empty());
    ledger->redo(nullptr);
    EXPECT_EQ(delegate->resizes.size(), 1u);
}

TEST_F(ChangeRecordsTest, UndoAndRedoOfAChangeWhoseViewIsGoneDoNothing)
{
    text->setSelection(4, 10);
    text->cut(nullptr);
    // Drops the fixture's reference. The recorded change must not keep the view alive, and both
    // steps must cope with its absence.
    text = nullptr;
    ledger->undo(nullptr);
    ledger->redo(nullptr);
    EXPECT_FALSE(ledger->canRedo());
}

TEST_F(ChangeRecordsTest, UndoFlushesTheWindowOnceAfterTheTextChanged)
{
    pf::Ref window = pf::Window::make({{0, 0}, {400, 200}});
    // The view needs a window here, since the flush guard does nothing without one.
    window->contentView()->addSubview(*text);
    text->setSelection(4, 10);
    text->cut(nullptr);
    // Counted after the cut, so that flushes caused by the edit itself do not matter.
    int flushes = window->flushCount();
    ledger->undo(nullptr);
    EXPECT_EQ(window->flushCount(), flushes + 1);
}

// Takes every key into a composition while composing.
class Composing final : public pf::InputManager {
public:
    bool composing{true};
    // Any answer but 0 tells keyDown that the key was taken.
    int processEvent(pf::Event&, pf::View&) override { return composing ? 1 : 0; }
};

TEST_F(ChangeRecordsTest, AComposedStringIsOneTypingChangeHeldUntilItsCommit)
{
    Composing composing;
    pf::Application::shared().setInputManager(&composing);
    text->setSelection(4, 4);
    type("n");
    EXPECT_TRUE(text->imChangeMade());
    // The range 4 to 4 replaces nothing, so the provisional character is inserted at the caret and
    // the held change is created.
    text->imReplaceString(u"に", 4, 4, nullptr);
    ASSERT_NE(text->imChange(), nullptr);
    text->imInputString(u"日本");
    pf::Application::shared().setInputManager(nullptr);
    EXPECT_EQ(text->imChange(), nullptr);
    EXPECT_FALSE(text->imChangeMade());
    EXPECT_NE(text->string().find("日本"), std::string::npos);
    ledger->undo(nullptr);
    // The provisional and the committed text share one change, so a single undo leaves nothing
    // more to undo.
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_EQ(text->string(), "The quick brown fox");
}

TEST_F(ChangeRecordsTest, ADroppedCompositionEndsWithTheNextKeyLetThrough)
{
    Composing composing;
    pf::Application::shared().setInputManager(&composing);
    text->setSelection(4, 4);
    type("n");
    text->imReplaceString(u"に", 4, 4, nullptr);
    // Takes the provisional character out again without a commit, which leaves the change still
    // held by the view.
    text->imReplaceString(u"", 4, 5, nullptr);
    composing.composing = false;
    type("x");
    pf::Application::shared().setInputManager(nullptr);
    EXPECT_EQ(text->imChange(), nullptr);
    EXPECT_EQ(text->string(), "The xquick brown fox");
    ledger->undo(nullptr);
    // The second undo makes the check hold whether the "x" is a step of its own or has merged with
    // the dropped composition.
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown fox");
}

} // namespace
