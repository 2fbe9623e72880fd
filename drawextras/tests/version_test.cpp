/*
 * Compares the version string the library exports with the build's ZELT_VERSION.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* ZeltDrawExtrasVersion();

TEST(ZeltDrawExtras, AnswersItsVersion)
{
    EXPECT_EQ(std::string_view(ZeltDrawExtrasVersion()), ZELT_VERSION);
}
