/*
 * Runs the layout steps one after another on 300 generated digraphs and checks properties of the
 * result instead of fixed coordinates. Each round builds a LevelFixture, drives its view from
 * makeAcyclic to positionFinal, then walks the edges and levels. The steps build on each other's
 * state, so their order is part of what is tested. The fixed seed makes a failing round
 * repeatable, and the trace names it.
 */
#include "GRHLevelFixture.h"
#include "gr/GRDListRange.h"
#include "gr/GRPathDigraph.h"
#include "gr/hierarchical/GRHTailor.h"

#include <gtest/gtest.h>
#include <random>

namespace {

int levelNumber(GRNode* node)
{
    GRHLevel* level = static_cast<GRHNode*>(node->pHNode())->pHLevel();
    return level ? level->number() : -1;
}

} // namespace

// The level, crossing and coordinate steps in the run's order, on seeded
// random digraphs with cycles, parallel edges and loose nodes: afterwards
// every segment joins neighbouring levels downward, every node sits on its
// level's line, and no two nodes of a level overlap.
TEST(GRHLevelStepsPropertyTest, RandomDigraphsBecomeProperLayeredDrawings)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int count = 1 + static_cast<int>(random() % 30);
        std::vector<std::pair<int, int>> arcs;
        const int edges = static_cast<int>(random() % (2 * count + 1));
        for (int i = 0; i < edges; ++i) {
            const int a = static_cast<int>(random() % count);
            // Equal ends are dropped, so there are no self loops; a single node therefore ends up
            // with no arcs at all.
            const int b = static_cast<int>(random() % count);
            if (a != b)
                arcs.emplace_back(a, b);
        }
        LevelFixture f(count, arcs, 10 + static_cast<long>(random() % 30));
        GRHDigraph* view = f.view();
        // Even rounds run with the setting at 0 and odd rounds with 1, so both get 150 digraphs.
        view->pExpert()->highQuality(static_cast<int>(round % 2));
        view->setDefaultParameters();
        view->makeAcyclic();
        view->connectPaths();
        view->partition();
        view->positionDraft();
        view->minimizeEdgeCrossings();
        view->positionFinal();
        SCOPED_TRACE(round);

        // An edge with a child path is judged by the path's edges, since the edge itself may span
        // several levels; an edge without one must join neighbours directly.
        auto segments = [&](auto check) {
            for (GREdge* edge : GRDListObjects<GREdge>(*f.digraph.pEdgeDList())) {
                if (GRPathDigraph* path = edge->pChildPathDigraph()) {
                    for (GREdge* segment : GRDListObjects<GREdge>(*path->pEdgeDList()))
                        check(segment);
                } else {
                    check(edge);
                }
            }
        };
        segments([&](GREdge* edge) {
            EXPECT_EQ(levelNumber(edge->pToNode()) - levelNumber(edge->pFromNode()), 1);
        });
        for (GRHLevel* level : GRDListObjects<GRHLevel>(*view->pHLevelDList())) {
            GRNode* previous = nullptr;
            for (GRNode* node : GRDListObjects<GRNode>(*level->pHNodeDList())) {
                if (previous) {
                    EXPECT_EQ(node->y(), previous->y());
                    // Equality is allowed: neighbours may touch but not overlap.
                    EXPECT_LE(previous->right(), node->left());
                }
                previous = node;
            }
        }
        for (GRNode* node : f.nodes)
            EXPECT_GE(levelNumber(node), 0);
    }
}
