// Trees cut off the digraph are laid out in the layered style, pointing away
// from the drawing's centre, and grown back at their gateway nodes.
#include "gr/GRConstraint.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSNode.h"
#include "gr/symmetric/plain/GRSymmetric.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace {

struct TreeCase {
    const char* name;
    int gateway; // the node of the square the tree hangs from
    bool inwards; // edges point towards the gateway
    double angle; // direction from the centre to the gateway
};

class TreeTest : public testing::TestWithParam<TreeCase> { };

// `count` new nodes of 40 by 30 in `digraph`.
std::vector<GRNode*> addBoxes(GRDigraph& digraph, int count)
{
    std::vector<GRNode*> boxes;
    for (int i = 0; i < count; ++i) {
        boxes.push_back(digraph.addNode());
        boxes.back()->resize(40, 30);
    }
    return boxes;
}

void addEdges(
    GRDigraph& digraph, const std::vector<GRNode*>& nodes, std::initializer_list<std::pair<int, int>> edges)
{
    for (auto [from, to] : edges)
        digraph.addEdge(nodes[std::size_t(from)], nodes[std::size_t(to)]);
}

// A square of four nodes around (0, 0) with a tree of three hanging from one.
TEST_P(TreeTest, IsDrawnAwayFromTheCentreAndGrowsBack)
{
    const TreeCase& c = GetParam();
    GRDigraph digraph(nullptr, 0);
    digraph.layoutStyle(GR_STYLE_SYMMETRIC);
    const std::pair<long, long> corners[] = {{200, 0}, {0, 200}, {-200, 0}, {0, -200}};
    std::vector<GRNode*> nodes;
    for (auto [x, y] : corners) {
        nodes.push_back(digraph.addNode());
        nodes.back()->resize(40, 30);
        nodes.back()->moveTo(x, y);
    }
    for (int i = 0; i < 4; ++i)
        digraph.addEdge(nodes[std::size_t(i)], nodes[std::size_t((i + 1) % 4)]);
    GRNode* gateway = nodes[std::size_t(c.gateway)];
    const std::vector<GRNode*> tree = addBoxes(digraph, 3);
    auto join = [&](GRNode* near, GRNode* far) {
        if (c.inwards)
            digraph.addEdge(far, near);
        else
            digraph.addEdge(near, far);
    };
    join(gateway, tree[0]);
    join(tree[0], tree[1]);
    join(tree[0], tree[2]);

    GRSGraph* view = pISGraph(&digraph);
    view->reduceTrees();
    ASSERT_EQ(digraph.numberOfNodes(), 4);
    view->gatherTrees();
    view->layoutTrees();
    const double ux = std::cos(c.angle);
    const double uy = std::sin(c.angle);
    auto along = [&](GRNode* node) {
        return double(node->x() - gateway->x()) * ux + double(node->y() - gateway->y()) * uy;
    };
    EXPECT_GT(along(tree[0]), 20.0);
    EXPECT_GT(along(tree[1]), along(tree[0]) + 20.0);
    EXPECT_GT(along(tree[2]), along(tree[0]) + 20.0);

    view->expandTrees();
    EXPECT_EQ(digraph.numberOfNodes(), 7);
    EXPECT_EQ(digraph.numberOfEdges(), 7);
    EXPECT_EQ(digraph.pDisconnectedEdgeDList()->itemsInDList(), 0);
    for (GRNode* node : tree)
        EXPECT_EQ(node->pParentBDigraph(), &digraph);
    EXPECT_EQ(gateway->degree(), 3);
    view->emptyTopology();
}

INSTANTIATE_TEST_SUITE_P(Gateways, TreeTest,
    testing::Values(TreeCase{"Right", 0, false, 0.0},
        TreeCase{"StraightAbove", 1, false, std::numbers::pi / 2},
        TreeCase{"LeftInwards", 2, true, std::numbers::pi},
        TreeCase{"BelowInwards", 3, true, -std::numbers::pi / 2}),
    [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// A cycle with trees at two of its nodes, one of them hanging the other way:
// every node is placed apart and the trees lie outside the cycle.
TEST(GRSTreeLayoutTest, TreesHangOutsideTheCycle)
{
    GRDigraph digraph(nullptr, 0);
    digraph.layoutStyle(GR_STYLE_SYMMETRIC);
    const std::vector<GRNode*> nodes = addBoxes(digraph, 12);
    for (int i = 0; i < 6; ++i)
        digraph.addEdge(nodes[std::size_t(i)], nodes[std::size_t((i + 1) % 6)]);
    addEdges(digraph, nodes, {{0, 6}, {6, 7}, {6, 8}, {9, 3}, {10, 9}, {11, 10}});
    ASSERT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    double cx = 0.0;
    double cy = 0.0;
    for (int i = 0; i < 6; ++i) {
        cx += double(nodes[std::size_t(i)]->x()) / 6.0;
        cy += double(nodes[std::size_t(i)]->y()) / 6.0;
    }
    auto radius = [&](int i) {
        return std::hypot(double(nodes[std::size_t(i)]->x()) - cx, double(nodes[std::size_t(i)]->y()) - cy);
    };
    for (auto [inner, outer] : {std::pair{0, 6}, {6, 7}, {6, 8}, {3, 9}, {9, 10}, {10, 11}})
        EXPECT_GT(radius(outer), radius(inner)) << inner << " " << outer;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = i + 1; j < nodes.size(); ++j)
            EXPECT_GT(
                std::hypot(double(nodes[i]->x() - nodes[j]->x()), double(nodes[i]->y() - nodes[j]->y())),
                30.0)
                << i << " " << j;
}

} // namespace

namespace {

// A constrained leaf is not cut off with its tree: it stays where it was put.
TEST(GRSTreeLayoutTest, AConstrainedLeafStaysPut)
{
    GRDigraph digraph(nullptr, 0);
    digraph.layoutStyle(GR_STYLE_SYMMETRIC);
    const std::vector<GRNode*> nodes = addBoxes(digraph, 5);
    addEdges(digraph, nodes, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}});
    nodes[4]->moveTo(500, -300);
    pISNode(nodes[4])->pConstraint()->setConstrained(1);
    ASSERT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(nodes[4]->x(), 500);
    EXPECT_EQ(nodes[4]->y(), -300);
}

} // namespace
