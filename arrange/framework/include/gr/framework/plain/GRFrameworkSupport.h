/* Plain functions of the framework's bin packing, weight and drawing-order
   helpers; usable from C and C++. The comparisons take two sort records (a
   key and a list cell) as the C library's qsort passes them. */
#ifndef GR_FRAMEWORK_PLAIN_GRFRAMEWORKSUPPORT_H
#define GR_FRAMEWORK_PLAIN_GRFRAMEWORKSUPPORT_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRBinPackMgr GRBinPackMgr;
typedef GR_PLAIN_CLASS GRHBinPackMgr GRHBinPackMgr;
typedef GR_PLAIN_CLASS GRIEWBFS GRIEWBFS;
typedef GR_PLAIN_CLASS GRIEWQSDList GRIEWQSDList;
typedef GR_PLAIN_CLASS GROEWDFS GROEWDFS;
typedef GR_PLAIN_CLASS GROEWQSDList GROEWQSDList;
typedef GR_PLAIN_CLASS GRStretchDFS GRStretchDFS;
typedef GR_PLAIN_CLASS GRNDrawQSDList GRNDrawQSDList;
typedef GR_PLAIN_CLASS GREDrawQSDList GREDrawQSDList;

#ifdef __cplusplus
extern "C" {
#endif

int NodeDrawCompare(const void* a, const void* b);
int EdgeDrawCompare(const void* a, const void* b);
int IEWeightCompare(const void* a, const void* b);
int OEWeightCompare(const void* a, const void* b);

GRBinPackMgr* GRBinPackMgrCastDown(void* pointer);
GRHBinPackMgr* GRHBinPackMgrCastDown(void* pointer);
GRIEWBFS* GRIEWBFSCastDown(void* pointer);
GRIEWQSDList* GRIEWQSDListCastDown(void* pointer);
GROEWDFS* GROEWDFSCastDown(void* pointer);
GROEWQSDList* GROEWQSDListCastDown(void* pointer);
GRStretchDFS* GRStretchDFSCastDown(void* pointer);
GRNDrawQSDList* GRNDrawQSDListCastDown(void* pointer);
GREDrawQSDList* GREDrawQSDListCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
