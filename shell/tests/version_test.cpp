/*
 * Checks the C-linkage version string against ZELT_VERSION.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* ZeltShellVersion();

TEST(ZeltShell, AnswersItsVersion)
{
    // The view makes this compare characters, not addresses.
    EXPECT_EQ(std::string_view(ZeltShellVersion()), ZELT_VERSION);
}
