/* Plain functions of the framework's bin packing, weight and drawing-order
   helpers; usable from C and C++. The comparisons take two sort records (a
   key and a list cell) as the C library's qsort passes them. */
#ifndef GR_FRAMEWORK_PLAIN_GRFRAMEWORKSUPPORT_H
#define GR_FRAMEWORK_PLAIN_GRFRAMEWORKSUPPORT_H

#ifdef __cplusplus
class GRBinPackMgr;
class GRHBinPackMgr;
class GRIEWBFS;
class GRIEWQSDList;
class GROEWDFS;
class GROEWQSDList;
class GRStretchDFS;
class GRNDrawQSDList;
class GREDrawQSDList;
extern "C" {
#else
typedef struct GRBinPackMgr GRBinPackMgr;
typedef struct GRHBinPackMgr GRHBinPackMgr;
typedef struct GRIEWBFS GRIEWBFS;
typedef struct GRIEWQSDList GRIEWQSDList;
typedef struct GROEWDFS GROEWDFS;
typedef struct GROEWQSDList GROEWQSDList;
typedef struct GRStretchDFS GRStretchDFS;
typedef struct GRNDrawQSDList GRNDrawQSDList;
typedef struct GREDrawQSDList GREDrawQSDList;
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
