/* Plain functions of the model file; usable from C and C++. */
#ifndef GR_FILES_PLAIN_GRMODELFILE_H
#define GR_FILES_PLAIN_GRMODELFILE_H

#ifdef __cplusplus
class GRModelFile;
extern "C" {
#else
typedef struct GRModelFile GRModelFile;
#endif

GRModelFile* GRModelFileCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
