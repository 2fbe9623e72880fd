// A client written in C builds a digraph and lays it out in the test style;
// the plain interface answers where the engine would throw.
#include "gr/plain/GRBDigraph.h"
#include "gr/plain/GRDigraph.h"

#include <gtest/gtest.h>
#include <new>
#include <string>

extern "C" int layOutFromC(void);

TEST(PlainDigraph, BuildsAndLaysOutFromC)
{
    EXPECT_EQ(layOutFromC(), 0);
}

// Memory that runs out during a run (here, at the run's first yield) gives an
// answer, not an exception, in every style; the digraph can be laid out again
// and deleted afterwards.
TEST(PlainDigraph, RunningOutOfMemoryIsAnAnswer)
{
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        GRDigraph* digraph = newDigraph();
        GRBDigraph* basic = GRBDigraphCastDown(digraph);
        GRNode* a = addNode(basic);
        GRNode* b = addNode(basic);
        addEdge(basic, a, b);
        addEdge(basic, b, a);
        setLayoutStyle(digraph, style);
        setYieldFunction(digraph, [] { throw std::bad_alloc(); });
        EXPECT_EQ(layout(digraph), GR_LAYOUT_NO_MEMORY);
        setYieldFunction(digraph, nullptr);
        setNeedsRecalculation(digraph, 1);
        EXPECT_EQ(layout(digraph), GR_LAYOUT_DONE);
        deleteDigraph(digraph);
    }
}
