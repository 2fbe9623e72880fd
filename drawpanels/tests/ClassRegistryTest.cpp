/*
 * Registers the panel classes first, then requires the by-name check to return more than zero.
 */
#include <ZeltDrawPanels/Registration.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerZeltDrawPanelsClasses();
    EXPECT_GT(expectEveryClassAnswersItself({"ZCI"}), 0);
}
