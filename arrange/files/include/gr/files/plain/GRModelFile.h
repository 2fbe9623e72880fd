/* Plain functions of the model file; usable from C and C++. */
#ifndef GR_FILES_PLAIN_GRMODELFILE_H
#define GR_FILES_PLAIN_GRMODELFILE_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRModelFile GRModelFile;

#ifdef __cplusplus
extern "C" {
#endif

GRModelFile* GRModelFileCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
