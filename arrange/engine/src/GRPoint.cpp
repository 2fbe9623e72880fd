/*
 * Saturates new points to 32 bits and scales them as distances.
 */
#include "gr/GRArithmetic.h"
#include "gr/GRCopy.h"
#include "gr/GRGeometry.h"
#include "gr/GRTransform.h"

GRPoint::GRPoint(long x, long y)
    : x_(GRSaturate32(x))
    , y_(GRSaturate32(y))
{
}

GR_COPY_DEFINE(GRPoint, GRObject());

void GRPoint::GRPointmemberCopy(const GRPoint& other)
{
    x_ = other.x_;
    y_ = other.y_;
}

void GRPoint::scale(GRTransform* transform)
{
    if (!transform)
        return;
    // Subtracting the image of 0 drops the offset: under 2v + 10, 5 gives 20 - 10 = 10.
    x(transform->xToDevice(x_) - transform->xToDevice(0));
    y(transform->yToDevice(y_) - transform->yToDevice(0));
}
