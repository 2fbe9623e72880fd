/* The framework's plain headers serve C callers. */
#include "gr/framework/plain/GRExpert.h"
#include "gr/framework/plain/GRFrameworkSupport.h"
#include "gr/framework/plain/GRStyleViews.h"
#include "gr/framework/plain/GRTailor.h"

#include <stddef.h>

/* Calls the framework's C functions with NULL and returns 1 when they give 1, 12, 1 and two null
   pointers, and 0 otherwise. */
int frameworkDefaultsFromC(void);

int frameworkDefaultsFromC(void)
{
    return getOcclude(NULL) == 1 && getStaggerDisconnectedNodesBy(NULL) == 12 && getHighQuality(NULL) == 1
        && pConstraint(NULL) == NULL && GRBinPackMgrCastDown(NULL) == NULL;
}
