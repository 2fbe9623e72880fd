/* The circular style's plain functions; usable from C and C++. A null object
   gives the default answer and changes nothing. */
#ifndef GR_CIRCULAR_PLAIN_GRCIRCULAR_H
#define GR_CIRCULAR_PLAIN_GRCIRCULAR_H

#include "gr/plain/GRPlainTypes.h"

/* C programs and C++ programs reach the circular style here through opaque class names and
   functions with C linkage. C linkage allows no overloads, so the paired accessors of the classes
   appear as separate set and get functions. A caller goes from a core object to its circular view,
   from the graph's view to its tailor, and from a node's view to its group and address. Changes
   made through the tailor, a group or an address mark the digraph, while the octet arrays are bare
   pointers into an address. */
typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GRSharedView GRSharedView;
typedef GR_PLAIN_CLASS GRText GRText;
typedef GR_PLAIN_CLASS GRCGraph GRCGraph;
typedef GR_PLAIN_CLASS GRCNode GRCNode;
typedef GR_PLAIN_CLASS GRCEdge GRCEdge;
typedef GR_PLAIN_CLASS GREdge GREdge;
typedef GR_PLAIN_CLASS GRCluster GRCluster;
typedef GR_PLAIN_CLASS GRIPCluster GRIPCluster;
typedef GR_PLAIN_CLASS GRNetMaskCluster GRNetMaskCluster;
typedef GR_PLAIN_CLASS GRNetQSDList GRNetQSDList;
typedef GR_PLAIN_CLASS GRCTailor GRCTailor;
typedef GR_PLAIN_CLASS GRCModelFile GRCModelFile;
typedef GR_PLAIN_CLASS GRIPAddress GRIPAddress;
typedef GR_PLAIN_CLASS GRCAIPAddress GRCAIPAddress;
typedef GR_PLAIN_CLASS GRCBIPAddress GRCBIPAddress;
typedef GR_PLAIN_CLASS GRCCIPAddress GRCCIPAddress;

#ifdef __cplusplus
extern "C" {
#endif

void GRInstallCircularStyle(void);

/* The circular views, made on first use (null: null). */
GRCGraph* pICGraph(GRDigraph* digraph);
GRCNode* pICNode(GRNode* node);
GRCEdge* pICEdge(GREdge* edge);
/* Factories the style registry calls. */
GRCGraph* newCGraph(GRSharedView* shared);
GRCNode* newCNode(GRSharedView* shared);
GRCEdge* newCEdge(GRSharedView* shared);

GRCTailor* pCTailor(GRCGraph* graph);
GRDigraph* pSubsiteDigraph(GRCGraph* graph);
/* Both answer 0, also for a null digraph. */
int buildSubnetMaskDList(GRCGraph* graph);
int resetGroupIDs(GRCGraph* graph);
/* The address is a member of the node's view and lives as long as the view does, so it must not go
   to one of the delete functions below. */
GRIPAddress* pIPAddress(GRCNode* node);
/* Setting the group the node already has leaves the digraph unmarked. */
int setGroupID(GRCNode* node, int group);
int getGroupID(GRCNode* node);
GRCGraph* GRCGraphCastDown(void* pointer);
GRCNode* GRCNodeCastDown(void* pointer);
GRCEdge* GRCEdgeCastDown(void* pointer);
GRCluster* GRClusterCastDown(void* pointer);
GRIPCluster* GRIPClusterCastDown(void* pointer);
GRNetMaskCluster* GRNetMaskClusterCastDown(void* pointer);
GRNetQSDList* GRNetQSDListCastDown(void* pointer);

double setNodeSpacingMultiplier(GRCTailor* tailor, double multiplier);
double getNodeSpacingMultiplier(GRCTailor* tailor);
long setEdgeDegree(GRCTailor* tailor, long degree);
long getEdgeDegree(GRCTailor* tailor);
int setClusterByGroupID(GRCTailor* tailor, int on);
int getClusterByGroupID(GRCTailor* tailor);
int setClusterByIPAddress(GRCTailor* tailor, int on);
int getClusterByIPAddress(GRCTailor* tailor);
int setAutomateGroupIDs(GRCTailor* tailor, int on);
int getAutomateGroupIDs(GRCTailor* tailor);
/* A value outside 1 to the current maximum is ignored, and the answer is the limit in force. To go
   from the defaults 4 and 20 to 30 and 40, set the maximum first: a minimum of 30 is refused while
   the maximum is still 20. */
long setMinimumNodesInCluster(GRCTailor* tailor, long count);
long getMinimumNodesInCluster(GRCTailor* tailor);
/* A value below the current minimum is ignored, so when both limits go down the minimum has to be
   lowered first. */
long setMaximumNodesInCluster(GRCTailor* tailor, long count);
long getMaximumNodesInCluster(GRCTailor* tailor);
int setDisableMinimumNodesInCluster(GRCTailor* tailor, int on);
int getDisableMinimumNodesInCluster(GRCTailor* tailor);
int setDisableMaximumNodesInCluster(GRCTailor* tailor, int on);
int getDisableMaximumNodesInCluster(GRCTailor* tailor);
int setClusterByBiconnectivity(GRCTailor* tailor, int on);
int getClusterByBiconnectivity(GRCTailor* tailor);
GRCTailor* GRCTailorCastDown(void* pointer);
GRCModelFile* GRCModelFileCastDown(void* pointer);

/* Network addresses: octet i of the address (0 to 3). */
unsigned char setOctetValue(GRIPAddress* address, unsigned char* octets, unsigned char value, int i);
unsigned char getOctetValue(GRIPAddress* address, unsigned char* octets, int i);
int sameNetwork(GRIPAddress* address, GRIPAddress* other);
int isClassA(GRIPAddress* address);
int isClassB(GRIPAddress* address);
int isClassC(GRIPAddress* address);
void setDefaultSubnetMask(GRIPAddress* address);
/* Points at the address's own four octets. Change them with setOctetValue, since a direct write
   does not mark the digraph. */
unsigned char* pSubnetMask(GRIPAddress* address);
int setIPAddressFromString(GRIPAddress* address, const char* text);
/* The string belongs to the given text, so it must not be used after that text changes or is gone. */
const char* getIPAddressString(GRIPAddress* address, GRText* text);
int setSubnetMaskFromString(GRIPAddress* address, const char* text);
const char* getSubnetMaskString(GRIPAddress* address, GRText* text);
int isDefaultSubnetMask(GRIPAddress* address);
GRIPAddress* GRIPAddressCastDown(void* pointer);
GRCAIPAddress* newCAIPAddress(GRDigraph* digraph);
void deleteCAIPAddress(GRCAIPAddress* address);
GRCBIPAddress* newCBIPAddress(GRDigraph* digraph);
void deleteCBIPAddress(GRCBIPAddress* address);
GRCCIPAddress* newCCIPAddress(GRDigraph* digraph);
void deleteCCIPAddress(GRCCIPAddress* address);
GRCAIPAddress* GRCAIPAddressCastDown(void* pointer);
GRCBIPAddress* GRCBIPAddressCastDown(void* pointer);
GRCCIPAddress* GRCCIPAddressCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
