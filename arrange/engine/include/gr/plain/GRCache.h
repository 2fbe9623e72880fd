/* Plain functions of caches; usable from C and C++. */
#ifndef GR_PLAIN_GRCACHE_H
#define GR_PLAIN_GRCACHE_H

#include "gr/plain/GRPlainTypes.h"

/* Gives C code the up-to-date flag of any cache and the value of a GRFCache; GRICache and GRLCache
   get cast functions only. */
typedef GR_PLAIN_CLASS GRCache GRCache;
typedef GR_PLAIN_CLASS GRFCache GRFCache;
typedef GR_PLAIN_CLASS GRICache GRICache;
typedef GR_PLAIN_CLASS GRLCache GRLCache;

#ifdef __cplusplus
extern "C" {
#endif

/* C knows no base classes, so a GRFCache pointer goes through GRCacheCastDown first. */
int setUpToDate(GRCache* cache, int flag);
int getUpToDate(GRCache* cache);
GRFCache* newGRFCache(void);
void deleteGRFCache(GRFCache* cache);
double setFVariable(GRFCache* cache, double value);
double getFVariable(GRFCache* cache);

GRCache* GRCacheCastDown(void* pointer);
GRFCache* GRFCacheCastDown(void* pointer);
GRICache* GRICacheCastDown(void* pointer);
GRLCache* GRLCacheCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
