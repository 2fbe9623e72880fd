/*
 * Checks how nodes are grouped into clusters by the network of their addresses, first by class and
 * then by masks read from model lines. The fixture builds nodes, runs the clustering steps in
 * their order and writes the clusters or the network list as one string, so that a single
 * comparison covers order, masks and members. Other tests cover switching the grouping off and
 * what becomes of a node's cluster when clusters or nodes go away.
 */
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRText.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCModelFile.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/circular/plain/GRCircular.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace {

class NetworkClusterTest : public testing::Test {
protected:
    NetworkClusterTest()
        : digraph(nullptr, 1)
        , graph(pICGraph(&digraph))
    {
    }

    // A null address leaves the node without one, which the clustering then counts as unclustered.
    GRNode* node(const char* address)
    {
        GRNode* n = digraph.addNode();
        if (address) {
            EXPECT_EQ(pIPAddress(pICNode(n))->setIPAddressFromString(address), 1) << address;
        }
        return n;
    }

    // Takes a line of the form "network;mask". The reader is a temporary, so what it reads has to
    // be kept by the digraph's circular graph.
    void mask(const char* line) { GRCModelFile(&digraph).readNetwork(line); }

    // Discarding first lets a test call this again after changing masks or settings. Masks already
    // read survive the discard; the class networks are handled before the explicit masks.
    void cluster()
    {
        graph->discardClusters();
        graph->preprocessClustering();
        graph->clusterByIPAddress();
        graph->clusterBySubnetMask();
    }

    // "network/mask:members" for every cluster, members by their addresses.
    std::string clusters()
    {
        std::string all;
        GRText text;
        for (GRDListOb* cell = graph->pClusterDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* c = static_cast<GRCluster*>(cell->pObject());
            // Each text is appended before the next call reuses the same `text` buffer.
            all += c->pNetworkIPAddress()->getIPAddressString(&text);
            all += '/';
            all += c->pNetworkIPAddress()->getSubnetMaskString(&text);
            all += c->fixed() ? " fixed:" : ":";
            for (GRDListOb* m = c->pNodeDList()->pFirstDListOb(); m; m = m->pNextDListOb()) {
                GRCNode* view = pICNode(static_cast<GRNode*>(m->pObject()));
                // Membership is kept on both sides, so every listed member must also point back to
                // this cluster.
                EXPECT_EQ(view->pCluster(), c);
                all += ' ';
                all += view->pIPAddress()->getIPAddressString(&text);
            }
            all += "; ";
        }
        return all;
    }

    std::string networks()
    {
        std::string all;
        GRText text;
        for (GRDListOb* cell = graph->pSubnetMaskDList()->pFirstDListOb(); cell;
             cell = cell->pNextDListOb()) {
            auto* entry = static_cast<GRIPAddress*>(cell->pObject());
            all += entry->getIPAddressString(&text);
            all += ';';
            all += entry->getSubnetMaskString(&text);
            all += ' ';
        }
        return all;
    }

    // Must stay declared before `graph`, which is initialised from it.
    GRDigraph digraph;
    GRCGraph* graph;
};

TEST_F(NetworkClusterTest, NodesOfOneClassfulNetworkShareOneFixedCluster)
{
    node("192.168.1.7");
    node("10.9.9.9");
    node(nullptr);
    node("192.168.1.200");
    node("224.1.2.3");
    node("172.16.5.1");
    cluster();
    EXPECT_EQ(clusters(),
        "192.168.1.0/255.255.255.0 fixed: 192.168.1.7 192.168.1.200; 10.0.0.0/255.0.0.0 fixed: 10.9.9.9; "
        "224.1.2.0/255.255.255.0 fixed: 224.1.2.3; 172.16.0.0/255.255.0.0 fixed: 172.16.5.1; ");
    EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 1);
}

TEST_F(NetworkClusterTest, ExplicitMasksSplitNetworks)
{
    node("172.16.5.1");
    node("172.16.9.1");
    node("10.1.2.3");
    cluster();
    EXPECT_EQ(clusters(),
        "172.16.0.0/255.255.0.0 fixed: 172.16.5.1 172.16.9.1; 10.0.0.0/255.0.0.0 fixed: 10.1.2.3; ");

    mask("172.16.0.0;255.255.255.0");
    mask("10.0.0.0;255.255.0.0");
    cluster();
    EXPECT_EQ(clusters(),
        "172.16.5.0/255.255.255.0: 172.16.5.1; 172.16.9.0/255.255.255.0: 172.16.9.1; "
        "10.1.0.0/255.255.0.0: 10.1.2.3; ");
}

TEST_F(NetworkClusterTest, TheTailorSwitchesNetworkClusteringOff)
{
    node("172.16.5.1");
    mask("172.16.0.0;255.255.255.0");
    graph->pCTailor()->clusterByIPAddress(0);
    cluster();
    EXPECT_EQ(clusters(), "");
    EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 1);

    // Another cluster positioning makes no clusters, and nothing is lost.
    graph->pCTailor()->clusterByIPAddress(1);
    graph->pCTailor()->clusterPositioning(2);
    cluster();
    EXPECT_EQ(clusters(), "");
    EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 1);
}

TEST_F(NetworkClusterTest, TheNetworkListIsRebuiltSortedAndKeepsItsMasks)
{
    node("9.1.1.1");
    node("172.16.5.1");
    node("10.1.2.3");
    node("172.16.9.1");
    mask("172.16.0.0;255.255.255.0");
    mask("192.168.0.0;255.255.255.0");
    graph->buildSubnetMaskDList();
    EXPECT_EQ(networks(), "10.0.0.0;255.0.0.0 172.16.0.0;255.255.255.0 9.0.0.0;255.0.0.0 ");
    // Building the list must leave no trace of clustering: no clusters, no unclustered nodes and
    // no node that points to a cluster.
    EXPECT_EQ(graph->pClusterDList()->itemsInDList(), 0);
    EXPECT_EQ(graph->pUnclusteredNodeDList()->itemsInDList(), 0);
    for (GRDListOb* cell = digraph.pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        EXPECT_EQ(pICNode(static_cast<GRNode*>(cell->pObject()))->pCluster(), nullptr);
}

TEST_F(NetworkClusterTest, DiscardingClustersClearsEveryNodesCluster)
{
    GRNode* a = node("10.1.1.1");
    node("10.2.2.2");
    cluster();
    auto* c = static_cast<GRCluster*>(graph->pClusterDList()->pFirstDListOb()->pObject());
    c->removeNode(a);
    // Removing a node from a cluster leaves its own pointer in place, so discarding has to clear
    // nodes that are no longer in any member list.
    EXPECT_EQ(pICNode(a)->pCluster(), c);
    graph->discardClusters();
    EXPECT_EQ(pICNode(a)->pCluster(), nullptr);

    // A node destroyed while in a cluster leaves it.
    cluster();
    // Fetched again because the clusters were discarded and rebuilt; the earlier pointer belongs
    // to the old set.
    c = static_cast<GRCluster*>(graph->pClusterDList()->pFirstDListOb()->pObject());
    digraph.discardNode(a);
    EXPECT_EQ(c->numberOfNodes(), 1);
}

} // namespace
