/*
 * Checks how the circular layout decides on crossings and on the order of nodes in a row: swapping
 * neighbours, placing tree children, following a path and moving marked nodes to the middle. The
 * tests build small graphs by hand, run one ordering step, then compare the row, written as a
 * string of node indexes, and often the coordinates too. Larger random rings are checked against a
 * slow pair-by-pair reference, and the middle-outwards visit against a plain loop that erases from
 * a vector.
 */
#include "../src/GRCLanes.h"
#include "../src/GRCLists.h"
#include "GRCLaneWidths.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

class OrderTest : public testing::Test {
protected:
    OrderTest()
        : digraph(nullptr, 1)
        , graph(pICGraph(&digraph))
    {
    }

    // Nodes made here belong to the fixture's digraph and pile up during a test, so each check has
    // to look only at the nodes it is given.
    GRNode* at(long x, long y)
    {
        GRNode* n = digraph.addNode();
        n->moveTo(x, y);
        return n;
    }

    // Whether the segment a-b crosses c-d.
    int crosses(std::array<long, 8> p)
    {
        GRNode* c = at(p[4], p[5]);
        GRNode* d = at(p[6], p[7]);
        // A vertical segment gets slope 0.0 to avoid dividing by zero. A horizontal one has the
        // same slope, so the callee can tell them apart only by the end points. Converting before
        // the division keeps fractions: (0,0)-(4,1) gives 0.25, where integers would give 0.
        const double m
            = p[0] == p[2] ? 0.0 : static_cast<double>(p[1] - p[3]) / static_cast<double>(p[0] - p[2]);
        return GRCGraph::checkIfEdgesCross(c, d, p[0], p[1], p[2], p[3], m);
    }

    // Writes each object of the list as its index in `names`, so a row b, a with names {a, b}
    // reads "10". Objects that are not in `names` add nothing. Indexes above 9 run together, so
    // for long rows the text is only good for comparing with another row.
    std::string order(GRDList* list, const std::vector<GRNode*>& names)
    {
        std::string text;
        for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == cell->pObject())
                    text += std::to_string(i);
        return text;
    }

    // Must stay declared before `graph`, which the constructor initialises from it.
    GRDigraph digraph;
    GRCGraph* graph;
};

TEST_F(OrderTest, CrossingsOfSegments)
{
    // The first four numbers are the ends of one segment, the last four those of the other;
    // `crossing` is the expected answer.
    struct Case {
        std::array<long, 8> points;
        int crossing;
    };
    // The near-parallel pair has slopes 1 and 1.0005, so its lines do meet, but at x = -2000,
    // outside both segments. The shallow X meets at (2, 0.5), a point that is not on whole
    // coordinates.
    const Case cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, 1}, // an X
        {{0, 0, 10, 10, 10, 10, 20, 0}, 0}, // shared end point
        {{0, 0, 10, 10, 0, 1, 10, 11}, 0}, // parallel
        {{0, 0, 2000, 2000, 0, 1, 2000, 2002}, 0}, // slopes 0.0005 apart
        {{0, 0, 10, 10, 20, 20, 30, 0}, 0}, // lines meet outside
        {{5, 0, 5, 10, 0, 5, 10, 5}, 1}, // vertical and horizontal
        {{5, 0, 5, 10, 0, 0, 10, 10}, 1}, // vertical and slanted
        {{0, 5, 10, 5, 0, 0, 10, 10}, 1}, // horizontal and slanted
        {{5, 0, 5, 10, 5, 2, 5, 20}, 0}, // two verticals
        {{0, 5, 10, 5, 0, 6, 10, 4}, 1}, // horizontal and shallow
        {{0, 5, 10, 5, 0, 6, 10, 6}, 0}, // two horizontals
        {{0, 0, 4, 1, 0, 1, 4, 0}, 1}, // shallow X (lost with integer slopes)
    };
    for (const Case& c : cases)
        EXPECT_EQ(crosses(c.points), c.crossing)
            << c.points[0] << "," << c.points[1] << " " << c.points[4] << "," << c.points[5];
}

TEST_F(OrderTest, AdjacentSwapsRemoveCrossingsOnly)
{
    // The nodes are made inside the lambda because the swap moves them: a further run on the same
    // nodes would start without a crossing.
    atEveryLaneWidth([&] {
        // a and b on top, their partners below in the other order: the edges cross.
        GRNode* a = at(0, 0);
        GRNode* b = at(10, 0);
        GRNode* pa = at(10, 10);
        GRNode* pb = at(0, 10);
        GREdge* ea = digraph.addEdge(a, pa);
        GREdge* eb = digraph.addEdge(b, pb);
        pICNode(a)->pInCEdgeDList()->addIntoDList(nullptr, ea);
        pICNode(b)->pInCEdgeDList()->addIntoDList(nullptr, eb);
        GRDList list;
        // A null cell inserts at the front, so adding b and then a makes the row a, b.
        list.addIntoDList(nullptr, b);
        list.addIntoDList(nullptr, a);
        EXPECT_EQ(GRCGraph::numberOfCrossings(pICNode(a)->pInCEdgeDList(), pICNode(b)->pInCEdgeDList()), 1);
        // The edges (0,0)-(10,10) and (10,0)-(0,10) cross at (5,5). With a and b exchanged they
        // are the verticals x = 10 and x = 0. The call returns 0 here and also below, where
        // nothing is swapped, so the row and the coordinates are what show the swap.
        EXPECT_EQ(graph->swapCNodePositions(&list, 1), 0);
        EXPECT_EQ(order(&list, {a, b}), "10");
        EXPECT_EQ(a->x(), 10);
        EXPECT_EQ(b->x(), 0);
        EXPECT_EQ(GRCGraph::numberOfCrossings(pICNode(a)->pInCEdgeDList(), pICNode(b)->pInCEdgeDList()), 0);

        // Nothing to gain: positions and order stay.
        EXPECT_EQ(graph->swapCNodePositions(&list, 1), 0);
        EXPECT_EQ(order(&list, {a, b}), "10");
        EXPECT_EQ(a->x(), 10);
        graph->swapCNodePositions(&list, 7);
        EXPECT_EQ(a->x(), 10);
        list.deleteAllFromDList();
    });
}

// A ring of nodes at slightly different radii, each with many edges, some
// snapped to a coarse grid so that edges run along the axes, in line and in
// parallel.
std::vector<GRNode*> manyEdgedRing(
    GRDigraph& digraph, GRDList& list, unsigned seed, long grid, int count, int edges)
{
    // The sequence depends on the seed alone, so two calls with equal arguments build equal rings
    // in different digraphs. The number and order of the draws below must therefore not depend on
    // anything else.
    std::mt19937 random(seed);
    std::vector<GRNode*> nodes;
    for (int i = 0; i < count; ++i) {
        const double angle = 6.28318531 * i / count;
        const double radius = 100000.0 + double(random() % 400);
        long x = static_cast<long>(std::cos(angle) * radius);
        long y = static_cast<long>(std::sin(angle) * radius);
        // Integer division rounds toward zero: with a grid of 20000, 70710 becomes 60000 and
        // -70710 becomes -60000. A grid of 0 skips this, and with it a division by zero.
        if (grid && i % 2 == 0) {
            x = x / grid * grid;
            y = y / grid * grid;
        }
        nodes.push_back(digraph.addNode());
        nodes.back()->moveTo(x, y);
        list.addIntoDList(list.pLastDListOb(), nodes.back());
    }
    for (int k = 0; k < edges; ++k) {
        GRNode* a = nodes[random() % nodes.size()];
        GRNode* b = nodes[random() % nodes.size()];
        // A draw that joins a node to itself is dropped, so the ring can have fewer than `edges`
        // edges.
        if (a == b)
            continue;
        GREdge* edge = digraph.addEdge(a, b);
        // The edge goes into the lists of both ends, so an edge between two neighbours in the row
        // is in both lists that are compared.
        grc::append(pICNode(a)->pInCEdgeDList(), edge);
        grc::append(pICNode(b)->pInCEdgeDList(), edge);
    }
    return nodes;
}

TEST_F(OrderTest, SwapsOfManyEdgedNodesDecideAsCountingEveryPair)
{
    // Up to a few dozen edges a node are counted pair by pair, more by the
    // turns.
    struct Ring {
        long grid;
        int count;
        int edges;
    };
    // 160 edges on 40 nodes give just under 8 ends a node, 1000 edges on 16 nodes well over 100,
    // so the rings fall on both sides of the limit between the two ways of counting.
    for (const auto& [grid, count, edges] :
        {Ring{0, 40, 160}, {20000, 40, 160}, {50000, 40, 160}, {0, 16, 1000}, {50000, 16, 1000}}) {
        for (const unsigned seed : {1U, 2U, 3U}) {
            GRDigraph expected(nullptr, 1);
            GRDList expectedList;
            const std::vector<GRNode*> reference
                = manyEdgedRing(expected, expectedList, seed, grid, count, edges);
            // The swaps as the rules state them, every trial counted pair by pair.
            bool swapped = true;
            // Ends after a pass without a swap, or at the latest after as many passes as the row
            // has nodes.
            for (long passes = expectedList.itemsInDList(); swapped && passes > 0; --passes) {
                swapped = false;
                for (GRDListOb* cell = expectedList.pFirstDListOb(); cell && cell->pNextDListOb();
                     cell = cell->pNextDListOb()) {
                    auto* u = static_cast<GRNode*>(cell->pObject());
                    auto* v = static_cast<GRNode*>(cell->pNextDListOb()->pObject());
                    GRDList* eu = pICNode(u)->pInCEdgeDList();
                    GRDList* ev = pICNode(v)->pInCEdgeDList();
                    const long before = GRCGraph::numberOfCrossings(eu, ev);
                    // The trial is made on the real coordinates, so the second count sees both
                    // nodes in their exchanged places.
                    GRCGraph::swapNodeCenters(u, v);
                    // Only a strict gain is kept; an equal count is undone. After a kept swap the
                    // next cell holds u, so u can travel several places along the row in one pass.
                    if (GRCGraph::numberOfCrossings(eu, ev) < before) {
                        GRCGraph::swapObjectPointers(cell, cell->pNextDListOb());
                        swapped = true;
                    } else {
                        GRCGraph::swapNodeCenters(u, v);
                    }
                }
            }
            // Bindings are captured by name: a structured binding is not a variable a lambda may take.
            atEveryLaneWidth([&, grid = grid, count = count, edges = edges] {
                GRDList list;
                const std::vector<GRNode*> nodes = manyEdgedRing(digraph, list, seed, grid, count, edges);
                graph->swapCNodePositions(&list, 1);
                // The two rows hold nodes of different digraphs, but equal seeds give the node at
                // index i the same part in both, so the index strings can be compared.
                EXPECT_EQ(order(&list, nodes), order(&expectedList, reference))
                    << "seed " << seed << " grid " << grid << " nodes " << count << " edges " << edges;
                for (std::size_t i = 0; i < nodes.size(); ++i) {
                    EXPECT_EQ(nodes[i]->x(), reference[i]->x());
                    EXPECT_EQ(nodes[i]->y(), reference[i]->y());
                }
                list.deleteAllFromDList();
            });
            expectedList.deleteAllFromDList();
        }
    }
}

TEST_F(OrderTest, TreeChildrenAlternateAroundTheirParent)
{
    GRCluster* c = graph->addCluster();
    std::vector<GRNode*> n;
    for (int i = 0; i < 7; ++i)
        n.push_back(digraph.addNode());
    for (int i = 0; i < 3; ++i) {
        c->insertNode(n[static_cast<std::size_t>(i)]);
        c->pInNodeDList()->addIntoDList(c->pInNodeDList()->pLastDListOb(), n[static_cast<std::size_t>(i)]);
    }
    // The parent is in the first half: its first child goes after it.
    for (std::size_t i = 3; i < 7; ++i)
        c->placeNode(n[i], n[0]);
    EXPECT_EQ(order(c->pInNodeDList(), n), "4605312");
    EXPECT_EQ(pICNode(n[6])->placeKey(), 1);
}

TEST_F(OrderTest, APathOfInNodesFollowsTheWalkFromTheOutNode)
{
    GRCluster* c = graph->addCluster();
    std::vector<GRNode*> n;
    for (int i = 0; i < 6; ++i)
        n.push_back(digraph.addNode());
    const auto join = [&](std::size_t a, std::size_t b) {
        GREdge* e = digraph.addEdge(n[a], n[b]);
        for (std::size_t end : {a, b})
            pICNode(n[end])->pInCEdgeDList()->addIntoDList(nullptr, e);
    };
    for (std::size_t i = 0; i + 1 < 5; ++i)
        join(i, i + 1);
    join(5, 0); // node 5 is the out node
    for (std::size_t i : {2, 0, 4, 1, 3})
        c->pInNodeDList()->addIntoDList(c->pInNodeDList()->pLastDListOb(), n[i]);
    c->pOutNodeDList()->addIntoDList(nullptr, n[5]);
    // The walk from node 5 meets 0, 1, 2, 3, 4, and the row holds them in reverse, whatever the
    // shuffled order they were listed in.
    c->orderInNodes();
    EXPECT_EQ(order(c->pInNodeDList(), n), "43210");

    // Without out nodes the walk starts at the first in node; every node stays.
    c->pOutNodeDList()->deleteAllFromDList();
    // The row is now 4, 3, 2, 1, 0, so the walk starts at 4 and ends at 0, which reversal puts in
    // front.
    c->orderInNodes();
    EXPECT_EQ(c->pInNodeDList()->itemsInDList(), 5);
    EXPECT_EQ(order(c->pInNodeDList(), n).front(), '0');
}

TEST_F(OrderTest, SubSiteOutNodesMoveTowardTheMiddle)
{
    GRCluster* c = graph->addCluster();
    std::vector<GRNode*> n;
    for (long i = 0; i < 5; ++i) {
        n.push_back(at(i * 10, 0));
        c->insertNode(n.back());
        c->pInNodeDList()->addIntoDList(c->pInNodeDList()->pLastDListOb(), n.back());
    }
    // 2 sits in the middle already, so 4 is taken forward only, past it: to 3.
    pICNode(n[2])->subSiteOutNode(1);
    pICNode(n[4])->subSiteOutNode(1);
    c->positionSubSiteOutNodes();
    EXPECT_EQ(order(c->pInNodeDList(), n), "01243");
    // The places in the row keep their coordinates and the nodes change between them: 4 takes x =
    // 30 and 3 goes to the x = 40 that 4 left.
    EXPECT_EQ(n[4]->x(), 30);
    EXPECT_EQ(n[3]->x(), 40);

    // A place that makes inner edges cross is given up; one that leaves the
    // count equal is kept.
    GRCluster* d = graph->addCluster();
    d->pParentCluster(c);
    std::vector<GRNode*> m;
    const std::array<std::array<long, 2>, 5> places = {{{0, 0}, {0, 10}, {10, 0}, {10, 10}, {20, 0}}};
    for (const auto& p : places) {
        m.push_back(at(p[0] + 100, p[1]));
        d->insertNode(m.back());
        d->pInNodeDList()->addIntoDList(d->pInNodeDList()->pLastDListOb(), m.back());
    }
    // Node 0 in the middle place (110,0), traded with 2, would make its edge to (100,10) cross the
    // edge (100,0)-(110,10). Traded with 3 instead, it sits at (110,10) and the two edges run
    // parallel at y = 10 and y = 0, which gives the row 3, 1, 2, 0, 4.
    digraph.addEdge(m[0], m[1]);
    digraph.addEdge(m[2], m[3]);
    pICNode(m[0])->subSiteOutNode(1);
    d->positionSubSiteOutNodes();
    EXPECT_EQ(order(d->pInNodeDList(), m), "31204");
    EXPECT_EQ(m[0]->x(), 110);
    EXPECT_EQ(m[0]->y(), 10);
    EXPECT_EQ(m[2]->x(), 110);
    EXPECT_EQ(m[2]->y(), 0);
}

TEST_F(OrderTest, SubSiteOutNodesGoToTheMiddle)
{
    GRCluster* c = graph->addCluster();
    std::vector<GRNode*> n;
    for (int i = 0; i < 7; ++i) {
        n.push_back(digraph.addNode());
        c->pInNodeDList()->addIntoDList(c->pInNodeDList()->pLastDListOb(), n.back());
    }
    pICNode(n[0])->subSiteOutNode(1);
    pICNode(n[6])->subSiteOutNode(1);
    // Unmarked nodes keep their order 1, 2, 3, 4, 5, and the marked 0 and 6 go in together after
    // the first two. Only the row is checked here, not coordinates.
    c->centreSubSiteOutNodes();
    EXPECT_EQ(order(c->pInNodeDList(), n), "1206345");
}

TEST(MiddleOutwardsTest, VisitsWhatTakingTheMiddleOutAgainAndAgainTakes)
{
    for (std::size_t count = 0; count < 40; ++count) {
        std::vector<std::size_t> row(count);
        for (std::size_t i = 0; i < count; ++i)
            row[i] = i;
        std::vector<std::size_t> plain;
        // With five items the middle index is 2, then 1 of the four left, then 1 of the three
        // left, which takes the values 2, 1, 3 and leaves 0 and 4. The last two are never taken,
        // so counts up to 2 expect no visit at all.
        while (row.size() > 2) {
            const std::size_t at = (row.size() + 1) / 2 - 1;
            plain.push_back(row[at]);
            row.erase(row.begin() + static_cast<long>(at));
        }
        std::vector<std::size_t> visited;
        grc::fromTheMiddle(count, [&visited](std::size_t at) { visited.push_back(at); });
        EXPECT_EQ(visited, plain) << count;
    }
}

} // namespace
