/*
 * Registers the ZeltFolio classes, then expects the registry check to count some.
 */
#include <ZeltFolio/Registration.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerZeltFolioClasses();
    EXPECT_GT(expectEveryClassAnswersItself({"ZD"}), 0);
}
