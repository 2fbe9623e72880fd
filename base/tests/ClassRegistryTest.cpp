/*
 * Registers the ZeltBase classes first, then requires the "ZG" check to cover at least one.
 */
#include <ZeltBase/Registration.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerZeltBaseClasses();
    EXPECT_GT(expectEveryClassAnswersItself({"ZG"}), 0);
}
