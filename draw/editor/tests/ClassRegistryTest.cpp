/*
 * Registers the editor's classes before checking them; a result of zero fails too.
 */
#include <ZeltDraw/EditorRegistration.h>
#include <gtest/gtest.h>
#include <testsupport/ClassRegistry.h>

TEST(ClassRegistry, EveryClassMadeByNameAnswersItsOwnClass)
{
    registerZeltDrawEditorClasses();
    EXPECT_GT(expectEveryClassAnswersItself({"ZC", "SH"}), 0);
}
