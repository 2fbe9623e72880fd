/*
 * Compares pfVersion's characters, not its pointer, with the ZELT_VERSION macro.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* pfVersion();

TEST(pf, AnswersItsVersion)
{
    EXPECT_EQ(std::string_view(pfVersion()), ZELT_VERSION);
}
