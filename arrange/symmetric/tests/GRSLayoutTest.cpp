// Spring layouts: regular polygons, symmetric drawings, determinism, and a
// property run over random digraphs.
#include "../src/GRSLanes.h"
#include "GRLayoutFault.h"
#include "gr/GRConstraint.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNode.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSNode.h"
#include "gr/symmetric/GRSTailor.h"
#include "gr/symmetric/plain/GRSymmetric.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Built {
    GRDigraph digraph{nullptr, 0};
    std::vector<GRNode*> nodes;

    Built(int n, const std::vector<std::pair<int, int>>& arcs, long width = 40, long height = 30)
    {
        digraph.layoutStyle(GR_STYLE_SYMMETRIC);
        for (int i = 0; i < n; ++i) {
            nodes.push_back(digraph.addNode());
            nodes.back()->resize(width, height);
        }
        for (auto [a, b] : arcs)
            digraph.addEdge(nodes[std::size_t(a)], nodes[std::size_t(b)]);
    }
    GRSTailor* tailor() { return pSTailor(pISGraph(&digraph)); }
    std::vector<std::pair<long, long>> centres() const
    {
        std::vector<std::pair<long, long>> result;
        for (GRNode* node : nodes)
            result.emplace_back(node->x(), node->y());
        return result;
    }
    // Distance of each node from the centroid of all.
    std::vector<double> radii() const
    {
        double cx = 0.0;
        double cy = 0.0;
        for (GRNode* node : nodes) {
            cx += double(node->x());
            cy += double(node->y());
        }
        cx /= double(nodes.size());
        cy /= double(nodes.size());
        std::vector<double> result;
        for (GRNode* node : nodes)
            result.push_back(std::hypot(double(node->x()) - cx, double(node->y()) - cy));
        return result;
    }
};

double distance(GRNode* a, GRNode* b)
{
    return std::hypot(double(a->x() - b->x()), double(a->y() - b->y()));
}

std::vector<std::pair<int, int>> cycle(int n)
{
    std::vector<std::pair<int, int>> arcs;
    for (int i = 0; i < n; ++i)
        arcs.emplace_back(i, (i + 1) % n);
    return arcs;
}

// The largest spread of the values, relative to their mean.
double spread(const std::vector<double>& values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    double mean = 0.0;
    for (double v : values)
        mean += v;
    mean /= double(values.size());
    return mean > 0.0 ? (*high - *low) / mean : 0.0;
}

bool overlap(GRNode* a, GRNode* b)
{
    return std::abs(a->x() - b->x()) * 2 < a->width() + b->width()
        && std::abs(a->y() - b->y()) * 2 < a->height() + b->height();
}

class CycleTest : public testing::TestWithParam<int> { };

TEST_P(CycleTest, ComesOutAsARegularPolygon)
{
    const int n = GetParam();
    Built b(n, cycle(n));
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_LT(spread(b.radii()), 0.08);
    std::vector<double> sides;
    for (int i = 0; i < n; ++i)
        sides.push_back(distance(b.nodes[std::size_t(i)], b.nodes[std::size_t((i + 1) % n)]));
    EXPECT_LT(spread(sides), 0.08);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CycleTest, testing::Values(3, 5, 6, 8, 12));

// Nodes that an automorphism of the digraph swaps lie equally far from the
// drawing's centre.
struct SymmetricCase {
    const char* name;
    int nodes;
    std::vector<std::pair<int, int>> arcs;
    std::vector<std::vector<int>> orbits;
};

std::vector<SymmetricCase> symmetricCases()
{
    std::vector<std::pair<int, int>> k15;
    for (int c = 1; c < 6; ++c)
        k15.emplace_back(0, c);
    std::vector<std::pair<int, int>> k24;
    for (int a = 0; a < 2; ++a)
        for (int c = 2; c < 6; ++c)
            k24.emplace_back(a, c);
    std::vector<std::pair<int, int>> grid;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (c < 2)
                grid.emplace_back(r * 3 + c, r * 3 + c + 1);
            if (r < 2)
                grid.emplace_back(r * 3 + c, r * 3 + c + 3);
        }
    return {
        {"K15", 6, k15, {{1, 2, 3, 4, 5}}},
        {"K24", 6, k24, {{0, 1}, {2, 3, 4, 5}}},
        {"Grid3x3", 9, grid, {{0, 2, 6, 8}, {1, 3, 5, 7}}},
    };
}

class SymmetryTest : public testing::TestWithParam<SymmetricCase> { };

TEST_P(SymmetryTest, OrbitsLieOnCirclesAroundTheCentre)
{
    const SymmetricCase& c = GetParam();
    Built b(c.nodes, c.arcs);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    const std::vector<double> radii = b.radii();
    double scale = 0.0;
    for (double r : radii)
        scale = std::max(scale, r);
    for (const std::vector<int>& orbit : c.orbits) {
        std::vector<double> own;
        for (int i : orbit)
            own.push_back(radii[std::size_t(i)]);
        const auto [low, high] = std::minmax_element(own.begin(), own.end());
        EXPECT_LT((*high - *low) / scale, 0.08) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SymmetryTest, testing::ValuesIn(symmetricCases()),
    [](const testing::TestParamInfo<SymmetricCase>& info) { return std::string(info.param.name); });

TEST(GRSGraphTest, TwoRunsGiveTheSameDrawing)
{
    // Two triangles, a hanging tree, a self-loop and a parallel edge.
    const std::vector<std::pair<int, int>> arcs{{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 3},
        {1, 4}, {5, 6}, {6, 7}, {6, 8}, {0, 0}, {1, 4}};
    Built first(9, arcs);
    Built second(9, arcs);
    ASSERT_EQ(first.digraph.layout(), GR_LAYOUT_DONE);
    ASSERT_EQ(second.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(first.centres(), second.centres());
}

// The four- and eight-lane passes give the values of the narrower code, so
// the drawing is the same either way: a sparse random digraph, and one whose
// core is large enough for the start by sweeps and the single-precision
// saddle search.
std::vector<std::pair<int, int>> randomArcs(int n)
{
    std::mt19937 random{unsigned(n)};
    std::vector<std::pair<int, int>> arcs;
    for (int i = 1; i < n; ++i)
        arcs.emplace_back(int(random() % unsigned(i)), i);
    while (arcs.size() < std::size_t(n) * 3 / 2)
        arcs.emplace_back(int(random() % unsigned(n)), int(random() % unsigned(n)));
    return arcs;
}

struct LanesCase {
    const char* name;
    int n;
    std::vector<std::pair<int, int>> arcs;
    bool sizesVary;
};

void PrintTo(const LanesCase& c, std::ostream* out)
{
    *out << c.name;
}

// One digraph a case, so that the program's shards lay the largest out beside the others.
class GRSLanesTest : public testing::TestWithParam<LanesCase> { };

TEST_P(GRSLanesTest, WideAndNarrowLanesGiveTheSameDrawing)
{
    const LanesCase& c = GetParam();
    const auto draw = [&c](int width) {
        const int was = grs::laneWidth;
        grs::laneWidth = width;
        Built built(c.n, c.arcs);
        if (c.sizesVary) {
            for (std::size_t i = 0; i < built.nodes.size(); ++i)
                built.nodes[i]->resize(30 + 7 * long(i % 5), 20 + 5 * long(i % 3));
        }
        const int done = built.digraph.layout();
        grs::laneWidth = was;
        // The gradients left on the nodes show any difference in the sums'
        // last bits, which the whole-unit places mostly hide.
        std::vector<std::pair<double, double>> gradients;
        for (GRNode* node : built.nodes) {
            const auto* view = static_cast<GRSNode*>(node->pSNode());
            gradients.emplace_back(view ? view->dEdx() : 0.0, view ? view->dEdy() : 0.0);
        }
        return std::make_tuple(done, built.centres(), gradients);
    };
    // Every width the processor has, so that a machine with fewer lanes is
    // not the first to run the narrower loops.
    const auto two = draw(2);
    ASSERT_EQ(std::get<0>(two), GR_LAYOUT_DONE);
    for (int width = 4; width <= grs::processorLaneWidth(); width *= 2) {
        const auto wider = draw(width);
        ASSERT_EQ(std::get<0>(wider), GR_LAYOUT_DONE) << width << " lanes";
        EXPECT_EQ(std::get<1>(wider), std::get<1>(two)) << width << " lanes";
        EXPECT_EQ(std::get<2>(wider), std::get<2>(two)) << width << " lanes";
    }
}

INSTANTIATE_TEST_SUITE_P(Digraphs, GRSLanesTest,
    testing::Values(LanesCase{"Random", 301, randomArcs(301), false},
        LanesCase{"RandomFromACoarseStart", 2700, randomArcs(2700), false},
        // Hop counts too many for the widest lanes' tables in registers.
        LanesCase{"Ring", 150, cycle(150), false},
        // Springs of many lengths, read from a table of their own.
        LanesCase{"RandomOfManySizes", 301, randomArcs(301), true}),
    [](const testing::TestParamInfo<LanesCase>& info) { return std::string(info.param.name); });

TEST(GRSGraphTest, NodesOnOneSpotArePartedWithoutNonFiniteValues)
{
    Built b(5, cycle(5));
    b.digraph.lastLayoutStyle(2);
    for (GRNode* node : b.nodes)
        node->moveTo(100, 100);
    b.digraph.needsRecalculation(1);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    for (std::size_t i = 0; i < b.nodes.size(); ++i) {
        EXPECT_TRUE(std::isfinite(static_cast<GRSNode*>(b.nodes[i]->pSNode())->delta()));
        for (std::size_t j = i + 1; j < b.nodes.size(); ++j)
            EXPECT_FALSE(overlap(b.nodes[i], b.nodes[j])) << i << " " << j;
    }
}

TEST(GRSGraphTest, ShrinkageScalesSizesDownAndGivesThemBackExactly)
{
    Built b(3, {{0, 1}, {1, 2}}, 20, 30);
    b.nodes[2]->resize(45, 41);
    setShrinkagePercent(b.tailor(), 100);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(pISGraph(&b.digraph)->scaleFactor(), 20);
    EXPECT_EQ(b.nodes[0]->height(), 30);
    EXPECT_EQ(b.nodes[2]->width(), 45);
}

TEST(GRSGraphTest, AZeroSizedNodeGivesNoScaleFactor)
{
    Built b(3, {{0, 1}, {1, 2}});
    b.nodes[1]->resize(0, 0);
    setShrinkagePercent(b.tailor(), 100);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(pISGraph(&b.digraph)->scaleFactor(), 1);
    EXPECT_EQ(b.nodes[0]->width(), 40);
}

TEST(GRSGraphTest, DistanceTablesHoldHopsAndRestLengths)
{
    // A path 0-1-2 and a lone 3: 40 x 30 nodes make springs of 75.
    Built b(4, {{0, 1}, {1, 2}});
    GRSGraph* view = pISGraph(&b.digraph);
    view->preprocessGraph();
    ASSERT_EQ(view->numberOfSpringNodes(), 4);
    EXPECT_EQ(view->hops(0, 2), 2);
    EXPECT_EQ(view->restLength(2, 0), 150.0);
    EXPECT_EQ(view->hops(0, 3), -1);
    EXPECT_EQ(view->restLength(3, 1), -1.0);
    view->emptyTopology();
}

// The hop table against one plain breadth-first search per node, on graphs
// of more than one batch of searches: a long path (many levels), random
// sparse and dense parts, and parts that cannot reach each other.
TEST(GRSGraphTest, HopTablesMatchPlainSearches)
{
    std::mt19937 random(20261213);
    for (const int n : {1, 63, 64, 65, 150, 300}) {
        std::vector<std::pair<int, int>> arcs;
        for (int i = 1; i < n; ++i) {
            if (i % 97 != 0)
                arcs.emplace_back(i < n / 2 ? i - 1 : int(random() % unsigned(i)), i);
        }
        for (int extra = 0; extra < n / 3; ++extra)
            arcs.emplace_back(int(random() % unsigned(n)), int(random() % unsigned(n)));
        Built b(n, arcs);
        GRSGraph* view = pISGraph(&b.digraph);
        view->preprocessGraph();
        ASSERT_EQ(view->numberOfSpringNodes(), n);
        std::vector<std::vector<int>> neighbours(std::size_t(n), std::vector<int>{});
        for (auto [from, to] : arcs) {
            neighbours[std::size_t(from)].push_back(to);
            neighbours[std::size_t(to)].push_back(from);
        }
        auto at = [&](int i) { return static_cast<GRSNode*>(b.nodes[std::size_t(i)]->pSNode())->index(); };
        for (int s = 0; s < n; ++s) {
            std::vector<long> hops(std::size_t(n), -1);
            std::vector<int> queue{s};
            hops[std::size_t(s)] = 0;
            for (std::size_t head = 0; head < queue.size(); ++head) {
                for (int v : neighbours[std::size_t(queue[head])]) {
                    if (hops[std::size_t(v)] < 0) {
                        hops[std::size_t(v)] = hops[std::size_t(queue[head])] + 1;
                        queue.push_back(v);
                    }
                }
            }
            for (int t = 0; t < n; ++t)
                ASSERT_EQ(view->hops(at(s), at(t)), hops[std::size_t(t)])
                    << n << " nodes, " << s << " to " << t;
        }
        view->emptyTopology();
    }
}

// Random digraphs with loose nodes, separate parts, self-loops and parallel
// edges, every third laid out as one piece: every run succeeds and leaves no
// two node rectangles overlapping.
TEST(GRSGraphTest, RandomDigraphsAreLaidOutWithoutOverlaps)
{
    std::mt19937 random(20261212);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + int(random() % 14);
        const int m = int(random() % (2 * n + 1));
        std::vector<std::pair<int, int>> arcs;
        for (int e = 0; e < m; ++e)
            arcs.emplace_back(int(random() % unsigned(n)), int(random() % unsigned(n)));
        Built b(n, arcs, 20 + long(random() % 40), 20 + long(random() % 30));
        b.digraph.pExpert()->detectConnectedGraphs(round % 3 != 0);
        ASSERT_EQ(layoutFault(b.digraph), "") << round;
        for (std::size_t i = 0; i < b.nodes.size(); ++i) {
            EXPECT_TRUE(std::isfinite(static_cast<GRSNode*>(b.nodes[i]->pSNode())->delta())) << round;
            for (std::size_t j = i + 1; j < b.nodes.size(); ++j)
                EXPECT_FALSE(overlap(b.nodes[i], b.nodes[j])) << "round " << round << ": " << i << " " << j;
        }
    }
}

} // namespace

namespace {

TEST(GRSGraphTest, AllNodesConstrainedAfterASymmetricRunStayPut)
{
    Built b(4, cycle(4));
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    b.nodes[0]->moveTo(-500, 700);
    for (GRNode* node : b.nodes)
        pISNode(node)->pConstraint()->setConstrained(1);
    const auto before = b.centres();
    b.digraph.needsRecalculation(1);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(b.centres(), before);
}

TEST(GRSGraphTest, ASecondRunWithSavedCoordinatesStartsFromTheDrawing)
{
    Built b(6, cycle(6));
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    // The drawing turned a quarter: settled springs keep it so.
    for (GRNode* node : b.nodes)
        node->moveTo(-node->y(), node->x());
    const auto turned = b.centres();
    b.digraph.needsRecalculation(1);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    for (std::size_t i = 0; i < turned.size(); ++i) {
        EXPECT_NEAR(double(b.centres()[i].first - b.centres()[0].first),
            double(turned[i].first - turned[0].first), 3.0);
        EXPECT_NEAR(double(b.centres()[i].second - b.centres()[0].second),
            double(turned[i].second - turned[0].second), 3.0);
    }
}

} // namespace

namespace {

// Twelve nodes joined to the same two hubs rest on one spot: parting them
// must leave their edges about as long as each other.
TEST(GRSGraphTest, ACrowdIsPartedWithoutStretchingItsEdgesUnevenly)
{
    std::vector<std::pair<int, int>> arcs;
    for (int c = 2; c < 14; ++c) {
        arcs.emplace_back(0, c);
        arcs.emplace_back(1, c);
    }
    Built b(14, arcs);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    double sum = 0.0;
    double squares = 0.0;
    for (auto [from, to] : arcs) {
        const double d = distance(b.nodes[std::size_t(from)], b.nodes[std::size_t(to)]);
        sum += d;
        squares += d * d;
    }
    const double mean = sum / double(arcs.size());
    const double deviation = std::sqrt(std::max(0.0, squares / double(arcs.size()) - mean * mean));
    EXPECT_LT(deviation / mean, 0.2);
    for (std::size_t i = 0; i < b.nodes.size(); ++i)
        for (std::size_t j = i + 1; j < b.nodes.size(); ++j)
            EXPECT_FALSE(overlap(b.nodes[i], b.nodes[j])) << i << " " << j;
}

} // namespace

namespace {

// Nodes up to the 32-bit limit, and thin ones that no ring of places around
// them clears, finish; where the coordinates leave room, nothing overlaps.
TEST(GRSGraphTest, NodesNearTheSizeLimitAreLaidOutInBoundedTime)
{
    struct Case {
        const char* name;
        long width;
        long height;
        bool roomLeft;
    };
    for (const Case& c : {Case{"near the 32-bit limit", 2000000000, 2000000000, false},
             Case{"1e8 square", 100000000, 100000000, true}, Case{"1e8 long and thin", 100000000, 1, true}}) {
        SCOPED_TRACE(c.name);
        Built b(6, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 3}}, c.width, c.height);
        b.nodes[5]->resize(40, 30);
        ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
        for (std::size_t i = 0; c.roomLeft && i < b.nodes.size(); ++i) {
            for (std::size_t j = i + 1; j < b.nodes.size(); ++j)
                EXPECT_FALSE(overlap(b.nodes[i], b.nodes[j])) << i << " " << j;
        }
    }
}

} // namespace

namespace {

// The start by pivots puts a cycle on a circle at its springs' scale, so the
// descent has next to nothing left to do; a fixed node keeps the random start.
TEST(GRSGraphTest, PivotsPlaceACycleOnACircle)
{
    Built b(12, cycle(12));
    GRSGraph* view = pISGraph(&b.digraph);
    view->preprocessGraph();
    ASSERT_TRUE(view->placeByPivots());
    EXPECT_LT(spread(b.radii()), 0.01);
    const double side = view->restLength(0, 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(distance(b.nodes[std::size_t(i)], b.nodes[std::size_t((i + 1) % 12)]), side, 0.2 * side);
    view->emptyTopology();

    Built fixed(5, cycle(5));
    pISNode(fixed.nodes[0])->pConstraint()->setConstrained(1);
    GRSGraph* other = pISGraph(&fixed.digraph);
    other->preprocessGraph();
    EXPECT_FALSE(other->placeByPivots());
    other->emptyTopology();
}

} // namespace

namespace {

// The start for a tree grows it from its centre by levels: every edge near
// its rest length (the inner edges of a bushy tree stretched, as at the
// springs' minimum) and the springs less strained than by pivots. A digraph
// that is no single tree, or has a fixed node, is left where it is.
TEST(GRSGraphTest, LevelsPlaceATreeNearItsSprings)
{
    std::vector<std::pair<int, int>> binary;
    for (int i = 1; i < 127; ++i)
        binary.emplace_back((i - 1) / 2, i);
    std::vector<std::pair<int, int>> spider;
    for (int arm = 0; arm < 5; ++arm)
        for (int i = 0; i < 12; ++i)
            spider.emplace_back(i == 0 ? 0 : arm * 12 + i, arm * 12 + i + 1);
    std::vector<std::pair<int, int>> path;
    for (int i = 1; i < 40; ++i)
        path.emplace_back(i, i - 1);
    // The last binary tree has nodes of two sizes, so springs of several
    // rest lengths.
    for (const auto& [nodes, arcs, mixed] : {std::tuple{127, binary, false}, std::tuple{61, spider, false},
             std::tuple{40, path, false}, std::tuple{127, binary, true}}) {
        Built b(nodes, arcs);
        for (std::size_t i = 0; mixed && i < b.nodes.size(); i += 3)
            b.nodes[i]->resize(120, 90);
        GRSGraph* view = pISGraph(&b.digraph);
        view->preprocessGraph();
        ASSERT_TRUE(view->placeTreeByLevels()) << nodes;
        for (auto [from, to] : arcs) {
            const double rest = view->restLength(from, to);
            const double drawn = distance(b.nodes[std::size_t(from)], b.nodes[std::size_t(to)]);
            EXPECT_GT(drawn, 0.6 * rest) << nodes;
            EXPECT_LT(drawn, 1.7 * rest) << nodes;
        }
        const double strain = view->sampledStrain();
        ASSERT_TRUE(view->placeByPivots());
        EXPECT_LT(strain, view->sampledStrain()) << nodes;
        view->emptyTopology();
    }

    std::vector<std::pair<int, int>> forest = binary;
    forest.erase(forest.begin() + 3);
    for (const auto& [nodes, arcs, fixed] :
        {std::tuple{12, cycle(12), false}, std::tuple{127, forest, false}, std::tuple{127, binary, true}}) {
        Built b(nodes, arcs);
        if (fixed)
            pISNode(b.nodes[5])->pConstraint()->setConstrained(1);
        GRSGraph* view = pISGraph(&b.digraph);
        view->preprocessGraph();
        const auto before = b.centres();
        EXPECT_FALSE(view->placeTreeByLevels()) << nodes;
        EXPECT_EQ(b.centres(), before);
        view->emptyTopology();
    }
}

} // namespace

namespace {

// A digraph whose spring tables would pass the memory budget is started by
// pivots and parted, in bounded memory: a long path comes out long and
// without overlaps.
TEST(GRSGraphTest, ADigraphTooLargeForTablesIsPlacedByPivots)
{
    const int n = 24000;
    std::vector<std::pair<int, int>> arcs;
    for (int i = 1; i < n; ++i)
        arcs.emplace_back(i - 1, i);
    Built b(n, arcs);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_TRUE(pISGraph(&b.digraph)->tablesSkipped());
    EXPECT_GT(distance(b.nodes[0], b.nodes[std::size_t(n / 4)]), 50.0 * 40);
    long overlaps = 0;
    for (std::size_t i = 1; i < b.nodes.size(); ++i)
        overlaps += overlap(b.nodes[i - 1], b.nodes[i]) ? 1 : 0;
    EXPECT_EQ(overlaps, 0);
}

} // namespace

namespace {

// A 4-cycle with the chord 0-2 on the corners of a square, kept as the start
// of a second symmetric run.
struct SquareStart {
    Built b{4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}}};
    std::vector<std::pair<long, long>> start;

    explicit SquareStart(std::vector<std::pair<long, long>> at = {{0, 0}, {400, 0}, {400, 400}, {0, 400}})
        : start(std::move(at))
    {
        for (std::size_t i = 0; i < start.size(); ++i)
            b.nodes[i]->moveTo(start[i].first, start[i].second);
        b.digraph.lastLayoutStyle(GR_STYLE_SYMMETRIC);
        b.tailor()->saveCoordinates(1);
    }
    std::size_t moved() const
    {
        const auto now = b.centres();
        std::size_t count = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            count += now[i] != start[i] ? 1 : 0;
        return count;
    }
};

struct LimitCase {
    const char* name;
    void (*limit)(GRSTailor*);
    // Nodes the descent may move: the run descends twice, before the
    // hanging trees are laid out and after they are joined again (also
    // when there are none).
    std::size_t mayMove;
};

void PrintTo(const LimitCase& c, std::ostream* out)
{
    *out << c.name;
}

class DescentLimitTest : public testing::TestWithParam<LimitCase> { };

// Where the descent's limits hold the nodes and none overlaps, the run moves
// no more nodes than the descent did.
TEST_P(DescentLimitTest, LeavesNodesWhereTheDescentPutThem)
{
    SquareStart s;
    GetParam().limit(s.b.tailor());
    ASSERT_EQ(s.b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_LE(s.moved(), GetParam().mayMove) << testing::PrintToString(s.b.centres());
}

INSTANTIATE_TEST_SUITE_P(Limits, DescentLimitTest,
    testing::Values(LimitCase{"EpsilonBeyondEveryForce", [](GRSTailor* t) { t->epsilon(1e12); }, 0},
        LimitCase{"NoNodeIterations", [](GRSTailor* t) { t->maxNodeIterations(0); }, 0},
        LimitCase{"OneMoveAtMost", [](GRSTailor* t) { t->maxNodesMovedMultiplier(0); }, 2}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Two nodes left on top of each other are still parted; the nodes clear of
// them stay.
TEST(GRSGraphTest, OverlapsLeftByTheDescentAreParted)
{
    SquareStart s({{0, 0}, {10, 5}, {400, 400}, {0, 400}});
    s.b.tailor()->epsilon(1e12);
    ASSERT_EQ(s.b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_FALSE(overlap(s.b.nodes[0], s.b.nodes[1]));
    const auto now = s.b.centres();
    EXPECT_EQ(now[2], s.start[2]);
    EXPECT_EQ(now[3], s.start[3]);
}

} // namespace
