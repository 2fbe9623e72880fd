/* Plain functions of the layered style's level search; usable from C and
   C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHLEVELSEARCH_H
#define GR_HIERARCHICAL_PLAIN_GRHLEVELSEARCH_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRCLFP GRCLFP;
typedef GR_PLAIN_CLASS GRHBFS GRHBFS;
typedef GR_PLAIN_CLASS GRLevelInfo GRLevelInfo;

#ifdef __cplusplus
extern "C" {
#endif

GRHBFS* GRHBFSCastDown(void* pointer);
GRLevelInfo* GRLevelInfoCastDown(void* pointer);
GRCLFP* GRCLFPCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
