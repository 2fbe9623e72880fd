// A client written in C builds a digraph and lays it out in the test style.
#include <gtest/gtest.h>

extern "C" int layOutFromC(void);

TEST(PlainDigraph, BuildsAndLaysOutFromC)
{
    EXPECT_EQ(layOutFromC(), 0);
}
