/*
 * Registers the classes, then requires the check by name to count at least one.
 */
#include <gtest/gtest.h>
#include <proseedit/Registration.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerProseEditClasses();
    EXPECT_GT(expectEveryClassAnswersItself({"TC"}), 0);
}
