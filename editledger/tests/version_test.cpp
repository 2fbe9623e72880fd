/*
 * Checks that the C-linkage version function returns the text of ZELT_VERSION.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* editledgerVersion();

TEST(editledger, AnswersItsVersion)
{
    EXPECT_EQ(std::string_view(editledgerVersion()), ZELT_VERSION);
}
