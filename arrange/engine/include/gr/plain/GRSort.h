/* Cast functions of the sorting, order tree and binary search classes; usable from C and C++. */
#ifndef GR_PLAIN_GRSORT_H
#define GR_PLAIN_GRSORT_H

#include "gr/plain/GRPlainTypes.h"

/* Turns untyped pointers into typed pointers to the sorting, tree and search classes, with a
   separately named function for each class because C linkage rules out overloads. C callers get
   incomplete types, so they can keep such a pointer and hand it back to the engine, no more. */
typedef GR_PLAIN_CLASS GRDListQS GRDListQS;
typedef GR_PLAIN_CLASS GREdgeSort GREdgeSort;
typedef GR_PLAIN_CLASS GRLongEdgeSort GRLongEdgeSort;
typedef GR_PLAIN_CLASS GRMarkSort GRMarkSort;
typedef GR_PLAIN_CLASS GRQSDList GRQSDList;
typedef GR_PLAIN_CLASS GRBinTree GRBinTree;
typedef GR_PLAIN_CLASS GRBinTreeOb GRBinTreeOb;
typedef GR_PLAIN_CLASS GRBSearch GRBSearch;

#ifdef __cplusplus
extern "C" {
#endif

GRDListQS* GRDListQSCastDown(void* pointer);
GREdgeSort* GREdgeSortCastDown(void* pointer);
GRLongEdgeSort* GRLongEdgeSortCastDown(void* pointer);
GRMarkSort* GRMarkSortCastDown(void* pointer);
GRQSDList* GRQSDListCastDown(void* pointer);
GRBinTree* GRBinTreeCastDown(void* pointer);
GRBinTreeOb* GRBinTreeObCastDown(void* pointer);
GRBSearch* GRBSearchCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
