/*
 * Checks that a CMChangeScope ends its change however the block is left: by an exception, after a
 * failing end(), or by reaching the closing brace. Each test makes changes, then asks the
 * fixture's ledger what can be undone. Logged changes write their calls to the shared journal,
 * which shows their order.
 */
#include "Fixtures.h"

#include <editledger/CMChangeScope.h>
#include <editledger/CMMultipleChange.h>
#include <editledger/CMObjectChange.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pf/Log.h>
#include <stdexcept>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class FailsToEnd : public Logged {
public:
    using Logged::Logged;
    void saveAfterChange() override { throw std::runtime_error("cannot save"); }
};

class Scope : public testing::Test {
protected:
    FakeLocator locator;
    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    Journal journal;

    void SetUp() override { locator.key = ledger.get(); }

    // A change after the failure must be a step of its own, not a part of something left open.
    void expectNothingLeftOpen()
    {
        auto after = pf::make<Logged>(journal, "after");
        after->startChange();
        after->endChange();
        // Drops the entries from making the change, so only those of the undo are compared.
        journal.clear();
        ledger->undo(nullptr);
        EXPECT_THAT(journal, ElementsAre("finish after", "undo after"));
    }
};

TEST_F(Scope, AnEditThatThrowsEndsTheChangesAndCanBeUndone)
{
    auto shape = pf::make<Shape>();
    auto edit = [&] {
        auto group = pf::make<CMMultipleChange>("Undo Layout", "Redo Layout");
        // Declared after the group, so it is destroyed first, while the group still exists.
        CMChangeScope grouped(*group);
        auto move = CMObjectChange::objectChangeWithObject(*shape);
        CMChangeScope moving(*move);
        shape->x = 7;
        throw std::runtime_error("layout failed");
    };
    EXPECT_THROW(edit(), std::runtime_error);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Layout");

    expectNothingLeftOpen();
    // The undo before this took back only "after"; this one takes x from 7 back to 0.
    ledger->undo(nullptr);
    EXPECT_EQ(shape->x, 0);
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(Scope, AChangeThatFailsToEndIsAbandoned)
{
    pf::LogCapture log;
    auto edit = [&] {
        auto group = pf::make<CMMultipleChange>();
        CMChangeScope grouped(*group);
        auto failing = pf::make<FailsToEnd>(journal, "A");
        CMChangeScope scope(*failing);
        scope.end();
    };
    EXPECT_THROW(edit(), std::runtime_error);
    // One matcher means exactly one line, so a failure logged twice would not pass.
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("cannot save")));
    EXPECT_FALSE(ledger->canUndo()); // the group lost its only part
    expectNothingLeftOpen();
}

TEST_F(Scope, LeavingTheScopeWithoutEndEndsTheChange)
{
    {
        auto change = pf::make<Logged>(journal, "A");
        // The inner braces destroy the scope before the journal is checked.
        CMChangeScope scope(*change);
    }
    EXPECT_THAT(journal, ElementsAre("before A", "after A"));
    EXPECT_TRUE(ledger->canUndo());
}

} // namespace
