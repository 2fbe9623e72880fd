/* Plain functions of the digraph; usable from C and C++. */
#ifndef GR_PLAIN_GRDIGRAPH_H
#define GR_PLAIN_GRDIGRAPH_H

#include "gr/plain/GRCodes.h"
#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
typedef GR_PLAIN_CLASS GRDList GRDList;
typedef GR_PLAIN_CLASS GRExpert GRExpert;
typedef GR_PLAIN_CLASS GRNavigationMgr GRNavigationMgr;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GRPSControl GRPSControl;
typedef GR_PLAIN_CLASS GRRect GRRect;
typedef GR_PLAIN_CLASS GRTailor GRTailor;
typedef GR_PLAIN_CLASS GRText GRText;
typedef GR_PLAIN_CLASS GRToNavigator GRToNavigator;
typedef GR_PLAIN_CLASS GRTransform GRTransform;

#ifdef __cplusplus
extern "C" {
#endif

/* Called without arguments between the steps of long operations. */
typedef void (*GRYieldFunction)(void);

/* A digraph with no navigation manager, in the hierarchical style. */
GRDigraph* newDigraph(void);
void deleteDigraph(GRDigraph* digraph);
void GRDigraphVCopy(GRDigraph* digraph, GRDigraph* source);
void emptyTopology(GRDigraph* digraph);
GRRect* pBoundingRect(GRDigraph* digraph);
GRRect* pFrameBoundingRect(GRDigraph* digraph);
const char* pARKVersion(GRDigraph* digraph);
GRPSControl* pPSControl(GRDigraph* digraph);
/* GR_FILE_MISSING_ARGUMENT for a null digraph or name, else the PostScript
   writer's status. */
int writePostScriptFile(GRDigraph* digraph, const char* name);
GRTransform* pTransform(GRDigraph* digraph);
GRTransform* pAspectRatioTransform(GRDigraph* digraph);
GRDList* pPathDigraphDList(GRDigraph* digraph);
/* Appends the digraph, then the digraphs drawn inside it, level by level. */
void buildDrawDigraphDList(GRDigraph* digraph, GRDList* digraphs);
GRNavigationMgr* getpNavigationMgr(GRDigraph* digraph);
GRText* pNameDigraphText(GRDigraph* digraph);
void updateBounds(GRDigraph* digraph);
int isCollapsed(GRDigraph* digraph);
GRNode* pCollapsedIntoNode(GRDigraph* digraph);
/* Convert the point in place into the world of the innermost collapsed digraph
   that contains it (the second stops at `stop`); both answer the digraph. */
GRDigraph* positionWithinMostCollapsedGraph(GRDigraph* digraph, long* x, long* y);
GRDigraph* positionWithinInputCollapsedGraph(GRDigraph* digraph, GRDigraph* stop, long* x, long* y);
GRDList* pDrawDigraphDList(GRDigraph* digraph);
/* Both answer GR_FILE_NO_NAME for a null digraph, else the model file's
   status (gr/files/GRFileStatus.h). */
int readModelFile(GRDigraph* digraph, const char* name);
int writeModelFile(GRDigraph* digraph, const char* name, int coordinates);
/* Both answer 1 for a null digraph. */
int setNeedsRecalculation(GRDigraph* digraph, int value);
int getNeedsRecalculation(GRDigraph* digraph);
int setDisableNeedsRecalculation(GRDigraph* digraph, int value);
int getDisableNeedsRecalculation(GRDigraph* digraph);
int setIsCopyDependent(GRDigraph* digraph, int value);
int getIsCopyDependent(GRDigraph* digraph);
int getIsLayoutStyleInstalled(GRDigraph* digraph, int style);
/* Answers the style in force afterwards. */
int setLayoutStyle(GRDigraph* digraph, int style);
int getLayoutStyle(GRDigraph* digraph);
/* The fold digraph if there is one; none is made. */
GRDigraph* pQueryFoldDigraph(GRDigraph* digraph);
GRToNavigator* pToNavigator(GRDigraph* digraph);
/* One of the GR_LAYOUT_ answers; a null digraph answers that its topology
   is not valid. */
int layout(GRDigraph* digraph);
GRExpert* pExpert(GRDigraph* digraph);
GRTailor* pTailor(GRDigraph* digraph);
void* setpDigraphUserField(GRDigraph* digraph, void* value);
void* getpDigraphUserField(GRDigraph* digraph);
void positionPadsOfDigraph(GRDigraph* digraph);
void occludeDigraph(GRDigraph* digraph);
void setDrawingOrder(GRDigraph* digraph);
GRYieldFunction setYieldFunction(GRDigraph* digraph, GRYieldFunction function);
GRYieldFunction getYieldFunction(GRDigraph* digraph);
/* Progress of a run, read from the yield function. The percentage is stored
   only while a run is going and the range ends only within 0 to 100; the
   getter answers begin + (end - begin) * stored / 100. A null digraph
   answers 0, 0 and 100. */
int setPercentageComplete(GRDigraph* digraph, int value);
int getPercentageComplete(GRDigraph* digraph);
int setBeginPercentageComplete(GRDigraph* digraph, int value);
int getBeginPercentageComplete(GRDigraph* digraph);
int setEndPercentageComplete(GRDigraph* digraph, int value);
int getEndPercentageComplete(GRDigraph* digraph);
GRDigraph* GRDigraphCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
