/* The layered style's plain functions; usable from C and C++. A null object
   gives the default answer and changes nothing. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHIERARCHICAL_H
#define GR_HIERARCHICAL_PLAIN_GRHIERARCHICAL_H

#ifdef __cplusplus
class GRDigraph;
class GRNode;
class GREdge;
class GRSharedView;
class GRHDigraph;
class GRHNode;
class GRHClump;
class GRHEdge;
class GRHTailor;
class GRHExpert;
class GRHConstraint;
class GRFramePercent;
extern "C" {
#else
typedef struct GRDigraph GRDigraph;
typedef struct GRNode GRNode;
typedef struct GREdge GREdge;
typedef struct GRSharedView GRSharedView;
typedef struct GRHDigraph GRHDigraph;
typedef struct GRHNode GRHNode;
typedef struct GRHClump GRHClump;
typedef struct GRHEdge GRHEdge;
typedef struct GRHTailor GRHTailor;
typedef struct GRHExpert GRHExpert;
typedef struct GRHConstraint GRHConstraint;
typedef struct GRFramePercent GRFramePercent;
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

int setDiscardHLevels(GRHTailor* tailor, int on);
int getDiscardHLevels(GRHTailor* tailor);
long setHLevelSpacing(GRHTailor* tailor, long spacing);
long getHLevelSpacing(GRHTailor* tailor);
GRFramePercent* pHLevelFramePercent(GRHTailor* tailor);
long setHNodeSpacing(GRHTailor* tailor, long spacing);
long getHNodeSpacing(GRHTailor* tailor);
GRFramePercent* pHNodeFramePercent(GRHTailor* tailor);
int setHLevelOrientation(GRHTailor* tailor, int orientation);
int getHLevelOrientation(GRHTailor* tailor);
int setHLevelJustification(GRHTailor* tailor, int justification);
int getHLevelJustification(GRHTailor* tailor);
int setDisableMinimumSlopePercent(GRHTailor* tailor, int on);
int getDisableMinimumSlopePercent(GRHTailor* tailor);
int setMinimumSlopePercent(GRHTailor* tailor, int percent);
int getMinimumSlopePercent(GRHTailor* tailor);
int setOccludeToCenters(GRHTailor* tailor, int on);
int getOccludeToCenters(GRHTailor* tailor);
int setProperHierarchy(GRHTailor* tailor, int on);
int getProperHierarchy(GRHTailor* tailor);
int setClassHierarchy(GRHTailor* tailor, int on);
int getClassHierarchy(GRHTailor* tailor);
int setUsePorts(GRHTailor* tailor, int on);
int getUsePorts(GRHTailor* tailor);
long setStretchableSize(GRHTailor* tailor, long size);
long getStretchableSize(GRHTailor* tailor);
int setStaggerEndNodes(GRHTailor* tailor, int on);
int getStaggerEndNodes(GRHTailor* tailor);
long setStaggerEndNodesBy(GRHTailor* tailor, long by);
long getStaggerEndNodesBy(GRHTailor* tailor);
int setReduceCrossingsOnIncremental(GRHTailor* tailor, int on);
int getReduceCrossingsOnIncremental(GRHTailor* tailor);

#ifdef __cplusplus
}
#endif

#endif
