/*
 * Runs the clustering of a circular graph step by step on small digraphs, then as a whole on
 * random ones. A test builds nodes and edges, adjusts the tailor's limits, calls start() and then
 * the clustering steps it is about. Nodes move from the graph's unclustered list into clusters,
 * which later steps merge or split. Two helpers check what has to hold throughout: a node and its
 * cluster name each other, and the digraph keeps its nodes and edges.
 */
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class ClusteringTest : public testing::Test {
protected:
    ClusteringTest()
        : digraph(nullptr, 1)
        , graph(pICGraph(&digraph))
    {
    }

    std::vector<GRNode*> nodes(int count)
    {
        std::vector<GRNode*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(digraph.addNode());
        return made;
    }

    // `count` nodes kept connected by a spanning path, with count / 2 chords,
    // loops and multi-edges on top, all drawn from `next`.
    template <class Next> std::vector<GRNode*> randomConnected(int count, Next& next)
    {
        const auto made = nodes(count);
        // Joining node i to one of the nodes 0 to i - 1 keeps the graph connected at each step.
        // Together with the extra edges this makes count - 1 + count / 2 edges, a number the
        // callers rely on.
        for (int i = 1; i < count; ++i)
            digraph.addEdge(made[next() % static_cast<unsigned>(i)], made[static_cast<std::size_t>(i)]);
        for (int i = 0; i < count / 2; ++i)
            digraph.addEdge(
                made[next() % static_cast<unsigned>(count)], made[next() % static_cast<unsigned>(count)]);
        return made;
    }

    // Call this after the edges are in place and before adding clusters by hand: it throws away
    // existing clusters and builds the edge lists anew from the current topology.
    void start()
    {
        graph->discardClusters();
        graph->createEdgeDLists();
        graph->preprocessClustering();
    }

    // Takes a snapshot of the list. Merging and splitting change the list, so tests call this
    // again afterwards instead of keeping an old result.
    std::vector<GRCluster*> clusters()
    {
        std::vector<GRCluster*> all;
        for (GRDListOb* cell = graph->pClusterDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            all.push_back(static_cast<GRCluster*>(cell->pObject()));
        return all;
    }

    // Every node of every cluster names it, and no node is in two clusters.
    long clusteredNodes()
    {
        long count = 0;
        // A node can name only one cluster, so a node listed in two fails the check in at least
        // one of them. The returned total then shows whether a node was left out.
        for (GRCluster* c : clusters())
            for (GRDListOb* m = c->pNodeDList()->pFirstDListOb(); m; m = m->pNextDListOb(), ++count)
                EXPECT_EQ(pICNode(static_cast<GRNode*>(m->pObject()))->pCluster(), c);
        return count;
    }

    // Every edge is still joined to both its nodes, and nothing went missing.
    void expectTopology(long nodeCount, long edgeCount)
    {
        EXPECT_EQ(digraph.pNodeDList()->itemsInDList(), nodeCount);
        EXPECT_EQ(digraph.pEdgeDList()->itemsInDList(), edgeCount);
        for (GRDListOb* cell = digraph.pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* e = static_cast<GREdge*>(cell->pObject());
            ASSERT_TRUE(e->pFromNode() && e->pToNode());
            // An edge must be found from both ends: in the out list of its from node and the in
            // list of its to node.
            EXPECT_NE(e->pFromNode()->pOutEdgeDList()->searchDList(e), nullptr);
            EXPECT_NE(e->pToNode()->pInEdgeDList()->searchDList(e), nullptr);
            EXPECT_NE(digraph.pNodeDList()->searchDList(e->pFromNode()), nullptr);
            EXPECT_NE(digraph.pNodeDList()->searchDList(e->pToNode()), nullptr);
        }
    }

    GRDigraph digraph;
    GRCGraph* graph;
};

TEST_F(ClusteringTest, AGroupIsOneFixedClusterWhateverItsSize)
{
    const auto group = nodes(6);
    const auto other = nodes(2);
    for (GRNode* n : group)
        pICNode(n)->groupID(7);
    pICNode(other[0])->groupID(3);
    // The limit of 5 is below the group's 6 nodes, which shows that a group is not held to the
    // maximum.
    graph->pCTailor()->maximumNodesInCluster(5);
    start();
    graph->clusterByGroupID();
    graph->mergeSmallerClusters();
    const auto made = clusters();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->numberOfNodes(), 6);
    EXPECT_TRUE(made[0]->fixed());
    EXPECT_EQ(made[0]->groupID(), 7);
    // The group of one survives mergeSmallerClusters as well, and the node without a group stays
    // unclustered.
    EXPECT_EQ(made[1]->numberOfNodes(), 1);
    EXPECT_EQ(graph->maxGroupID(), 7);
    EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 1);

    graph->automateGroupIDs();
    // Numbers are handed out by cluster, so a node in no cluster keeps 0.
    EXPECT_EQ(pICNode(other[1])->groupID(), 0);
    graph->pCTailor()->clusterByGroupID(0);
    start();
    graph->finishClustering();
    graph->automateGroupIDs();
    // With grouping switched off, the old number 7 does not hold the cluster together and is
    // overwritten. New numbers continue after the highest one in use, so the first is 8.
    EXPECT_EQ(pICNode(group[0])->groupID(), 8);
}

TEST_F(ClusteringTest, AStarGathersAroundItsCentre)
{
    // The centre has 8 edges, above the degree of 5; a setting of 0 must lead to the same single
    // cluster.
    for (long degree : {5L, 0L}) {
        digraph.emptyTopology();
        const auto star = nodes(9);
        for (int i = 1; i < 9; ++i)
            digraph.addEdge(star[0], star[static_cast<std::size_t>(i)]);
        graph->pCTailor()->edgeDegree(degree);
        start();
        graph->finishClustering();
        const auto made = clusters();
        ASSERT_EQ(made.size(), 1u) << degree;
        EXPECT_EQ(made[0]->numberOfNodes(), 9);
        // The cluster is grown from the centre, so the centre comes first in its list.
        EXPECT_EQ(static_cast<GRNode*>(made[0]->pNodeDList()->pFirstDListOb()->pObject()), star[0]);
        EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 0);
    }
}

TEST_F(ClusteringTest, EveryNodeOfARandomGraphEndsInOneCluster)
{
    unsigned seed = 7;
    // A small generator with a fixed seed, so each run sees the same graphs. Unsigned overflow
    // wraps by definition, and the result is 15 bits taken from the upper half, 0 to 32767.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int round = 0; round < 20; ++round) {
        digraph.emptyTopology();
        const int count = 2 + static_cast<int>(next() % 40);
        randomConnected(count, next);
        graph->pCTailor()->edgeDegree(round % 2 ? 0 : 3);
        start();
        graph->finishClustering();
        graph->mergeSmallerClusters();
        EXPECT_EQ(clusteredNodes(), count);
        EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 0);
        // Only a cluster that spans its whole connected graph may stay small.
        for (GRCluster* c : clusters())
            EXPECT_TRUE(c->numberOfNodes() >= 4 || clusters().size() == 1) << round;
    }
}

TEST_F(ClusteringTest, MergingKeepsTheLargerClusterAndHonoursTheLimit)
{
    const auto made = nodes(5);
    start();
    GRCluster* a = graph->addCluster(made[0]);
    GRCluster* b = graph->addCluster(made[1]);
    b->insertNode(made[2]);
    EXPECT_EQ(graph->OKToMerge(a, b), 1);
    graph->pCTailor()->minimumNodesInCluster(1);
    // Together the clusters have 1 + 2 = 3 nodes, one more than the maximum now allows.
    graph->pCTailor()->maximumNodesInCluster(2);
    EXPECT_EQ(graph->OKToMerge(a, b), 0);
    graph->pCTailor()->disableMaximumNodesInCluster(1);
    EXPECT_EQ(graph->OKToMerge(a, b), 1);
    b->fixed(1);
    EXPECT_EQ(graph->OKToMerge(a, b), 0);
    // mergeClusters does not ask OKToMerge; it merges even though b is fixed. The larger cluster b
    // survives although it is passed second, so a must not be used afterwards.
    graph->mergeClusters(a, b);
    ASSERT_EQ(clusters().size(), 1u);
    EXPECT_EQ(clusters()[0], b);
    EXPECT_EQ(clusteredNodes(), 3);
}

TEST_F(ClusteringTest, WithoutClusterPositioningNothingIsClusteredAndTheRunEnds)
{
    const auto made = nodes(4);
    digraph.addEdge(made[0], made[1]);
    digraph.addEdge(made[2], made[3]);
    graph->pCTailor()->clusterPositioning(0);
    start();
    // The nodes stay unclustered here, so finishing must not wait for the unclustered list to
    // become empty.
    graph->finishClustering();
    EXPECT_TRUE(clusters().empty());
    EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 4);
}

TEST_F(ClusteringTest, ClustersAboveTheMaximumAreHalved)
{
    const auto cycle = nodes(25);
    for (std::size_t i = 0; i < cycle.size(); ++i)
        digraph.addEdge(cycle[i], cycle[(i + 1) % cycle.size()]);
    start();
    GRCluster* whole = graph->addCluster();
    for (GRNode* n : cycle)
        whole->insertNode(n);
    // No maximum is set in this test, so the tailor's initial one applies; 25 nodes are too many
    // for it and fall into two clusters of at most 20.
    graph->splitBiggerClusters();
    ASSERT_EQ(clusters().size(), 2u);
    EXPECT_EQ(clusters()[0]->numberOfNodes() + clusters()[1]->numberOfNodes(), 25);
    EXPECT_LE(clusters()[0]->numberOfNodes(), 20);
    EXPECT_LE(clusters()[1]->numberOfNodes(), 20);
    EXPECT_EQ(clusteredNodes(), 25);

    // Fixed, or too small to give two halves of the minimum: left whole.
    graph->mergeClusters(clusters()[0], clusters()[1]);
    graph->pCTailor()->maximumNodesInCluster(24);
    // 25 is above the maximum of 24, but two halves of at least 13 would need 26 nodes.
    graph->pCTailor()->minimumNodesInCluster(13);
    graph->splitBiggerClusters();
    EXPECT_EQ(clusters().size(), 1u);
    // The minimum no longer prevents a split, so the fixed flag alone keeps the cluster whole.
    graph->pCTailor()->minimumNodesInCluster(4);
    clusters()[0]->fixed(1);
    graph->splitBiggerClusters();
    EXPECT_EQ(clusters().size(), 1u);
}

TEST_F(ClusteringTest, BranchesJoinTheClusterTheyHangFromWithinTheLimit)
{
    struct Case {
        long maximum;
        std::size_t clusters;
    };
    // Triangle and chain have six nodes together: they fit a maximum of 20 as one cluster, but not
    // a maximum of 5, where the chain has to form a cluster beside the triangle.
    for (const Case c : {Case{20, 1}, Case{5, 2}}) {
        digraph.emptyTopology();
        const auto n = nodes(6); // triangle 0 1 2, chain 2 - 3 - 4 - 5
        digraph.addEdge(n[0], n[1]);
        digraph.addEdge(n[1], n[2]);
        digraph.addEdge(n[2], n[0]);
        digraph.addEdge(n[2], n[3]);
        digraph.addEdge(n[3], n[4]);
        digraph.addEdge(n[4], n[5]);
        graph->pCTailor()->maximumNodesInCluster(c.maximum);
        start();
        GRCluster* triangle = graph->addCluster(n[0]);
        triangle->insertNode(n[1]);
        triangle->insertNode(n[2]);
        for (std::size_t i = 3; i < 6; ++i)
            graph->addCluster(n[i]);
        graph->mergeBranchNodeClusters();
        EXPECT_EQ(clusters().size(), c.clusters) << c.maximum;
        EXPECT_EQ(clusteredNodes(), 6);
        EXPECT_EQ(pICNode(n[3])->pCluster(), pICNode(n[5])->pCluster());
    }
}

TEST_F(ClusteringTest, ALoneNodeOnAPathJoinsTheSmallerNeighbour)
{
    const auto n = nodes(6); // 0 1 2 | 3 | 4 5
    digraph.addEdge(n[0], n[1]);
    digraph.addEdge(n[1], n[2]);
    digraph.addEdge(n[2], n[3]);
    digraph.addEdge(n[3], n[4]);
    digraph.addEdge(n[4], n[5]);
    start();
    GRCluster* a = graph->addCluster(n[0]);
    a->insertNode(n[1]);
    a->insertNode(n[2]);
    graph->addCluster(n[3]);
    GRCluster* b = graph->addCluster(n[4]);
    b->insertNode(n[5]);
    // Node 3 has one edge to each side. The cluster on the left has three nodes and the one on the
    // right two, so it goes right.
    graph->mergeDegreeTwoNodeClusters();
    EXPECT_EQ(clusters().size(), 2u);
    EXPECT_EQ(pICNode(n[3])->pCluster(), b);

    // A cycle of lone nodes gathers into one cluster.
    digraph.emptyTopology();
    const auto ring = nodes(8);
    for (std::size_t i = 0; i < ring.size(); ++i)
        digraph.addEdge(ring[i], ring[(i + 1) % ring.size()]);
    start();
    for (GRNode* r : ring)
        graph->addCluster(r);
    graph->mergeDegreeTwoNodeClusters();
    EXPECT_EQ(clusteredNodes(), 8);
    EXPECT_EQ(clusters().size(), 1u);
}

TEST_F(ClusteringTest, BlocksBecomeClustersAndTheDigraphStaysWhole)
{
    const auto n = nodes(7); // triangles 0 1 2 and 3 4 5 joined by 2 - 3; 6 in a group
    const int edges[][2] = {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 3}, {6, 0}};
    for (const auto& e : edges)
        digraph.addEdge(n[static_cast<std::size_t>(e[0])], n[static_cast<std::size_t>(e[1])]);
    pICNode(n[6])->groupID(9);
    start();
    // The group takes node 6 before the blocks are looked for, so its edge to node 0 does not draw
    // it into the first triangle.
    graph->clusterByGroupID();
    graph->clusterByBlocks();
    expectTopology(7, 8);
    EXPECT_EQ(clusteredNodes(), 7);
    EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 0);
    EXPECT_GE(clusters().size(), 3u);
    // Nodes 2 and 3 are left out of these checks: each lies both on a triangle and on the bridge
    // between them, so its cluster is not settled by the triangle alone.
    EXPECT_EQ(pICNode(n[0])->pCluster(), pICNode(n[1])->pCluster());
    EXPECT_EQ(pICNode(n[4])->pCluster(), pICNode(n[5])->pCluster());
    EXPECT_NE(pICNode(n[0])->pCluster(), pICNode(n[4])->pCluster());
}

TEST_F(ClusteringTest, ACycleOfTwentyFiveIsOneBlockSplitInTwo)
{
    const auto cycle = nodes(25);
    for (std::size_t i = 0; i < cycle.size(); ++i)
        digraph.addEdge(cycle[i], cycle[(i + 1) % cycle.size()]);
    start();
    // A cycle has no cut node, so all 25 nodes form one block, and the split has to happen within
    // this single call.
    graph->clusterCNodes();
    expectTopology(25, 25);
    ASSERT_EQ(clusters().size(), 2u);
    EXPECT_EQ(clusteredNodes(), 25);
    EXPECT_LE(clusters()[0]->numberOfNodes(), 20);
    EXPECT_LE(clusters()[1]->numberOfNodes(), 20);
    EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 0);
}

TEST_F(ClusteringTest, TheWholeClusteringPlacesEveryNodeOfRandomGraphsOnce)
{
    unsigned seed = 11;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int round = 0; round < 30; ++round) {
        digraph.emptyTopology();
        const int count = 2 + static_cast<int>(next() % 60);
        const auto made = randomConnected(count, next);
        if (round % 3 == 0)
            pICNode(made[0])->groupID(round + 1);
        graph->pCTailor()->clusterByBiconnectivity(round % 2);
        start();
        graph->clusterCNodes();
        // The edge count follows from randomConnected: 10 nodes, for example, have 9 path edges
        // and 5 extra ones, 14 in all.
        expectTopology(count, count - 1 + count / 2);
        EXPECT_EQ(clusteredNodes(), count) << round;
        for (GRCluster* c : clusters())
            EXPECT_TRUE(c->fixed() || c->numberOfNodes() <= 20) << round;
    }
}

} // namespace
