/*
 * Offers the symmetric layout's classes as plain functions with C linkage, most of them generated
 * by macros. A caller goes from a digraph to its view with pISGraph, from the view to its tailor
 * with pSTailor, and then changes settings through functions such as setShrinkagePercent.
 */
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRPlain.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSModelFile.h"
#include "gr/symmetric/GRSNode.h"
#include "gr/symmetric/GRSPathDigraph.h"
#include "gr/symmetric/GRSTailor.h"
#include "gr/symmetric/GRTwoDArray.h"
#include "gr/symmetric/plain/GRSymmetric.h"

extern "C" {

// C linkage rules out overloading, so each class needs a function name of its own here.
GR_PLAIN_NEW_VIEW(GRSGraph, newSGraph)
GR_PLAIN_NEW_VIEW(GRSNode, newSNode)
GR_PLAIN_NEW_VIEW(GRSPathDigraph, newSPathDigraph)

GRSGraph* pISGraph(GRDigraph* digraph)
{
    // The static_cast checks nothing at run time: pSGraph() must point to a GRSGraph or be null,
    // and null stays null.
    return digraph ? static_cast<GRSGraph*>(digraph->pSGraph()) : nullptr;
}

GRSNode* pISNode(GRNode* node)
{
    // A null node gives null, as does a node whose pSNode() is null, so callers must test the
    // result.
    return node ? static_cast<GRSNode*>(node->pSNode()) : nullptr;
}

GR_PLAIN_GETTER(GRSTailor*, GRSGraph, pSTailor, pSTailor, nullptr)

GR_PLAIN_CAST_DOWN(GRSGraph)
GR_PLAIN_CAST_DOWN(GRSNode)
GR_PLAIN_CAST_DOWN(GRSPathDigraph)
GR_PLAIN_CAST_DOWN(GROneDArray)
GR_PLAIN_CAST_DOWN(GRTwoDArray)
GR_PLAIN_CAST_DOWN(GRSTailor)
GR_PLAIN_CAST_DOWN(GRSModelFile)

GR_PLAIN_SETTING(double, GRSTailor, SpringConstant, springConstant, 1.0)
GR_PLAIN_SETTING(double, GRSTailor, Epsilon, epsilon, 1.0)
GR_PLAIN_SETTING(int, GRSTailor, MaxNodeIterations, maxNodeIterations, 20)
GR_PLAIN_SETTING(int, GRSTailor, MaxMoveIterations, maxMoveIterations, 10)
GR_PLAIN_SETTING(int, GRSTailor, MaxNodesMovedMultiplier, maxNodesMovedMultiplier, 20)
GR_PLAIN_SETTING(int, GRSTailor, ShrinkagePercent, shrinkagePercent, 0)
GR_PLAIN_SETTING(int, GRSTailor, RegularNodeFramePercent, regularNodeFramePercent, 50)
GR_PLAIN_SETTING(int, GRSTailor, DummyNodeFramePercent, dummyNodeFramePercent, 25)
GR_PLAIN_SETTING(int, GRSTailor, RandomSeed, randomSeed, 1)
GR_PLAIN_SETTING(int, GRSTailor, SaveCoordinates, saveCoordinates, 1)

} // extern "C"
