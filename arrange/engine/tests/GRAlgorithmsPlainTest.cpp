/*
 * Checks the free functions that take a GRDigraph pointer, once from a C caller that reports
 * success as 0 and otherwise from C++. After each call the results are read back through the
 * digraph's own methods, so both interfaces have to agree on one state.
 */
#include "GRTestGraphs.h"
#include "gr/GRExpert.h"
#include "gr/plain/GRAlgorithms.h"
#include "gr/plain/GRDigraph.h"
#include "gr/plain/GRDigraphEditing.h"

#include <gtest/gtest.h>

extern "C" int grPlainAlgorithmsFromC(void);

namespace {

TEST(GRAlgorithmsPlain, ServeCCallers)
{
    EXPECT_EQ(grPlainAlgorithmsFromC(), 0);
}

TEST(GRAlgorithmsPlain, CallTheDigraphsServices)
{
    auto graph = makeGraph("abc", "ab bc ca");
    GRDigraph* digraph = graph->digraph.get();
    GRDList cycle;
    buildCycleEdgeDList(digraph, &cycle);
    EXPECT_EQ(cycle.itemsInDList(), 1);
    EXPECT_EQ(moveDigraph(digraph, 10, 0), digraph);
    EXPECT_EQ((*graph)['a']->x(), 10);
    EXPECT_EQ(moveDigraphTo(digraph, 0, 0), digraph);
    EXPECT_EQ(digraph->pBoundingRect()->x(), 0);
    GRDigraph clip(nullptr, 0);
    GRDList nodes;
    nodes.addIntoDList(nullptr, (*graph)['a']);
    GRDList edges;
    copySelected(digraph, &nodes, &edges, &clip);
    EXPECT_EQ(clip.numberOfNodes(), 1);
    // Pasting adds the one clip node to the three already there, giving 4. Clearing then takes out
    // the original a, which nodes still lists, leaving 3.
    pasteSelected(digraph, &clip, 50, 50, nullptr, nullptr);
    EXPECT_EQ(digraph->numberOfNodes(), 4);
    clearSelected(digraph, &nodes, &edges);
    EXPECT_EQ(digraph->numberOfNodes(), 3);
    EXPECT_EQ(validTopology(digraph), 1);
}

TEST(GRAlgorithmsPlain, CopyKeepsTheSettingsOfEveryStyle)
{
    auto graph = makeGraph("ab", "ab");
    GRDigraph* digraph = graph->digraph.get();
    digraph->layoutStyle(GR_STYLE_CIRCULAR);
    // The choice is set while the circular style is current, and the style is changed before
    // copying, so a copy of only the current style's settings would lose the 2.
    digraph->pExpert()->stChoice(2);
    digraph->layoutStyle(GR_STYLE_HIERARCHICAL);
    GRDigraph* copy = newDigraph();
    GRDigraphVCopy(copy, digraph);
    copy->layoutStyle(GR_STYLE_CIRCULAR);
    EXPECT_EQ(copy->pExpert()->stChoice(), 2);
    deleteDigraph(copy);
}

} // namespace
