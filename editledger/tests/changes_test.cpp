/*
 * Drives single and grouped changes through start, edit, end, undo and redo, and checks what they
 * save, which ledger records them and in which order their hooks run. The fixture maps one view to
 * one ledger, and a change started in that view, or inside a group open there, reaches that
 * ledger. Most checks read either the shared journal or the model objects the changes act on. A
 * change has to be started before it is ended, and the end of the outermost one makes the undo
 * step.
 */
#include "Fixtures.h"

#include <editledger/CMMultipleChange.h>
#include <editledger/CMObjectChange.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pf/Assertion.h>
#include <pf/Exception.h>

using testing::ElementsAre;

namespace {

class Changes : public testing::Test {
protected:
    FakeLocator locator;
    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    pf::Ref<View> view = pf::make<View>();
    pf::Ref<View> otherView = pf::make<View>();
    Journal journal;

    // Only this view is mapped. A test that needs a second document or a key or main window adds
    // it to the locator itself.
    void SetUp() override { locator.views[view.get()] = ledger.get(); }

    pf::Ref<Logged> logged(std::string name, bool real = true)
    {
        return pf::make<Logged>(journal, std::move(name), real);
    }
};

TEST_F(Changes, NestedMultipleChangeIsOneStepUndoneInReverseAndRedoneInOrder)
{
    Board board;
    auto shape = pf::make<Shape>();
    auto first = pf::make<Item>(board, "first");
    auto second = pf::make<Item>(board, "second");
    board.items = {first, second};

    auto layout = pf::make<CMMultipleChange>("Undo Layout", "Redo Layout");
    layout->startChangeInView(view.get());
    auto a = logged("A");
    a->startChange(); // no view: still a part, by time
    a->endChange();
    // The inner group has no titles and becomes a part of the outer one, so its contents must not
    // appear as a step of their own.
    auto inner = pf::make<CMMultipleChange>();
    inner->startChangeInView(view.get());
    auto move = CMObjectChange::objectChangeWithObject(*shape);
    move->startChangeInView(view.get());
    shape->x = 5;
    move->endChange();
    auto removal = CMExistenceChange::existenceChangeToRemoveObject(*first);
    removal->startChange();
    removal->endChange();
    EXPECT_THAT(board.items, ElementsAre(second)); // removed by the time endChange returns
    auto b = logged("B");
    b->startChange();
    b->endChange();
    inner->endChange();
    layout->endChange();

    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Layout");
    journal.clear();
    ledger->undo(nullptr);
    // Finishing runs forward through the parts and undoing runs backward, with all parts finished
    // before the first is undone. The move and the removal take part too but keep no journal, so
    // the next two lines check them by their effect.
    EXPECT_THAT(journal, ElementsAre("finish A", "finish B", "undo B", "undo A"));
    EXPECT_EQ(shape->x, 0);
    // The removal stored position 0 for the first item, so undoing it inserts that item ahead of
    // the second again.
    EXPECT_THAT(board.items, ElementsAre(first, second));
    EXPECT_FALSE(ledger->canUndo());

    journal.clear();
    ledger->redo(nullptr);
    EXPECT_THAT(journal, ElementsAre("redo A", "redo B"));
    EXPECT_EQ(shape->x, 5);
    EXPECT_THAT(board.items, ElementsAre(second));
    EXPECT_FALSE(ledger->canRedo());
}

TEST_F(Changes, AMultipleChangeCollectsOnlyTheChangesOfItsView)
{
    auto otherLedger = pf::make<CMEditLedger>();
    locator.views[otherView.get()] = otherLedger.get();
    auto drag = pf::make<CMMultipleChange>("Undo Move", "Redo Move");
    drag->startChangeInView(view.get());
    auto elsewhere = logged("elsewhere");
    // Started while the drag is open, but in a view with another ledger. Being open at the same
    // time is not enough to become a part.
    elsewhere->startChangeInView(otherView.get());
    auto part = logged("part");
    part->startChangeInView(view.get());
    part->endChange();
    drag->endChange();
    EXPECT_TRUE(elsewhere->isOpen()); // not inside the drag, so the drag does not end it
    elsewhere->endChange();

    EXPECT_THAT(drag->parts(), ElementsAre(part));
    journal.clear();
    // Each ledger holds one step, and undoing the other document first shows that the two
    // histories do not depend on each other.
    otherLedger->undo(nullptr);
    ledger->undo(nullptr);
    EXPECT_THAT(journal, ElementsAre("finish elsewhere", "undo elsewhere", "finish part", "undo part"));
}

TEST_F(Changes, StartAndEndSendTheSaveHooksAroundTheEdit)
{
    auto change = logged("A");
    change->startChangeInView(view.get());
    journal.push_back("edit");
    change->endChange();
    EXPECT_THAT(journal, ElementsAre("before A", "edit", "after A"));
}

TEST_F(Changes, OnlyTheOutermostChangeIsRecorded)
{
    auto group = pf::make<CMMultipleChange>();
    group->startChangeInView(view.get());
    auto part = logged("A");
    part->startChangeInView(view.get());
    part->endChange();
    group->endChange();
    ASSERT_EQ(group->parts().size(), 1u);
    EXPECT_EQ(group->parts()[0], part);
    ledger->undo(nullptr);
    // A part recorded both in the group and on its own would leave a second step here after the
    // single undo.
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(Changes, EmptyMultipleChangesRecordNothing)
{
    auto outer = pf::make<CMMultipleChange>();
    outer->startChangeInView(view.get());
    auto empty = pf::make<CMMultipleChange>();
    empty->startChange();
    empty->endChange();
    // The empty inner group is dropped when it ends. Were it kept, the outer group would count as
    // having a part and would be recorded as a step that does nothing.
    EXPECT_FALSE(outer->hasParts());
    outer->endChange();
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_FALSE(ledger->isDirty());
}

TEST_F(Changes, EndingAMultipleChangeEndsThePartsStillOpen)
{
    auto group = pf::make<CMMultipleChange>();
    group->startChangeInView(view.get());
    auto part = logged("A");
    part->startChange();
    // The part is ended along with its group, so its "after" hook still runs and its final state
    // is saved before the step is recorded.
    group->endChange();
    EXPECT_THAT(journal, ElementsAre("before A", "after A"));
    EXPECT_TRUE(part->hasEnded());
    EXPECT_TRUE(ledger->canUndo());
}

TEST_F(Changes, PartsMayEndInTheOrderTheyStarted)
{
    auto group = pf::make<CMMultipleChange>();
    group->startChangeInView(view.get());
    auto a = logged("A");
    auto b = logged("B");
    a->startChangeInView(view.get());
    b->startChangeInView(view.get());
    // A ends while B, started later, is still open. Ends need not mirror starts, and the order of
    // the parts stays that of their starts.
    a->endChange();
    b->endChange();
    group->endChange();
    journal.clear();
    ledger->undo(nullptr);
    EXPECT_THAT(journal, ElementsAre("finish A", "finish B", "undo B", "undo A"));
}

TEST_F(Changes, ASecondEndRecordsNothing)
{
    auto change = logged("A");
    change->startChangeInView(view.get());
    change->endChange();
    change->endChange();
    EXPECT_THAT(journal, ElementsAre("before A", "after A"));
    ledger->undo(nullptr);
    // One undo empties the history, which shows that the second end added no duplicate step.
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(Changes, EndingAChangeNeverStartedIsAnAssertion)
{
    std::vector<std::string> failures;
    // The handler collects the failure text in place of the usual handling. It captures a local
    // vector by reference, so the previous handler must be put back before the test returns.
    auto previous = pf::setAssertionHandler(
        [&](const pf::AssertionFailure& failure, bool) { failures.push_back(failure.description); });
    auto change = logged("A");
    change->endChange();
    pf::setAssertionHandler(previous);
    EXPECT_THAT(failures, ElementsAre("A change that was never started cannot be ended."));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(Changes, FindsTheManagerOfTheViewElseOfTheKeyWindowElseOfTheMainWindow)
{
    auto keyLedger = pf::make<CMEditLedger>();
    auto mainLedger = pf::make<CMEditLedger>();
    // Records one complete change in the given view, where null means that no view is known.
    auto record = [&](pf::Object* where) {
        auto change = logged("A");
        change->startChangeInView(where);
        change->endChange();
    };
    locator.key = keyLedger.get();
    locator.main = mainLedger.get();
    record(view.get());
    EXPECT_TRUE(ledger->canUndo());
    record(nullptr);
    EXPECT_TRUE(keyLedger->canUndo());
    // With both windows set, the key window wins and the main one stays untouched. Once the key
    // entry is cleared, the same call falls through to the main window.
    EXPECT_FALSE(mainLedger->canUndo());
    locator.key = nullptr;
    record(nullptr);
    EXPECT_TRUE(mainLedger->canUndo());
}

TEST_F(Changes, WithNoManagerAChangeStillSavesItsStatesAndRecordsNothing)
{
    auto unknown = pf::make<View>();
    Board board;
    auto item = pf::make<Item>(board, "item");
    auto change = CMExistenceChange::existenceChangeToAddObject(*item);
    change->startChangeInView(unknown.get());
    change->endChange();
    // The item joins the board although no ledger was found: ending the change performs the
    // addition, and recording is a separate matter.
    EXPECT_THAT(board.items, ElementsAre(item));
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(Changes, ObjectChangesKeepTheirStatesInFreshInstancesOrInTheHoldersGiven)
{
    auto shape = pf::make<Shape>();
    shape->x = 1;
    auto fresh = CMObjectChange::objectChangeWithObject(*shape);
    fresh->startChange(); // no manager needed
    shape->x = 2;
    fresh->endChange();
    ASSERT_NE(fresh->beforeObject(), nullptr);
    // The two states are separate copies. The shape itself is already at 2 here, so reading 1
    // shows that the first state was taken at the start and not shared with the live object.
    EXPECT_EQ(dynamic_cast<Shape&>(*fresh->beforeObject()).x, 1);
    EXPECT_EQ(dynamic_cast<Shape&>(*fresh->afterObject()).x, 2);

    auto before = pf::make<Shape>();
    auto after = pf::make<Shape>();
    // The holders passed in are filled in place: the first gets 2 at the start, the second gets 3
    // at the end, and undo and redo copy from them.
    auto held = CMObjectChange::objectChangeWithObject(*shape, *before, *after);
    held->startChangeInView(view.get());
    shape->x = 3;
    held->endChange();
    EXPECT_EQ(before->x, 2);
    EXPECT_EQ(after->x, 3);
    ledger->undo(nullptr);
    EXPECT_EQ(shape->x, 2);
    ledger->redo(nullptr);
    EXPECT_EQ(shape->x, 3);
}

TEST_F(Changes, ObjectsThatDoNotAdoptTheProtocolsAreRefused)
{
    auto plain = pf::make<View>();
    // The refusal comes from the factory, before there is a change that could be started.
    EXPECT_THROW(CMObjectChange::objectChangeWithObject(*plain), pf::Exception);
    EXPECT_THROW(CMExistenceChange::existenceChangeToAddObject(*plain), pf::Exception);
}

TEST_F(Changes, ExistenceChangesPutTheObjectBackAtItsPlace)
{
    Board board;
    auto a = pf::make<Item>(board, "a");
    auto b = pf::make<Item>(board, "b");
    auto c = pf::make<Item>(board, "c");
    board.items = {a, b, c};
    // The middle item is used on purpose: it has index 1, so a return to the front or to the end
    // would give a different order from a, b, c.
    auto removal = CMExistenceChange::existenceChangeToRemoveObject(*b);
    removal->startChangeInView(view.get());
    removal->endChange();
    EXPECT_THAT(board.items, ElementsAre(a, c));
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Delete");
    ledger->undo(nullptr);
    EXPECT_THAT(board.items, ElementsAre(a, b, c));
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Delete");
    ledger->redo(nullptr);
    EXPECT_THAT(board.items, ElementsAre(a, c));
}

} // namespace
