#include <editledger/CMChange.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMExistenceChange.h>
#include <editledger/CMMultipleChange.h>
#include <editledger/CMObjectChange.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    // The ledger has no registration call: its classes are defined when first asked for.
    CMChange::classObject();
    CMExistenceChange::classObject();
    CMMultipleChange::classObject();
    CMEditLedger::classObject();
    CMObjectChange::classObject();
    EXPECT_GT(expectEveryClassAnswersItself({"CM"}), 0);
}
