/*
 * Gives C callers the coordinates and sizes of points and rectangles, and an integer object.
 */
#include "gr/plain/GRGeometry.h"

#include "gr/GRGeometry.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_SETTING(long, GRPoint, PointX, x, 0)
GR_PLAIN_SETTING(long, GRPoint, PointY, y, 0)

GR_PLAIN_NEW_DELETE(GRInt, Int)

GR_PLAIN_SETTING(long, GRInt, Value, value, 0)
GR_PLAIN_SETTING(long, GRRect, RectX, x, 0)
GR_PLAIN_SETTING(long, GRRect, RectY, y, 0)
GR_PLAIN_SETTING(long, GRRect, RectWidth, width, 40)
GR_PLAIN_SETTING(long, GRRect, RectHeight, height, 40)

GR_PLAIN_GETTER(long, GRRect, getRectLeft, left, 0)
GR_PLAIN_GETTER(long, GRRect, getRectRight, right, 0)
GR_PLAIN_GETTER(long, GRRect, getRectBottom, bottom, 0)
GR_PLAIN_GETTER(long, GRRect, getRectTop, top, 0)

GRPoint* setpCenterPoint(GRRect* rect, GRPoint* centre)
{
    // Without a rectangle the answer is null, otherwise the caller's own centre pointer, not a new
    // point.
    if (!rect)
        return nullptr;
    rect->pCenterPoint(centre);
    return centre;
}

GR_PLAIN_GETTER(GRPoint*, GRRect, getpCenterPoint, pCenterPoint, nullptr)

int intersects(GRRect* rect, GRRect* other)
{
    // The test needs both rectangles, so a null one counts as not intersecting; any true result
    // becomes exactly 1.
    return rect && other && rect->intersects(other) ? 1 : 0;
}

GR_PLAIN_CAST_DOWN(GRPoint)
GR_PLAIN_CAST_DOWN(GRSize)
GR_PLAIN_CAST_DOWN(GRRect)
GR_PLAIN_CAST_DOWN(GRInt)
}
