#include "Fixtures.h"

#include <editledger/CMMultipleChange.h>
#include <editledger/CMObjectChange.h>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <pf/Menu.h>

using testing::ElementsAre;

void PrintTo(const CMMenuItemState& state, std::ostream* out)
{
    *out << (state.enabled ? "enabled " : "disabled ") << '"' << state.title << '"';
}

namespace {

// A typing change: a newer typing change merges into it and hands it the characters it is told.
class Typing : public Logged {
public:
    using Logged::Logged;
    Typing* absorber{nullptr};
    int characters{0};

    void type()
    {
        if (absorber)
            absorber->type();
        else
            ++characters;
    }
    bool subsumeChange(CMChange& newer) override
    {
        auto* typing = dynamic_cast<Typing*>(&newer);
        if (!typing)
            return false;
        typing->absorber = this;
        return true;
    }
};

// A document: counts what the manager tells it.
class Document : public CMEditLedger {
public:
    int done{0};
    int undone{0};
    int redone{0};
    void changeWasDone() override
    {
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

    void SetUp() override { locator.key = ledger.get(); }

    template <class Change = Logged> pf::Ref<Change> record(std::string name, bool real = true)
    {
        auto change = pf::make<Change>(journal, std::move(name), real);
        change->startChange();
        change->endChange();
        return change;
    }
    void moveShape(Shape& shape, int x, std::string undoName = {}, std::string redoName = {})
    {
        auto change = CMObjectChange::objectChangeWithObject(shape);
        if (!undoName.empty())
            change->setUndoChangeName(undoName, redoName);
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
    EXPECT_EQ(first->characters, 3);
    EXPECT_EQ(ledger->done, 3); // every merge edits the document

    journal.clear();
    auto other = pf::make<Logged>(journal, "D");
    other->startChange();
    journal.push_back("edit D");
    other->endChange();
    EXPECT_THAT(journal, ElementsAre("before D", "finish A", "edit D", "after D"));

    journal.clear();
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    EXPECT_THAT(journal, ElementsAre("finish D", "undo D", "undo A"));
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(Ledger, TheLatestStepIsFinishedOnceBeforeItIsFirstUndone)
{
    record("A");
    ledger->undo(nullptr);
    ledger->redo(nullptr);
    ledger->undo(nullptr);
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
    ledger->redo(nullptr);
    EXPECT_TRUE(ledger->isDirty());
    ledger->clean(nullptr);
    ledger->dirty(nullptr);
    EXPECT_TRUE(ledger->isDirty());
    EXPECT_EQ(ledger->done, 1);
    EXPECT_EQ(ledger->undone, 1);
    EXPECT_EQ(ledger->redone, 1);
}

TEST_F(Ledger, ResetCleansAndEmptiesTheHistory)
{
    record("A");
    record("B");
    ledger->undo(nullptr);
    ledger->reset(nullptr);
    EXPECT_FALSE(ledger->isDirty());
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_FALSE(ledger->canRedo());
}

TEST_F(Ledger, RecordingAfterAnUndoDropsTheRedoHistory)
{
    record("A");
    record("B");
    ledger->undo(nullptr);
    record("C");
    EXPECT_FALSE(ledger->canRedo());
    journal.clear();
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    EXPECT_THAT(journal, ElementsAre("finish C", "undo C", "undo A"));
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
    EXPECT_THAT(journal, ElementsAre("finish C", "undo C", "undo B"));
}

TEST_F(Ledger, DisableAndEnableNest)
{
    record("A");
    journal.clear();
    ledger->perform("disableChanges:", ledger.get());
    ledger->perform("disableChanges:", ledger.get());
    record("B");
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
    auto left = record("A");
    ledger->enableChanges(nullptr);
    auto kept = record("B");
    group->endChange();
    ASSERT_EQ(group->parts().size(), 1u);
    EXPECT_EQ(group->parts()[0], kept);
}

TEST_F(Ledger, CommandsAreNamedMethods)
{
    for (const char* action : {"undo:", "redo:", "disableChanges:", "enableChanges:"})
        EXPECT_TRUE(ledger->respondsTo(action)) << action;
    record("A");
    ledger->perform("undo:", ledger.get());
    EXPECT_FALSE(ledger->canUndo());
    ledger->perform("redo:", ledger.get());
    EXPECT_TRUE(ledger->canUndo());
}

TEST_F(Ledger, MenuValidationAnswersTheStateAndTitleOfUndoAndRedo)
{
    EXPECT_EQ(ledger->validateMenuAction("undo:"), (CMMenuItemState{false, "Undo"}));
    EXPECT_EQ(ledger->validateMenuAction("redo:"), (CMMenuItemState{false, "Redo"}));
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
        ledger->undo(nullptr);
        EXPECT_EQ(ledger->redoMenuTitle(), test.redoTitle) << test.what;
    }
}

TEST_F(Ledger, ChangesThatAreNotRealGoWithTheRealChangeNextToThem)
{
    record("early", false);
    auto shape = pf::make<Shape>();
    moveShape(*shape, 3);
    record("start", false);
    record("end", false);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");

    journal.clear();
    ledger->undo(nullptr);
    EXPECT_THAT(journal, ElementsAre("finish end", "undo end", "undo start"));
    EXPECT_EQ(shape->x, 0);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo"); // only the unreal change is left
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Move");

    journal.clear();
    ledger->undo(nullptr);
    EXPECT_THAT(journal, ElementsAre("undo early"));
    ledger->redo(nullptr);
    EXPECT_THAT(journal, ElementsAre("undo early", "redo early"));
    journal.clear();
    ledger->redo(nullptr);
    EXPECT_THAT(journal, ElementsAre("redo start", "redo end"));
    EXPECT_EQ(shape->x, 3);
}

} // namespace
