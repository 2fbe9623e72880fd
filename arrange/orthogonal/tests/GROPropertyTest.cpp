// Seeded random digraphs of up to 60 nodes whose degree is capped at 4 or 8:
// every run keeps what every style keeps, with nodes grown but never shrunk,
// leaves an orthogonal drawing whose edges cross no nodes, and compression
// never makes it larger.
#include "GRLayoutFault.h"
#include "GRODrawingChecks.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROTailor.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct RandomDigraph {
    int nodes;
    std::vector<std::pair<int, int>> arcs;
    std::vector<std::pair<long, long>> sizes;
};

// A spanning tree where the degree cap allows, then extra edges up to about
// 1.4 per node; sizes from 0 to 80 so that some boxes are smaller than a row.
RandomDigraph randomDigraph(unsigned seed, int maxDegree)
{
    std::mt19937 random(seed);
    RandomDigraph g;
    g.nodes = std::uniform_int_distribution<int>(1, 60)(random);
    std::vector<int> degree(std::size_t(g.nodes), 0);
    auto pick = [&] { return std::uniform_int_distribution<int>(0, g.nodes - 1)(random); };
    auto join = [&](int a, int b) {
        if (a == b || degree[std::size_t(a)] >= maxDegree || degree[std::size_t(b)] >= maxDegree)
            return;
        ++degree[std::size_t(a)];
        ++degree[std::size_t(b)];
        g.arcs.emplace_back(a, b);
    };
    for (int i = 1; i < g.nodes; ++i)
        join(std::uniform_int_distribution<int>(0, i - 1)(random), i);
    const int extra = g.nodes * 2 / 5;
    for (int tries = 0; tries < extra * 4 && int(g.arcs.size()) < g.nodes - 1 + extra; ++tries)
        join(pick(), pick());
    std::uniform_int_distribution<long> size(0, 80);
    for (int i = 0; i < g.nodes; ++i)
        g.sizes.emplace_back(size(random), size(random));
    return g;
}

struct Drawing {
    explicit Drawing(const RandomDigraph& g, int compressions)
    {
        digraph.layoutStyle(GR_STYLE_ORTHOGONAL);
        static_cast<GRODigraph*>(digraph.pODigraph())->pOTailor()->numberOfCompressions(compressions);
        std::vector<GRNode*> nodes;
        for (int i = 0; i < g.nodes; ++i) {
            GRNode* node = digraph.addNode();
            node->resize(g.sizes[std::size_t(i)].first, g.sizes[std::size_t(i)].second);
            node->pNameText()->pString(("n" + std::to_string(i)).c_str());
            nodes.push_back(node);
        }
        for (auto [a, b] : g.arcs)
            digraph.addEdge(nodes[std::size_t(a)], nodes[std::size_t(b)]);
    }
    GRDigraph digraph{nullptr, 3};
};

class GROPropertyTest : public testing::TestWithParam<int> { };

TEST_P(GROPropertyTest, RandomDigraphsGiveCleanDrawingsThatCompressionDoesNotEnlarge)
{
    const int maxDegree = GetParam();
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const RandomDigraph g = randomDigraph(seed, maxDegree);
        Drawing compressed(g, 1);
        ASSERT_EQ(layoutFault(compressed.digraph, GRNodeSizes::MayGrow), "");
        ASSERT_EQ(orthogonal_checks::edgeFaults(compressed.digraph), "");
        Drawing loose(g, 0);
        ASSERT_EQ(loose.digraph.layout(), GR_LAYOUT_DONE);
        EXPECT_LE(compressed.digraph.pBoundingRect()->width(), loose.digraph.pBoundingRect()->width());
        EXPECT_LE(compressed.digraph.pBoundingRect()->height(), loose.digraph.pBoundingRect()->height());
    }
}

INSTANTIATE_TEST_SUITE_P(DegreeCaps, GROPropertyTest, testing::Values(4, 8));

} // namespace
