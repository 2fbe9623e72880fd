/* Plain functions of points, sizes, rectangles and boxed integers; usable from C and C++. */
#ifndef GR_PLAIN_GRGEOMETRY_H
#define GR_PLAIN_GRGEOMETRY_H

#include "gr/plain/GRPlainTypes.h"

/* Gives C code access to the coordinates of points and rectangles and to boxed integers, all as
   long values. Only GRInt can be created and deleted here; rectangles come from calls such as
   pBoundingRect of a digraph. */
typedef GR_PLAIN_CLASS GRPoint GRPoint;
typedef GR_PLAIN_CLASS GRSize GRSize;
typedef GR_PLAIN_CLASS GRRect GRRect;
typedef GR_PLAIN_CLASS GRInt GRInt;

#ifdef __cplusplus
extern "C" {
#endif

long setPointX(GRPoint* point, long x);
long setPointY(GRPoint* point, long y);
long getPointX(GRPoint* point);
long getPointY(GRPoint* point);

/* Pairs with deleteInt. */
GRInt* newInt(void);
void deleteInt(GRInt* value);
long getValue(GRInt* value);
long setValue(GRInt* value, long newValue);

long setRectX(GRRect* rect, long x);
long setRectY(GRRect* rect, long y);
long getRectX(GRRect* rect);
long getRectY(GRRect* rect);
long setRectWidth(GRRect* rect, long width);
long setRectHeight(GRRect* rect, long height);
long getRectWidth(GRRect* rect);
long getRectHeight(GRRect* rect);
/* The four sides can be read but not set here; a rectangle is changed through its x, y, width,
   height or centre point. */
long getRectLeft(GRRect* rect);
long getRectRight(GRRect* rect);
long getRectBottom(GRRect* rect);
long getRectTop(GRRect* rect);
GRPoint* setpCenterPoint(GRRect* rect, GRPoint* centre);
GRPoint* getpCenterPoint(GRRect* rect);
int intersects(GRRect* rect, GRRect* other);

GRPoint* GRPointCastDown(void* pointer);
GRSize* GRSizeCastDown(void* pointer);
GRRect* GRRectCastDown(void* pointer);
GRInt* GRIntCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
