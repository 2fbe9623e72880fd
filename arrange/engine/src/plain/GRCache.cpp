#include "gr/plain/GRCache.h"

#include "gr/GRCache.h"

extern "C" {

int setUpToDate(GRCache* cache, int flag)
{
    return cache ? cache->upToDate(flag) : 0;
}

int getUpToDate(GRCache* cache)
{
    return cache ? cache->upToDate() : 0;
}

GRFCache* newGRFCache(void)
{
    return new GRFCache;
}

void deleteGRFCache(GRFCache* cache)
{
    delete cache;
}

double setFVariable(GRFCache* cache, double value)
{
    return cache ? cache->variable(value) : 0.0;
}

double getFVariable(GRFCache* cache)
{
    return cache ? cache->variable() : 0.0;
}

GRCache* GRCacheCastDown(void* pointer)
{
    return static_cast<GRCache*>(pointer);
}

GRFCache* GRFCacheCastDown(void* pointer)
{
    return static_cast<GRFCache*>(pointer);
}

GRICache* GRICacheCastDown(void* pointer)
{
    return static_cast<GRICache*>(pointer);
}

GRLCache* GRLCacheCastDown(void* pointer)
{
    return static_cast<GRLCache*>(pointer);
}
}
