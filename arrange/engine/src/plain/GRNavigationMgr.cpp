/*
 * Gives C callers the navigation manager, which holds digraphs and the links between views and
 * digraphs. Digraphs are added, inserted, removed or discarded through the manager; relationships
 * tie a view to a digraph, and the two navigator functions list such links from the view's side
 * and from the digraph's side. Collapse, expand and recalculation act through the manager as well.
 * The written-out functions forward at once and keep no state, and with a null manager they change
 * nothing.
 */
#include "gr/plain/GRNavigationMgr.h"

#include "gr/GRCollapseDFS.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNavigator.h"
#include "gr/GRPlain.h"
#include "gr/GRRecalcDFS.h"

extern "C" {

GR_PLAIN_NEW_DELETE(GRNavigationMgr, NavigationMgr)

GR_PLAIN_GETTER(int, GRNavigationMgr, recalculateAll, recalculateAll, 8)

int recalculateGraphs(GRNavigationMgr* manager, GRDList* digraphs)
{
    // The 8 for a null manager matches the one in the recalculateAll line above, so one test
    // covers both calls.
    return manager ? manager->recalculateGraphs(digraphs) : 8;
}

GRNavigationMgr* collapseAll(GRNavigationMgr* manager)
{
    // The caller gets its own manager pointer back, so calls can be chained; null gives null.
    if (manager)
        manager->collapseAll();
    return manager;
}

GRNavigationMgr* expandAll(GRNavigationMgr* manager)
{
    if (manager)
        manager->expandAll();
    return manager;
}

GR_PLAIN_GETTER(GRDList*, GRNavigationMgr, pDigraphDList, pDigraphDList, nullptr)

int peekModelFile(GRNavigationMgr* manager, const char* name)
{
    // A null manager gives 0 here but 6 in readNavigationFile and writeNavigationFile, so the
    // codes are not interchangeable.
    return manager ? manager->peekModelFile(name) : 0;
}

GR_PLAIN_GETTER(GRDigraph*, GRNavigationMgr, addDigraph, addDigraph, nullptr)

GRDigraph* insertDigraph(GRNavigationMgr* manager, GRDigraph* digraph)
{
    return manager ? manager->insertDigraph(digraph) : nullptr;
}

GRDigraph* removeDigraph(GRNavigationMgr* manager, GRDigraph* digraph)
{
    return manager ? manager->removeDigraph(digraph) : nullptr;
}

void discardDigraph(GRNavigationMgr* manager, GRDigraph* digraph)
{
    if (manager)
        manager->discardDigraph(digraph);
}

GRNavigationMgr* addNavigationRelationship(GRNavigationMgr* manager, GRView* view, GRDigraph* digraph)
{
    // Returns what the member function returns, unlike collapseAll, which hands back its own
    // argument.
    return manager ? manager->addNavigationRelationship(view, digraph) : nullptr;
}

GRNavigationMgr* discardNavigationRelationship(GRNavigationMgr* manager, GRView* view, GRDigraph* digraph)
{
    return manager ? manager->discardNavigationRelationship(view, digraph) : nullptr;
}

GR_PLAIN_SETTING(int, GRNavigationMgr, TopDown, topDown, 0)

void setLayoutNavigateToDigraphsOnCollapse(GRNavigationMgr* manager, int value)
{
    // The setter and the getter below name the same member function; passing a value selects the
    // overload that sets.
    if (manager)
        manager->layoutNavigateToDigraphsOnCollapse(value);
}

GR_PLAIN_GETTER(
    int, GRNavigationMgr, getLayoutNavigateToDigraphsOnCollapse, layoutNavigateToDigraphsOnCollapse, 0)

void setRestoreNodeSizesOnExpand(GRNavigationMgr* manager, int value)
{
    if (manager)
        manager->restoreNodeSizesOnExpand(value);
}

GR_PLAIN_GETTER(int, GRNavigationMgr, getRestoreNodeSizesOnExpand, restoreNodeSizesOnExpand, 1)

GR_PLAIN_SETTING(int, GRNavigationMgr, GenerateAllGraphDrawingLists, generateAllGraphDrawingLists, 1)

void* setpNavigationMgrUserField(GRNavigationMgr* manager, void* value)
{
    return manager ? manager->pUserField(value) : nullptr;
}

GR_PLAIN_GETTER(void*, GRNavigationMgr, getpNavigationMgrUserField, pUserField, nullptr)

GR_PLAIN_ACTION(GRNavigationMgr, emptyNavigationMgr, emptyNavigationMgr)

GREdge* addEdgeToNavigationMgr(GRNavigationMgr* manager, GRNode* from, GRNode* to)
{
    return manager ? manager->addEdge(from, to) : nullptr;
}

int readNavigationFile(GRNavigationMgr* manager, const char* name)
{
    return manager ? manager->readNavigationFile(name) : 6;
}

int writeNavigationFile(GRNavigationMgr* manager, const char* name, const char* prefix, const char* suffix)
{
    return manager ? manager->writeNavigationFile(name, prefix, suffix) : 6;
}

GR_PLAIN_GETTER(int, GRFromNavigator, hasNavigateToDigraphs, hasNavigateToDigraphs, 0)

GRDList* buildNavigateToDigraphDList(GRFromNavigator* navigator, GRDList* digraphs)
{
    // A null navigator gives null; otherwise the caller's own list comes back, and no list is
    // allocated here.
    if (!navigator)
        return nullptr;
    navigator->buildNavigateToDigraphDList(digraphs);
    return digraphs;
}

GR_PLAIN_GETTER(int, GRToNavigator, hasNavigateFromViews, hasNavigateFromViews, 0)

GRDList* buildNavigateFromViewDList(GRToNavigator* navigator, GRDList* views)
{
    if (!navigator)
        return nullptr;
    navigator->buildNavigateFromViewDList(views);
    return views;
}

GR_PLAIN_CAST_DOWN(GRNavigationMgr)
GR_PLAIN_CAST_DOWN(GRNavigator)
GR_PLAIN_CAST_DOWN(GRFromNavigator)
GR_PLAIN_CAST_DOWN(GRToNavigator)
GR_PLAIN_CAST_DOWN(GRRecalcDFS)
GR_PLAIN_CAST_DOWN(GRListRecalcDFS)
GR_PLAIN_CAST_DOWN(GRCollapseDFS)
GR_PLAIN_CAST_DOWN(GRDepCollapseDFS)
GR_PLAIN_CAST_DOWN(GRExpandDFS)
GR_PLAIN_CAST_DOWN(GRFHCCollapseDFS)
GR_PLAIN_CAST_DOWN(GRFileCollapseDFS)
}
