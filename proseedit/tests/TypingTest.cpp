/*
 * Drives typing into an undoable text and checks the string, selection and menu titles after undo
 * and redo. Some tests send key events through the view; others make typing changes themselves and
 * count characters between startChangeInView and endChange. The fixture's text is 19 characters
 * long, so offset 19 is its end.
 */
#include "UndoTextFixture.h"

#include <proseedit/TCTypingChange.h>

namespace {

class TypingTest : public UndoTextTest { };

TEST_F(TypingTest, ConsecutiveKeysAreOneStepAndRedoSelectsTheTypedRange)
{
    text->setSelection(10, 10);
    type("red");
    EXPECT_EQ(text->string(), "The quick redbrown fox");
    ledger->undo(nullptr);
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_EQ(text->string(), "The quick brown fox");
    EXPECT_EQ(text->selection(), std::pair(10L, 10L));
    ledger->redo(nullptr);
    EXPECT_EQ(text->string(), "The quick redbrown fox");
    EXPECT_EQ(text->selection(), std::pair(10L, 13L));
}

TEST_F(TypingTest, ASelectionChangeStartsANewStep)
{
    text->setSelection(0, 0);
    type("ab");
    // Moving the selection ends the run, so "c" is undone alone and "ab" needs a second undo.
    text->setSelection(5, 5);
    type("c");
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "abThe quick brown fox");
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown fox");
}

TEST_F(TypingTest, ASaveStartsANewStepAndOneUndoReturnsToTheSavedText)
{
    text->setSelection(19, 19);
    type(" jumps");
    // Marking the ledger clean ends the run although the selection has not moved, so the next undo
    // takes back only " high".
    ledger->clean(nullptr);
    std::string saved = rtf();
    type(" high");
    ledger->undo(nullptr);
    EXPECT_EQ(rtf(), saved);
    EXPECT_EQ(text->string(), "The quick brown fox jumps");
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown fox");
}

TEST_F(TypingTest, BackspacesAndNonAsciiCharactersUndoExactly)
{
    text->setString("naïve ünïcode");
    text->setSelection(5, 5);
    // Offsets count characters, not bytes. The backspace removes the euro sign, which leaves three
    // characters typed from 5 and the redone selection 5 to 8.
    type("té€\bs");
    EXPECT_EQ(text->string(), "naïvetés ünïcode");
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "naïve ünïcode");
    ledger->redo(nullptr);
    EXPECT_EQ(text->string(), "naïvetés ünïcode");
    EXPECT_EQ(text->selection(), std::pair(5L, 8L));
}

TEST_F(TypingTest, ADeleteJoinsTypingOnlyWhereTypingStopped)
{
    text->setSelection(4, 4);
    type("very ");
    // Typing five characters from 4 stopped at 9, where this selection ends, so its delete joins
    // the typing. The later delete of 0 to 4 ends elsewhere and becomes a step of its own.
    text->setSelection(7, 9);
    text->deleteSelection(nullptr); // ends where typing stopped
    EXPECT_EQ(text->string(), "The verquick brown fox");
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Typing");
    text->setSelection(0, 4);
    text->deleteSelection(nullptr);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Delete");
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown fox");
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(TypingTest, TypingInAnotherViewIsAStepOfItsOwn)
{
    pf::Ref other = TCUndoText::make({{0, 0}, {200, 100}});
    text->setSelection(0, 0);
    type("a");
    other->setSelection(0, 0);
    // Both views record in the same ledger, yet the first undo must empty only this one.
    type("b", other.get());
    ledger->undo(nullptr);
    EXPECT_EQ(other->string(), "");
    EXPECT_EQ(text->string(), "aThe quick brown fox");
}

TEST_F(TypingTest, AClientFilterRunsFirstAndChangesWhatIsRecorded)
{
    text->setTextFilter([](pf::Text&, std::u32string characters, std::size_t) {
        for (char32_t& c : characters)
            c = c == U'x' ? U'X' : c;
        return characters;
    });
    text->setSelection(0, 0);
    type("xx");
    EXPECT_EQ(text->string(), "XXThe quick brown fox");
    ledger->undo(nullptr);
    ledger->redo(nullptr);
    EXPECT_EQ(text->selection(), std::pair(0L, 2L));
}

// The counting of one typing change, from the selection at its first key; "\b" is a backspace.
struct CountCase {
    long start;
    long end;
    const char* keys;
    long point;
    long min;
    long max;
};

TEST_F(TypingTest, CountsTheRangeTheRunTouched)
{
    // The minimum and maximum keep the furthest points reached, not the last ones. With "ab\b\b"
    // from 10 the point climbs to 12 and returns to 10, so the maximum stays 12; with "\b\bab" it
    // falls to 8 first, so the minimum stays 8. A backspace over the selection 4 to 9 only removes
    // it and leaves 4, and one at 0 cannot go lower.
    const CountCase cases[] = {
        {10, 10, "abc", 13, 10, 13},
        {0, 0, "\b", 0, 0, 0},
        {4, 9, "\b", 4, 4, 4},
        {10, 10, "ab\b\b", 10, 10, 12},
        {10, 10, "\b\bab", 10, 8, 10},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.keys);
        // The counts begin from this selection, so it is set before the change is made and
        // started.
        text->setSelection(c.start, c.end);
        pf::Ref change = pf::make<TCTypingChange>(*text);
        change->startChangeInView(nullptr);
        for (const char* key = c.keys; *key; ++key) {
            if (*key == '\b')
                change->deleteCharacter();
            else
                change->addCharacter(static_cast<char32_t>(*key));
        }
        change->endChange();
        EXPECT_EQ(change->insertionPoint(), c.point);
        EXPECT_EQ(change->insertionMin(), c.min);
        EXPECT_EQ(change->insertionMax(), c.max);
    }
}

TEST_F(TypingTest, OnlyAChangeADocumentCanRecordCopiesTheText)
{
    // The cast gives both elements one type, which the braced list needs.
    for (CMEditLedger* document : {ledger.get(), static_cast<CMEditLedger*>(nullptr)}) {
        locator.anyView = document;
        pf::Ref change = pf::make<TCTypingChange>(*text);
        change->startChangeInView(text.get());
        change->takeBeforeSnapshot();
        EXPECT_EQ(change->before() != nullptr, document != nullptr);
        change->endChange();
    }
}

TEST_F(TypingTest, TypingRecordedThroughTheChangesAloneUndoes)
{
    text->setSelection(19, 19);
    std::vector<pf::Ref<TCTypingChange>> changes;
    for (const char* key : {"!", "?"}) {
        pf::Ref change = pf::make<TCTypingChange>(*text);
        change->startChangeInView(text.get());
        change->addCharacter(static_cast<char32_t>(*key));
        change->endChange();
        // The change only counts its character; the text receives it here, after endChange.
        text->replaceSelection(key);
        changes.push_back(change);
    }
    // Only the change that starts the run copies the text.
    EXPECT_NE(changes[0]->before(), nullptr);
    EXPECT_EQ(changes[1]->before(), nullptr);
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown fox");
    ledger->redo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown fox!?");
    EXPECT_EQ(text->selection(), std::pair(19L, 21L));
}

TEST_F(TypingTest, FinishingTwiceTakesTheAfterStateOnce)
{
    text->setSelection(19, 19);
    pf::Ref change = pf::make<TCTypingChange>(*text);
    change->startChangeInView(nullptr);
    change->addCharacter(U'!');
    change->endChange();
    text->replaceSel("!");
    change->finishChange();
    const TCTextSelection* after = change->after();
    text->replaceSel("?");
    change->finishChange();
    // The first finish saw 20 characters. The second comes when there are 21, and must keep both
    // the same object and its end at 20.
    EXPECT_EQ(change->after(), after);
    EXPECT_EQ(after->end(), 20);
}

TEST_F(TypingTest, TheTypedRangeIsLimitedToTheTextAfterAnAbsorbedDelete)
{
    text->setSelection(19, 19);
    type("abc");
    // The typing ended at 22, so this delete joins it and one undo restores everything. The typed
    // range, 19 to 22, then lies past the 15 characters left, which redo has to cope with.
    text->setSelection(15, 22);
    text->deleteSelection(nullptr);
    EXPECT_EQ(text->string(), "The quick brown");
    ledger->undo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown fox");
    ledger->redo(nullptr);
    EXPECT_EQ(text->string(), "The quick brown");

    pf::Ref change = pf::make<TCTypingChange>(*text);
    change->startChangeInView(nullptr);
    change->addCharacter(U'!');
    change->endChange();
    // Shortening the text before the finish puts the counted range past its end, so both visible
    // ends come back as 3.
    text->setString("The");
    change->finishChange();
    const auto* after = dynamic_cast<const TCCutSelection*>(change->after());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->visibleStart(), 3);
    EXPECT_EQ(after->visibleEnd(), 3);
}

} // namespace
