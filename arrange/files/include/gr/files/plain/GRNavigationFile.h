/* Plain functions of the navigation file; usable from C and C++. */
#ifndef GR_FILES_PLAIN_GRNAVIGATIONFILE_H
#define GR_FILES_PLAIN_GRNAVIGATIONFILE_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRNavigationFile GRNavigationFile;

#ifdef __cplusplus
extern "C" {
#endif

GRNavigationFile* GRNavigationFileCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
