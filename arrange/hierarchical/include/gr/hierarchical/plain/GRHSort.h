/* Plain cast functions of the layered style's sort orders; usable from C and C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHSORT_H
#define GR_HIERARCHICAL_PLAIN_GRHSORT_H

#ifdef __cplusplus
class GRBaryDListQS;
class GRBaryQSDList;
class GRDisconnectedNodeQSDList;
class GRExpQSDList;
class GRFanDrawQSDList;
class GRLSEQSDList;
class GRSortByYQSDList;
class GRTileQSDList;
class GRXInEdgeSort;
class GRXOutEdgeSort;
extern "C" {
#else
typedef struct GRBaryDListQS GRBaryDListQS;
typedef struct GRBaryQSDList GRBaryQSDList;
typedef struct GRDisconnectedNodeQSDList GRDisconnectedNodeQSDList;
typedef struct GRExpQSDList GRExpQSDList;
typedef struct GRFanDrawQSDList GRFanDrawQSDList;
typedef struct GRLSEQSDList GRLSEQSDList;
typedef struct GRSortByYQSDList GRSortByYQSDList;
typedef struct GRTileQSDList GRTileQSDList;
typedef struct GRXInEdgeSort GRXInEdgeSort;
typedef struct GRXOutEdgeSort GRXOutEdgeSort;
#endif

GRBaryDListQS* GRBaryDListQSCastDown(void* pointer);
GRBaryQSDList* GRBaryQSDListCastDown(void* pointer);
GRDisconnectedNodeQSDList* GRDisconnectedNodeQSDListCastDown(void* pointer);
GRExpQSDList* GRExpQSDListCastDown(void* pointer);
GRFanDrawQSDList* GRFanDrawQSDListCastDown(void* pointer);
GRLSEQSDList* GRLSEQSDListCastDown(void* pointer);
GRSortByYQSDList* GRSortByYQSDListCastDown(void* pointer);
GRTileQSDList* GRTileQSDListCastDown(void* pointer);
GRXInEdgeSort* GRXInEdgeSortCastDown(void* pointer);
GRXOutEdgeSort* GRXOutEdgeSortCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
