/*
 * Stores a number that constructor and setter both pass through GRSaturate32; the setter returns
 * the stored value.
 */
#include "gr/GRArithmetic.h"
#include "gr/GRCopy.h"
#include "gr/GRGeometry.h"

GRInt::GRInt(long value)
    : value_(GRSaturate32(value))
{
}

GR_COPY_DEFINE(GRInt, GRObject());

void GRInt::GRIntmemberCopy(const GRInt& other)
{
    value_ = other.value_;
}

long GRInt::value(long value)
{
    return value_ = GRSaturate32(value);
}
