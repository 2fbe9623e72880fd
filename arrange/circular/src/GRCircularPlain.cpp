#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCEdge.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCModelFile.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/circular/plain/GRCircular.h"

GRCGraph* pICGraph(GRDigraph* digraph)
{
    return digraph ? static_cast<GRCGraph*>(digraph->pCGraph()) : nullptr;
}

GRCNode* pICNode(GRNode* node)
{
    return node ? static_cast<GRCNode*>(node->pCNode()) : nullptr;
}

GRCEdge* pICEdge(GREdge* edge)
{
    return edge ? static_cast<GRCEdge*>(edge->pCEdge()) : nullptr;
}

GRCEdge* newCEdge(GRSharedView* shared)
{
    return new GRCEdge(shared);
}

int buildSubnetMaskDList(GRCGraph* graph)
{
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

GRCEdge* GRCEdgeCastDown(void* pointer)
{
    return static_cast<GRCEdge*>(pointer);
}

GRCluster* GRClusterCastDown(void* pointer)
{
    return static_cast<GRCluster*>(pointer);
}

GRIPCluster* GRIPClusterCastDown(void* pointer)
{
    return static_cast<GRIPCluster*>(pointer);
}

GRNetMaskCluster* GRNetMaskClusterCastDown(void* pointer)
{
    return static_cast<GRNetMaskCluster*>(pointer);
}

GRNetQSDList* GRNetQSDListCastDown(void* pointer)
{
    return static_cast<GRNetQSDList*>(pointer);
}

GRCGraph* newCGraph(GRSharedView* shared)
{
    return new GRCGraph(shared);
}

GRCNode* newCNode(GRSharedView* shared)
{
    return new GRCNode(shared);
}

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

int setGroupID(GRCNode* node, int group)
{
    return node ? node->groupID(group) : 0;
}

int getGroupID(GRCNode* node)
{
    return node ? node->groupID() : 0;
}

GRCGraph* GRCGraphCastDown(void* pointer)
{
    return static_cast<GRCGraph*>(pointer);
}

GRCNode* GRCNodeCastDown(void* pointer)
{
    return static_cast<GRCNode*>(pointer);
}

double setNodeSpacingMultiplier(GRCTailor* tailor, double multiplier)
{
    return tailor ? tailor->nodeSpacingMultiplier(multiplier) : 1.5;
}

double getNodeSpacingMultiplier(GRCTailor* tailor)
{
    return tailor ? tailor->nodeSpacingMultiplier() : 1.5;
}

long setEdgeDegree(GRCTailor* tailor, long degree)
{
    return tailor ? tailor->edgeDegree(degree) : 5;
}

long getEdgeDegree(GRCTailor* tailor)
{
    return tailor ? tailor->edgeDegree() : 5;
}

int setClusterByGroupID(GRCTailor* tailor, int on)
{
    return tailor ? tailor->clusterByGroupID(on) : 1;
}

int getClusterByGroupID(GRCTailor* tailor)
{
    return tailor ? tailor->clusterByGroupID() : 1;
}

int setClusterByIPAddress(GRCTailor* tailor, int on)
{
    return tailor ? tailor->clusterByIPAddress(on) : 1;
}

int getClusterByIPAddress(GRCTailor* tailor)
{
    return tailor ? tailor->clusterByIPAddress() : 1;
}

int setAutomateGroupIDs(GRCTailor* tailor, int on)
{
    return tailor ? tailor->automateGroupIDs(on) : 0;
}

int getAutomateGroupIDs(GRCTailor* tailor)
{
    return tailor ? tailor->automateGroupIDs() : 0;
}

long setMinimumNodesInCluster(GRCTailor* tailor, long count)
{
    return tailor ? tailor->minimumNodesInCluster(count) : 4;
}

long getMinimumNodesInCluster(GRCTailor* tailor)
{
    return tailor ? tailor->minimumNodesInCluster() : 4;
}

long setMaximumNodesInCluster(GRCTailor* tailor, long count)
{
    return tailor ? tailor->maximumNodesInCluster(count) : 20;
}

long getMaximumNodesInCluster(GRCTailor* tailor)
{
    return tailor ? tailor->maximumNodesInCluster() : 20;
}

int setDisableMinimumNodesInCluster(GRCTailor* tailor, int on)
{
    return tailor ? tailor->disableMinimumNodesInCluster(on) : 0;
}

int getDisableMinimumNodesInCluster(GRCTailor* tailor)
{
    return tailor ? tailor->disableMinimumNodesInCluster() : 0;
}

int setDisableMaximumNodesInCluster(GRCTailor* tailor, int on)
{
    return tailor ? tailor->disableMaximumNodesInCluster(on) : 0;
}

int getDisableMaximumNodesInCluster(GRCTailor* tailor)
{
    return tailor ? tailor->disableMaximumNodesInCluster() : 0;
}

int setClusterByBiconnectivity(GRCTailor* tailor, int on)
{
    return tailor ? tailor->clusterByBiconnectivity(on) : 1;
}

int getClusterByBiconnectivity(GRCTailor* tailor)
{
    return tailor ? tailor->clusterByBiconnectivity() : 1;
}

GRCTailor* GRCTailorCastDown(void* pointer)
{
    return static_cast<GRCTailor*>(pointer);
}

GRCModelFile* GRCModelFileCastDown(void* pointer)
{
    return static_cast<GRCModelFile*>(pointer);
}

unsigned char setOctetValue(GRIPAddress* address, unsigned char* octets, unsigned char value, int i)
{
    return address && octets ? address->octetValue(octets, value, i) : 0;
}

unsigned char getOctetValue(GRIPAddress* address, unsigned char* octets, int i)
{
    return address && octets ? GRIPAddress::octetValue(octets, i) : 0;
}

int sameNetwork(GRIPAddress* address, GRIPAddress* other)
{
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
    return address ? address->setIPAddressFromString(text) : 0;
}

const char* getIPAddressString(GRIPAddress* address, GRText* text)
{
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
    return address ? address->isDefaultSubnetMask() : 1;
}

GRIPAddress* GRIPAddressCastDown(void* pointer)
{
    return static_cast<GRIPAddress*>(pointer);
}

GRCAIPAddress* newCAIPAddress(GRDigraph* digraph)
{
    return new GRCAIPAddress(digraph);
}

void deleteCAIPAddress(GRCAIPAddress* address)
{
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

GRCAIPAddress* GRCAIPAddressCastDown(void* pointer)
{
    return static_cast<GRCAIPAddress*>(pointer);
}

GRCBIPAddress* GRCBIPAddressCastDown(void* pointer)
{
    return static_cast<GRCBIPAddress*>(pointer);
}

GRCCIPAddress* GRCCIPAddressCastDown(void* pointer)
{
    return static_cast<GRCCIPAddress*>(pointer);
}
