#include "gr/GRCache.h"
#include "gr/GRCopy.h"

GRCache::GRCache(const GRCache& other)
    : GRObject()
{
    GRCachememberCopy(other);
}

GRCache& GRCache::operator=(const GRCache& other)
{
    GRCachememberCopy(other);
    return *this;
}

void GRCache::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRCache::GRCachememberCopy(const GRCache& other)
{
    upToDate_ = other.upToDate_;
}
