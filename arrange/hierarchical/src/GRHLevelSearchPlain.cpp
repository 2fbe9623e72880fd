/*
 * Expands one macro per class to define downcast functions with C linkage.
 */
#include "gr/GRPlain.h"
#include "gr/hierarchical/GRCLFP.h"
#include "gr/hierarchical/GRHBFS.h"
#include "gr/hierarchical/plain/GRHLevelSearch.h"

extern "C" {

GR_PLAIN_CAST_DOWN(GRHBFS)
GR_PLAIN_CAST_DOWN(GRLevelInfo)
GR_PLAIN_CAST_DOWN(GRCLFP)

} // extern "C"
