/*
 * Offers the circular layout's objects as free functions that take the object as their first
 * argument and tolerate a null one. The functions written out here test their pointers, then
 * forward to the method or answer a neutral value: null, 0, or 1 for the default mask question.
 * Downcasts from the general graph, node and edge views to the circular ones are also made here,
 * and the cluster code reaches its node views through them. Address objects made here belong to
 * the caller, who gives them back through the matching delete function.
 */
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPlain.h"
#include "gr/circular/GRCEdge.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCModelFile.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/circular/plain/GRCircular.h"

// The cast is unchecked, so the digraph's view must really be a GRCGraph. A digraph without a view
// yields null, because a static_cast keeps a null pointer null.
GRCGraph* pICGraph(GRDigraph* digraph)
{
    return digraph ? static_cast<GRCGraph*>(digraph->pCGraph()) : nullptr;
}

// The same unchecked downcast for nodes. A null result covers both a null node and a node that has
// no view, so callers that dereference it directly rely on both being present.
GRCNode* pICNode(GRNode* node)
{
    return node ? static_cast<GRCNode*>(node->pCNode()) : nullptr;
}

GRCEdge* pICEdge(GREdge* edge)
{
    return edge ? static_cast<GRCEdge*>(edge->pCEdge()) : nullptr;
}

GR_PLAIN_NEW_VIEW(GRCEdge, newCEdge)

int buildSubnetMaskDList(GRCGraph* graph)
{
    // The result is 0 whether or not there was a graph, so it tells the caller nothing about the
    // outcome.
    if (graph)
        graph->buildSubnetMaskDList();
    return 0;
}

int resetGroupIDs(GRCGraph* graph)
{
    if (graph)
        graph->resetGroupIDs();
    return 0;
}

GR_PLAIN_CAST_DOWN(GRCEdge)
GR_PLAIN_CAST_DOWN(GRCluster)
GR_PLAIN_CAST_DOWN(GRIPCluster)
GR_PLAIN_CAST_DOWN(GRNetMaskCluster)
GR_PLAIN_CAST_DOWN(GRNetQSDList)

GR_PLAIN_NEW_VIEW(GRCGraph, newCGraph)
GR_PLAIN_NEW_VIEW(GRCNode, newCNode)

GRCTailor* pCTailor(GRCGraph* graph)
{
    return graph ? graph->pCTailor() : nullptr;
}

GRDigraph* pSubsiteDigraph(GRCGraph* graph)
{
    return graph ? graph->pSubsiteDigraph() : nullptr;
}

GRIPAddress* pIPAddress(GRCNode* node)
{
    return node ? node->pIPAddress() : nullptr;
}

GR_PLAIN_SETTING(int, GRCNode, GroupID, groupID, 0)

GR_PLAIN_CAST_DOWN(GRCGraph)
GR_PLAIN_CAST_DOWN(GRCNode)

GR_PLAIN_SETTING(double, GRCTailor, NodeSpacingMultiplier, nodeSpacingMultiplier, 1.5)
GR_PLAIN_SETTING(long, GRCTailor, EdgeDegree, edgeDegree, 5)
GR_PLAIN_SETTING(int, GRCTailor, ClusterByGroupID, clusterByGroupID, 1)
GR_PLAIN_SETTING(int, GRCTailor, ClusterByIPAddress, clusterByIPAddress, 1)
GR_PLAIN_SETTING(int, GRCTailor, AutomateGroupIDs, automateGroupIDs, 0)
GR_PLAIN_SETTING(long, GRCTailor, MinimumNodesInCluster, minimumNodesInCluster, 4)
GR_PLAIN_SETTING(long, GRCTailor, MaximumNodesInCluster, maximumNodesInCluster, 20)
GR_PLAIN_SETTING(int, GRCTailor, DisableMinimumNodesInCluster, disableMinimumNodesInCluster, 0)
GR_PLAIN_SETTING(int, GRCTailor, DisableMaximumNodesInCluster, disableMaximumNodesInCluster, 0)
GR_PLAIN_SETTING(int, GRCTailor, ClusterByBiconnectivity, clusterByBiconnectivity, 1)

GR_PLAIN_CAST_DOWN(GRCTailor)
GR_PLAIN_CAST_DOWN(GRCModelFile)

unsigned char setOctetValue(GRIPAddress* address, unsigned char* octets, unsigned char value, int i)
{
    // 0 comes back for a null argument and for an index outside 0..3, and also when 0 was stored,
    // so the result alone does not show that a write took place.
    return address && octets ? address->octetValue(octets, value, i) : 0;
}

unsigned char getOctetValue(GRIPAddress* address, unsigned char* octets, int i)
{
    // Reading needs no state of the address, as the static octetValue is used; the address is
    // still required to be non-null for the answer to be other than 0.
    return address && octets ? GRIPAddress::octetValue(octets, i) : 0;
}

int sameNetwork(GRIPAddress* address, GRIPAddress* other)
{
    // Only the first address is tested here. The class A, B and C versions answer 0 for a null
    // `other` themselves, and the base version answers 0 for everything.
    return address ? address->sameNetwork(other) : 0;
}

int isClassA(GRIPAddress* address)
{
    return address ? address->isClassA() : 0;
}

int isClassB(GRIPAddress* address)
{
    return address ? address->isClassB() : 0;
}

int isClassC(GRIPAddress* address)
{
    return address ? address->isClassC() : 0;
}

void setDefaultSubnetMask(GRIPAddress* address)
{
    if (address)
        address->setDefaultSubnetMask();
}

unsigned char* pSubnetMask(GRIPAddress* address)
{
    return address ? address->pSubnetMask() : nullptr;
}

int setIPAddressFromString(GRIPAddress* address, const char* text)
{
    // Text that does not parse gives 0 and also leaves the address at all zeros, so the former
    // address is lost on failure.
    return address ? address->setIPAddressFromString(text) : 0;
}

const char* getIPAddressString(GRIPAddress* address, GRText* text)
{
    // The string is produced through `text`, so both pointers are needed; without either one the
    // answer is null.
    return address && text ? address->getIPAddressString(text) : nullptr;
}

int setSubnetMaskFromString(GRIPAddress* address, const char* text)
{
    return address ? address->setSubnetMaskFromString(text) : 0;
}

const char* getSubnetMaskString(GRIPAddress* address, GRText* text)
{
    return address && text ? address->getSubnetMaskString(text) : nullptr;
}

int isDefaultSubnetMask(GRIPAddress* address)
{
    // A null address counts as having the default mask, unlike the other questions here, which
    // answer 0 for null.
    return address ? address->isDefaultSubnetMask() : 1;
}

GR_PLAIN_CAST_DOWN(GRIPAddress)

GRCAIPAddress* newCAIPAddress(GRDigraph* digraph)
{
    // The new address already carries its class's default mask, set by the constructor; the B and
    // C versions below do the same.
    return new GRCAIPAddress(digraph);
}

void deleteCAIPAddress(GRCAIPAddress* address)
{
    // Deleting null does nothing, so no test is needed in the three delete functions.
    delete address;
}

GRCBIPAddress* newCBIPAddress(GRDigraph* digraph)
{
    return new GRCBIPAddress(digraph);
}

void deleteCBIPAddress(GRCBIPAddress* address)
{
    delete address;
}

GRCCIPAddress* newCCIPAddress(GRDigraph* digraph)
{
    return new GRCCIPAddress(digraph);
}

void deleteCCIPAddress(GRCCIPAddress* address)
{
    delete address;
}

GR_PLAIN_CAST_DOWN(GRCAIPAddress)
GR_PLAIN_CAST_DOWN(GRCBIPAddress)
GR_PLAIN_CAST_DOWN(GRCCIPAddress)
