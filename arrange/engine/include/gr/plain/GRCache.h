/* Plain functions of caches; usable from C and C++. */
#ifndef GR_PLAIN_GRCACHE_H
#define GR_PLAIN_GRCACHE_H

#ifdef __cplusplus
class GRCache;
class GRFCache;
class GRICache;
class GRLCache;
extern "C" {
#else
typedef struct GRCache GRCache;
typedef struct GRFCache GRFCache;
typedef struct GRICache GRICache;
typedef struct GRLCache GRLCache;
#endif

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
