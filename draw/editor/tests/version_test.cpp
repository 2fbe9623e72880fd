/*
 * Checks that the exported C function answers the build's ZELT_VERSION.
 */
#include <gtest/gtest.h>

extern "C" const char* ZeltDrawVersion();

TEST(ZeltDrawEditor, AnswersItsVersion)
{
    EXPECT_STREQ(ZeltDrawVersion(), ZELT_VERSION);
}
