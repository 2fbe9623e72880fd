/*
 * Tests the history of one document: how changes become steps, how undo and redo walk through
 * them, and how the edited state, menu titles and failures follow. The fixture makes its document
 * the one of the key window, so changes started without a view end up there. Tests record small
 * journaling changes, clear the journal and then compare what a single command did. Table-driven
 * tests share one fixture and therefore reset or replace the ledger before each case.
 */
#include "Fixtures.h"

#include <cstdlib>
#include <editledger/CMMultipleChange.h>
#include <editledger/CMObjectChange.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <pf/Application.h>
#include <pf/Bundle.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <stdexcept>

using testing::ElementsAre;
using testing::HasSubstr;

// Lets the test framework print a readable state when a comparison fails. It stands outside the
// unnamed namespace because the framework finds it by argument-dependent lookup, which searches
// the namespace of the argument's type.
void PrintTo(const CMMenuItemState& state, std::ostream* out)
{
    *out << (state.enabled ? "enabled " : "disabled ") << '"' << state.title << '"';
}

namespace {

// A typing change: a newer typing change merges into it and hands it the characters it is told.
class Typing : public Logged {
public:
    using Logged::Logged;
    // The older change that took this one in, or null while this one stands for itself. It is a
    // plain pointer that does not keep the older change alive.
    Typing* absorber{nullptr};
    int characters{0};

    void type()
    {
        // Passes the keystroke along to the change that absorbed this one, so the count gathers in
        // the step that is really in the history.
        if (absorber)
            absorber->type();
        else
            ++characters;
    }
    bool subsumeChange(CMChange& newer) override
    {
        auto* typing = dynamic_cast<Typing*>(&newer);
        // Refusing any other kind of change is what ends a run of typing and lets the next change
        // become a step of its own.
        if (!typing)
            return false;
        typing->absorber = this;
        return true;
    }
};

// A change whose undo and redo raise while `fails` is set.
class Failing : public Logged {
public:
    using Logged::Logged;
    bool fails{false};
    void undoChange() override
    {
        // The base call writes the journal line before the exception is raised, so a failed
        // attempt still shows up, as "undo B" does in the expected journals below.
        Logged::undoChange();
        if (fails)
            throw std::runtime_error("cannot undo " + name);
    }
    void redoChange() override
    {
        Logged::redoChange();
        if (fails)
            throw std::runtime_error("cannot redo " + name);
    }
};

// A document: counts what the manager tells it.
class Document : public CMEditLedger {
public:
    // These count notifications, not changes: a single undo that takes several changes along adds
    // one.
    int done{0};
    int undone{0};
    int redone{0};
    void changeWasDone() override
    {
        // The base class is called first because it keeps the edited state, and the override only
        // adds the counting.
        CMEditLedger::changeWasDone();
        ++done;
    }
    void changeWasUndone() override
    {
        CMEditLedger::changeWasUndone();
        ++undone;
    }
    void changeWasRedone() override
    {
        CMEditLedger::changeWasRedone();
        ++redone;
    }
};

class Ledger : public testing::Test {
public:
    FakeLocator locator;
    pf::Ref<Document> ledger = pf::make<Document>();
    Journal journal;

    // With the key window answering this document, a change can be started without naming a view.
    void SetUp() override { locator.key = ledger.get(); }

    // Runs a change from start to end with no edit between, and returns it so that a test can
    // compare it with the ledger's latest step or make it fail later.
    template <class Change = Logged> pf::Ref<Change> record(std::string name, bool real = true)
    {
        auto change = pf::make<Change>(journal, std::move(name), real);
        change->startChange();
        change->endChange();
        return change;
    }
    // The journal without the finish hooks.
    Journal undoneAndRedone() const
    {
        // Finish hooks run only before a step's first undo, so a test that repeats an undo drops
        // them to compare the attempts alike.
        Journal kept;
        std::ranges::copy_if(
            journal, std::back_inserter(kept), [](const auto& line) { return !line.starts_with("finish"); });
        return kept;
    }
    void moveShape(Shape& shape, int x, std::string undoName = {}, std::string redoName = {})
    {
        auto change = CMObjectChange::objectChangeWithObject(shape);
        // Without a name the title is left to the shape, which derives it from its saved states.
        // An empty redo name is passed on when only the undo name is given.
        if (!undoName.empty())
            change->setUndoChangeName(undoName, redoName);
        // The start must come before the assignment, since it saves the old x. The other way round
        // both states would be equal, and the undo would move nothing.
        change->startChange();
        shape.x = x;
        change->endChange();
    }
};

TEST_F(Ledger, NewerChangesMergeIntoTheLatestStepUntilOneIsRefused)
{
    auto first = pf::make<Typing>(journal, "A");
    first->startChange();
    first->type();
    first->endChange();
    for (const char* name : {"B", "C"}) {
        auto next = pf::make<Typing>(journal, name);
        next->startChange(); // asked before the newer change counts its characters
        next->type();
        next->endChange();
    }
    // A counts its own character, then B and C each pass theirs to A: 1, 2, 3. B and C were
    // absorbed at their start, so their own counts stay at zero.
    EXPECT_EQ(first->characters, 3);
    EXPECT_EQ(ledger->done, 3); // every merge edits the document

    journal.clear();
    auto other = pf::make<Logged>(journal, "D");
    other->startChange();
    journal.push_back("edit D");
    other->endChange();
    // The finish of A falls between D's "before" hook and its edit: the latest step is asked while
    // D starts, refuses it and is closed before D alters anything.
    EXPECT_THAT(journal, ElementsAre("before D", "finish A", "edit D", "after D"));

    journal.clear();
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    // Two undos empty the history although four changes were made, because A, B and C are one
    // step. A is not finished again, as that happened when D started.
    EXPECT_THAT(journal, ElementsAre("finish D", "undo D", "undo A"));
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(Ledger, TheLatestStepIsFinishedOnceBeforeItIsFirstUndone)
{
    record("A");
    ledger->undo(nullptr);
    ledger->redo(nullptr);
    ledger->undo(nullptr);
    // The second undo of A brings no second "finish", so a redo does not reopen the step.
    EXPECT_THAT(journal, ElementsAre("before A", "after A", "finish A", "undo A", "redo A", "undo A"));
}

TEST_F(Ledger, EditedStateFollowsRecordUndoRedoAndClean)
{
    EXPECT_FALSE(ledger->isDirty());
    record("A");
    EXPECT_TRUE(ledger->isDirty());
    ledger->clean(nullptr);
    EXPECT_FALSE(ledger->isDirty());
    ledger->undo(nullptr);
    EXPECT_TRUE(ledger->isDirty());
    ledger->clean(nullptr);
    // The step was undone before this clean, so the saved state is the one without A, and redoing
    // A departs from it just as the undo did before.
    ledger->redo(nullptr);
    EXPECT_TRUE(ledger->isDirty());
    ledger->clean(nullptr);
    ledger->dirty(nullptr);
    EXPECT_TRUE(ledger->isDirty());
    EXPECT_EQ(ledger->done, 1);
    EXPECT_EQ(ledger->undone, 1);
    EXPECT_EQ(ledger->redone, 1);
}

// A text opened and closed again without typing records only the marks of its editing.
TEST_F(Ledger, ChangesThatAreNotRealLeaveACleanDocumentClean)
{
    record("A");
    ledger->clean(nullptr);
    // Two marks with no real change between them, which must not make a saved document look
    // edited.
    record("start", false);
    record("end", false);
    EXPECT_FALSE(ledger->isDirty());
    ledger->undo(nullptr);
    // One undo takes back both marks and then A. Since the save came after A, the document now
    // differs from what was saved.
    EXPECT_TRUE(ledger->isDirty()) << "the undo went on to A";
    ledger->reset(nullptr);
    record("start again", false);
    ledger->undo(nullptr);
    ledger->redo(nullptr);
    EXPECT_FALSE(ledger->isDirty()) << "only the unreal change was undone and redone";
    // The count stays at one from A: the unreal changes are not reported as done.
    EXPECT_EQ(ledger->done, 1);
}

// Typing after a save starts a step of its own, so one undo goes back to the saved text.
TEST_F(Ledger, CleanAndResetFinishTheLatestStep)
{
    using Action = void (CMEditLedger::*)(pf::Object*);
    for (auto [action, name] : {std::pair<Action, std::string>{&CMEditLedger::clean, "clean:"},
             std::pair<Action, std::string>{&CMEditLedger::reset, "reset:"}}) {
        // Each action starts from an empty history, so the last check in the loop sees only what
        // this round left.
        ledger->reset(nullptr);
        auto saved = pf::make<Typing>(journal, "saved");
        saved->startChange();
        saved->type();
        saved->endChange();
        journal.clear();
        ((*ledger).*action)(nullptr);
        EXPECT_THAT(journal, ElementsAre("finish saved")) << name;

        auto later = pf::make<Typing>(journal, "later");
        later->startChange();
        later->type();
        later->endChange();
        // A null absorber means that the saved step did not take the newer typing, although both
        // are of the merging kind.
        EXPECT_EQ(later->absorber, nullptr) << name;
        EXPECT_EQ(saved->characters, 1) << name;
        ledger->undo(nullptr);
        // After the later typing is undone, cleaning has left the saved step to undo, while
        // resetting has removed it.
        EXPECT_EQ(ledger->canUndo(), name == "clean:") << name;
    }
}

// A save marks its place in the history: undoing or redoing back to it leaves the document
// unedited, whatever unreal changes lie beside it.
TEST_F(Ledger, UndoAndRedoBackToTheSavedPlaceLeaveTheDocumentUnedited)
{
    record("A");
    record("B");
    ledger->clean(nullptr);
    record("mark", false);
    EXPECT_TRUE(ledger->canUndo());
    // Takes back the mark and B together, which leaves the document with A alone, one real change
    // short of the save. The redo brings both back and reaches the saved place again.
    ledger->undo(nullptr);
    EXPECT_TRUE(ledger->isDirty());
    ledger->redo(nullptr);
    EXPECT_FALSE(ledger->isDirty());
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    EXPECT_TRUE(ledger->isDirty());
    // From the empty start one redo gives A only, which is still not the saved state. The second
    // adds B and the mark, and the edited state clears.
    ledger->redo(nullptr);
    EXPECT_TRUE(ledger->isDirty());
    ledger->redo(nullptr);
    EXPECT_FALSE(ledger->isDirty());
    record("C");
    EXPECT_TRUE(ledger->isDirty());
    ledger->undo(nullptr);
    EXPECT_FALSE(ledger->isDirty());
    EXPECT_EQ(ledger->undone, 4);
    EXPECT_EQ(ledger->redone, 3);
}

// Once no undo or redo can reach the saved state, the document stays edited until the next save.
TEST_F(Ledger, TheSavedPlaceIsKeptOnlyWhileUndoOrRedoCanReachIt)
{
    struct Case {
        const char* what;
        std::function<void(Ledger&)> steps;
        bool dirty;
    };
    const Case cases[] = {
        {"an edit after an undo past the saved place",
            [](Ledger& t) {
                t.record("A");
                t.record("B");
                t.ledger->clean(nullptr);
                t.ledger->undo(nullptr);
                // Recording C discards the undone B, and the saved state of A plus B goes with it.
                // No number of undos or redos leads there any more.
                t.record("C");
                t.ledger->undo(nullptr);
                t.ledger->redo(nullptr);
            },
            true},
        {"an edit outside the history",
            [](Ledger& t) {
                t.record("A");
                t.ledger->clean(nullptr);
                // An edit the history knows nothing of cannot be undone, so returning to the place
                // just after A no longer means returning to the saved text.
                t.ledger->dirty(nullptr);
                t.ledger->undo(nullptr);
                t.ledger->redo(nullptr);
            },
            true},
        {"the oldest change dropped after a save before it",
            [](Ledger& t) {
                t.ledger->setHistoryDepth(2);
                t.record("A");
                t.record("B");
                // With a depth of 2, recording C drops A. Undoing C and B still leaves A's effect
                // in the document, and the unedited start lies one step further back than undo can
                // go.
                t.record("C");
                while (t.ledger->canUndo())
                    t.ledger->undo(nullptr);
            },
            true},
        {"the saved change dropped, the changes after it undone",
            [](Ledger& t) {
                t.ledger->setHistoryDepth(2);
                t.record("A");
                t.ledger->clean(nullptr);
                t.record("B");
                // Here the dropped A was already saved. Undoing C and B leads back to the state
                // just after A, which is the saved one, so losing A from the history does no harm.
                t.record("C");
                while (t.ledger->canUndo())
                    t.ledger->undo(nullptr);
            },
            false},
        {"an emptied history, the change after it undone",
            [](Ledger& t) {
                t.record("A");
                // The reset makes the current state, with A in it, the clean one. Undoing B
                // returns exactly there.
                t.ledger->reset(nullptr);
                t.record("B");
                t.ledger->undo(nullptr);
            },
            false},
    };
    for (const Case& c : cases) {
        ledger = pf::make<Document>();
        // The locator must be pointed at the new document before the steps run, or their changes
        // would go looking for the previous one.
        locator.key = ledger.get();
        c.steps(*this);
        EXPECT_EQ(ledger->isDirty(), c.dirty) << c.what;
    }
}

TEST_F(Ledger, ResetCleansAndEmptiesTheHistory)
{
    record("A");
    record("B");
    // Leaves A to undo and B to redo, so the reset has something to empty on both sides.
    ledger->undo(nullptr);
    ledger->reset(nullptr);
    EXPECT_FALSE(ledger->isDirty());
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_FALSE(ledger->canRedo());
}

TEST_F(Ledger, RecordingAfterAnUndoDropsTheRedoHistory)
{
    auto a = record("A");
    auto b = record("B");
    EXPECT_EQ(ledger->latestDoneChange(), b.get());
    ledger->undo(nullptr);
    // The latest done change steps back with each undo and is null once all are undone. It is not
    // simply the change recorded last.
    EXPECT_EQ(ledger->latestDoneChange(), a.get());
    auto c = record("C");
    EXPECT_FALSE(ledger->canRedo());
    EXPECT_EQ(ledger->latestDoneChange(), c.get());
    journal.clear();
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    // B is missing because recording C removed it, and A is not finished again since B's start had
    // already closed it.
    EXPECT_THAT(journal, ElementsAre("finish C", "undo C", "undo A"));
    EXPECT_EQ(ledger->latestDoneChange(), nullptr);
}

TEST_F(Ledger, HistoryDepthDropsTheOldestChanges)
{
    EXPECT_EQ(ledger->historyDepth(), 0u); // unlimited
    ledger->setHistoryDepth(2);
    record("A");
    record("B");
    record("C");
    journal.clear();
    while (ledger->canUndo())
        ledger->undo(nullptr);
    // A was dropped when C exceeded the limit of two, so the loop ends after two undos with A
    // still in effect.
    EXPECT_THAT(journal, ElementsAre("finish C", "undo C", "undo B"));
}

TEST_F(Ledger, DisableAndEnableNest)
{
    record("A");
    journal.clear();
    ledger->perform("disableChanges:", ledger.get());
    ledger->perform("disableChanges:", ledger.get());
    record("B");
    // The first enable lowers the nesting from two to one, so C is still left out. Only the second
    // one lets D be recorded.
    ledger->perform("enableChanges:", ledger.get());
    record("C");
    // They still save; the latest step takes none of their edits.
    EXPECT_THAT(journal, ElementsAre("before B", "finish A", "after B", "before C", "after C"));
    ledger->perform("enableChanges:", ledger.get());
    record("D");
    journal.clear();
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    EXPECT_THAT(journal, ElementsAre("finish D", "undo D", "undo A"));
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(Ledger, APartStartedWhileDisabledIsLeftOut)
{
    auto group = pf::make<CMMultipleChange>();
    group->startChange();
    ledger->disableChanges(nullptr);
    // The group was opened before the disabling and stays open throughout. The part is judged by
    // the state at its own start, so the group ends up with B alone.
    auto left = record("A");
    ledger->enableChanges(nullptr);
    auto kept = record("B");
    group->endChange();
    ASSERT_EQ(group->parts().size(), 1u);
    EXPECT_EQ(group->parts()[0], kept);
}

TEST_F(Ledger, UndoAndRedoAreRefusedWhileAChangeIsOpen)
{
    record("A");
    record("B");
    // Gives the ledger one step to undo and one to redo, so both refusals below are due to the
    // open change and not to an empty history.
    ledger->undo(nullptr);
    auto open = pf::make<Logged>(journal, "open");
    open->startChange();
    EXPECT_TRUE(ledger->isChangeOpen());
    journal.clear();
    ledger->undo(nullptr);
    ledger->redo(nullptr);
    EXPECT_THAT(journal, ElementsAre());
    // The titles fall back to the plain ones as well, even though steps exist on both sides.
    EXPECT_EQ(ledger->validateMenuAction("undo:"), (CMMenuItemState{false, "Undo"}));
    EXPECT_EQ(ledger->validateMenuAction("redo:"), (CMMenuItemState{false, "Redo"}));

    open->endChange();
    EXPECT_FALSE(ledger->isChangeOpen());
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    // The "after" is still there since the journal was cleared while the change was open. B is
    // gone from the redo side, so the two undos reach the open change and then A.
    EXPECT_THAT(undoneAndRedone(), ElementsAre("after open", "undo open", "undo A"));
}

// A step that raises half way is left where it was, every change put back; the next try does
// each change once.
TEST_F(Ledger, AStepIsUndoneAndRedoneWholeOrNotAtAll)
{
    struct Case {
        const char* what;
        bool redo;
        std::function<pf::Ref<Failing>(Ledger&)> history;
        // The journal of the failing attempt: the changes done up to and including the one that
        // raises, then the reverse of those that had succeeded.
        Journal failed;
        Journal again;
    };
    const Case cases[] = {
        {"undo of a multiple change", false,
            [](Ledger& t) {
                auto group = pf::make<CMMultipleChange>();
                group->startChange();
                t.record("A");
                // The failing part sits in the middle. Undo takes back C, B raises, and C is
                // redone, while A is never touched. Once B works again, the same undo runs C, B,
                // A.
                auto failing = t.record<Failing>("B");
                t.record("C");
                group->endChange();
                return failing;
            },
            {"undo C", "undo B", "redo C"}, {"undo C", "undo B", "undo A"}},
        {"redo of a multiple change", true,
            [](Ledger& t) {
                auto group = pf::make<CMMultipleChange>();
                group->startChange();
                t.record("A");
                auto failing = t.record<Failing>("B");
                t.record("C");
                group->endChange();
                // Undone while the failure is still switched off, so that the redo under test has
                // a complete step to start from.
                t.ledger->undo(nullptr);
                return failing;
            },
            {"redo A", "redo B", "undo A"}, {"redo A", "redo B", "redo C"}},
        {"undo of a real change with unreal ones after it", false,
            [](Ledger& t) {
                // The mark belongs to the same step as A and is undone first. When A raises, the
                // mark has to be redone, or the history would be split between the two.
                auto failing = t.record<Failing>("A");
                t.record("mark", false);
                return failing;
            },
            {"undo mark", "undo A", "redo mark"}, {"undo mark", "undo A"}},
        {"redo of a real change with unreal ones after it", true,
            [](Ledger& t) {
                t.record("A");
                // Here the unreal change is the one that fails. A has been redone by then and must
                // be undone again, even though it is the real change of the step.
                auto failing = t.record<Failing>("mark", false);
                t.ledger->undo(nullptr);
                return failing;
            },
            {"redo A", "redo mark", "undo A"}, {"redo A", "redo mark"}},
    };
    for (const Case& test : cases) {
        ledger->reset(nullptr);
        pf::Ref<Failing> failing = test.history(*this);
        auto act = [&] { test.redo ? ledger->redo(nullptr) : ledger->undo(nullptr); };
        failing->fails = true;
        journal.clear();
        EXPECT_THROW(act(), std::runtime_error) << test.what;
        EXPECT_EQ(undoneAndRedone(), test.failed) << test.what;
        // The failed step stays on the side it came from: an undo can still be undone, and a redo
        // still redone.
        EXPECT_EQ(ledger->canUndo(), !test.redo) << test.what;
        EXPECT_EQ(ledger->canRedo(), test.redo) << test.what;

        failing->fails = false;
        journal.clear();
        act();
        EXPECT_EQ(undoneAndRedone(), test.again) << test.what;
        // Each history holds one step, so after the successful try it is found wholly on the other
        // side.
        EXPECT_EQ(ledger->canUndo(), test.redo) << test.what;
        EXPECT_EQ(ledger->canRedo(), !test.redo) << test.what;
    }
}

TEST_F(Ledger, ReportingAnExceptionAbandonsTheChangesLeftOpen)
{
    auto group = pf::make<CMMultipleChange>();
    group->startChange();
    auto part = pf::make<Logged>(journal, "part");
    part->startChange();
    {
        // The capture lives in its own block, so only the lines written by this report are
        // collected.
        pf::LogCapture log;
        // Reporting the exception is what clears the open group and its part, two changes in all.
        // Neither is recorded, and undo becomes available again for later steps.
        pf::Application::shared().reportException(pf::Exception("NSGenericException", "lost"));
        EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("Abandoned 2 changes"), HasSubstr("lost")));
    }
    EXPECT_FALSE(ledger->isChangeOpen());
    EXPECT_FALSE(ledger->canUndo());
    record("next");
    EXPECT_TRUE(ledger->canUndo()); // a step of its own, not a part of the abandoned group
    journal.clear();
    ledger->undo(nullptr);
    EXPECT_THAT(journal, ElementsAre("finish next", "undo next"));
}

TEST_F(Ledger, FallbackTitlesAreTranslatedByTheMainBundle)
{
    std::string folder = (std::filesystem::temp_directory_path() / "editledger-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so from here on the variable
    // holds the path of the folder created.
    ASSERT_TRUE(mkdtemp(folder.data()));
    std::ofstream(folder + "/Localizable.strings") << "Undo = Annuler;\nRedo = \"Refaire\";\n";
    pf::Ref<pf::Bundle> bundle = pf::Bundle::withPath(folder);
    ASSERT_TRUE(bundle);
    pf::Bundle& previous = pf::Bundle::main();
    // The main bundle is shared by the whole process, so the previous one is kept and set again
    // before the folder is deleted.
    pf::Bundle::setMain(*bundle);
    // The history is empty, so there is no step to name and the title is the manager's own, looked
    // up in the strings file.
    EXPECT_EQ(ledger->undoMenuTitle(), "Annuler");
    EXPECT_EQ(ledger->redoMenuTitle(), "Refaire");
    pf::Bundle::setMain(previous);
    std::filesystem::remove_all(folder);
}

TEST_F(Ledger, CommandsAreNamedMethods)
{
    for (const char* action : {"undo:", "redo:", "disableChanges:", "enableChanges:"})
        EXPECT_TRUE(ledger->respondsTo(action)) << action;
    record("A");
    // Sends the command by name, the way a menu item does, and must have the same effect as the
    // direct call.
    ledger->perform("undo:", ledger.get());
    EXPECT_FALSE(ledger->canUndo());
    ledger->perform("redo:", ledger.get());
    EXPECT_TRUE(ledger->canUndo());
}

TEST_F(Ledger, MenuValidationAnswersTheStateAndTitleOfUndoAndRedo)
{
    EXPECT_EQ(ledger->validateMenuAction("undo:"), (CMMenuItemState{false, "Undo"}));
    EXPECT_EQ(ledger->validateMenuAction("redo:"), (CMMenuItemState{false, "Redo"}));
    // An action the ledger does not handle gets no answer at all, which differs from a disabled
    // state.
    EXPECT_FALSE(ledger->validateMenuAction("copy:").has_value());
    auto shape = pf::make<Shape>();
    moveShape(*shape, 4);
    EXPECT_EQ(ledger->validateMenuAction("undo:"), (CMMenuItemState{true, "Undo Move"}));
    ledger->undo(nullptr);
    EXPECT_EQ(ledger->validateMenuAction("undo:"), (CMMenuItemState{false, "Undo"}));
    EXPECT_EQ(ledger->validateMenuAction("redo:"), (CMMenuItemState{true, "Redo Move"}));
}

TEST_F(Ledger, MenuItemsOfUndoAndRedoTakeTheirStateAndTitleFromTheLedger)
{
    auto menu = pf::Menu::make("Edit");
    pf::MenuItem& undo = menu->addItem("Undo", pf::Selector("undo:"));
    pf::MenuItem& redo = menu->addItem("Redo", pf::Selector("redo:"));
    for (pf::MenuItem* item : {&undo, &redo})
        item->setTarget(ledger.get());

    // The items get their state and title when the menu updates, so the test has to update it
    // again after the edit before it looks.
    menu->update();
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());

    moveShape(*pf::make<Shape>(), 4);
    menu->update();
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_EQ(undo.title(), "Undo Move");
    EXPECT_FALSE(redo.isEnabled());
    EXPECT_EQ(redo.title(), "Redo");
}

TEST_F(Ledger, StepTitles)
{
    struct Case {
        const char* what;
        std::function<void(Ledger&)> edit;
        const char* undoTitle;
        const char* redoTitle;
    };
    const Case cases[] = {
        {"from the object", [](Ledger& t) { t.moveShape(*pf::make<Shape>(), 1); }, "Undo Move", "Redo Move"},
        {"fixed", [](Ledger& t) { t.moveShape(*pf::make<Shape>(), 1, "Undo Nudge", "Redo Nudge"); },
            "Undo Nudge", "Redo Nudge"},
        {"nothing to name", [](Ledger& t) { t.moveShape(*pf::make<Shape>(), 0); }, "Undo", "Redo"},
        {"of a multiple change",
            [](Ledger& t) {
                auto group = pf::make<CMMultipleChange>("Undo Layout", "Redo Layout");
                group->startChange();
                t.moveShape(*pf::make<Shape>(), 1);
                group->endChange();
            },
            "Undo Layout", "Redo Layout"},
        {"from the first part that names itself",
            [](Ledger& t) {
                auto group = pf::make<CMMultipleChange>();
                group->startChange();
                t.record("marker", false);
                // A move from 0 to 0 gives the shape no difference to name, and the marker has no
                // title either. Both are passed over and the lock names the group, ahead of the
                // move that follows it.
                t.moveShape(*pf::make<Shape>(), 0);
                auto shape = pf::make<Shape>();
                auto lock = CMObjectChange::objectChangeWithObject(*shape);
                lock->startChange();
                shape->locked = true;
                lock->endChange();
                t.moveShape(*pf::make<Shape>(), 1);
                group->endChange();
            },
            "Undo Lock", "Redo Lock"},
    };
    for (const Case& test : cases) {
        ledger->reset(nullptr);
        test.edit(*this);
        EXPECT_EQ(ledger->undoMenuTitle(), test.undoTitle) << test.what;
        // Moves the step to the redo side, so that its other title can be read.
        ledger->undo(nullptr);
        EXPECT_EQ(ledger->redoMenuTitle(), test.redoTitle) << test.what;
    }
}

TEST_F(Ledger, ChangesThatAreNotRealGoWithTheRealChangeNextToThem)
{
    // An unreal change with no real one before it. It cannot join an older step and stays at the
    // bottom of the history.
    record("early", false);
    auto shape = pf::make<Shape>();
    moveShape(*shape, 3);
    record("start", false);
    record("end", false);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");

    journal.clear();
    ledger->undo(nullptr);
    // The undo runs back through both marks to the move and stops there. The move keeps no
    // journal, so its undo shows in x returning to 0.
    EXPECT_THAT(journal, ElementsAre("finish end", "undo end", "undo start"));
    EXPECT_EQ(shape->x, 0);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo"); // only the unreal change is left
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Move");

    journal.clear();
    ledger->undo(nullptr);
    EXPECT_THAT(journal, ElementsAre("undo early"));
    ledger->redo(nullptr);
    // The redo stops after the early mark and does not run on into the move, because unreal
    // changes go with the real change before them, not with the one after.
    EXPECT_THAT(journal, ElementsAre("undo early", "redo early"));
    journal.clear();
    ledger->redo(nullptr);
    // The move is redone first and its two marks follow in the same step, in the order in which
    // they were recorded.
    EXPECT_THAT(journal, ElementsAre("redo start", "redo end"));
    EXPECT_EQ(shape->x, 3);
}

} // namespace
