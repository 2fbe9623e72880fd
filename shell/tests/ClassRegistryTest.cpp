/*
 * Registers the shell classes first, then requires the registry check to return more than zero.
 */
#include <ZeltShell/Registration.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerZeltShellClasses();
    EXPECT_GT(expectEveryClassAnswersItself({"ZA"}), 0);
}
