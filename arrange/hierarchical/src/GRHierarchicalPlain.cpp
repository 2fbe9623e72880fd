/*
 * Flat functions with C linkage that forward to the member functions of the layered classes. A
 * caller usually starts from a core digraph, node or edge, has pIHDigraph, pIHNode or pIHEdge turn
 * it into its layered view, and passes that view on to the setters and getters. The lookups
 * dereference their argument at once, while the port setters accept a null view and hand the given
 * value back.
 */
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPlain.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

extern "C" {

// The digraph must not be null. static_cast checks nothing at run time, so the result is only
// right if pHDigraph answers a GRHDigraph.
GRHDigraph* pIHDigraph(GRDigraph* digraph)
{
    return static_cast<GRHDigraph*>(digraph->pHDigraph());
}

// Needs a non-null node. A null view stays null through the cast, and the port setters below
// accept that.
GRHNode* pIHNode(GRNode* node)
{
    return static_cast<GRHNode*>(node->pHNode());
}

GRHEdge* pIHEdge(GREdge* edge)
{
    return static_cast<GRHEdge*>(edge->pHEdge());
}

GR_PLAIN_NEW_VIEW(GRHDigraph, newHDigraph)
GR_PLAIN_NEW_VIEW(GRHNode, newHNode)
GR_PLAIN_NEW_VIEW(GRHEdge, newHEdge)

GR_PLAIN_GETTER(GRHTailor*, GRHDigraph, pHTailor, pHTailor, nullptr)
GR_PLAIN_GETTER(GRHExpert*, GRHDigraph, pHExpert, pHExpert, nullptr)

GR_PLAIN_CAST_DOWN(GRHDigraph)
GR_PLAIN_CAST_DOWN(GRHNode)
GR_PLAIN_CAST_DOWN(GRHClump)
GR_PLAIN_CAST_DOWN(GRHEdge)
GR_PLAIN_CAST_DOWN(GRHTailor)
GR_PLAIN_CAST_DOWN(GRHExpert)
GR_PLAIN_CAST_DOWN(GRHConstraint)

int setNumberOfInPorts(GRHNode* node, int count)
{
    // A null node gives count back unchanged, so the result alone does not tell whether a view
    // took the value.
    return node ? node->numberOfInPorts(count) : count;
}

int setNumberOfOutPorts(GRHNode* node, int count)
{
    return node ? node->numberOfOutPorts(count) : count;
}

// Functions with C linkage cannot be overloaded, so the member's forms with and without an
// argument get separate set and get names here.
GR_PLAIN_GETTER(int, GRHNode, getNumberOfInPorts, numberOfInPorts, 0)
GR_PLAIN_GETTER(int, GRHNode, getNumberOfOutPorts, numberOfOutPorts, 0)

GR_PLAIN_SETTING(int, GRHNode, Stretchable, stretchable, 0)
GR_PLAIN_SETTING(int, GRHNode, Invertible, invertible, 0)

int setFromPortNumber(GRHEdge* edge, int port)
{
    // With a null edge and port 3 the answer is 3, the same echo as for the node's port counts.
    return edge ? edge->fromPortNumber(port) : port;
}

GR_PLAIN_GETTER(int, GRHEdge, getFromPortNumber, fromPortNumber, 0)

int setToPortNumber(GRHEdge* edge, int port)
{
    return edge ? edge->toPortNumber(port) : port;
}

GR_PLAIN_GETTER(int, GRHEdge, getToPortNumber, toPortNumber, 0)

// A null tailor answers the default and changes nothing.
GR_PLAIN_SETTING(int, GRHTailor, DiscardHLevels, discardHLevels, 1)
GR_PLAIN_SETTING(long, GRHTailor, HLevelSpacing, hlevelSpacing, 24)
GR_PLAIN_GETTER(GRFramePercent*, GRHTailor, pHLevelFramePercent, pHLevelFramePercent, nullptr)
GR_PLAIN_SETTING(long, GRHTailor, HNodeSpacing, hnodeSpacing, 24)
GR_PLAIN_GETTER(GRFramePercent*, GRHTailor, pHNodeFramePercent, pHNodeFramePercent, nullptr)
GR_PLAIN_SETTING(int, GRHTailor, HLevelOrientation, hlevelOrientation, GR_TOP_TO_BOTTOM)
GR_PLAIN_SETTING(int, GRHTailor, HLevelJustification, hlevelJustification, GR_CENTER_JUSTIFIED)
GR_PLAIN_SETTING(int, GRHTailor, DisableMinimumSlopePercent, disableMinimumSlopePercent, 0)
GR_PLAIN_SETTING(int, GRHTailor, MinimumSlopePercent, minimumSlopePercent, 20)
GR_PLAIN_SETTING(int, GRHTailor, OccludeToCenters, occludeToCenters, 1)
GR_PLAIN_SETTING(int, GRHTailor, ProperHierarchy, properHierarchy, 1)
GR_PLAIN_SETTING(int, GRHTailor, ClassHierarchy, classHierarchy, 1)
GR_PLAIN_SETTING(int, GRHTailor, UsePorts, usePorts, 0)
GR_PLAIN_SETTING(long, GRHTailor, StretchableSize, stretchableSize, 40)
GR_PLAIN_SETTING(int, GRHTailor, StaggerEndNodes, staggerEndNodes, 0)
GR_PLAIN_SETTING(long, GRHTailor, StaggerEndNodesBy, staggerEndNodesBy, 12)
GR_PLAIN_SETTING(int, GRHTailor, ReduceCrossingsOnIncremental, reduceCrossingsOnIncremental, 1)
}
