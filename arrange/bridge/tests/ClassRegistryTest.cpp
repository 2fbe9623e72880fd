/*
 * Registers the canvas classes, then expects the registry check to count at least one.
 */
#include <ZeltArrange/ZCLCleanUp.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerZeltArrangeClasses();
    EXPECT_GT(expectEveryClassAnswersItself({"ZCL"}), 0);
}
