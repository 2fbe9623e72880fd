/* Plain functions of navigation managers, navigators and the searches that
   collapse, expand and recalculate nested digraphs; usable from C and C++. */
#ifndef GR_PLAIN_GRNAVIGATIONMGR_H
#define GR_PLAIN_GRNAVIGATIONMGR_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRCollapseDFS GRCollapseDFS;
typedef GR_PLAIN_CLASS GRDList GRDList;
typedef GR_PLAIN_CLASS GRDepCollapseDFS GRDepCollapseDFS;
typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
typedef GR_PLAIN_CLASS GREdge GREdge;
typedef GR_PLAIN_CLASS GRExpandDFS GRExpandDFS;
typedef GR_PLAIN_CLASS GRFHCCollapseDFS GRFHCCollapseDFS;
typedef GR_PLAIN_CLASS GRFileCollapseDFS GRFileCollapseDFS;
typedef GR_PLAIN_CLASS GRFromNavigator GRFromNavigator;
typedef GR_PLAIN_CLASS GRListRecalcDFS GRListRecalcDFS;
typedef GR_PLAIN_CLASS GRNavigationMgr GRNavigationMgr;
typedef GR_PLAIN_CLASS GRNavigator GRNavigator;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GRRecalcDFS GRRecalcDFS;
typedef GR_PLAIN_CLASS GRToNavigator GRToNavigator;
typedef GR_PLAIN_CLASS GRView GRView;

#ifdef __cplusplus
extern "C" {
#endif

GRNavigationMgr* newNavigationMgr(void);
void deleteNavigationMgr(GRNavigationMgr* manager);
/* Both answer 8 for a null manager, else 6 when something was laid out and 7
   when nothing needed it. */
int recalculateAll(GRNavigationMgr* manager);
int recalculateGraphs(GRNavigationMgr* manager, GRDList* digraphs);
/* Both answer the manager. */
GRNavigationMgr* collapseAll(GRNavigationMgr* manager);
GRNavigationMgr* expandAll(GRNavigationMgr* manager);
GRDList* pDigraphDList(GRNavigationMgr* manager);
int peekModelFile(GRNavigationMgr* manager, const char* name);
GRDigraph* addDigraph(GRNavigationMgr* manager);
GRDigraph* insertDigraph(GRNavigationMgr* manager, GRDigraph* digraph);
GRDigraph* removeDigraph(GRNavigationMgr* manager, GRDigraph* digraph);
void discardDigraph(GRNavigationMgr* manager, GRDigraph* digraph);
/* Both answer the manager, or null when nothing changed. */
GRNavigationMgr* addNavigationRelationship(GRNavigationMgr* manager, GRView* view, GRDigraph* digraph);
GRNavigationMgr* discardNavigationRelationship(GRNavigationMgr* manager, GRView* view, GRDigraph* digraph);
int setTopDown(GRNavigationMgr* manager, int value);
int getTopDown(GRNavigationMgr* manager);
void setLayoutNavigateToDigraphsOnCollapse(GRNavigationMgr* manager, int value);
int getLayoutNavigateToDigraphsOnCollapse(GRNavigationMgr* manager);
/* The getter answers 1 for a null manager. */
void setRestoreNodeSizesOnExpand(GRNavigationMgr* manager, int value);
int getRestoreNodeSizesOnExpand(GRNavigationMgr* manager);
/* Both answer 1 for a null manager. */
int setGenerateAllGraphDrawingLists(GRNavigationMgr* manager, int value);
int getGenerateAllGraphDrawingLists(GRNavigationMgr* manager);
void* setpNavigationMgrUserField(GRNavigationMgr* manager, void* value);
void* getpNavigationMgrUserField(GRNavigationMgr* manager);
void emptyNavigationMgr(GRNavigationMgr* manager);
GREdge* addEdgeToNavigationMgr(GRNavigationMgr* manager, GRNode* from, GRNode* to);
/* Both answer 6 for a null manager, else the navigation file's status. */
int readNavigationFile(GRNavigationMgr* manager, const char* name);
int writeNavigationFile(GRNavigationMgr* manager, const char* name, const char* prefix, const char* suffix);

int hasNavigateToDigraphs(GRFromNavigator* navigator);
/* Both fill the list and answer it; null for a null navigator. */
GRDList* buildNavigateToDigraphDList(GRFromNavigator* navigator, GRDList* digraphs);
int hasNavigateFromViews(GRToNavigator* navigator);
GRDList* buildNavigateFromViewDList(GRToNavigator* navigator, GRDList* views);

GRNavigationMgr* GRNavigationMgrCastDown(void* pointer);
GRNavigator* GRNavigatorCastDown(void* pointer);
GRFromNavigator* GRFromNavigatorCastDown(void* pointer);
GRToNavigator* GRToNavigatorCastDown(void* pointer);
GRRecalcDFS* GRRecalcDFSCastDown(void* pointer);
GRListRecalcDFS* GRListRecalcDFSCastDown(void* pointer);
GRCollapseDFS* GRCollapseDFSCastDown(void* pointer);
GRDepCollapseDFS* GRDepCollapseDFSCastDown(void* pointer);
GRExpandDFS* GRExpandDFSCastDown(void* pointer);
GRFHCCollapseDFS* GRFHCCollapseDFSCastDown(void* pointer);
GRFileCollapseDFS* GRFileCollapseDFSCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
