#include "gr/plain/GRTransform.h"

#include "gr/GRTransform.h"

extern "C" {

GRTransform* newTransform(void)
{
    return new GRTransform;
}

void deleteTransform(GRTransform* transform)
{
    delete transform;
}

GRRect* pWorldRect(GRTransform* transform)
{
    return transform ? transform->pWorldRect() : nullptr;
}

GRRect* pDeviceRect(GRTransform* transform)
{
    return transform ? transform->pDeviceRect() : nullptr;
}

long xToDevice(GRTransform* transform, long x)
{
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

int setMappingMode(GRTransform* transform, int mode)
{
    return transform ? transform->mappingMode(mode) : 2;
}

int getMappingMode(GRTransform* transform)
{
    return transform ? transform->mappingMode() : 2;
}

int finalSetup(GRTransform* transform)
{
    return transform ? transform->finalSetup() : 4;
}

GRTransform* GRTransformCastDown(void* pointer)
{
    return static_cast<GRTransform*>(pointer);
}
}
