/* Plain functions of the expert and the constraint; usable from C and C++.
   A null expert changes nothing and answers 1. */
#ifndef GR_FRAMEWORK_PLAIN_GREXPERT_H
#define GR_FRAMEWORK_PLAIN_GREXPERT_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRExpert GRExpert;
typedef GR_PLAIN_CLASS GRConstraint GRConstraint;

#ifdef __cplusplus
extern "C" {
#endif

int setHighQuality(GRExpert* expert, int value);
int getHighQuality(GRExpert* expert);
int setDetectConnectedGraphs(GRExpert* expert, int value);
int getDetectConnectedGraphs(GRExpert* expert);
int setDetectTrees(GRExpert* expert, int value);
int getDetectTrees(GRExpert* expert);
void GRExpertVCopy(GRExpert* to, GRExpert* from);
GRExpert* GRExpertCastDown(void* pointer);
GRConstraint* GRConstraintCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
