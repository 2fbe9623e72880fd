/*
 * Checks the text ZeltFolioVersion returns against ZELT_VERSION.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* ZeltFolioVersion();

TEST(ZeltFolio, AnswersItsVersion)
{
    // The view makes this compare characters, not pointers.
    EXPECT_EQ(std::string_view(ZeltFolioVersion()), ZELT_VERSION);
}
