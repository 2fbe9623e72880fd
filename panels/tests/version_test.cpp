/*
 * Checks the version string answered against the build's ZELT_VERSION, by text.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* ZeltPanelsVersion();

TEST(ZeltPanels, AnswersItsVersion)
{
    EXPECT_EQ(std::string_view(ZeltPanelsVersion()), ZELT_VERSION);
}
