/*
 * Builds random layered digraphs from fixed seeds, runs a first crossing reduction on them and
 * then checks what refineLevelOrders may change. RandomLayers holds only ids, rows and arcs; each
 * laidOut call turns them into a fresh LevelFixture, so tests can compare two runs or read values
 * before and after refining. The checks cover the crossing count, the members and spacing of each
 * level, repeatability and the place of a constrained node.
 */
#include "GRHLevelFixture.h"
#include "gr/hierarchical/GRHTailor.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// A seeded random layered digraph: rows of nodes in a shuffled order, edges
// mostly between neighbouring rows, some reaching two rows down, some twice.
struct RandomLayers {
    std::vector<std::vector<int>> rows;
    std::vector<std::pair<int, int>> arcs;
    int count = 0;

    // Ids are handed out row by row before the shuffle, and arcs store ids, so shuffling changes
    // only the starting order and never what an arc joins. Every row gets at least one node, which
    // keeps the size() - 1 bounds and front() valid. The standard leaves the distributions'
    // algorithms open, so a seed may give another digraph with another library.
    explicit RandomLayers(unsigned seed)
    {
        std::mt19937 random(seed);
        const int levels = std::uniform_int_distribution<int>(2, 6)(random);
        for (int level = 0; level < levels; ++level) {
            rows.emplace_back();
            const int width = std::uniform_int_distribution<int>(1, 9)(random);
            for (int i = 0; i < width; ++i)
                rows.back().push_back(count++);
        }
        for (int level = 0; level + 1 < levels; ++level) {
            const auto& here = rows[std::size_t(level)];
            const auto& next = rows[std::size_t(level) + 1];
            // Two rows of one node give 2 * 3 / 2 = 3, so the upper bound never falls below the
            // lower bound of 1.
            const int edges
                = std::uniform_int_distribution<int>(1, int(here.size() + next.size()) * 3 / 2)(random);
            for (int e = 0; e < edges; ++e) {
                const int a = here[std::uniform_int_distribution<std::size_t>(0, here.size() - 1)(random)];
                const int b = next[std::uniform_int_distribution<std::size_t>(0, next.size() - 1)(random)];
                arcs.emplace_back(a, b);
                if (e % 7 == 3)
                    arcs.emplace_back(a, b);
                if (e % 5 == 4 && level + 2 < levels) {
                    const auto& below = rows[std::size_t(level) + 2];
                    arcs.emplace_back(
                        a, below[std::uniform_int_distribution<std::size_t>(0, below.size() - 1)(random)]);
                }
            }
        }
        for (auto& row : rows)
            std::shuffle(row.begin(), row.end(), random);
    }

    std::unique_ptr<LevelFixture> laidOut(const std::vector<int>& fixed = {}) const
    {
        auto f = std::make_unique<LevelFixture>(count, arcs);
        // The constraint is set before the rows are placed, so the first reduction already runs
        // with it.
        for (int i : fixed)
            f->node(i)->pHConstraint()->setConstrained(4);
        f->placeRows(rows);
        f->view()->decreaseEdgeCrossingsHighQuality();
        return f;
    }
};

// Node indices, unlike node pointers, can be compared between two fixtures.
std::vector<std::vector<int>> orders(LevelFixture& f, std::size_t levels)
{
    std::vector<std::vector<int>> result;
    for (std::size_t level = 0; level < levels; ++level)
        result.push_back(f.order(int(level)));
    return result;
}

} // namespace

// With the search (high quality) and with the neighbour swaps alone (draft).
class GRHOrderRefinementSearchTest : public ::testing::TestWithParam<bool> { };

TEST_P(GRHOrderRefinementSearchTest, NeverAddsCrossingsAndKeepsLevelsApart)
{
    long scheduled = 0;
    long refined = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const RandomLayers layers(seed);
        auto f = layers.laidOut();
        const long before = f->view()->numberOfCrossings();
        f->view()->refineLevelOrders(GetParam());
        const long after = f->view()->numberOfCrossings();
        EXPECT_LE(after, before);
        // A refinement that did nothing would pass the check for each seed; only the totals over
        // all 60 show that it gains something.
        scheduled += before;
        refined += after;
        for (std::size_t level = 0; level < layers.rows.size(); ++level) {
            std::vector<int> order = f->order(int(level));
            std::vector<int> members = layers.rows[level];
            // Sorting both sides leaves the order free but catches a node that is lost, doubled or
            // moved to another level.
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            std::sort(members.begin(), members.end());
            EXPECT_EQ(sorted, members);
            for (std::size_t i = 1; i < order.size(); ++i)
                EXPECT_LE(
                    f->nodes[std::size_t(order[i - 1])]->right(), f->nodes[std::size_t(order[i])]->left());
        }
    }
    // The phase earns its keep on these digraphs.
    EXPECT_LT(refined, scheduled);
}

INSTANTIATE_TEST_SUITE_P(Search, GRHOrderRefinementSearchTest, ::testing::Bool());

TEST(GRHOrderRefinementTest, SameDigraphSameOrders)
{
    for (unsigned seed : {3u, 17u, 42u}) {
        const RandomLayers layers(seed);
        auto first = layers.laidOut();
        auto second = layers.laidOut();
        first->view()->refineLevelOrders();
        second->view()->refineLevelOrders();
        EXPECT_EQ(orders(*first, layers.rows.size()), orders(*second, layers.rows.size()));
    }
}

TEST(GRHOrderRefinementTest, NodesFixedAcrossTheFlowKeepTheirPlaces)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const RandomLayers layers(seed);
        const int pinned = layers.rows.back().front();
        auto f = layers.laidOut({pinned});
        // Read after the first reduction, which may itself have reordered this row, so only the
        // refinement is measured.
        const std::vector<int> before = f->order(int(layers.rows.size()) - 1);
        const long x = f->nodes[std::size_t(pinned)]->x();
        f->view()->refineLevelOrders();
        const std::vector<int> after = f->order(int(layers.rows.size()) - 1);
        EXPECT_EQ(std::find(after.begin(), after.end(), pinned) - after.begin(),
            std::find(before.begin(), before.end(), pinned) - before.begin());
        EXPECT_EQ(f->nodes[std::size_t(pinned)]->x(), x);
    }
}
