/* The layered style's plain headers serve C callers. */
#include "gr/hierarchical/plain/GRHLevel.h"
#include "gr/hierarchical/plain/GRHPathDigraph.h"
#include "gr/hierarchical/plain/GRHSort.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <stddef.h>

int layeredDataDefaultsFromC(void);

/* Answers 1 only when each call on NULL gives its neutral result; the first mismatch ends the
   chain with 0. setToPortNumber is the exception, handing back the 3 it was given. */
int layeredDataDefaultsFromC(void)
{
    return levelNumber(NULL) == 0 && pHNodeDList(NULL) == NULL && GRHLevelCastDown(NULL) == NULL
        && GRHPathDigraphCastDown(NULL) == NULL && GRTileQSDListCastDown(NULL) == NULL
        && GRHClumpCastDown(NULL) == NULL && setToPortNumber(NULL, 3) == 3 && getStretchable(NULL) == 0;
}
