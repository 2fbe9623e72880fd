/*
 * Checks that the library's C function returns the text of ZELT_VERSION.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* proseeditVersion();

TEST(proseedit, AnswersItsVersion)
{
    EXPECT_EQ(std::string_view(proseeditVersion()), ZELT_VERSION);
}
