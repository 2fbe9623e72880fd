/* The orthogonal style's plain header serves C callers. */
#include "gr/orthogonal/plain/GROrthogonal.h"

#include <stddef.h>

int orthogonalDefaultsFromC(void);

int orthogonalDefaultsFromC(void)
{
    /* The && chain yields 1 only when every check holds, which is the answer the C++ test expects;
       one differing default makes it 0. */
    return getRowSpacing(NULL) == 20 && getColumnSpacing(NULL) == 20 && getMinOverlapPercent(NULL) == 25
        && getNumberOfCompressions(NULL) == 1 && getKeepNodeSizes(NULL) == 0
        && getPreserveAspectRatio(NULL) == 1 && getDisableSlideMode(NULL) == 0 && pOTailor(NULL) == NULL
        && pIODigraph(NULL) == NULL;
}
