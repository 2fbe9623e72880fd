/*
 * Checks by content, not address, that ZeltBaseVersion() answers ZELT_VERSION.
 */
#include <gtest/gtest.h>
#include <string_view>

extern "C" const char* ZeltBaseVersion();

TEST(ZeltBase, AnswersItsVersion)
{
    EXPECT_EQ(std::string_view(ZeltBaseVersion()), ZELT_VERSION);
}
