/* Plain functions of the navigation file; usable from C and C++. */
#ifndef GR_FILES_PLAIN_GRNAVIGATIONFILE_H
#define GR_FILES_PLAIN_GRNAVIGATIONFILE_H

#ifdef __cplusplus
class GRNavigationFile;
extern "C" {
#else
typedef struct GRNavigationFile GRNavigationFile;
#endif

GRNavigationFile* GRNavigationFileCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
