/*
 * Fills the class registry, then checks the classes selected by "ZCP".
 */
#include <ZeltDrawExtras/Registration.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerZeltDrawExtrasClasses();
    // A result of 0 fails.
    EXPECT_GT(expectEveryClassAnswersItself({"ZCP"}), 0);
}
