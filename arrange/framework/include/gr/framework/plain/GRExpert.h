/* Plain functions of the expert and the constraint; usable from C and C++.
   A null expert changes nothing and answers 1. */
#ifndef GR_FRAMEWORK_PLAIN_GREXPERT_H
#define GR_FRAMEWORK_PLAIN_GREXPERT_H

#ifdef __cplusplus
class GRExpert;
class GRConstraint;
extern "C" {
#else
typedef struct GRExpert GRExpert;
typedef struct GRConstraint GRConstraint;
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
