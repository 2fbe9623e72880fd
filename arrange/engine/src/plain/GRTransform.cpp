/*
 * Gives C callers a transform's world and device rectangles, its mapping mode and the conversion
 * of single coordinates in both directions.
 */
#include "gr/plain/GRTransform.h"

#include "gr/GRPlain.h"
#include "gr/GRTransform.h"

extern "C" {

GR_PLAIN_NEW_DELETE(GRTransform, Transform)

GR_PLAIN_GETTER(GRRect*, GRTransform, pWorldRect, pWorldRect, nullptr)
GR_PLAIN_GETTER(GRRect*, GRTransform, pDeviceRect, pDeviceRect, nullptr)

long xToDevice(GRTransform* transform, long x)
{
    // A null transform gives 0 in all four conversions, which is also an ordinary coordinate, so 0
    // alone does not show a null transform.
    return transform ? transform->xToDevice(x) : 0;
}

long yToDevice(GRTransform* transform, long y)
{
    return transform ? transform->yToDevice(y) : 0;
}

long xToWorld(GRTransform* transform, long x)
{
    return transform ? transform->xToWorld(x) : 0;
}

long yToWorld(GRTransform* transform, long y)
{
    return transform ? transform->yToWorld(y) : 0;
}

GR_PLAIN_SETTING(int, GRTransform, MappingMode, mappingMode, 2)

GR_PLAIN_GETTER(int, GRTransform, finalSetup, finalSetup, 4)

GR_PLAIN_CAST_DOWN(GRTransform)
}
