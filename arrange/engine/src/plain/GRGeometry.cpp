#include "gr/plain/GRGeometry.h"

#include "gr/GRGeometry.h"

extern "C" {

long setPointX(GRPoint* point, long x)
{
    return point ? point->x(x) : 0;
}

long setPointY(GRPoint* point, long y)
{
    return point ? point->y(y) : 0;
}

long getPointX(GRPoint* point)
{
    return point ? point->x() : 0;
}

long getPointY(GRPoint* point)
{
    return point ? point->y() : 0;
}

GRInt* newInt(void)
{
    return new GRInt;
}

void deleteInt(GRInt* value)
{
    delete value;
}

long getValue(GRInt* value)
{
    return value ? value->value() : 0;
}

long setValue(GRInt* value, long newValue)
{
    return value ? value->value(newValue) : 0;
}

long setRectX(GRRect* rect, long x)
{
    return rect ? rect->x(x) : 0;
}

long setRectY(GRRect* rect, long y)
{
    return rect ? rect->y(y) : 0;
}

long getRectX(GRRect* rect)
{
    return rect ? rect->x() : 0;
}

long getRectY(GRRect* rect)
{
    return rect ? rect->y() : 0;
}

long setRectWidth(GRRect* rect, long width)
{
    return rect ? rect->width(width) : 40;
}

long setRectHeight(GRRect* rect, long height)
{
    return rect ? rect->height(height) : 40;
}

long getRectWidth(GRRect* rect)
{
    return rect ? rect->width() : 40;
}

long getRectHeight(GRRect* rect)
{
    return rect ? rect->height() : 40;
}

long getRectLeft(GRRect* rect)
{
    return rect ? rect->left() : 0;
}

long getRectRight(GRRect* rect)
{
    return rect ? rect->right() : 0;
}

long getRectBottom(GRRect* rect)
{
    return rect ? rect->bottom() : 0;
}

long getRectTop(GRRect* rect)
{
    return rect ? rect->top() : 0;
}

GRPoint* setpCenterPoint(GRRect* rect, GRPoint* centre)
{
    if (!rect)
        return nullptr;
    rect->pCenterPoint(centre);
    return centre;
}

GRPoint* getpCenterPoint(GRRect* rect)
{
    return rect ? rect->pCenterPoint() : nullptr;
}

int intersects(GRRect* rect, GRRect* other)
{
    return rect && other && rect->intersects(other) ? 1 : 0;
}

GRPoint* GRPointCastDown(void* pointer)
{
    return static_cast<GRPoint*>(pointer);
}

GRSize* GRSizeCastDown(void* pointer)
{
    return static_cast<GRSize*>(pointer);
}

GRRect* GRRectCastDown(void* pointer)
{
    return static_cast<GRRect*>(pointer);
}

GRInt* GRIntCastDown(void* pointer)
{
    return static_cast<GRInt*>(pointer);
}
}
