/* Plain cast functions of the layered style's sort orders; usable from C and C++. */
#ifndef GR_HIERARCHICAL_PLAIN_GRHSORT_H
#define GR_HIERARCHICAL_PLAIN_GRHSORT_H

#include "gr/plain/GRPlainTypes.h"

/* These names are incomplete types to code that includes this header alone: it can hold and pass
   pointers to them, but needs the C++ header to create, copy or look into an object. */
typedef GR_PLAIN_CLASS GRBaryDListQS GRBaryDListQS;
typedef GR_PLAIN_CLASS GRBaryQSDList GRBaryQSDList;
typedef GR_PLAIN_CLASS GRDisconnectedNodeQSDList GRDisconnectedNodeQSDList;
typedef GR_PLAIN_CLASS GRExpQSDList GRExpQSDList;
typedef GR_PLAIN_CLASS GRFanDrawQSDList GRFanDrawQSDList;
typedef GR_PLAIN_CLASS GRLSEQSDList GRLSEQSDList;
typedef GR_PLAIN_CLASS GRSortByYQSDList GRSortByYQSDList;
typedef GR_PLAIN_CLASS GRTileQSDList GRTileQSDList;
typedef GR_PLAIN_CLASS GRXInEdgeSort GRXInEdgeSort;
typedef GR_PLAIN_CLASS GRXOutEdgeSort GRXOutEdgeSort;

#ifdef __cplusplus
extern "C" {
#endif

/* A void pointer carries no type, so nothing in the argument tells one sort order from another.
   The caller must already know which class the object has before picking one of these casts. */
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
