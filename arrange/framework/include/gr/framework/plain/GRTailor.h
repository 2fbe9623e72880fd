/* Plain functions of the tailor; usable from C and C++. A null tailor changes
   nothing and answers the parameter's default. */
#ifndef GR_FRAMEWORK_PLAIN_GRTAILOR_H
#define GR_FRAMEWORK_PLAIN_GRTAILOR_H

#include "gr/plain/GRPlainTypes.h"

/* Gives C callers a flat way to reach a style's tailor: the opaque pointer goes in first, and
   paired set and get functions carry flags as int and spacings as long. C linkage rules out
   overloading, so each parameter needs function names of its own. */
typedef GR_PLAIN_CLASS GRTailor GRTailor;
typedef GR_PLAIN_CLASS GRFramePercent GRFramePercent;

#ifdef __cplusplus
extern "C" {
#endif

int setMagnifiedSpacing(GRTailor* tailor, int value);
int getMagnifiedSpacing(GRTailor* tailor);
long setDigraphLeftSpacing(GRTailor* tailor, long value);
long getDigraphLeftSpacing(GRTailor* tailor);
long setDigraphRightSpacing(GRTailor* tailor, long value);
long getDigraphRightSpacing(GRTailor* tailor);
long setDigraphBottomSpacing(GRTailor* tailor, long value);
long getDigraphBottomSpacing(GRTailor* tailor);
long setDigraphTopSpacing(GRTailor* tailor, long value);
long getDigraphTopSpacing(GRTailor* tailor);
int setUndirected(GRTailor* tailor, int value);
int getUndirected(GRTailor* tailor);
/* While the tailor randomizes, runLayout() takes the random start in place of layoutSteps(); the
   finishing sequence still follows. */
int setRandomize(GRTailor* tailor, int value);
int getRandomize(GRTailor* tailor);
int setOcclude(GRTailor* tailor, int value);
int getOcclude(GRTailor* tailor);
int setForceRecalculation(GRTailor* tailor, int value);
int getForceRecalculation(GRTailor* tailor);
int setTileDisconnectedNodesByName(GRTailor* tailor, int value);
int getTileDisconnectedNodesByName(GRTailor* tailor);
int setTileDisconnectedNodesToGrid(GRTailor* tailor, int value);
int getTileDisconnectedNodesToGrid(GRTailor* tailor);
int setStaggerDisconnectedNodes(GRTailor* tailor, int value);
int getStaggerDisconnectedNodes(GRTailor* tailor);
/* Differs from the flag's setter only in its suffix and its long value, so a call to the wrong one
   still compiles. */
long setStaggerDisconnectedNodesBy(GRTailor* tailor, long value);
long getStaggerDisconnectedNodesBy(GRTailor* tailor);
/* While this is off, nodes and edges inserted into the style digraph are not appended to its
   drawing lists. */
int setGenerateDrawingLists(GRTailor* tailor, int value);
int getGenerateDrawingLists(GRTailor* tailor);
int setGeneratePathNodeDrawingLists(GRTailor* tailor, int value);
int getGeneratePathNodeDrawingLists(GRTailor* tailor);
int setIncrementalLayout(GRTailor* tailor, int value);
int getIncrementalLayout(GRTailor* tailor);

void digraphSpacing(GRTailor* tailor, long value);
/* Names no side, unlike the getters below, which answer for one side each. */
void pDigraphFramePercent(GRTailor* tailor, GRFramePercent* percent);
GRFramePercent* pDigraphLeftFramePercent(GRTailor* tailor);
GRFramePercent* pDigraphRightFramePercent(GRTailor* tailor);
GRFramePercent* pDigraphBottomFramePercent(GRTailor* tailor);
GRFramePercent* pDigraphTopFramePercent(GRTailor* tailor);
/* The destination comes first, as in memcpy; swapped arguments compile too, since both have the
   same type. */
void GRTailorVCopy(GRTailor* to, GRTailor* from);
/* A void pointer carries no static type, so the compiler accepts a pointer to any object here. */
GRTailor* GRTailorCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
