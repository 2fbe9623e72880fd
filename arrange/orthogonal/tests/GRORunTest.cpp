// The orthogonal run: node order, the quarter turn of crowded wide drawings,
// the grid's life between runs, parallel edges, self-loops and loose nodes.
#include "GRODrawingChecks.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROExpert.h"
#include "gr/orthogonal/GROTailor.h"

#include <gtest/gtest.h>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using orthogonal_checks::Arcs;

// The inherited constructors take a node count and pairs of node indices, so {2, 0} is an edge
// from nodes[2] to nodes[0]. The nodes vector keeps the order of creation, while order() reads the
// digraph's present list.
struct Trial : orthogonal_checks::Drawing {
    using orthogonal_checks::Drawing::Drawing;
    std::vector<GRNode*> order() { return orthogonal_checks::nodesOf(digraph); }
    // Whether every edge that is no self-loop runs forward in the node list.
    bool edgesRunForward()
    {
        std::unordered_map<GRNode*, std::size_t> place;
        const std::vector<GRNode*> list = order();
        for (std::size_t i = 0; i < list.size(); ++i)
            place[list[i]] = i;
        for (GREdge* edge : edges) {
            // The ends are read as they stand after the ordering, so a cycle passes only if at
            // least one of its edges was turned round.
            if (!edge->isReflexive() && place[edge->pFromNode()] > place[edge->pToNode()])
                return false;
        }
        return true;
    }
};

TEST(GRORunTest, TheGivenOrderKeepsTheListAndBackwardEdges)
{
    // The edge from 2 to 0 runs backward in the list 0, 1, 2. This order type must leave the list,
    // the edge's source and its reversed mark alone.
    Trial run(3, {{2, 0}, {0, 1}});
    run.expert()->nodeOrderType(GR_NODE_ORDER_AS_GIVEN);
    run.view()->computeNodeOrdering();
    EXPECT_EQ(run.order(), run.nodes);
    EXPECT_EQ(run.edges[0]->pFromNode(), run.nodes[2]);
    EXPECT_EQ(run.edges[0]->reversed(), 0);
}

TEST(GRORunTest, ComputedOrdersRunEveryEdgeForwardAndLeavesComeLast)
{
    struct Case {
        const char* name;
        int type;
        int upward;
        int undirected;
    };
    const Case cases[] = {
        {"st-order", GR_NODE_ORDER_WITH_ST, 0, 0},
        {"breadth-first", GR_NODE_ORDER_WITH_BFS, 0, 0},
        {"upward st becomes breadth-first", GR_NODE_ORDER_WITH_ST, 1, 0},
        {"undirected breadth-first", GR_NODE_ORDER_WITH_BFS, 0, 1},
    };
    // A cycle 0-1-2-3 with a chord, and 4 hanging from 1 first in the list.
    const Arcs arcs{{1, 4}, {0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trial run(5, arcs);
        run.expert()->nodeOrderType(c.type);
        run.tailor()->upwardDrawing(c.upward);
        run.tailor()->undirected(c.undirected);
        run.view()->computeNodeOrdering();
        EXPECT_TRUE(run.edgesRunForward());
        // Nodes with one in-edge and no out-edge form the tail of the list.
        const std::vector<GRNode*> order = run.order();
        ASSERT_EQ(order.size(), 5u);
        bool tail = false;
        for (GRNode* node : order) {
            // Once one leaf is met, every later node must be a leaf too. Nodes 0 to 3 have two or
            // more edges each, so with the edge from 1 to 4 still running forward only node 4
            // qualifies and has to stand last.
            const bool leaf = node->inDegree() == 1 && node->outDegree() == 0;
            EXPECT_FALSE(tail && !leaf) << orthogonal_checks::name(node);
            tail = tail || leaf;
        }
    }
}

TEST(GRORunTest, BreadthFirstOrderFollowsTheLayersFromTheRoot)
{
    // There is no cycle here and node 0 alone has no in-edge, so an order that runs all these
    // edges forward must begin with it.
    Trial run(5, {{3, 4}, {0, 3}, {0, 1}, {1, 2}, {2, 4}, {1, 4}});
    run.expert()->nodeOrderType(GR_NODE_ORDER_WITH_BFS);
    run.view()->computeNodeOrdering();
    const std::vector<GRNode*> order = run.order();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], run.nodes[0]);
    EXPECT_TRUE(run.edgesRunForward());
}

TEST(GRORunTest, LeavesWithOneInEdgeMoveToTheEndInReverse)
{
    Trial run(4, {{0, 1}, {0, 2}, {0, 3}, {3, 2}});
    run.view()->moveInDegreeOneNodesToEnd();
    // 1 is such a leaf; 2 has two in-edges and 3 an out-edge.
    EXPECT_EQ(run.order(), (std::vector<GRNode*>{run.nodes[0], run.nodes[2], run.nodes[3], run.nodes[1]}));
}

TEST(GRORunTest, CrowdedWideDrawingsAreTurnedAndTurnedBack)
{
    // A wide low hub with six edges cannot give each its own row.
    Trial run(7, {{0, 1}, {0, 2}, {0, 3}, {4, 0}, {5, 0}, {6, 0}});
    run.nodes[0]->resize(200, 20);
    run.nodes[0]->moveTo(0, 0);
    // Unequal spacings, 20 for rows and 30 for columns, let the checks after the layout notice a
    // swap that was not undone.
    run.tailor()->columnSpacing(30);
    EXPECT_EQ(run.view()->applyRotation(), 1);
    // With the same hub, switching the expert's setting off is enough to change the answer from 1
    // to 0. It goes back on before the layout runs.
    run.expert()->applyRotation(0);
    EXPECT_EQ(run.view()->applyRotation(), 0);
    run.expert()->applyRotation(1);

    ASSERT_EQ(run.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(run.view()->reoriented(), 0);
    EXPECT_EQ(run.nodes[0]->width(), 200);
    EXPECT_EQ(run.nodes[0]->height(), 20);
    EXPECT_EQ(run.tailor()->rowSpacing(), 20);
    EXPECT_EQ(run.tailor()->columnSpacing(), 30);
    EXPECT_EQ(run.tailor()->originalColumnSpacing(), 30);
    EXPECT_EQ(run.tailor()->updateOriginalSpacings(), 1);
    EXPECT_EQ(orthogonal_checks::drawingFault(run.digraph), "");

    // Unturned, the low hub would have to grow rows for its edges.
    Trial flat(7, {{0, 1}, {0, 2}, {0, 3}, {4, 0}, {5, 0}, {6, 0}});
    flat.nodes[0]->resize(200, 20);
    flat.expert()->applyRotation(0);
    ASSERT_EQ(flat.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_GT(flat.nodes[0]->height(), 20);
}

TEST(GRORunTest, AKeptGridStartsTheNextRunEmptyWithOneDividerRow)
{
    Trial run(3, {{0, 1}, {1, 2}});
    ASSERT_EQ(run.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(run.view()->pGrid(), nullptr);

    run.expert()->discardGrid(0);
    run.tailor()->forceRecalculation(1);
    ASSERT_EQ(run.digraph.layout(), GR_LAYOUT_DONE);
    GRGrid* grid = run.view()->pGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->numberOfRows(), 0);

    // The reset is called by hand to see the state it leaves before any layout step: the same grid
    // object, emptied of its old lines.
    run.view()->preLayoutReset();
    EXPECT_EQ(run.view()->pGrid(), grid);
    EXPECT_EQ(grid->numberOfRows(), 1);
    EXPECT_EQ(grid->numberOfColumns(), 0);
    EXPECT_TRUE(grid->pFirstRow()->isDividerRow());
    EXPECT_EQ(grid->pDividerRowDList()->itemsInDList(), 1);
    // The run opened by preLayoutReset is closed by these two resets, after which the digraph no
    // longer counts as running.
    run.view()->postLayoutReset();
    run.view()->postPostLayoutReset();
    EXPECT_EQ(run.digraph.running(), 0);
}

TEST(GRORunTest, EmptyAndUnchangedDigraphs)
{
    Trial empty(0);
    EXPECT_EQ(empty.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(empty.digraph.lastLayoutStyle(), GR_STYLE_ORTHOGONAL);

    Trial run(2, {{0, 1}});
    ASSERT_EQ(run.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(run.digraph.layout(), GR_LAYOUT_UNCHANGED);
    run.tailor()->forceRecalculation(1);
    EXPECT_EQ(run.digraph.layout(), GR_LAYOUT_DONE);
}

TEST(GRORunTest, ParallelEdgesSelfLoopsAndLooseNodesDrawCleanly)
{
    struct Case {
        const char* name;
        int nodes;
        Arcs arcs;
    };
    // The two-cycle joins one pair of nodes in both directions, and the loose case names only
    // nodes 0 to 2, leaving 3, 4 and 5 without edges.
    const std::vector<Case> cases{
        {"parallel edges", 3, {{0, 1}, {0, 1}, {0, 1}, {1, 2}}},
        {"two-cycle", 3, {{0, 1}, {1, 0}, {1, 2}}},
        {"self-loops", 3, {{0, 0}, {0, 1}, {1, 2}, {2, 2}}},
        {"loose nodes", 6, {{0, 1}, {1, 2}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trial run(c.nodes, c.arcs);
        ASSERT_EQ(run.digraph.layout(), GR_LAYOUT_DONE);
        EXPECT_EQ(orthogonal_checks::drawingFault(run.digraph), "");
    }
}

TEST(GRORunTest, ParallelEdgeSpacingAndSlots)
{
    Trial run(2, {{0, 1}});
    run.tailor()->rowSpacing(30);
    run.tailor()->columnSpacing(20);
    EXPECT_EQ(run.view()->vMultiEdgeSpacing(), 4);
    struct Case {
        long width;
        long height;
        int slots;
    };
    // The smallest leftover of a size over the spacings, in multi-edge spacings.
    const Case cases[] = {{40, 40, 1}, {59, 50, 4}, {55, 70, 2}, {0, 0, 1}};
    // No layout runs here, so the multi-edge spacing is set by hand. Size 59 by 50 leaves 59 mod
    // 20 = 19 and 50 mod 30 = 20; the smaller, 19, holds 4 spacings of 4. Size 55 by 70 leaves 15
    // and 10, giving 2, and a leftover of 0 still gives 1 slot.
    run.view()->multiEdgeSpacing(run.view()->vMultiEdgeSpacing());
    for (const Case& c : cases) {
        run.nodes[0]->resize(c.width, c.height);
        run.nodes[1]->resize(c.width, c.height);
        EXPECT_EQ(run.view()->slotsAvailable(run.edges[0]), c.slots) << c.width << "x" << c.height;
    }
}

} // namespace

namespace {

// The pad points of an edge's pieces, from its source.
std::vector<long> padXs(GREdge* edge)
{
    std::string fault;
    std::vector<long> xs;
    // Each piece adds two values, so one straight vertical edge gives its x twice, and back() is
    // the x at the target end.
    for (const auto& piece : orthogonal_checks::piecesOf(edge, fault)) {
        xs.push_back(piece.x1);
        xs.push_back(piece.x2);
    }
    return xs;
}

TEST(GRORunTest, MovingALaidOutNodeKeepsItsEdgesStraightWhileTheyCanSlide)
{
    Trial run(2, {{0, 1}});
    ASSERT_EQ(run.digraph.layout(), GR_LAYOUT_DONE);
    GREdge* edge = run.edges[0];
    ASSERT_EQ(orthogonal_checks::drawingFault(run.digraph), "");
    const std::vector<long> before = padXs(edge);
    ASSERT_FALSE(before.empty());

    // A small step sideways: the vertical piece slides along the border.
    run.nodes[1]->move(6, 0);
    EXPECT_EQ(orthogonal_checks::drawingFault(run.digraph), "");
    EXPECT_EQ(padXs(edge), before);

    // A step beyond the far end's reach moves the pad with the node.
    run.nodes[1]->move(200, 0);
    const std::vector<long> after = padXs(edge);
    // The node is now 206 from its start but the pad only 200: the first step was taken up by
    // sliding, the second carried the pad along in full.
    EXPECT_EQ(after.back(), before.back() + 200);
}

} // namespace

namespace {

TEST(GRORunTest, EveryEdgeCanBeGivenAnEmptyPath)
{
    Trial run(3, {{0, 1}, {1, 2}});
    ASSERT_EQ(run.digraph.layout(), GR_LAYOUT_DONE);
    // Called after a layout, so the paths must come out empty whatever bends the drawing had.
    run.view()->emptyPathsForEdges();
    for (GREdge* edge : run.edges) {
        ASSERT_NE(edge->pChildPathDigraph(), nullptr);
        EXPECT_EQ(edge->pChildPathDigraph()->numberOfEdges(), 0);
        EXPECT_EQ(edge->pChildPathDigraph()->numberOfNodes(), 0);
    }
}

} // namespace
