/*
 * Checks the layered style's list sorters by the order they leave behind. Small digraphs are built
 * through the fixture, their nodes, edges or cut-off trees are put in a list, and the list is read
 * back after qsortDList. Two comparison functions are also called directly on hand-made records,
 * where the sorted order alone would not show their exact result.
 */
#include "gr/hierarchical/GRHSort.h"

#include "GRHDataFixture.h"
#include "gr/GRText.h"
#include "gr/framework/GRStyleDigraph.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Nodes = std::vector<GRNode*>;

// Cells are appended in vector order, so list order equals argument order and expectations about
// ties can rely on it. The caller's vector stays as it was.
template <class Sorter> Nodes sorted(const Nodes& nodes)
{
    GRDList list;
    for (GRNode* node : nodes)
        list.addIntoDList(list.pLastDListOb(), node);
    Sorter().qsortDList(&list);
    Nodes result;
    for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        result.push_back(static_cast<GRNode*>(cell->pObject()));
    return result;
}

TEST(GRHSortTest, NodeOrders)
{
    GRHData d;
    GRNode* low = d.node(0, 0, 16, 10);
    GRNode* tall = d.node(0, 0, 16, 30);
    GRNode* high = d.node(0, 50, 16, 10);
    GRNode* middle = d.node(0, 0, 16, 20);
    // low and high are both 10 high, so they must stay in input order. By top, the node at y 50
    // leads and the three at y 0 follow by height.
    EXPECT_EQ(sorted<GRDisconnectedNodeQSDList>({low, tall, high, middle}), (Nodes{tall, middle, low, high}))
        << "tallest first, equal heights in list order";
    EXPECT_EQ(sorted<GRSortByYQSDList>({low, tall, high, middle}), (Nodes{high, tall, middle, low}))
        << "highest top first";
}

TEST(GRHSortTest, TilingOrdersUnconstrainedNodesByNameBeforeUnnamedOnes)
{
    GRHData d;
    GRNode* unnamed = d.node(0);
    GRNode* b = d.node(0);
    GRNode* a = d.node(0);
    b->pNameText()->pString("b");
    a->pNameText()->pString("a");
    EXPECT_EQ(sorted<GRTileQSDList>({unnamed, b, a}), (Nodes{a, b, unnamed}));

    GRNode* fixed = d.node(0);
    fixed->pNameText()->pString("0");
    pIHNode(fixed)->pHConstraint()->setConstrained(4);
    GRDListOb cells[] = {GRDListOb(fixed), GRDListOb(a)};
    const GRQSDListRecord records[] = {{0, &cells[0]}, {0, &cells[1]}};
    // The name "0" would sort before "a", so a result of 0 shows that the names were not compared.
    EXPECT_EQ(tileCompare(&records[0], &records[1]), 0)
        << "a constrained node takes no part in the name order";
}

// Trees cut off a cycle a-b-c: two hang from a, one from b, one from c. The
// reduced digraphs compare by the identity of the nodes they hang from, and
// the sort makes the digraphs on one node neighbours.
TEST(GRHSortTest, ReducedDigraphsCompareAndGroupByTheirGatewayNodes)
{
    GRHData d;
    GRNode* a = d.node(0);
    GRNode* b = d.node(0);
    GRNode* c = d.node(0);
    d.edge(a, b);
    d.edge(b, c);
    d.edge(c, a);
    d.edge(a, d.node(0));
    d.edge(b, d.node(0));
    d.edge(d.node(0), a);
    d.edge(c, d.node(0));
    d.view->reduceTreesEngine();
    GRDList* reduced = d.view->pReducedDigraphDList();
    // The trees go back whole at the end, so that none outlives the digraph.
    struct TreesBack {
        GRHData& d;
        // Runs on a failed ASSERT too, since that returns from the test. Being declared after d,
        // the guard is destroyed first, while the digraph still exists. The emptied digraphs are
        // discarded only after the loop, which still walks their list.
        ~TreesBack()
        {
            GRDList* trees = d.view->pReducedDigraphDList();
            for (GRDListOb* cell = trees->pFirstDListOb(); cell; cell = cell->pNextDListOb())
                d.digraph.moveDigraph(static_cast<GRDigraph*>(cell->pObject()));
            d.view->discardEmptyReducedDigraphs();
        }
    } treesBack{d};
    // The gateway edge joins the tree to the node it was cut from and may point either way, so the
    // end lying outside the tree is the answer.
    auto gatewayOf = [](GRDigraph* tree) {
        GREdge* edge = static_cast<GRStyleDigraph*>(tree->pStyleDigraph())->findGatewayEdge();
        return edge->pFromNode()->pDigraph() == tree ? edge->pToNode() : edge->pFromNode();
    };
    auto gateways = [&] {
        std::vector<GRNode*> nodes;
        for (GRDListOb* cell = reduced->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            nodes.push_back(gatewayOf(static_cast<GRDigraph*>(cell->pObject())));
        return nodes;
    };
    const std::vector<GRNode*> before = gateways();
    ASSERT_EQ(std::ranges::count(before, a), 2);
    ASSERT_EQ(std::ranges::count(before, b), 1);
    ASSERT_EQ(std::ranges::count(before, c), 1);
    // The count of 2 asserted above guarantees an element after the first a. If the two were
    // already neighbours, the grouping check below could pass without any sorting.
    ASSERT_NE(std::ranges::find(before, a)[1], a) << "the digraphs on a start apart";

    for (GRDListOb* first = reduced->pFirstDListOb(); first; first = first->pNextDListOb()) {
        for (GRDListOb* second = reduced->pFirstDListOb(); second; second = second->pNextDListOb()) {
            const GRQSDListRecord records[] = {{0, first}, {0, second}};
            GRNode* p = gatewayOf(static_cast<GRDigraph*>(first->pObject()));
            GRNode* q = gatewayOf(static_cast<GRDigraph*>(second->pObject()));
            // std::less gives a total order even for unrelated pointers, which a plain < does not
            // promise. The sign is reversed: the lower address compares as 1. Pairing each digraph
            // with itself and with the others covers both signs and 0.
            const int expected = std::less<GRNode*>()(p, q) ? 1 : std::less<GRNode*>()(q, p) ? -1 : 0;
            EXPECT_EQ(expandCompare(&records[0], &records[1]), expected);
        }
    }

    // The groups keep the order in which their nodes first appear.
    std::vector<GRNode*> grouped;
    // All occurrences of a node are inserted when it is first met, and later ones are skipped: a,
    // b, a, c becomes a, a, b, c.
    for (GRNode* node : before) {
        if (std::ranges::find(grouped, node) == grouped.end())
            grouped.insert(grouped.end(), std::ranges::count(before, node), node);
    }
    GRExpQSDList().qsortDList(reduced);
    EXPECT_EQ(gateways(), grouped);
}

TEST(GRHSortTest, EdgeOrders)
{
    GRHData d;
    GRNode* hub = d.node(100);
    for (long x : {0, 200, 100})
        d.edge(d.node(x, 100), hub);
    GRXInEdgeSort().qsortDList(hub->pInEdgeDList());
    // Starts above every source x, so the first comparison holds. The strict test then demands
    // 200, 100, 0.
    long previous = 1000;
    for (GRDListOb* cell = hub->pInEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        const long x = static_cast<GREdge*>(cell->pObject())->pFromNode()->x();
        EXPECT_LT(x, previous) << "rightmost source first";
        previous = x;
    }

    GRDList fan;
    for (long x : {300, -100, 60})
        fan.addIntoDList(fan.pLastDListOb(), d.edge(hub, d.node(x, -100)));
    GRFanDrawQSDList().qsortDList(&fan);
    std::vector<long> midpoints;
    for (GRDListOb* cell = fan.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        midpoints.push_back(static_cast<GREdge*>(cell->pObject())->pToNode()->x());
    // The vector holds the x of the targets. As all the edges leave the same hub, ordering by
    // target and by midpoint agree.
    EXPECT_EQ(midpoints, (std::vector<long>{-100, 60, 300}));
}

} // namespace
