/*
 * Checks that the library's version text equals the ZELT_VERSION this test is built with.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* ZeltArrangeVersion();

TEST(ZeltArrange, AnswersItsVersion)
{
    EXPECT_EQ(std::string_view(ZeltArrangeVersion()), ZELT_VERSION);
}
