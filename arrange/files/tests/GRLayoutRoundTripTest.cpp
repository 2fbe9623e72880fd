// Laid-out digraphs through the model file in every style: what is written
// reads back whole, writes the same bytes and lays out again.
#include "DigraphText.h"
#include "GRTestFiles.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"
#include "gr/files/GRFileStatus.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const styleNames[] = {"hierarchical", "circular", "symmetric", "orthogonal"};

long pathCount(GRDigraph* digraph)
{
    long count = 0;
    for (GRDListOb* cell = digraph->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        count += static_cast<GREdge*>(cell->pObject())->pChildPathDigraph() ? 1 : 0;
    return count;
}

// Up to 14 nodes in a few pieces, with long edges, a self-loop, a multi-edge
// and a two-cycle now and then, so that the styles bend some edges.
void fillRandomly(GRDigraph* digraph, unsigned seed, const std::string& prefix = "n")
{
    std::mt19937 random(seed);
    const int count = std::uniform_int_distribution<int>(1, 14)(random);
    std::vector<GRNode*> nodes;
    std::uniform_int_distribution<long> size(10, 60);
    for (int i = 0; i < count; ++i)
        nodes.push_back(
            addNamedNode(digraph, (prefix + std::to_string(i)).c_str(), 0, 0, size(random), size(random)));
    auto pick
        = [&] { return nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random)]; };
    const int edges = std::uniform_int_distribution<int>(0, count * 2)(random);
    for (int i = 0; i < edges; ++i)
        digraph->addEdge(pick(), pick());
}

std::unique_ptr<GRDigraph> randomDigraph(unsigned seed, int style)
{
    auto digraph = std::make_unique<GRDigraph>(nullptr, style);
    fillRandomly(digraph.get(), seed);
    return digraph;
}

class GRLayoutRoundTrip : public testing::TestWithParam<int> { };

// Write, read and lay out three times over: each layout runs, nothing is
// lost, and the second write of a drawing read back is the same as the first.
TEST_P(GRLayoutRoundTrip, LaidOutDigraphsReadBackWholeAndLayOutToTheSameFile)
{
    const int style = GetParam();
    TempDir dir;
    int bent = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto digraph = randomDigraph(seed, style);
        ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
        bent += pathCount(digraph.get()) > 0;
        // Folding a node's children after the run puts part of the drawing in
        // a fold file beside the model file.
        if (seed % 3 == 0 && digraph->numberOfNodes() > 0)
            static_cast<GRNode*>(digraph->pNodeDList()->pFirstDListOb()->pObject())
                ->foldChildren(nullptr, nullptr, 1);
        const long nodes = digraph->numberOfNodes();
        const long edges = digraph->numberOfEdges();
        for (int round = 0; round < 3; ++round) {
            const std::string name = dir.file("laid.mdl");
            ASSERT_EQ(digraph->writeModelFile(name.c_str(), 1), GR_FILE_OK);
            const std::string before = sortedLines(nodesAndEdgesOf(digraph.get()));
            digraph = std::make_unique<GRDigraph>(nullptr, style);
            ASSERT_EQ(digraph->readModelFile(name.c_str()), GR_FILE_OK);
            ASSERT_EQ(sortedLines(nodesAndEdgesOf(digraph.get())), before);
            ASSERT_EQ(digraph->numberOfNodes(), nodes);
            ASSERT_EQ(digraph->numberOfEdges(), edges);
            // Reading puts each path's segments in chain order; from then on
            // the file stays the same.
            const std::string again = dir.file("again.mdl");
            ASSERT_EQ(digraph->writeModelFile(again.c_str(), 1), GR_FILE_OK);
            digraph = std::make_unique<GRDigraph>(nullptr, style);
            ASSERT_EQ(digraph->readModelFile(again.c_str()), GR_FILE_OK);
            const std::string third = dir.file("third.mdl");
            ASSERT_EQ(digraph->writeModelFile(third.c_str(), 1), GR_FILE_OK);
            ASSERT_EQ(readWhole(third), readWhole(again));
            digraph->pTailor()->forceRecalculation(1);
            ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
        }
    }
    EXPECT_GT(bent, 20);
}

// A copy of a laid-out digraph, paths and all, lays out as its original does.
TEST_P(GRLayoutRoundTrip, ACopyOfALaidOutDigraphLaysOutAgain)
{
    const int style = GetParam();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto digraph = randomDigraph(seed, style);
        ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
        GRDigraph copy(*digraph);
        EXPECT_EQ(copy.numberOfNodes(), digraph->numberOfNodes());
        EXPECT_EQ(copy.numberOfEdges(), digraph->numberOfEdges());
        copy.pTailor()->forceRecalculation(1);
        EXPECT_EQ(copy.layout(), GR_LAYOUT_DONE);
    }
}

// A node that holds a nested digraph: the set goes through the navigation
// file and the model files beside it, and every digraph comes back whole and
// lays out again.
TEST_P(GRLayoutRoundTrip, NestedDigraphsComeBackWholeAndLayOutAgain)
{
    const int style = GetParam();
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir dir;
        auto manager = std::make_unique<GRNavigationMgr>();
        GRDigraph* top = manager->addDigraph();
        GRDigraph* inner = manager->addDigraph();
        fillRandomly(top, seed);
        fillRandomly(inner, seed + 1000, "m");
        manager->addNavigationRelationship(
            static_cast<GRNode*>(top->pNodeDList()->pFirstDListOb()->pObject()), inner);
        for (GRDigraph* digraph : {top, inner}) {
            digraph->layoutStyle(style);
            ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
        }
        auto describeAll = [](GRNavigationMgr* set) {
            std::string text;
            for (GRDListOb* cell = set->pDigraphDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
                text += sortedLines(nodesAndEdgesOf(static_cast<GRDigraph*>(cell->pObject())));
            return text;
        };
        // The second write of what was read back is the same as the first.
        std::string written[3];
        for (int round = 0; round < 3; ++round) {
            const std::string name = dir.file("set" + std::to_string(round) + ".nav");
            const std::string prefix = "g" + std::to_string(round);
            ASSERT_EQ(manager->writeNavigationFile(name.c_str(), prefix.c_str(), ".mdl"), GR_FILE_OK);
            const std::string before = describeAll(manager.get());
            for (GRDListOb* cell = manager->pDigraphDList()->pFirstDListOb(); cell;
                 cell = cell->pNextDListOb())
                written[round] += readWhole(
                    (dir.path() / static_cast<GRDigraph*>(cell->pObject())->pNameText()->pString()).string());
            ASSERT_NE(written[round].find("// Topology"), std::string::npos);
            manager = std::make_unique<GRNavigationMgr>();
            ASSERT_EQ(manager->readNavigationFile(name.c_str()), GR_FILE_OK);
            ASSERT_EQ(manager->pDigraphDList()->itemsInDList(), 2);
            ASSERT_EQ(describeAll(manager.get()), before);
        }
        EXPECT_EQ(written[2], written[1]);
        for (GRDListOb* cell = manager->pDigraphDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* digraph = static_cast<GRDigraph*>(cell->pObject());
            digraph->pTailor()->forceRecalculation(1);
            EXPECT_EQ(digraph->layout(), GR_LAYOUT_DONE);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, GRLayoutRoundTrip, testing::Values(0, 1, 2, 3),
    [](const testing::TestParamInfo<int>& info) { return std::string(styleNames[info.param]); });

} // namespace
