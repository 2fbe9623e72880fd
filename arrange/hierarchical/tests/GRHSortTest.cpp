#include "gr/hierarchical/GRHSort.h"

#include "GRHDataFixture.h"
#include "gr/GRText.h"

#include <gtest/gtest.h>

namespace {

using Nodes = std::vector<GRNode*>;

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
    EXPECT_EQ(tileCompare(&records[0], &records[1]), 0)
        << "a constrained node takes no part in the name order";
}

TEST(GRHSortTest, EdgeOrders)
{
    GRHData d;
    GRNode* hub = d.node(100);
    for (long x : {0, 200, 100})
        d.edge(d.node(x, 100), hub);
    GRXInEdgeSort().qsortDList(hub->pInEdgeDList());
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
    EXPECT_EQ(midpoints, (std::vector<long>{-100, 60, 300}));
}

} // namespace
