/* Plain functions of the layered style's levels; usable from C and C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHLEVEL_H
#define GR_HIERARCHICAL_PLAIN_GRHLEVEL_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRDList GRDList;
typedef GR_PLAIN_CLASS GRHLevel GRHLevel;

#ifdef __cplusplus
extern "C" {
#endif

/* 0 for a null level. */
int levelNumber(GRHLevel* level);
/* Null for a null level. */
GRDList* pHNodeDList(GRHLevel* level);
GRHLevel* GRHLevelCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
