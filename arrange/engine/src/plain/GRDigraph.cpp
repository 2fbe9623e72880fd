/*
 * Gives C callers a digraph's life cycle, drawing data, navigation links, settings and layout.
 * newDigraph makes the object that the other functions take as first argument, and deleteDigraph
 * ends it, after which no pointer to it may be used. In between, the functions forward to the
 * member functions and keep no state of their own. The written-out ones accept a null digraph and
 * then return null, 0, a failure code or nothing.
 */
#include "gr/plain/GRDigraph.h"

#include "gr/GRDigraph.h"
#include "gr/GRNavigator.h"
#include "gr/GRPlain.h"

extern "C" {

GRDigraph* newDigraph(void)
{
    // The object comes from new, so it has to end in a delete such as deleteDigraph, not in free.
    return new GRDigraph(nullptr, 0);
}

void deleteDigraph(GRDigraph* digraph)
{
    // Deleting null does nothing, so no test is needed.
    delete digraph;
}

GR_PLAIN_VCOPY(GRDigraph)

GR_PLAIN_ACTION(GRDigraph, emptyTopology, emptyTopology)

GR_PLAIN_GETTER(GRRect*, GRDigraph, pBoundingRect, pBoundingRect, nullptr)
GR_PLAIN_GETTER(GRRect*, GRDigraph, pFrameBoundingRect, pFrameBoundingRect, nullptr)

const char* pARKVersion(GRDigraph* digraph)
{
    // The version belongs to the class, not to the object; the digraph just decides between the
    // text and null.
    return digraph ? GRDigraph::pARKVersion() : nullptr;
}

GR_PLAIN_GETTER(GRTransform*, GRDigraph, pTransform, pTransform, nullptr)
GR_PLAIN_GETTER(GRTransform*, GRDigraph, pAspectRatioTransform, pAspectRatioTransform, nullptr)
GR_PLAIN_GETTER(GRDList*, GRDigraph, pPathDigraphDList, pPathDigraphDList, nullptr)

void buildDrawDigraphDList(GRDigraph* digraph, GRDList* digraphs)
{
    if (digraph)
        digraph->buildDrawDigraphDList(digraphs);
}

GR_PLAIN_GETTER(GRNavigationMgr*, GRDigraph, getpNavigationMgr, pNavigationMgr, nullptr)
GR_PLAIN_GETTER(int, GRDigraph, isCollapsed, isCollapsed, 0)
GR_PLAIN_GETTER(GRNode*, GRDigraph, pCollapsedIntoNode, pCollapsedIntoNode, nullptr)

GRDigraph* positionWithinMostCollapsedGraph(GRDigraph* digraph, long* x, long* y)
{
    // x and y are dereferenced for the call, so both must be non-null along with digraph. The
    // digraph comes back in either case, so the return value does not tell whether the call was
    // made.
    if (digraph && x && y)
        digraph->positionWithinMostCollapsedGraph(*x, *y);
    return digraph;
}

GRDigraph* positionWithinInputCollapsedGraph(GRDigraph* digraph, GRDigraph* stop, long* x, long* y)
{
    if (digraph && x && y)
        digraph->positionWithinInputCollapsedGraph(stop, *x, *y);
    return digraph;
}

GR_PLAIN_GETTER(GRDList*, GRDigraph, pDrawDigraphDList, pDrawDigraphDList, nullptr)
GR_PLAIN_GETTER(GRDigraph*, GRDigraph, pQueryFoldDigraph, pQueryFoldDigraph, nullptr)
GR_PLAIN_GETTER(GRToNavigator*, GRDigraph, pToNavigator, pToNavigator, nullptr)
GR_PLAIN_GETTER(GRText*, GRDigraph, pNameDigraphText, pNameText, nullptr)

GR_PLAIN_ACTION(GRDigraph, updateBounds, updateBounds)

GR_PLAIN_SETTING(int, GRDigraph, NeedsRecalculation, needsRecalculation, 1)
GR_PLAIN_SETTING(int, GRDigraph, DisableNeedsRecalculation, disableNeedsRecalculation, 0)
GR_PLAIN_SETTING(int, GRDigraph, IsCopyDependent, isCopyDependent, 0)

int getIsLayoutStyleInstalled(GRDigraph* digraph, int style)
{
    return digraph ? digraph->isLayoutStyleInstalled(style) : 0;
}

GR_PLAIN_SETTING(int, GRDigraph, LayoutStyle, layoutStyle, 0)

int layout(GRDigraph* digraph)
{
    // A null digraph counts as an invalid topology, so callers meet it among the layout result
    // codes.
    if (!digraph)
        return GR_LAYOUT_TOPOLOGY_NOT_VALID;
    // The layout is passed as a lambda, which lets answeringNoMemory wrap the whole run with
    // GR_LAYOUT_NO_MEMORY at hand as an answer.
    return answeringNoMemory(GR_LAYOUT_NO_MEMORY, [&] { return digraph->layout(); });
}

GR_PLAIN_GETTER(GRExpert*, GRDigraph, pExpert, pExpert, nullptr)
GR_PLAIN_GETTER(GRTailor*, GRDigraph, pTailor, pTailor, nullptr)

void* setpDigraphUserField(GRDigraph* digraph, void* value)
{
    return digraph ? digraph->pUserField(value) : nullptr;
}

GR_PLAIN_GETTER(void*, GRDigraph, getpDigraphUserField, pUserField, nullptr)

GR_PLAIN_ACTION(GRDigraph, positionPadsOfDigraph, positionPads)
GR_PLAIN_ACTION(GRDigraph, occludeDigraph, occlude)
GR_PLAIN_ACTION(GRDigraph, setDrawingOrder, setDrawingOrder)

GR_PLAIN_SETTING(GRYieldFunction, GRDigraph, YieldFunction, yieldFunction, nullptr)
GR_PLAIN_SETTING(int, GRDigraph, PercentageComplete, percentageComplete, 0)
GR_PLAIN_SETTING(int, GRDigraph, BeginPercentageComplete, beginPercentageComplete, 0)
GR_PLAIN_SETTING(int, GRDigraph, EndPercentageComplete, endPercentageComplete, 100)

GR_PLAIN_CAST_DOWN(GRDigraph)
}
