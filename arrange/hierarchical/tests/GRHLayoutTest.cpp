#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLayered.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

namespace {

struct Built {
    GRDigraph digraph{nullptr, 0};
    std::vector<GRNode*> nodes;
    std::vector<GREdge*> edges;

    Built(int n, const std::vector<std::pair<int, int>>& arcs)
    {
        for (int i = 0; i < n; ++i)
            nodes.push_back(digraph.addNode());
        for (auto [a, b] : arcs)
            edges.push_back(digraph.addEdge(nodes[a], nodes[b]));
    }
    GRHTailor* tailor() { return pHTailor(pIHDigraph(&digraph)); }
    long level(int i) { return pIHNode(nodes[i])->level(); }
    std::vector<GRNode*> bends(int e)
    {
        std::vector<GRNode*> result;
        GRPathDigraph* path = edges[e]->pChildPathDigraph();
        if (!path)
            return result;
        path->sortNodes();
        for (GRDListOb* c = path->pNodeDList()->pFirstDListOb(); c; c = c->pNextDListOb())
            result.push_back(static_cast<GRNode*>(c->pObject()));
        return result;
    }
    std::vector<std::pair<long, long>> centres()
    {
        std::vector<std::pair<long, long>> result;
        for (GRNode* node : nodes)
            result.emplace_back(node->x(), node->y());
        return result;
    }
};

// Every node lies on the line of its level, and no two nodes of a level
// overlap.
void expectLevelledWithoutOverlaps(Built& b)
{
    std::map<long, std::vector<GRNode*>> byLevel;
    std::map<long, long> line;
    for (std::size_t i = 0; i < b.nodes.size(); ++i) {
        const long level = b.level(static_cast<int>(i));
        ASSERT_GE(level, 0);
        byLevel[level].push_back(b.nodes[i]);
        const auto [it, fresh] = line.emplace(level, b.nodes[i]->y());
        EXPECT_EQ(it->second, b.nodes[i]->y()) << "level " << level;
    }
    long previous = 1L << 40;
    for (const auto& [level, y] : line) {
        EXPECT_LT(y, previous);
        previous = y;
    }
    for (auto& [level, row] : byLevel) {
        std::sort(row.begin(), row.end(), [](GRNode* a, GRNode* c) { return a->x() < c->x(); });
        for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_LE(row[i - 1]->right(), row[i]->left()) << "level " << level;
    }
}

TEST(GRHLayoutTest, ChainStandsOnOneLineAndTheLongEdgeBends)
{
    Built b(3, {{0, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(b.digraph.layout(), 6);
    EXPECT_EQ(b.level(0), 0);
    EXPECT_EQ(b.level(1), 1);
    EXPECT_EQ(b.level(2), 2);
    EXPECT_EQ(b.nodes[0]->y(), 0);
    // 40-high nodes 24 apart.
    EXPECT_EQ(b.nodes[1]->y(), -64);
    EXPECT_EQ(b.nodes[2]->y(), -128);
    ASSERT_EQ(b.bends(2).size(), 1u);
    EXPECT_EQ(b.bends(2)[0]->y(), -64);
    EXPECT_TRUE(b.bends(0).empty());
    expectLevelledWithoutOverlaps(b);
    EXPECT_EQ(b.digraph.layout(), 7);
}

TEST(GRHLayoutTest, CyclesPointDownExceptTheTurnedEdgesWhichKeepTheirDirection)
{
    Built b(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2, 1}});
    ASSERT_EQ(b.digraph.layout(), 6);
    int up = 0;
    for (GREdge* edge : b.edges) {
        EXPECT_FALSE(edge->reversed());
        if (pIHNode(edge->pFromNode())->level() > pIHNode(edge->pToNode())->level())
            ++up;
        else
            EXPECT_LT(pIHNode(edge->pFromNode())->level(), pIHNode(edge->pToNode())->level());
    }
    EXPECT_EQ(up, 2);
    EXPECT_EQ(b.edges[3]->pFromNode(), b.nodes[3]);
    expectLevelledWithoutOverlaps(b);
}

TEST(GRHLayoutTest, FourOrientationsDrawTheSamePictureTurned)
{
    const std::vector<std::pair<int, int>> arcs{{0, 1}, {0, 2}, {1, 3}, {2, 3}, {0, 3}, {3, 4}, {1, 4}};
    Built down(5, arcs);
    down.digraph.layout();
    const auto base = down.centres();
    struct Case {
        int orientation;
        std::pair<long, long> (*turn)(std::pair<long, long>);
    };
    const Case cases[] = {
        {GR_BOTTOM_TO_TOP,
            [](std::pair<long, long> p) {
                return std::pair{p.first, -p.second};
            }},
        {GR_LEFT_TO_RIGHT,
            [](std::pair<long, long> p) {
                return std::pair{-p.second, p.first};
            }},
        {GR_RIGHT_TO_LEFT,
            [](std::pair<long, long> p) {
                return std::pair{p.second, p.first};
            }},
    };
    for (const Case& c : cases) {
        Built turned(5, arcs);
        turned.tailor()->hlevelOrientation(c.orientation);
        ASSERT_EQ(turned.digraph.layout(), 6);
        const auto got = turned.centres();
        for (std::size_t i = 0; i < base.size(); ++i)
            EXPECT_EQ(got[i], c.turn(base[i])) << "orientation " << c.orientation << " node " << i;
    }
}

TEST(GRHLayoutTest, JustificationFollowsTheCallersFrame)
{
    for (int orientation : {GR_TOP_TO_BOTTOM, GR_BOTTOM_TO_TOP}) {
        Built b(3, {{0, 1}, {0, 2}});
        b.nodes[2]->resize(40, 80);
        b.tailor()->hlevelOrientation(orientation);
        b.tailor()->hlevelJustification(GR_TOP_JUSTIFIED);
        ASSERT_EQ(b.digraph.layout(), 6);
        EXPECT_EQ(b.nodes[1]->top(), b.nodes[2]->top()) << orientation;
        EXPECT_EQ(b.tailor()->hlevelJustification(), GR_TOP_JUSTIFIED);
    }
}

TEST(GRHLayoutTest, SelfLoopsAndParallelEdgesAreDrawnApart)
{
    Built b(2, {{0, 1}, {0, 1}, {0, 0}});
    ASSERT_EQ(b.digraph.layout(), 6);
    ASSERT_EQ(b.bends(0).size(), 1u);
    ASSERT_EQ(b.bends(1).size(), 1u);
    EXPECT_NE(b.bends(0)[0]->x(), b.bends(1)[0]->x());
    const auto loop = b.bends(2);
    ASSERT_EQ(loop.size(), 2u);
    for (GRNode* bend : loop)
        EXPECT_GT(bend->x(), b.nodes[0]->right());
    EXPECT_EQ(b.edges[2]->pFromNode(), b.nodes[0]);
}

TEST(GRHLayoutTest, EmptyAndSingleNodeDigraphs)
{
    Built none(0, {});
    EXPECT_EQ(none.digraph.layout(), 6);
    Built one(1, {});
    EXPECT_EQ(one.digraph.layout(), 6);
    EXPECT_EQ(one.level(0), 0);
}

TEST(GRHLayoutTest, CrossingCountsOfTwoLevels)
{
    struct Case {
        std::vector<std::pair<int, int>> edges;
        int lower;
        long crossings;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{{0, 0}, {1, 1}}, 2, 0},
        {{{0, 1}, {1, 0}}, 2, 1},
        {{{0, 1}, {0, 0}}, 2, 0},
        {{{0, 2}, {1, 1}, {2, 0}}, 3, 3},
        {{{0, 1}, {1, 1}}, 2, 0},
        {{{0, 3}, {1, 0}, {1, 1}, {2, 2}, {2, 0}}, 4, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grh::countCrossings(c.edges, c.lower), c.crossings);
}

Built randomDigraph(unsigned seed)
{
    std::mt19937 random(seed);
    const int n = static_cast<int>(random() % 30);
    std::vector<std::pair<int, int>> arcs;
    if (n > 0) {
        const int m = static_cast<int>(random() % (2 * n + 1));
        for (int i = 0; i < m; ++i)
            arcs.emplace_back(static_cast<int>(random() % n), static_cast<int>(random() % n));
    }
    Built b(n, arcs);
    for (GRNode* node : b.nodes)
        node->resize(10 + static_cast<long>(random() % 60), 10 + static_cast<long>(random() % 60));
    return b;
}

TEST(GRHLayoutTest, RandomDigraphsAreLevelledWithoutOverlapsTheSameEveryRun)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Built first = randomDigraph(seed);
        ASSERT_EQ(first.digraph.layout(), 6) << seed;
        expectLevelledWithoutOverlaps(first);
        Built second = randomDigraph(seed);
        second.digraph.layout();
        EXPECT_EQ(first.centres(), second.centres()) << seed;
        if (HasFailure())
            FAIL() << "seed " << seed;
    }
}

} // namespace
