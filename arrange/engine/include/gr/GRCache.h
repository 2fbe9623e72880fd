/*
 * Keeps a computed number beside a flag that says whether it is current, so that an owner can skip
 * computing it again. Storing the value and raising the flag are separate calls, and reading does
 * not check the flag, so test it first.
 */
#pragma once

#include "gr/GRObject.h"

#include <cstdint>

// One computed value with an up-to-date flag; the owner decides when it is stale.
class GRCache : public GRObject {
public:
    GRCache() = default;
    GR_COPY_PROTOCOL(GRCache);

    int upToDate(int flag) { return upToDate_ = flag; }
    int upToDate() const { return upToDate_; }

private:
    std::int32_t upToDate_ = 0;
};

// The typed caches differ only in their value; storing it leaves the flag alone.
template <class Value> class GRTypedCache : public GRCache {
public:
    GRTypedCache() = default;
    // The flag still starts at 0 here, so a starting value does not count as up to date until the
    // owner says so.
    explicit GRTypedCache(Value value)
        : value_(value)
    {
    }
    GRTypedCache(const GRTypedCache& other)
        : GRCache()
    {
        memberCopy(other);
    }
    GRTypedCache& operator=(const GRTypedCache& other)
    {
        memberCopy(other);
        return *this;
    }
    // The cast is unchecked: other must be a cache of the same Value type. Null leaves this cache
    // as it was.
    void vCopy(GRObject* other) override
    {
        if (other)
            *this = *static_cast<GRTypedCache*>(other);
    }

    Value variable(Value value) { return value_ = value; }
    Value variable() const { return value_; }

protected:
    void memberCopy(const GRTypedCache& other)
    {
        // The flag is private to the base, so its part has to go through the base's own
        // assignment.
        GRCache::operator=(other);
        value_ = other.value_;
    }

private:
    Value value_{};
};

class GRFCache : public GRTypedCache<double> {
public:
    using GRTypedCache::GRTypedCache;
    void GRFCachememberCopy(const GRFCache& other) { memberCopy(other); }
};

class GRICache : public GRTypedCache<std::int32_t> {
public:
    using GRTypedCache::GRTypedCache;
    void GRICachememberCopy(const GRICache& other) { memberCopy(other); }
};

class GRLCache : public GRTypedCache<long> {
public:
    using GRTypedCache::GRTypedCache;
    void GRLCachememberCopy(const GRLCache& other) { memberCopy(other); }
};
