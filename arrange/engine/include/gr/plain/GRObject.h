/* Plain functions of the engine root object; usable from C and C++. */
#ifndef GR_PLAIN_GROBJECT_H
#define GR_PLAIN_GROBJECT_H

#ifdef __cplusplus
class GRObject;
class GRSubjectView;
class GRASCIIFile;
extern "C" {
#else
typedef struct GRObject GRObject;
typedef struct GRSubjectView GRSubjectView;
typedef struct GRASCIIFile GRASCIIFile;
#endif

GRSubjectView* pSubjectView(GRObject* object);
int fileOutput(GRObject* object, const char* fileName, const char* text);
int staticFileOutput(const char* fileName, const char* text, const char* mode);
GRASCIIFile* GRASCIIFileCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
