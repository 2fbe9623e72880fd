#include "gr/plain/GRDigraph.h"

#include "gr/GRDigraph.h"
#include "gr/GRNavigator.h"

#include <new>
#include <stdexcept>

extern "C" {

GRDigraph* newDigraph(void)
{
    return new GRDigraph(nullptr, 0);
}

void deleteDigraph(GRDigraph* digraph)
{
    delete digraph;
}

void GRDigraphVCopy(GRDigraph* digraph, GRDigraph* source)
{
    if (digraph)
        digraph->vCopy(source);
}

void emptyTopology(GRDigraph* digraph)
{
    if (digraph)
        digraph->emptyTopology();
}

GRRect* pBoundingRect(GRDigraph* digraph)
{
    return digraph ? digraph->pBoundingRect() : nullptr;
}

GRRect* pFrameBoundingRect(GRDigraph* digraph)
{
    return digraph ? digraph->pFrameBoundingRect() : nullptr;
}

const char* pARKVersion(GRDigraph* digraph)
{
    return digraph ? GRDigraph::pARKVersion() : nullptr;
}

GRTransform* pTransform(GRDigraph* digraph)
{
    return digraph ? digraph->pTransform() : nullptr;
}

GRTransform* pAspectRatioTransform(GRDigraph* digraph)
{
    return digraph ? digraph->pAspectRatioTransform() : nullptr;
}

GRDList* pPathDigraphDList(GRDigraph* digraph)
{
    return digraph ? digraph->pPathDigraphDList() : nullptr;
}

void buildDrawDigraphDList(GRDigraph* digraph, GRDList* digraphs)
{
    if (digraph)
        digraph->buildDrawDigraphDList(digraphs);
}

GRNavigationMgr* getpNavigationMgr(GRDigraph* digraph)
{
    return digraph ? digraph->pNavigationMgr() : nullptr;
}

int isCollapsed(GRDigraph* digraph)
{
    return digraph ? digraph->isCollapsed() : 0;
}

GRNode* pCollapsedIntoNode(GRDigraph* digraph)
{
    return digraph ? digraph->pCollapsedIntoNode() : nullptr;
}

GRDigraph* positionWithinMostCollapsedGraph(GRDigraph* digraph, long* x, long* y)
{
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

GRDList* pDrawDigraphDList(GRDigraph* digraph)
{
    return digraph ? digraph->pDrawDigraphDList() : nullptr;
}

GRDigraph* pQueryFoldDigraph(GRDigraph* digraph)
{
    return digraph ? digraph->pQueryFoldDigraph() : nullptr;
}

GRToNavigator* pToNavigator(GRDigraph* digraph)
{
    return digraph ? digraph->pToNavigator() : nullptr;
}

GRText* pNameDigraphText(GRDigraph* digraph)
{
    return digraph ? digraph->pNameText() : nullptr;
}

void updateBounds(GRDigraph* digraph)
{
    if (digraph)
        digraph->updateBounds();
}

int setNeedsRecalculation(GRDigraph* digraph, int value)
{
    return digraph ? digraph->needsRecalculation(value) : 1;
}

int getNeedsRecalculation(GRDigraph* digraph)
{
    return digraph ? digraph->needsRecalculation() : 1;
}

int setDisableNeedsRecalculation(GRDigraph* digraph, int value)
{
    return digraph ? digraph->disableNeedsRecalculation(value) : 0;
}

int getDisableNeedsRecalculation(GRDigraph* digraph)
{
    return digraph ? digraph->disableNeedsRecalculation() : 0;
}

int setIsCopyDependent(GRDigraph* digraph, int value)
{
    return digraph ? digraph->isCopyDependent(value) : 0;
}

int getIsCopyDependent(GRDigraph* digraph)
{
    return digraph ? digraph->isCopyDependent() : 0;
}

int getIsLayoutStyleInstalled(GRDigraph* digraph, int style)
{
    return digraph ? digraph->isLayoutStyleInstalled(style) : 0;
}

int setLayoutStyle(GRDigraph* digraph, int style)
{
    return digraph ? digraph->layoutStyle(style) : 0;
}

int getLayoutStyle(GRDigraph* digraph)
{
    return digraph ? digraph->layoutStyle() : 0;
}

int layout(GRDigraph* digraph)
{
    if (!digraph)
        return GR_LAYOUT_TOPOLOGY_NOT_VALID;
    // The engine raises nothing itself; running out of memory must not
    // unwind into a caller that cannot catch.
    try {
        return digraph->layout();
    } catch (const std::bad_alloc&) {
        return GR_LAYOUT_NO_MEMORY;
    } catch (const std::length_error&) {
        return GR_LAYOUT_NO_MEMORY;
    }
}

GRExpert* pExpert(GRDigraph* digraph)
{
    return digraph ? digraph->pExpert() : nullptr;
}

GRTailor* pTailor(GRDigraph* digraph)
{
    return digraph ? digraph->pTailor() : nullptr;
}

void* setpDigraphUserField(GRDigraph* digraph, void* value)
{
    return digraph ? digraph->pUserField(value) : nullptr;
}

void* getpDigraphUserField(GRDigraph* digraph)
{
    return digraph ? digraph->pUserField() : nullptr;
}

void positionPadsOfDigraph(GRDigraph* digraph)
{
    if (digraph)
        digraph->positionPads();
}

void occludeDigraph(GRDigraph* digraph)
{
    if (digraph)
        digraph->occlude();
}

void setDrawingOrder(GRDigraph* digraph)
{
    if (digraph)
        digraph->setDrawingOrder();
}

GRYieldFunction setYieldFunction(GRDigraph* digraph, GRYieldFunction function)
{
    return digraph ? digraph->yieldFunction(function) : nullptr;
}

GRYieldFunction getYieldFunction(GRDigraph* digraph)
{
    return digraph ? digraph->yieldFunction() : nullptr;
}

GRDigraph* GRDigraphCastDown(void* pointer)
{
    return static_cast<GRDigraph*>(pointer);
}
}
