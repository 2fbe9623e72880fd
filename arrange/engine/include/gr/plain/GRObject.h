/* Plain functions of the engine root object; usable from C and C++. */
#ifndef GR_PLAIN_GROBJECT_H
#define GR_PLAIN_GROBJECT_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRObject GRObject;
typedef GR_PLAIN_CLASS GRSubjectView GRSubjectView;
typedef GR_PLAIN_CLASS GRASCIIFile GRASCIIFile;

#ifdef __cplusplus
extern "C" {
#endif

GRSubjectView* pSubjectView(GRObject* object);
int fileOutput(GRObject* object, const char* fileName, const char* text);
int staticFileOutput(const char* fileName, const char* text, const char* mode);
GRASCIIFile* GRASCIIFileCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
