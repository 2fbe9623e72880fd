// Pieces, loose nodes and trees: what the framework takes out of a digraph
// before a style positions it, and how it comes back.
#include "TestStyles.h"
#include "gr/GRConstraint.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRStyleNode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

// The comparisons are strict, so rectangles that merely share a border do not overlap: one ending
// at x = 40 and one starting there are fine. The y axis points up, with bottom below top.
bool overlap(GRNode* a, GRNode* b)
{
    return a->left() < b->right() && b->left() < a->right() && a->bottom() < b->top()
        && b->bottom() < a->top();
}

// Puts the nodes the style sees on a line and the loose nodes after them,
// records what the positioning saw, and places each node that grows back
// beside the node it hangs from.
class TreeLine : public GRStyleDigraph {
public:
    using GRStyleDigraph::GRStyleDigraph;
    static long nodesWhilePositioning;
    // Pairs of a grown node and the node it hangs from, in order of growth. Shared by all views of
    // this style, so it must be cleared between tests.
    static std::vector<std::pair<GRNode*, GRNode*>> grown;
    int layout() override { return runLayout(); }
    void positionDraft() override
    {
        // A digraph that has an owner is positioned through this same method; without the check
        // its node count would overwrite that of the outer digraph.
        if (!pDigraph()->pOwnerOfDigraph())
            nodesWhilePositioning = pDigraph()->numberOfNodes();
        long left = 0;
        for (GRNode* node : objects<GRNode>(pDigraph()->pNodeDList())) {
            node->moveTo(left + node->width() / 2, 0);
            left += node->width() + 20;
        }
        GRStyleDigraph::positionDraft();
    }
    void prePostprocessDisconnectedNodes() override
    {
        GRDigraph* digraph = pDigraph();
        long left = 0;
        // With every node loose the digraph is empty and has no bounds worth reading, so the row
        // starts at 0. Otherwise the bounds are refreshed first, as the nodes have just been
        // moved, and the row starts 20 to the right of them.
        if (digraph->numberOfNodes() > 0) {
            digraph->updateBounds();
            left = digraph->pBoundingRect()->right() + 20;
        }
        for (GRNode* node : objects<GRNode>(pProcessedDisconnectedNodeDList())) {
            node->pRect()->x(left + node->pRect()->width() / 2);
            node->pRect()->y(0);
            left += node->pRect()->width() + 20;
        }
    }
    // Leaves go 60 below the node they hang from and roots 60 above it, so the two kinds never
    // land on the same spot around one node.
    void expandNotifyLeaf(GREdge*, GRNode* leaf, GRNode* node) override { placeBeside(leaf, node, -60); }
    void expandNotifyRoot(GREdge*, GRNode* root, GRNode* node) override { placeBeside(root, node, 60); }

private:
    void placeBeside(GRNode* grownNode, GRNode* node, long dy)
    {
        // Counts the nodes already grown from the same node, which must happen before the new pair
        // is added or the node would count itself. The first one lands straight below or above,
        // the second 60 to the right, the third 120.
        long siblings = 0;
        for (auto& [child, parent] : grown)
            siblings += parent == node ? 1 : 0;
        grown.emplace_back(grownNode, node);
        grownNode->moveTo(node->x() + 60 * siblings, node->y() + dy);
    }
};
long TreeLine::nodesWhilePositioning = -1;
std::vector<std::pair<GRNode*, GRNode*>> TreeLine::grown;

class PiecesAndTrees : public testing::Test {
protected:
    PiecesAndTrees()
    {
        // The statics outlive each test, while the fixture is built anew for every one, so this
        // keeps one test's records out of the next.
        TreeLine::nodesWhilePositioning = -1;
        TreeLine::grown.clear();
    }
    GRStyleDigraph* view() { return static_cast<GRStyleDigraph*>(digraph->pStyleDigraph()); }
    void addEdges(std::initializer_list<std::pair<GRNode*, GRNode*>> ends)
    {
        for (auto [from, to] : ends)
            digraph->addEdge(from, to);
    }
    void expectNoOverlap()
    {
        const std::vector<GRNode*> nodes = objects<GRNode>(digraph->pNodeDList());
        // Starting j at i + 1 compares each pair once and never a node with itself.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            for (std::size_t j = i + 1; j < nodes.size(); ++j)
                EXPECT_FALSE(overlap(nodes[i], nodes[j])) << i << " and " << j;
        }
    }

    StyleInstalled<TreeLine> style{0};
    OwnedDigraph digraph;
};

TEST_F(PiecesAndTrees, PiecesAreLaidOutOneByOneAndTiledWithoutOverlap)
{
    GRNode* a = addNode(digraph);
    GRNode* b = addNode(digraph);
    GRNode* c = addNode(digraph, 60, 30);
    GRNode* d = addNode(digraph);
    GRNode* e = addNode(digraph);
    std::vector<GRNode*> loose{addNode(digraph), addNode(digraph, 20, 20), addNode(digraph)};
    // Both groups are cycles, so tree detection, which is left on, finds nothing to cut and the
    // test is about pieces alone.
    addEdges({{a, b}, {b, a}, {c, d}, {d, e}, {e, c}});
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(digraph->numberOfNodes(), 8);
    EXPECT_EQ(digraph->numberOfEdges(), 5);
    // The digraph that holds the pieces during tiling must be empty again, and below, every node
    // must have its original digraph as parent, not the piece it was laid out in.
    EXPECT_EQ(digraph->pDigraphOfConnectedDigraphs()->numberOfNodes(), 0);
    expectNoOverlap();
    for (GRNode* node : objects<GRNode>(digraph->pNodeDList()))
        EXPECT_EQ(node->pParentBDigraph(), digraph.digraph);
}

TEST_F(PiecesAndTrees, AConnectedDigraphIsOnePiece)
{
    auto [a, b] = addNodes<2>(digraph);
    addEdges({{a, b}, {b, a}});
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    // Straight from TreeLine's row: the first node is 40 wide, so its centre is at 20; the next
    // one starts at 40 + 20 = 60 and is centred at 80. Tiling a single piece must not shift these.
    EXPECT_EQ(a->x(), 20);
    EXPECT_EQ(b->x(), 80);
}

TEST_F(PiecesAndTrees, LooseNodesAreTakenOutUnlessConstrained)
{
    auto [a, b, pinned, free] = addNodes<4>(digraph);
    addEdges({{a, b}, {b, a}});
    pinned->pStyleNode()->pConstraint()->setConstrained(1);
    // Without this the digraph would be split into pieces, and the handling of loose nodes would
    // not be what is tested.
    digraph->pExpert()->detectConnectedGraphs(0);
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    // a, b and the constrained node; only the free one is taken out. It still returns to its old
    // place in the node list.
    EXPECT_EQ(TreeLine::nodesWhilePositioning, 3);
    EXPECT_THAT(objects<GRNode>(digraph->pNodeDList()), testing::ElementsAre(a, b, pinned, free));
    expectNoOverlap();
}

TEST_F(PiecesAndTrees, TreesAreTakenOutAndPutBackBesideTheirGateway)
{
    auto [a, b, c, t1, t2, t3] = addNodes<6>(digraph);
    addEdges({{a, b}, {b, c}, {c, a}});
    // Kept in a variable because this edge joins the tree to the cycle: it is cut with the tree
    // and has to be connected again at both ends.
    GREdge* hang = digraph->addEdge(a, t1);
    addEdges({{t1, t2}, {t1, t3}});
    ASSERT_EQ(digraph->layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(TreeLine::nodesWhilePositioning, 3);
    EXPECT_EQ(digraph->numberOfNodes(), 6);
    EXPECT_EQ(digraph->numberOfEdges(), 6);
    ASSERT_EQ(TreeLine::grown.size(), 3u);
    // Growth runs outwards from the cycle: t1 must be in place before the nodes that hang from it
    // can be put beside it. Which of t2 and t3 comes first is left open, so only their parent is
    // checked.
    EXPECT_EQ(TreeLine::grown[0], std::make_pair(t1, a));
    EXPECT_EQ(TreeLine::grown[1].second, t1);
    EXPECT_EQ(TreeLine::grown[2].second, t1);
    EXPECT_EQ(t1->x(), a->x());
    // t1 is the first node to grow from a, so it has no sideways shift and sits 60 lower as a
    // leaf.
    EXPECT_EQ(t1->y(), a->y() - 60);
    EXPECT_TRUE(hang->pFromPad()->connected());
    EXPECT_TRUE(hang->pToPad()->connected());
    EXPECT_EQ(view()->pReducedDigraphDList()->itemsInDList(), 0);
    expectNoOverlap();
}

TEST_F(PiecesAndTrees, APathShrinksToOneNodeAndACycleKeepsAll)
{
    auto [a, b, c, d] = addNodes<4>(digraph);
    addEdges({{a, b}, {b, c}, {c, d}});
    // The two steps are called without a layout and belong together: expandTrees restores what
    // reduceTrees recorded. In a path an end can always be cut, until one node is left.
    view()->reduceTrees();
    EXPECT_EQ(digraph->numberOfNodes(), 1);
    view()->expandTrees();
    EXPECT_EQ(digraph->numberOfNodes(), 4);
    EXPECT_EQ(digraph->numberOfEdges(), 3);

    // Closing the path gives every node two edges, so there is no end to start from. Nothing is
    // recorded, and no expansion is needed afterwards.
    digraph->addEdge(d, a);
    view()->reduceTrees();
    EXPECT_EQ(digraph->numberOfNodes(), 4);
    EXPECT_EQ(view()->pReducedDigraphDList()->itemsInDList(), 0);
}

TEST_F(PiecesAndTrees, WithoutTreeDetectionNothingIsCut)
{
    auto [a, b] = addNodes<2>(digraph);
    digraph->addEdge(a, b);
    digraph->pExpert()->detectTrees(0);
    // With detection on, this pair would shrink to one node. Expanding when nothing was cut must
    // be harmless too.
    view()->reduceTrees();
    EXPECT_EQ(digraph->numberOfNodes(), 2);
    view()->expandTrees();
    EXPECT_EQ(digraph->numberOfNodes(), 2);
}

} // namespace
