/* The layered style's plain functions; usable from C and C++. A null object
   gives the default answer and changes nothing. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHIERARCHICAL_H
#define GR_HIERARCHICAL_PLAIN_GRHIERARCHICAL_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GREdge GREdge;
typedef GR_PLAIN_CLASS GRSharedView GRSharedView;
typedef GR_PLAIN_CLASS GRHDigraph GRHDigraph;
typedef GR_PLAIN_CLASS GRHNode GRHNode;
typedef GR_PLAIN_CLASS GRHClump GRHClump;
typedef GR_PLAIN_CLASS GRHEdge GRHEdge;
typedef GR_PLAIN_CLASS GRHTailor GRHTailor;
typedef GR_PLAIN_CLASS GRHExpert GRHExpert;
typedef GR_PLAIN_CLASS GRHConstraint GRHConstraint;
typedef GR_PLAIN_CLASS GRFramePercent GRFramePercent;

#ifdef __cplusplus
extern "C" {
#endif

void GRInstallHierarchicalStyle(void);

/* The layered views, made on first use; the object must not be null. */
GRHDigraph* pIHDigraph(GRDigraph* digraph);
GRHNode* pIHNode(GRNode* node);
GRHEdge* pIHEdge(GREdge* edge);
/* Factories the style registry calls. */
GRHDigraph* newHDigraph(GRSharedView* shared);
GRHNode* newHNode(GRSharedView* shared);
GRHEdge* newHEdge(GRSharedView* shared);

GRHTailor* pHTailor(GRHDigraph* digraph);
GRHExpert* pHExpert(GRHDigraph* digraph);
/* The class of the object is lost once its address is held as a void pointer, so the caller has to
   pick the cast that matches the object. */
GRHDigraph* GRHDigraphCastDown(void* pointer);
GRHNode* GRHNodeCastDown(void* pointer);
GRHClump* GRHClumpCastDown(void* pointer);
GRHEdge* GRHEdgeCastDown(void* pointer);
GRHTailor* GRHTailorCastDown(void* pointer);
GRHExpert* GRHExpertCastDown(void* pointer);
GRHConstraint* GRHConstraintCastDown(void* pointer);

int setNumberOfInPorts(GRHNode* node, int count);
int setNumberOfOutPorts(GRHNode* node, int count);
int getNumberOfInPorts(GRHNode* node);
int getNumberOfOutPorts(GRHNode* node);
int setStretchable(GRHNode* node, int value);
int getStretchable(GRHNode* node);
int setInvertible(GRHNode* node, int value);
int getInvertible(GRHNode* node);
int setFromPortNumber(GRHEdge* edge, int port);
int getFromPortNumber(GRHEdge* edge);
int setToPortNumber(GRHEdge* edge, int port);
int getToPortNumber(GRHEdge* edge);

/* GRHTailor's setters answer the value in force, so an answer that differs from the argument shows
   that the value was ignored. Discarding levels starts out as 1. */
int setDiscardHLevels(GRHTailor* tailor, int on);
int getDiscardHLevels(GRHTailor* tailor);
/* GRHTailor starts both this spacing and the node spacing at 24 and does no range check of its own
   on either. */
long setHLevelSpacing(GRHTailor* tailor, long spacing);
long getHLevelSpacing(GRHTailor* tailor);
/* GRHTailor answers the address of its own member, so the pointer must not be used after the
   tailor is gone nor be deleted by the caller. */
GRFramePercent* pHLevelFramePercent(GRHTailor* tailor);
long setHNodeSpacing(GRHTailor* tailor, long spacing);
long getHNodeSpacing(GRHTailor* tailor);
GRFramePercent* pHNodeFramePercent(GRHTailor* tailor);
/* The named directions stand in the C++ header; a C caller passes their numbers: 0x1 top to bottom
   (the default), 0x10 bottom to top, 0x100 left to right, 0x1000 right to left. */
int setHLevelOrientation(GRHTailor* tailor, int orientation);
int getHLevelOrientation(GRHTailor* tailor);
/* 0 centres the nodes in the thickness of their level (the default), 1 aligns them at the top, 2
   at the bottom. */
int setHLevelJustification(GRHTailor* tailor, int justification);
int getHLevelJustification(GRHTailor* tailor);
int setDisableMinimumSlopePercent(GRHTailor* tailor, int on);
int getDisableMinimumSlopePercent(GRHTailor* tailor);
/* GRHTailor's default is 20 percent, with the disabling switch above at 0. */
int setMinimumSlopePercent(GRHTailor* tailor, int percent);
int getMinimumSlopePercent(GRHTailor* tailor);
int setOccludeToCenters(GRHTailor* tailor, int on);
int getOccludeToCenters(GRHTailor* tailor);
int setProperHierarchy(GRHTailor* tailor, int on);
int getProperHierarchy(GRHTailor* tailor);
/* GRHTailor stores nothing for this setting: its setter and getter both answer 1, whatever is
   passed. */
int setClassHierarchy(GRHTailor* tailor, int on);
int getClassHierarchy(GRHTailor* tailor);
int setUsePorts(GRHTailor* tailor, int on);
int getUsePorts(GRHTailor* tailor);
long setStretchableSize(GRHTailor* tailor, long size);
long getStretchableSize(GRHTailor* tailor);
int setStaggerEndNodes(GRHTailor* tailor, int on);
int getStaggerEndNodes(GRHTailor* tailor);
/* GRHTailor keeps this distance apart from the switch above: it starts at 12 while staggering
   itself starts at 0. */
long setStaggerEndNodesBy(GRHTailor* tailor, long by);
long getStaggerEndNodesBy(GRHTailor* tailor);
int setReduceCrossingsOnIncremental(GRHTailor* tailor, int on);
int getReduceCrossingsOnIncremental(GRHTailor* tailor);

#ifdef __cplusplus
}
#endif

#endif
