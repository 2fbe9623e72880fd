/* Plain functions of coordinate transforms; usable from C and C++. */
#ifndef GR_PLAIN_GRTRANSFORM_H
#define GR_PLAIN_GRTRANSFORM_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRTransform GRTransform;
typedef GR_PLAIN_CLASS GRRect GRRect;

#ifdef __cplusplus
extern "C" {
#endif

GRTransform* newTransform(void);
void deleteTransform(GRTransform* transform);
GRRect* pWorldRect(GRTransform* transform);
GRRect* pDeviceRect(GRTransform* transform);
long xToDevice(GRTransform* transform, long x);
long yToDevice(GRTransform* transform, long y);
long xToWorld(GRTransform* transform, long x);
long yToWorld(GRTransform* transform, long y);
int setMappingMode(GRTransform* transform, int mode);
int getMappingMode(GRTransform* transform);
/* 0, or 4 for a null transform or a zero extent in mode 2 (transform unchanged). */
int finalSetup(GRTransform* transform);
GRTransform* GRTransformCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
