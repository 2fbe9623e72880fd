#include "gr/GRArithmetic.h"
#include "gr/GRCopy.h"
#include "gr/GRGeometry.h"

GRInt::GRInt(long value)
    : value_(GRSaturate32(value))
{
}

GRInt::GRInt(const GRInt& other)
    : GRObject()
{
    GRIntmemberCopy(other);
}

GRInt& GRInt::operator=(const GRInt& other)
{
    GRIntmemberCopy(other);
    return *this;
}

void GRInt::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRInt::GRIntmemberCopy(const GRInt& other)
{
    value_ = other.value_;
}

long GRInt::value(long value)
{
    return value_ = GRSaturate32(value);
}
