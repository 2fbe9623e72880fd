/*
 * Checks the engine's C-linkage version string against ZELT_VERSION.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* ZeltArrangeEngineVersion();

TEST(ZeltArrangeEngine, AnswersItsVersion)
{
    // The view compares characters; bare pointers would compare addresses.
    EXPECT_EQ(std::string_view(ZeltArrangeEngineVersion()), ZELT_VERSION);
}
