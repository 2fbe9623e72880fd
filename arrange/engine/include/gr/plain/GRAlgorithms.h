/* Cast functions of the traversals and graph algorithms; usable from C and C++. */
#ifndef GR_PLAIN_GRALGORITHMS_H
#define GR_PLAIN_GRALGORITHMS_H

#include "gr/plain/GRPlainTypes.h"

/* Turns untyped pointers into typed ones for the traversal, record and algorithm classes, with one
   cast function for each class. The classes are named here without their members, so code that
   includes nothing more can hold and pass such pointers but cannot look inside an object. Nothing
   in this header creates, runs or deletes one; a run is started on the C++ side, for instance
   through GRTraversal::traverse(). */
typedef GR_PLAIN_CLASS GRTraversal GRTraversal;
typedef GR_PLAIN_CLASS GRTravInfo GRTravInfo;
typedef GR_PLAIN_CLASS GRDFS GRDFS;
typedef GR_PLAIN_CLASS GRBFS GRBFS;
typedef GR_PLAIN_CLASS GRSeedBFS GRSeedBFS;
typedef GR_PLAIN_CLASS GRPOBFS GRPOBFS;
typedef GR_PLAIN_CLASS GRBicInfo GRBicInfo;
typedef GR_PLAIN_CLASS GRDistInfo GRDistInfo;
typedef GR_PLAIN_CLASS GREarInfo GREarInfo;
typedef GR_PLAIN_CLASS GREvTaInfo GREvTaInfo;
typedef GR_PLAIN_CLASS GRClusterInfo GRClusterInfo;
typedef GR_PLAIN_CLASS GRConn GRConn;
typedef GR_PLAIN_CLASS GRBiconn GRBiconn;
typedef GR_PLAIN_CLASS GRClusterBiconn GRClusterBiconn;
typedef GR_PLAIN_CLASS GREarDecomp GREarDecomp;
typedef GR_PLAIN_CLASS GREarDFS GREarDFS;
typedef GR_PLAIN_CLASS GREarEvTa GREarEvTa;
typedef GR_PLAIN_CLASS GREarBFS GREarBFS;
typedef GR_PLAIN_CLASS GRSTOrder GRSTOrder;
typedef GR_PLAIN_CLASS GRABO GRABO;
typedef GR_PLAIN_CLASS GRABOCalculator GRABOCalculator;
typedef GR_PLAIN_CLASS GRABOwEarDecomp GRABOwEarDecomp;
typedef GR_PLAIN_CLASS GRABOwDList GRABOwDList;
typedef GR_PLAIN_CLASS GRABOwPO GRABOwPO;
typedef GR_PLAIN_CLASS GRKLSplit GRKLSplit;
typedef GR_PLAIN_CLASS GRKLSplitInfo GRKLSplitInfo;

#ifdef __cplusplus
extern "C" {
#endif

/* C linkage allows no overloads, so each function carries its class in its name. It also keeps the
   names unmangled: a function declared outside this block would not link from C. The void
   parameter accepts any object pointer without a cast, which means the compiler cannot check at
   the call that the object belongs to the class asked for. */
GRTraversal* GRTraversalCastDown(void* pointer);
GRTravInfo* GRTravInfoCastDown(void* pointer);
GRDFS* GRDFSCastDown(void* pointer);
GRBFS* GRBFSCastDown(void* pointer);
GRSeedBFS* GRSeedBFSCastDown(void* pointer);
GRPOBFS* GRPOBFSCastDown(void* pointer);
GRBicInfo* GRBicInfoCastDown(void* pointer);
GRDistInfo* GRDistInfoCastDown(void* pointer);
GREarInfo* GREarInfoCastDown(void* pointer);
GREvTaInfo* GREvTaInfoCastDown(void* pointer);
GRClusterInfo* GRClusterInfoCastDown(void* pointer);
GRConn* GRConnCastDown(void* pointer);
GRBiconn* GRBiconnCastDown(void* pointer);
GRClusterBiconn* GRClusterBiconnCastDown(void* pointer);
GREarDecomp* GREarDecompCastDown(void* pointer);
GREarDFS* GREarDFSCastDown(void* pointer);
GREarEvTa* GREarEvTaCastDown(void* pointer);
GREarBFS* GREarBFSCastDown(void* pointer);
GRSTOrder* GRSTOrderCastDown(void* pointer);
GRABO* GRABOCastDown(void* pointer);
GRABOCalculator* GRABOCalculatorCastDown(void* pointer);
GRABOwEarDecomp* GRABOwEarDecompCastDown(void* pointer);
GRABOwDList* GRABOwDListCastDown(void* pointer);
GRABOwPO* GRABOwPOCastDown(void* pointer);
GRKLSplit* GRKLSplitCastDown(void* pointer);
GRKLSplitInfo* GRKLSplitInfoCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
