/*
 * Calls a function with C linkage and expects it to return 1.
 */
#include <gtest/gtest.h>

extern "C" int layeredDataDefaultsFromC(void);

namespace {

TEST(GRHPlainTest, NullObjectsGiveTheDefaultsFromC)
{
    EXPECT_EQ(layeredDataDefaultsFromC(), 1);
}

} // namespace
