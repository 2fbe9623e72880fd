/* Plain functions of the layered style's level search; usable from C and
   C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHLEVELSEARCH_H
#define GR_HIERARCHICAL_PLAIN_GRHLEVELSEARCH_H

#ifdef __cplusplus
class GRCLFP;
class GRHBFS;
class GRLevelInfo;
extern "C" {
#else
typedef struct GRCLFP GRCLFP;
typedef struct GRHBFS GRHBFS;
typedef struct GRLevelInfo GRLevelInfo;
#endif

GRHBFS* GRHBFSCastDown(void* pointer);
GRLevelInfo* GRLevelInfoCastDown(void* pointer);
GRCLFP* GRCLFPCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
