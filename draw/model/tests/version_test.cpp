/*
 * Compares the characters behind the returned C pointer with ZELT_VERSION.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* ZeltDrawVersion();

TEST(ZeltDraw, AnswersItsVersion)
{
    EXPECT_EQ(std::string_view(ZeltDrawVersion()), ZELT_VERSION);
}
