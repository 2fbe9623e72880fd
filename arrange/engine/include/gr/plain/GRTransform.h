/* Plain functions of coordinate transforms; usable from C and C++. */
#ifndef GR_PLAIN_GRTRANSFORM_H
#define GR_PLAIN_GRTRANSFORM_H

#ifdef __cplusplus
class GRTransform;
class GRRect;
extern "C" {
#else
typedef struct GRTransform GRTransform;
typedef struct GRRect GRRect;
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
