/* Plain functions of the digraph; usable from C and C++. */
#ifndef GR_PLAIN_GRDIGRAPH_H
#define GR_PLAIN_GRDIGRAPH_H

#ifdef __cplusplus
class GRDigraph;
class GRDList;
class GRExpert;
class GRRect;
class GRTailor;
class GRText;
class GRTransform;
extern "C" {
#else
typedef struct GRDigraph GRDigraph;
typedef struct GRDList GRDList;
typedef struct GRExpert GRExpert;
typedef struct GRRect GRRect;
typedef struct GRTailor GRTailor;
typedef struct GRText GRText;
typedef struct GRTransform GRTransform;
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
GRTransform* pTransform(GRDigraph* digraph);
GRTransform* pAspectRatioTransform(GRDigraph* digraph);
GRDList* pPathDigraphDList(GRDigraph* digraph);
GRText* pNameDigraphText(GRDigraph* digraph);
void updateBounds(GRDigraph* digraph);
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
/* 8 for a null digraph, -1 for a style that is not installed, else the
   style's answer: 6 laid out, 7 nothing to recalculate, 8 topology not valid. */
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
GRDigraph* GRDigraphCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
