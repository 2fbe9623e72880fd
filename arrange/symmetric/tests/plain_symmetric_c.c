/* The symmetric style's plain header serves C callers. */
#include "gr/symmetric/plain/GRSymmetric.h"

#include <stddef.h>

int symmetricDefaultsFromC(void);

int symmetricDefaultsFromC(void)
{
    /* The chain yields the int 1 or 0 and stops at the first mismatch, so one wrong default makes
       the whole answer 0 without telling which. */
    return getSpringConstant(NULL) == 1.0 && getEpsilon(NULL) == 1.0 && getMaxNodeIterations(NULL) == 20
        && getMaxNodesMovedMultiplier(NULL) == 20 && getRegularNodeFramePercent(NULL) == 50
        && getDummyNodeFramePercent(NULL) == 25 && getRandomSeed(NULL) == 1 && pSTailor(NULL) == NULL
        && pISGraph(NULL) == NULL && GRTwoDArrayCastDown(NULL) == NULL;
}
