/*
 * Gives plain callers access to the orthogonal views, tailor settings and casts through functions
 * with C linkage. Macros generate most of them from a type and a member name. The handwritten ones
 * accept a null pointer and answer null or 0.
 */
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRPlain.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROExpert.h"
#include "gr/orthogonal/GROModelFile.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"
#include "gr/orthogonal/plain/GROrthogonal.h"

extern "C" {

GR_PLAIN_NEW_VIEW(GRODigraph, newODigraph)
GR_PLAIN_NEW_VIEW(GRONode, newONode)

GRODigraph* pIODigraph(GRDigraph* digraph)
{
    // A digraph without an orthogonal view also yields null, since the cast keeps a null pointer
    // null.
    return digraph ? static_cast<GRODigraph*>(digraph->pODigraph()) : nullptr;
}

GRONode* pIONode(GRNode* node)
{
    return node ? static_cast<GRONode*>(node->pONode()) : nullptr;
}

GR_PLAIN_GETTER(GROTailor*, GRODigraph, pOTailor, pOTailor, nullptr)
GR_PLAIN_GETTER(GROExpert*, GRODigraph, pOExpert, pOExpert, nullptr)

GR_PLAIN_CAST_DOWN(GRODigraph)
GR_PLAIN_CAST_DOWN(GRONode)
GR_PLAIN_CAST_DOWN(GROTailor)
GR_PLAIN_CAST_DOWN(GROExpert)
GR_PLAIN_CAST_DOWN(GROModelFile)

GR_PLAIN_SETTING(long, GROTailor, RowSpacing, rowSpacing, 20L)
GR_PLAIN_SETTING(long, GROTailor, ColumnSpacing, columnSpacing, 20L)
GR_PLAIN_SETTING(int, GROTailor, MinOverlapPercent, minOverlapPercent, 25)
GR_PLAIN_SETTING(int, GROTailor, NumberOfCompressions, numberOfCompressions, 1)

// With a tailor it answers the value given, whatever the setter keeps.
int setKeepNodeSizes(GROTailor* t, int v)
{
    // The 0 for a missing tailor looks the same as a successful call with v equal to 0.
    if (!t)
        return 0;
    t->keepNodeSizes(v);
    return v;
}

GR_PLAIN_GETTER(int, GROTailor, getKeepNodeSizes, keepNodeSizes, 0)

GR_PLAIN_SETTING(int, GRONode, PreserveAspectRatio, preserveAspectRatio, 1)
GR_PLAIN_SETTING(int, GRONode, DisableSlideMode, disableSlideMode, 0)

} // extern "C"
