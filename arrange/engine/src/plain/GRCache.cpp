/*
 * Gives C callers the cache's up-to-date flag and double value, creation and deletion of GRFCache,
 * and typed casts.
 */
#include "gr/plain/GRCache.h"

#include "gr/GRCache.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_SETTING(int, GRCache, UpToDate, upToDate, 0)

GR_PLAIN_NEW_DELETE(GRFCache, GRFCache)

GR_PLAIN_SETTING(double, GRFCache, FVariable, variable, 0.0)

GR_PLAIN_CAST_DOWN(GRCache)
GR_PLAIN_CAST_DOWN(GRFCache)
GR_PLAIN_CAST_DOWN(GRICache)
GR_PLAIN_CAST_DOWN(GRLCache)
}
