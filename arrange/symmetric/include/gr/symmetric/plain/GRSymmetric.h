/* The symmetric style's plain functions; usable from C and C++. A null object
   gives the default answer and changes nothing. */
#ifndef GR_SYMMETRIC_PLAIN_GRSYMMETRIC_H
#define GR_SYMMETRIC_PLAIN_GRSYMMETRIC_H

#include "gr/plain/GRPlainTypes.h"

/* Each tag is repeated as a plain name, so C callers can write GRSNode* without the tag, as C++
   callers do. */
typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GRSharedView GRSharedView;
typedef GR_PLAIN_CLASS GRSGraph GRSGraph;
typedef GR_PLAIN_CLASS GRSNode GRSNode;
typedef GR_PLAIN_CLASS GRSTailor GRSTailor;
typedef GR_PLAIN_CLASS GRSModelFile GRSModelFile;
typedef GR_PLAIN_CLASS GRSPathDigraph GRSPathDigraph;
typedef GR_PLAIN_CLASS GROneDArray GROneDArray;
typedef GR_PLAIN_CLASS GRTwoDArray GRTwoDArray;

#ifdef __cplusplus
extern "C" {
#endif

void GRInstallSymmetricStyle(void);

/* Factories the style registry calls. */
GRSGraph* newSGraph(GRSharedView* shared);
GRSNode* newSNode(GRSharedView* shared);
GRSPathDigraph* newSPathDigraph(GRSharedView* shared);
/* The symmetric views, made on first use; null for a null object. */
GRSGraph* pISGraph(GRDigraph* digraph);
GRSNode* pISNode(GRNode* node);
/* Takes the symmetric view rather than the GRDigraph itself, so pISGraph comes first; its null for
   a null digraph passes through as null. */
GRSTailor* pSTailor(GRSGraph* digraph);
GRSGraph* GRSGraphCastDown(void* pointer);
GRSNode* GRSNodeCastDown(void* pointer);
GRSTailor* GRSTailorCastDown(void* pointer);
GRSModelFile* GRSModelFileCastDown(void* pointer);
GRSPathDigraph* GRSPathDigraphCastDown(void* pointer);
GROneDArray* GROneDArrayCastDown(void* pointer);
GRTwoDArray* GRTwoDArrayCastDown(void* pointer);

/* Scales every spring: strength is this value over the squared hop count, so 1.0 gives 0.25 at two
   hops. */
double setSpringConstant(GRSTailor* tailor, double value);
double getSpringConstant(GRSTailor* tailor);
/* The descent moves a node only while its force exceeds this, so a larger value stops sooner with
   a rougher balance. */
double setEpsilon(GRSTailor* tailor, double value);
double getEpsilon(GRSTailor* tailor);
/* Limits successive moves of one node; at 20, a 21st pick in a row ends that round of the descent. */
int setMaxNodeIterations(GRSTailor* tailor, int value);
int getMaxNodeIterations(GRSTailor* tailor);
/* Newton steps allowed in one move; at 10, a node still above epsilon then jumps to a random point
   instead of taking an eleventh. */
int setMaxMoveIterations(GRSTailor* tailor, int value);
int getMaxMoveIterations(GRSTailor* tailor);
/* Multiplied by the node count to bound the moves of all rounds together: 20 with 50 nodes gives
   1000. */
int setMaxNodesMovedMultiplier(GRSTailor* tailor, int value);
int getMaxNodesMovedMultiplier(GRSTailor* tailor);
int setShrinkagePercent(GRSTailor* tailor, int value);
int getShrinkagePercent(GRSTailor* tailor);
int setRegularNodeFramePercent(GRSTailor* tailor, int value);
int getRegularNodeFramePercent(GRSTailor* tailor);
int setDummyNodeFramePercent(GRSTailor* tailor, int value);
int getDummyNodeFramePercent(GRSTailor* tailor);
int setRandomSeed(GRSTailor* tailor, int value);
int getRandomSeed(GRSTailor* tailor);
int setSaveCoordinates(GRSTailor* tailor, int value);
int getSaveCoordinates(GRSTailor* tailor);

#ifdef __cplusplus
}
#endif

#endif
