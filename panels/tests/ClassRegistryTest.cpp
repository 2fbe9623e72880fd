/*
 * Registers the panel classes and requires that at least one was checked, so an empty registry
 * cannot pass.
 */
#include <ZeltPanels/Registration.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerZeltPanelsClasses();
    EXPECT_GT(expectEveryClassAnswersItself({"ZI"}), 0);
}
