#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

extern "C" {

GRHDigraph* pIHDigraph(GRDigraph* digraph)
{
    return static_cast<GRHDigraph*>(digraph->pHDigraph());
}

GRHNode* pIHNode(GRNode* node)
{
    return static_cast<GRHNode*>(node->pHNode());
}

GRHEdge* pIHEdge(GREdge* edge)
{
    return static_cast<GRHEdge*>(edge->pHEdge());
}

GRHDigraph* newHDigraph(GRSharedView* shared)
{
    return new GRHDigraph(shared);
}

GRHNode* newHNode(GRSharedView* shared)
{
    return new GRHNode(shared);
}

GRHEdge* newHEdge(GRSharedView* shared)
{
    return new GRHEdge(shared);
}

GRHTailor* pHTailor(GRHDigraph* digraph)
{
    return digraph ? digraph->pHTailor() : nullptr;
}

GRHExpert* pHExpert(GRHDigraph* digraph)
{
    return digraph ? digraph->pHExpert() : nullptr;
}

GRHDigraph* GRHDigraphCastDown(void* pointer)
{
    return static_cast<GRHDigraph*>(pointer);
}

GRHNode* GRHNodeCastDown(void* pointer)
{
    return static_cast<GRHNode*>(pointer);
}

GRHClump* GRHClumpCastDown(void* pointer)
{
    return static_cast<GRHClump*>(pointer);
}

GRHEdge* GRHEdgeCastDown(void* pointer)
{
    return static_cast<GRHEdge*>(pointer);
}

GRHTailor* GRHTailorCastDown(void* pointer)
{
    return static_cast<GRHTailor*>(pointer);
}

GRHExpert* GRHExpertCastDown(void* pointer)
{
    return static_cast<GRHExpert*>(pointer);
}

GRHConstraint* GRHConstraintCastDown(void* pointer)
{
    return static_cast<GRHConstraint*>(pointer);
}

int setNumberOfInPorts(GRHNode* node, int count)
{
    return node ? node->numberOfInPorts(count) : count;
}

int setNumberOfOutPorts(GRHNode* node, int count)
{
    return node ? node->numberOfOutPorts(count) : count;
}

int getNumberOfInPorts(GRHNode* node)
{
    return node ? node->numberOfInPorts() : 0;
}

int getNumberOfOutPorts(GRHNode* node)
{
    return node ? node->numberOfOutPorts() : 0;
}

int setStretchable(GRHNode* node, int value)
{
    return node ? node->stretchable(value) : 0;
}

int getStretchable(GRHNode* node)
{
    return node ? node->stretchable() : 0;
}

int setInvertible(GRHNode* node, int value)
{
    return node ? node->invertible(value) : 0;
}

int getInvertible(GRHNode* node)
{
    return node ? node->invertible() : 0;
}

int setFromPortNumber(GRHEdge* edge, int port)
{
    return edge ? edge->fromPortNumber(port) : port;
}

int getFromPortNumber(GRHEdge* edge)
{
    return edge ? edge->fromPortNumber() : 0;
}

int setToPortNumber(GRHEdge* edge, int port)
{
    return edge ? edge->toPortNumber(port) : port;
}

int getToPortNumber(GRHEdge* edge)
{
    return edge ? edge->toPortNumber() : 0;
}

// A null tailor answers the default and changes nothing.
int setDiscardHLevels(GRHTailor* t, int on)
{
    return t ? t->discardHLevels(on) : 1;
}
int getDiscardHLevels(GRHTailor* t)
{
    return t ? t->discardHLevels() : 1;
}
long setHLevelSpacing(GRHTailor* t, long spacing)
{
    return t ? t->hlevelSpacing(spacing) : 24;
}
long getHLevelSpacing(GRHTailor* t)
{
    return t ? t->hlevelSpacing() : 24;
}
GRFramePercent* pHLevelFramePercent(GRHTailor* t)
{
    return t ? t->pHLevelFramePercent() : nullptr;
}
long setHNodeSpacing(GRHTailor* t, long spacing)
{
    return t ? t->hnodeSpacing(spacing) : 24;
}
long getHNodeSpacing(GRHTailor* t)
{
    return t ? t->hnodeSpacing() : 24;
}
GRFramePercent* pHNodeFramePercent(GRHTailor* t)
{
    return t ? t->pHNodeFramePercent() : nullptr;
}
int setHLevelOrientation(GRHTailor* t, int o)
{
    return t ? t->hlevelOrientation(o) : GR_TOP_TO_BOTTOM;
}
int getHLevelOrientation(GRHTailor* t)
{
    return t ? t->hlevelOrientation() : GR_TOP_TO_BOTTOM;
}
int setHLevelJustification(GRHTailor* t, int j)
{
    return t ? t->hlevelJustification(j) : GR_CENTER_JUSTIFIED;
}
int getHLevelJustification(GRHTailor* t)
{
    return t ? t->hlevelJustification() : GR_CENTER_JUSTIFIED;
}
int setDisableMinimumSlopePercent(GRHTailor* t, int on)
{
    return t ? t->disableMinimumSlopePercent(on) : 0;
}
int getDisableMinimumSlopePercent(GRHTailor* t)
{
    return t ? t->disableMinimumSlopePercent() : 0;
}
int setMinimumSlopePercent(GRHTailor* t, int percent)
{
    return t ? t->minimumSlopePercent(percent) : 20;
}
int getMinimumSlopePercent(GRHTailor* t)
{
    return t ? t->minimumSlopePercent() : 20;
}
int setOccludeToCenters(GRHTailor* t, int on)
{
    return t ? t->occludeToCenters(on) : 1;
}
int getOccludeToCenters(GRHTailor* t)
{
    return t ? t->occludeToCenters() : 1;
}
int setProperHierarchy(GRHTailor* t, int on)
{
    return t ? t->properHierarchy(on) : 1;
}
int getProperHierarchy(GRHTailor* t)
{
    return t ? t->properHierarchy() : 1;
}
int setClassHierarchy(GRHTailor* t, int on)
{
    return t ? t->classHierarchy(on) : 1;
}
int getClassHierarchy(GRHTailor* t)
{
    return t ? t->classHierarchy() : 1;
}
int setUsePorts(GRHTailor* t, int on)
{
    return t ? t->usePorts(on) : 0;
}
int getUsePorts(GRHTailor* t)
{
    return t ? t->usePorts() : 0;
}
long setStretchableSize(GRHTailor* t, long size)
{
    return t ? t->stretchableSize(size) : 40;
}
long getStretchableSize(GRHTailor* t)
{
    return t ? t->stretchableSize() : 40;
}
int setStaggerEndNodes(GRHTailor* t, int on)
{
    return t ? t->staggerEndNodes(on) : 0;
}
int getStaggerEndNodes(GRHTailor* t)
{
    return t ? t->staggerEndNodes() : 0;
}
long setStaggerEndNodesBy(GRHTailor* t, long by)
{
    return t ? t->staggerEndNodesBy(by) : 12;
}
long getStaggerEndNodesBy(GRHTailor* t)
{
    return t ? t->staggerEndNodesBy() : 12;
}
int setReduceCrossingsOnIncremental(GRHTailor* t, int on)
{
    return t ? t->reduceCrossingsOnIncremental(on) : 1;
}
int getReduceCrossingsOnIncremental(GRHTailor* t)
{
    return t ? t->reduceCrossingsOnIncremental() : 1;
}
}
