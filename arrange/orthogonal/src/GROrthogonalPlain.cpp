#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROExpert.h"
#include "gr/orthogonal/GROModelFile.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"
#include "gr/orthogonal/plain/GROrthogonal.h"

namespace {

template <class T> T set(GROTailor* tailor, T (GROTailor::*setter)(T), T value, T fallback)
{
    return tailor ? (tailor->*setter)(value) : fallback;
}

template <class T> T get(GROTailor* tailor, T (GROTailor::*getter)() const, T fallback)
{
    return tailor ? (tailor->*getter)() : fallback;
}

} // namespace

extern "C" {

GRODigraph* newODigraph(GRSharedView* shared)
{
    return new GRODigraph(shared);
}

GRONode* newONode(GRSharedView* shared)
{
    return new GRONode(shared);
}

GRODigraph* pIODigraph(GRDigraph* digraph)
{
    return digraph ? static_cast<GRODigraph*>(digraph->pODigraph()) : nullptr;
}

GRONode* pIONode(GRNode* node)
{
    return node ? static_cast<GRONode*>(node->pONode()) : nullptr;
}

GROTailor* pOTailor(GRODigraph* digraph)
{
    return digraph ? digraph->pOTailor() : nullptr;
}

GROExpert* pOExpert(GRODigraph* digraph)
{
    return digraph ? digraph->pOExpert() : nullptr;
}

GRODigraph* GRODigraphCastDown(void* pointer)
{
    return static_cast<GRODigraph*>(pointer);
}

GRONode* GRONodeCastDown(void* pointer)
{
    return static_cast<GRONode*>(pointer);
}

GROTailor* GROTailorCastDown(void* pointer)
{
    return static_cast<GROTailor*>(pointer);
}

GROExpert* GROExpertCastDown(void* pointer)
{
    return static_cast<GROExpert*>(pointer);
}

GROModelFile* GROModelFileCastDown(void* pointer)
{
    return static_cast<GROModelFile*>(pointer);
}

long setRowSpacing(GROTailor* t, long v)
{
    return set(t, &GROTailor::rowSpacing, v, 20L);
}

long getRowSpacing(GROTailor* t)
{
    return get(t, &GROTailor::rowSpacing, 20L);
}

long setColumnSpacing(GROTailor* t, long v)
{
    return set(t, &GROTailor::columnSpacing, v, 20L);
}

long getColumnSpacing(GROTailor* t)
{
    return get(t, &GROTailor::columnSpacing, 20L);
}

int setMinOverlapPercent(GROTailor* t, int v)
{
    return set(t, &GROTailor::minOverlapPercent, v, 25);
}

int getMinOverlapPercent(GROTailor* t)
{
    return get(t, &GROTailor::minOverlapPercent, 25);
}

int setNumberOfCompressions(GROTailor* t, int v)
{
    return set(t, &GROTailor::numberOfCompressions, v, 1);
}

int getNumberOfCompressions(GROTailor* t)
{
    return get(t, &GROTailor::numberOfCompressions, 1);
}

// With a tailor it answers the value given, whatever the setter keeps.
int setKeepNodeSizes(GROTailor* t, int v)
{
    if (!t)
        return 0;
    t->keepNodeSizes(v);
    return v;
}

int getKeepNodeSizes(GROTailor* t)
{
    return get(t, &GROTailor::keepNodeSizes, 0);
}

int setPreserveAspectRatio(GRONode* view, int flag)
{
    return view ? view->preserveAspectRatio(flag) : 1;
}

int getPreserveAspectRatio(GRONode* view)
{
    return view ? view->preserveAspectRatio() : 1;
}

int setDisableSlideMode(GRONode* view, int flag)
{
    return view ? view->disableSlideMode(flag) : 0;
}

int getDisableSlideMode(GRONode* view)
{
    return view ? view->disableSlideMode() : 0;
}

} // extern "C"
