/*
 * Sorts nodes into clusters by their IP addresses in two stages. The first gives each node with a
 * valid address a place in the cluster of its class network, making that cluster if none is found.
 * The second splits clusters whose network has a mask other than the default into one cluster per
 * subnet, after taking the masks from the graph's subnet list. Network addresses made on the way
 * pass to their cluster or are deleted.
 */
#include "gr/circular/GRNetworkCluster.h"

#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GRNode.h"
#include "gr/GRText.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/circular/plain/GRCircular.h"

#include <cstring>

void GRIPCluster::cluster(GRCGraph* graph)
{
    GRDList* unclustered = graph->pUnclusteredNodeDList();
    for (GRDListOb* cell : GRDListCells(*unclustered)) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        GRIPAddress* address = pICNode(node)->pIPAddress();
        // Nodes with no valid address stay in the unclustered list, as do those for which no
        // cluster could be made.
        if (!GRIPAddress::isTBYTEValidNetworkingFormat(address->pIPOctet()))
            continue;
        GRCluster* target = graph->findClusterByIPNetwork(address);
        if (!target) {
            target = graph->addCluster();
            if (!target)
                continue;
            target->fixed(1);
            GRIPAddress* network = GRNewClassIPAddress(*address, nullptr);
            // Only the network part is taken over: an address of class B starting 172.16 passes on
            // 172 and 16, and the later octets stay as the constructor left them.
            const int kept = address->isClassC() ? 3 : address->isClassB() ? 2 : 1;
            for (int i = 0; i < kept; ++i)
                network->octetValue(network->pIPOctet(), address->pIPOctet()[i], i);
            target->pNetworkIPAddress(network);
        }
        target->insertNode(node);
        delete unclustered->removeFromDList(cell);
    }
}

void GRNetMaskCluster::copySubnetMasks(GRCGraph* graph)
{
    GRDList* clusters = graph->pClusterDList();
    for (GRDListOb* cell = clusters->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRIPAddress* network = static_cast<GRCluster*>(cell->pObject())->pNetworkIPAddress();
        // Clusters without a network address or without a matching entry keep the mask they have.
        // A match copies both the octets and the mask of the entry.
        if (GRIPAddress* entry = network ? graph->searchSubNetDListForDuplicateIPOctet(network) : nullptr)
            network->copy(entry);
    }
}

void GRNetMaskCluster::cluster(GRCGraph* graph)
{
    // Has to come first: networks made by GRNewClassIPAddress start with their class's default
    // mask, and the loop below skips such clusters.
    copySubnetMasks(graph);
    GRDList* clusters = graph->pClusterDList();
    for (GRDListOb* cell : GRDListCells(*clusters)) {
        auto* from = static_cast<GRCluster*>(cell->pObject());
        GRIPAddress* network = from->pNetworkIPAddress();
        if (!network || network->isDefaultSubnetMask())
            continue;
        GRDList members;
        // The walk goes over a copy because removeNode takes cells out of the cluster's own list
        // during the loop.
        members.copyDList(from->pNodeDList());
        for (GRDListOb* m = members.pFirstDListOb(); m; m = m->pNextDListOb()) {
            auto* node = static_cast<GRNode*>(m->pObject());
            GRIPAddress* masked = network->newIPAddress();
            masked->vCopy(network);
            const unsigned char* address = pICNode(node)->pIPAddress()->pIPOctet();
            // The bitwise AND leaves the subnet's own address. With a last mask octet of 192, a
            // node ending in 130 gives 128 and one ending in 70 gives 64, so the two land in
            // different subnets.
            for (int i = 0; i < 4; ++i)
                masked->octetValue(masked->pIPOctet(), address[i] & network->pSubnetMask()[i], i);
            GRCluster* target = graph->findClusterBySubnetMask(masked);
            // `masked` has one owner on each path: deleted when the subnet has a cluster already,
            // handed to a new cluster, or deleted when none could be made, in which case the node
            // stays where it is.
            if (target) {
                delete masked;
            } else if ((target = graph->addCluster())) {
                target->pNetworkIPAddress(masked);
            } else {
                delete masked;
                continue;
            }
            // Removal comes first, as it leaves the marks in the node's view by which insertNode
            // fills the in, out and subsite lists of the target.
            from->removeNode(node);
            target->insertNode(node);
        }
        members.deleteAllFromDList();
        // A cluster is dropped only once it is empty, so nodes that could not be moved keep
        // theirs. Its network address is no longer used by then.
        if (from->numberOfNodes() == 0) {
            graph->removeCluster(from);
            delete from;
        }
    }
}

int GRNetQSDList::vCompare(GRDListOb* a, GRDListOb* b)
{
    auto* first = a ? static_cast<GRIPAddress*>(a->pObject()) : nullptr;
    auto* second = b ? static_cast<GRIPAddress*>(b->pObject()) : nullptr;
    // Entries without an address sort after those with one, and two of them are equal.
    if (!first || !second)
        return first ? -1 : second ? 1 : 0;
    GRText firstText;
    GRText secondText;
    return std::strcmp(first->pRepresentTBYTEAsString(first->pIPOctet(), &firstText),
        second->pRepresentTBYTEAsString(second->pIPOctet(), &secondText));
}
