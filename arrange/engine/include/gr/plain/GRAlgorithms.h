/* Cast functions of the traversals and graph algorithms; usable from C and C++. */
#ifndef GR_PLAIN_GRALGORITHMS_H
#define GR_PLAIN_GRALGORITHMS_H

#ifdef __cplusplus
class GRTraversal;
class GRTravInfo;
class GRDFS;
class GRBFS;
class GRSeedBFS;
class GRPOBFS;
class GRBicInfo;
class GRDistInfo;
class GREarInfo;
class GREvTaInfo;
class GRClusterInfo;
class GRConn;
class GRBiconn;
class GRClusterBiconn;
class GREarDecomp;
class GREarDFS;
class GREarEvTa;
class GREarBFS;
class GRSTOrder;
class GRABO;
class GRABOCalculator;
class GRABOwEarDecomp;
class GRABOwDList;
class GRABOwPO;
class GRKLSplit;
class GRKLSplitInfo;
extern "C" {
#else
typedef struct GRTraversal GRTraversal;
typedef struct GRTravInfo GRTravInfo;
typedef struct GRDFS GRDFS;
typedef struct GRBFS GRBFS;
typedef struct GRSeedBFS GRSeedBFS;
typedef struct GRPOBFS GRPOBFS;
typedef struct GRBicInfo GRBicInfo;
typedef struct GRDistInfo GRDistInfo;
typedef struct GREarInfo GREarInfo;
typedef struct GREvTaInfo GREvTaInfo;
typedef struct GRClusterInfo GRClusterInfo;
typedef struct GRConn GRConn;
typedef struct GRBiconn GRBiconn;
typedef struct GRClusterBiconn GRClusterBiconn;
typedef struct GREarDecomp GREarDecomp;
typedef struct GREarDFS GREarDFS;
typedef struct GREarEvTa GREarEvTa;
typedef struct GREarBFS GREarBFS;
typedef struct GRSTOrder GRSTOrder;
typedef struct GRABO GRABO;
typedef struct GRABOCalculator GRABOCalculator;
typedef struct GRABOwEarDecomp GRABOwEarDecomp;
typedef struct GRABOwDList GRABOwDList;
typedef struct GRABOwPO GRABOwPO;
typedef struct GRKLSplit GRKLSplit;
typedef struct GRKLSplitInfo GRKLSplitInfo;
#endif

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
