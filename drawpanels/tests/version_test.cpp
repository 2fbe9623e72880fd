/*
 * Checks that the library's exported version string equals the build's ZELT_VERSION.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* ZeltDrawPanelsVersion();

TEST(ZeltDrawPanels, AnswersItsVersion)
{
    EXPECT_EQ(std::string_view(ZeltDrawPanelsVersion()), ZELT_VERSION);
}
