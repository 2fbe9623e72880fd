#include "gr/plain/GRNavigationMgr.h"

#include "gr/GRCollapseDFS.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNavigator.h"
#include "gr/GRRecalcDFS.h"

extern "C" {

GRNavigationMgr* newNavigationMgr(void)
{
    return new GRNavigationMgr;
}

void deleteNavigationMgr(GRNavigationMgr* manager)
{
    delete manager;
}

int recalculateAll(GRNavigationMgr* manager)
{
    return manager ? manager->recalculateAll() : 8;
}

int recalculateGraphs(GRNavigationMgr* manager, GRDList* digraphs)
{
    return manager ? manager->recalculateGraphs(digraphs) : 8;
}

GRNavigationMgr* collapseAll(GRNavigationMgr* manager)
{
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

GRDList* pDigraphDList(GRNavigationMgr* manager)
{
    return manager ? manager->pDigraphDList() : nullptr;
}

int peekModelFile(GRNavigationMgr* manager, const char* name)
{
    return manager ? manager->peekModelFile(name) : 0;
}

GRDigraph* addDigraph(GRNavigationMgr* manager)
{
    return manager ? manager->addDigraph() : nullptr;
}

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
    return manager ? manager->addNavigationRelationship(view, digraph) : nullptr;
}

GRNavigationMgr* discardNavigationRelationship(GRNavigationMgr* manager, GRView* view, GRDigraph* digraph)
{
    return manager ? manager->discardNavigationRelationship(view, digraph) : nullptr;
}

int setTopDown(GRNavigationMgr* manager, int value)
{
    return manager ? manager->topDown(value) : 0;
}

int getTopDown(GRNavigationMgr* manager)
{
    return manager ? manager->topDown() : 0;
}

void setLayoutNavigateToDigraphsOnCollapse(GRNavigationMgr* manager, int value)
{
    if (manager)
        manager->layoutNavigateToDigraphsOnCollapse(value);
}

int getLayoutNavigateToDigraphsOnCollapse(GRNavigationMgr* manager)
{
    return manager ? manager->layoutNavigateToDigraphsOnCollapse() : 0;
}

void setRestoreNodeSizesOnExpand(GRNavigationMgr* manager, int value)
{
    if (manager)
        manager->restoreNodeSizesOnExpand(value);
}

int getRestoreNodeSizesOnExpand(GRNavigationMgr* manager)
{
    return manager ? manager->restoreNodeSizesOnExpand() : 1;
}

int setGenerateAllGraphDrawingLists(GRNavigationMgr* manager, int value)
{
    return manager ? manager->generateAllGraphDrawingLists(value) : 1;
}

int getGenerateAllGraphDrawingLists(GRNavigationMgr* manager)
{
    return manager ? manager->generateAllGraphDrawingLists() : 1;
}

void* setpNavigationMgrUserField(GRNavigationMgr* manager, void* value)
{
    return manager ? manager->pUserField(value) : nullptr;
}

void* getpNavigationMgrUserField(GRNavigationMgr* manager)
{
    return manager ? manager->pUserField() : nullptr;
}

void emptyNavigationMgr(GRNavigationMgr* manager)
{
    if (manager)
        manager->emptyNavigationMgr();
}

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

int hasNavigateToDigraphs(GRFromNavigator* navigator)
{
    return navigator ? navigator->hasNavigateToDigraphs() : 0;
}

GRDList* buildNavigateToDigraphDList(GRFromNavigator* navigator, GRDList* digraphs)
{
    if (!navigator)
        return nullptr;
    navigator->buildNavigateToDigraphDList(digraphs);
    return digraphs;
}

int hasNavigateFromViews(GRToNavigator* navigator)
{
    return navigator ? navigator->hasNavigateFromViews() : 0;
}

GRDList* buildNavigateFromViewDList(GRToNavigator* navigator, GRDList* views)
{
    if (!navigator)
        return nullptr;
    navigator->buildNavigateFromViewDList(views);
    return views;
}

GRNavigationMgr* GRNavigationMgrCastDown(void* pointer)
{
    return static_cast<GRNavigationMgr*>(pointer);
}

GRNavigator* GRNavigatorCastDown(void* pointer)
{
    return static_cast<GRNavigator*>(pointer);
}

GRFromNavigator* GRFromNavigatorCastDown(void* pointer)
{
    return static_cast<GRFromNavigator*>(pointer);
}

GRToNavigator* GRToNavigatorCastDown(void* pointer)
{
    return static_cast<GRToNavigator*>(pointer);
}

GRRecalcDFS* GRRecalcDFSCastDown(void* pointer)
{
    return static_cast<GRRecalcDFS*>(pointer);
}

GRListRecalcDFS* GRListRecalcDFSCastDown(void* pointer)
{
    return static_cast<GRListRecalcDFS*>(pointer);
}

GRCollapseDFS* GRCollapseDFSCastDown(void* pointer)
{
    return static_cast<GRCollapseDFS*>(pointer);
}

GRDepCollapseDFS* GRDepCollapseDFSCastDown(void* pointer)
{
    return static_cast<GRDepCollapseDFS*>(pointer);
}

GRExpandDFS* GRExpandDFSCastDown(void* pointer)
{
    return static_cast<GRExpandDFS*>(pointer);
}

GRFHCCollapseDFS* GRFHCCollapseDFSCastDown(void* pointer)
{
    return static_cast<GRFHCCollapseDFS*>(pointer);
}

GRFileCollapseDFS* GRFileCollapseDFSCastDown(void* pointer)
{
    return static_cast<GRFileCollapseDFS*>(pointer);
}
}
