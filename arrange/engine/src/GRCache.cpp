/*
 * The only state its copy step carries over is upToDate_.
 */
#include "gr/GRCache.h"

#include "gr/GRCopy.h"

GR_COPY_DEFINE(GRCache, GRObject());

void GRCache::GRCachememberCopy(const GRCache& other)
{
    upToDate_ = other.upToDate_;
}
