/*
 * Runs whole layouts and checks the result through levels, bend nodes and centres. The digraphs
 * keep their levels after layout(), which the level queries depend on. A shared check compares
 * levels with y positions and tests node pairs for overlap; it works in the default top-down
 * orientation, where later levels have smaller y. The random test uses it on seeded digraphs and
 * compares the centres of two equal builds.
 */
#include "GRHKeptLevels.h"
#include "GRLayoutFault.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPad.h"
#include "gr/GRPathDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Built : GRHKeptLevels {
    using GRHKeptLevels::GRHKeptLevels;
    GRHTailor* tailor() { return pHTailor(pIHDigraph(&digraph)); }
    long level(int i) { return levelOf(nodes[i]); }
    // Gives -1 for a node without a level, which cannot be mistaken for a real one since numbering
    // starts at 0.
    static long levelOf(GRNode* node)
    {
        GRHLevel* level = pIHNode(node)->pHLevel();
        return level ? level->number() : -1;
    }
    // An edge without a path digraph was drawn straight and gives an empty list. The path's nodes
    // are sorted before the list is read, so callers can index into it.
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
    // Centres come in node order, so two digraphs built alike can be compared entry by entry.
    std::vector<std::pair<long, long>> centres()
    {
        std::vector<std::pair<long, long>> result;
        for (GRNode* node : nodes)
            result.emplace_back(node->x(), node->y());
        return result;
    }
};

// Every node with edges lies on the line of its level, a later level lies
// lower (seen along the edges, as the levels of separate pieces stand side
// by side), and no two nodes overlap. Nodes without edges gathered into a
// piece of their own are tiled there without levels.
void expectLevelledWithoutOverlaps(Built& b)
{
    std::map<long, long> line;
    for (std::size_t i = 0; i < b.nodes.size(); ++i) {
        const long level = b.level(static_cast<int>(i));
        if (level < 0) {
            EXPECT_TRUE(b.nodes[i]->isDisconnected()) << "node " << i;
            continue;
        }
        // emplace keeps the first y stored for a level and returns that entry for later nodes, so
        // they are compared with the first node seen there.
        const auto [it, fresh] = line.emplace(level, b.nodes[i]->y());
        EXPECT_EQ(it->second, b.nodes[i]->y()) << "level " << level;
    }
    for (GREdge* edge : b.edges) {
        const long from = Built::levelOf(edge->pFromNode());
        const long to = Built::levelOf(edge->pToNode());
        if (from >= 0 && to >= 0 && from != to) {
            // Two comparisons that must agree, so one line covers both directions: an edge from
            // level 0 to 2 must start higher, one from 2 to 0 must not.
            EXPECT_EQ(from<to, edge->pFromNode()->y()> edge->pToNode()->y()) << from << " " << to;
        }
    }
    for (std::size_t i = 0; i < b.nodes.size(); ++i) {
        for (std::size_t j = i + 1; j < b.nodes.size(); ++j) {
            GRNode* p = b.nodes[i];
            GRNode* q = b.nodes[j];
            // Touching borders count as apart. As y grows upwards, a top at or under the other's
            // bottom means one node lies wholly below.
            const bool apart = p->right() <= q->left() || q->right() <= p->left() || p->top() <= q->bottom()
                || q->top() <= p->bottom();
            EXPECT_TRUE(apart) << "nodes " << i << " and " << j;
        }
    }
}

TEST(GRHLayoutTest, ChainStandsOnOneLineAndTheLongEdgeBends)
{
    Built b(3, {{0, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(b.level(0), 0);
    EXPECT_EQ(b.level(1), 1);
    EXPECT_EQ(b.level(2), 2);
    EXPECT_EQ(b.nodes[0]->y(), 0);
    // 40-high nodes 24 apart.
    EXPECT_EQ(b.nodes[1]->y(), -64);
    EXPECT_EQ(b.nodes[2]->y(), -128);
    // The edge 0->2 passes level 1 alone, so it gets a single bend, on that level's line.
    ASSERT_EQ(b.bends(2).size(), 1u);
    EXPECT_EQ(b.bends(2)[0]->y(), -64);
    EXPECT_TRUE(b.bends(0).empty());
    expectLevelledWithoutOverlaps(b);
    // Nothing has changed since the first run, so the second one has no work to do.
    EXPECT_EQ(b.digraph.layout(), GR_LAYOUT_UNCHANGED);
}

TEST(GRHLayoutTest, CyclesPointDownExceptTheTurnedEdgesWhichKeepTheirDirection)
{
    Built b(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2, 1}});
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    int up = 0;
    for (GREdge* edge : b.edges) {
        // Edges turned to break cycles have to be turned back before layout() returns.
        EXPECT_FALSE(edge->reversed());
        if (Built::levelOf(edge->pFromNode()) > Built::levelOf(edge->pToNode()))
            ++up;
        else
            EXPECT_LT(Built::levelOf(edge->pFromNode()), Built::levelOf(edge->pToNode()));
    }
    // With 0, 1, 2 and 3 on successive levels, 3->0 and 2->1 are the edges that run up.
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
        // Maps a centre of the top-down picture to its place in the turned one. The lambdas below
        // capture nothing, so they convert to this plain function pointer.
        std::pair<long, long> (*turn)(std::pair<long, long>);
    };
    const Case cases[] = {
        {GR_BOTTOM_TO_TOP,
            [](std::pair<long, long> p) {
                return std::pair{p.first, -p.second};
            }},
        {GR_LEFT_TO_RIGHT,
            [](std::pair<long, long> p) {
                // A node one level down at (10, -64) goes to (64, 10), so later levels lie further
                // right.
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
        ASSERT_EQ(turned.digraph.layout(), GR_LAYOUT_DONE);
        const auto got = turned.centres();
        for (std::size_t i = 0; i < base.size(); ++i)
            EXPECT_EQ(got[i], c.turn(base[i])) << "orientation " << c.orientation << " node " << i;
    }
}

TEST(GRHLayoutTest, JustificationFollowsTheCallersFrame)
{
    for (int orientation : {GR_TOP_TO_BOTTOM, GR_BOTTOM_TO_TOP}) {
        Built b(3, {{0, 1}, {0, 2}});
        // Two heights are needed on one level: with equal ones the tops would meet under every
        // justification. At heights 40 and 80, aligned tops put the taller node's centre 20 lower.
        b.nodes[2]->resize(40, 80);
        b.tailor()->hlevelOrientation(orientation);
        b.tailor()->hlevelJustification(GR_TOP_JUSTIFIED);
        ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
        EXPECT_EQ(b.nodes[1]->top(), b.nodes[2]->top()) << orientation;
        // The setting must still read as the caller gave it, whatever the layout does with it for
        // the upward orientation.
        EXPECT_EQ(b.tailor()->hlevelJustification(), GR_TOP_JUSTIFIED);
    }
}

TEST(GRHLayoutTest, SelfLoopsAndParallelEdgesAreDrawnApart)
{
    Built b(2, {{0, 1}, {0, 1}, {0, 0}});
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    // The two parallel edges leave their source side by side.
    GRPathDigraph* first = b.edges[0]->pChildPathDigraph();
    GRPathDigraph* second = b.edges[1]->pChildPathDigraph();
    // Both pointers are followed below, so the test stops here if either is null.
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    // The pads compared are those at the source end, on the first piece of each path.
    EXPECT_NE(
        first->pSourceEdge()->pFromPad()->pPoint()->x(), second->pSourceEdge()->pFromPad()->pPoint()->x());
    // The loop goes down to the level below and back.
    const auto loop = b.bends(2);
    ASSERT_EQ(loop.size(), 3u);
    for (GRNode* bend : loop)
        EXPECT_LT(bend->y(), b.nodes[0]->y());
    EXPECT_EQ(b.edges[2]->pFromNode(), b.nodes[0]);
}

// Every piece of a bent edge, cut level by level or copied from the route of
// the edge it runs beside, is named as one copy of the edge it came from.
TEST(GRHLayoutTest, ThePiecesOfABentEdgeAreNamedAsOneCopyOfIt)
{
    Built b(4, {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {0, 3}, {1, 1}});
    // Names are set before the layout, as the pieces take theirs when the path is built.
    for (std::size_t i = 0; i < b.edges.size(); ++i)
        b.edges[i]->pNameText()->pString(("e" + std::to_string(i)).c_str());
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    // e4 runs beside e3 and takes its route.
    const std::pair<std::size_t, std::string> bent[]
        = {{3, "Copy Of e3"}, {4, "Copy Of e3"}, {5, "Copy Of e5"}};
    for (const auto& [i, name] : bent) {
        SCOPED_TRACE(i);
        GRPathDigraph* path = b.edges[i]->pChildPathDigraph();
        ASSERT_NE(path, nullptr);
        // 0->3 passes levels 1 and 2, so two bends cut it into three pieces.
        ASSERT_GE(path->numberOfEdges(), 3);
        for (GRDListOb* c = path->pEdgeDList()->pFirstDListOb(); c; c = c->pNextDListOb())
            EXPECT_STREQ(static_cast<GREdge*>(c->pObject())->pNameText()->pString(), name.c_str());
    }
}

TEST(GRHLayoutTest, EmptyAndSingleNodeDigraphs)
{
    Built none(0, {});
    EXPECT_EQ(none.digraph.layout(), GR_LAYOUT_DONE);
    Built one(1, {});
    EXPECT_EQ(one.digraph.layout(), GR_LAYOUT_DONE);
    // A lone node still gets level 0, not the -1 of a node without a level.
    EXPECT_EQ(one.level(0), 0);
}

Built randomDigraph(unsigned seed)
{
    std::mt19937 random(seed);
    const int n = static_cast<int>(random() % 30);
    std::vector<std::pair<int, int>> arcs;
    // With no nodes the remainder by n would divide by zero, so arcs are drawn only from one node
    // on. Self-loops and parallel arcs may come up.
    if (n > 0) {
        const int m = static_cast<int>(random() % (2 * n + 1));
        // C++ leaves the order of the two draws to the compiler, so a seed can give other arcs
        // elsewhere, but the same ones in both builds of one run.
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
        // No layout() call is made on this digraph here; layoutFault has to leave it laid out for
        // the checks that follow.
        ASSERT_EQ(layoutFault(first.digraph), "") << seed;
        expectLevelledWithoutOverlaps(first);
        Built second = randomDigraph(seed);
        second.digraph.layout();
        EXPECT_EQ(first.centres(), second.centres()) << seed;
        // Failed expectations in the helper do not end the loop by themselves; this stops at the
        // first bad seed and names it.
        if (HasFailure())
            FAIL() << "seed " << seed;
    }
}

} // namespace
