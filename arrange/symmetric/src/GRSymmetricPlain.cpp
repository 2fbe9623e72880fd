#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSModelFile.h"
#include "gr/symmetric/GRSNode.h"
#include "gr/symmetric/GRSPathDigraph.h"
#include "gr/symmetric/GRSTailor.h"
#include "gr/symmetric/GRTwoDArray.h"
#include "gr/symmetric/plain/GRSymmetric.h"

namespace {

template <class T> T set(GRSTailor* tailor, T (GRSTailor::*setter)(T), T value, T fallback)
{
    return tailor ? (tailor->*setter)(value) : fallback;
}

template <class T> T get(GRSTailor* tailor, T (GRSTailor::*getter)() const, T fallback)
{
    return tailor ? (tailor->*getter)() : fallback;
}

} // namespace

extern "C" {

GRSGraph* newSGraph(GRSharedView* shared)
{
    return new GRSGraph(shared);
}

GRSNode* newSNode(GRSharedView* shared)
{
    return new GRSNode(shared);
}

GRSPathDigraph* newSPathDigraph(GRSharedView* shared)
{
    return new GRSPathDigraph(shared);
}

GRSGraph* pISGraph(GRDigraph* digraph)
{
    return digraph ? static_cast<GRSGraph*>(digraph->pSGraph()) : nullptr;
}

GRSNode* pISNode(GRNode* node)
{
    return node ? static_cast<GRSNode*>(node->pSNode()) : nullptr;
}

GRSTailor* pSTailor(GRSGraph* digraph)
{
    return digraph ? digraph->pSTailor() : nullptr;
}

GRSGraph* GRSGraphCastDown(void* pointer)
{
    return static_cast<GRSGraph*>(pointer);
}

GRSNode* GRSNodeCastDown(void* pointer)
{
    return static_cast<GRSNode*>(pointer);
}

GRSPathDigraph* GRSPathDigraphCastDown(void* pointer)
{
    return static_cast<GRSPathDigraph*>(pointer);
}

GROneDArray* GROneDArrayCastDown(void* pointer)
{
    return static_cast<GROneDArray*>(pointer);
}

GRTwoDArray* GRTwoDArrayCastDown(void* pointer)
{
    return static_cast<GRTwoDArray*>(pointer);
}

GRSTailor* GRSTailorCastDown(void* pointer)
{
    return static_cast<GRSTailor*>(pointer);
}

GRSModelFile* GRSModelFileCastDown(void* pointer)
{
    return static_cast<GRSModelFile*>(pointer);
}

double setSpringConstant(GRSTailor* t, double v)
{
    return set(t, &GRSTailor::springConstant, v, 1.0);
}

double getSpringConstant(GRSTailor* t)
{
    return get(t, &GRSTailor::springConstant, 1.0);
}

double setEpsilon(GRSTailor* t, double v)
{
    return set(t, &GRSTailor::epsilon, v, 1.0);
}

double getEpsilon(GRSTailor* t)
{
    return get(t, &GRSTailor::epsilon, 1.0);
}

int setMaxNodeIterations(GRSTailor* t, int v)
{
    return set(t, &GRSTailor::maxNodeIterations, v, 20);
}

int getMaxNodeIterations(GRSTailor* t)
{
    return get(t, &GRSTailor::maxNodeIterations, 20);
}

int setMaxMoveIterations(GRSTailor* t, int v)
{
    return set(t, &GRSTailor::maxMoveIterations, v, 10);
}

int getMaxMoveIterations(GRSTailor* t)
{
    return get(t, &GRSTailor::maxMoveIterations, 10);
}

int setMaxNodesMovedMultiplier(GRSTailor* t, int v)
{
    return set(t, &GRSTailor::maxNodesMovedMultiplier, v, 20);
}

int getMaxNodesMovedMultiplier(GRSTailor* t)
{
    return get(t, &GRSTailor::maxNodesMovedMultiplier, 20);
}

int setShrinkagePercent(GRSTailor* t, int v)
{
    return set(t, &GRSTailor::shrinkagePercent, v, 0);
}

int getShrinkagePercent(GRSTailor* t)
{
    return get(t, &GRSTailor::shrinkagePercent, 0);
}

int setRegularNodeFramePercent(GRSTailor* t, int v)
{
    return set(t, &GRSTailor::regularNodeFramePercent, v, 50);
}

int getRegularNodeFramePercent(GRSTailor* t)
{
    return get(t, &GRSTailor::regularNodeFramePercent, 50);
}

int setDummyNodeFramePercent(GRSTailor* t, int v)
{
    return set(t, &GRSTailor::dummyNodeFramePercent, v, 25);
}

int getDummyNodeFramePercent(GRSTailor* t)
{
    return get(t, &GRSTailor::dummyNodeFramePercent, 25);
}

int setRandomSeed(GRSTailor* t, int v)
{
    return set(t, &GRSTailor::randomSeed, v, 1);
}

int getRandomSeed(GRSTailor* t)
{
    return get(t, &GRSTailor::randomSeed, 1);
}

int setSaveCoordinates(GRSTailor* t, int v)
{
    return set(t, &GRSTailor::saveCoordinates, v, 1);
}

int getSaveCoordinates(GRSTailor* t)
{
    return get(t, &GRSTailor::saveCoordinates, 1);
}

} // extern "C"
