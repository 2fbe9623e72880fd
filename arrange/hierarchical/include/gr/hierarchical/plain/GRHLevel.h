/* Plain functions of the layered style's levels; usable from C and C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHLEVEL_H
#define GR_HIERARCHICAL_PLAIN_GRHLEVEL_H

#ifdef __cplusplus
class GRDList;
class GRHLevel;
extern "C" {
#else
typedef struct GRDList GRDList;
typedef struct GRHLevel GRHLevel;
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
