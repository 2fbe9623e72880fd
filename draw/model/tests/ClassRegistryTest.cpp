/*
 * Registers the model classes and requires the by-name check to cover at least one.
 */
#include <ZeltDraw/Registration.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerZeltDrawModelClasses();
    EXPECT_GT(expectEveryClassAnswersItself({"ZC", "SH"}), 0);
}
