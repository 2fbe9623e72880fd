/* Cast functions of the sorting, order tree and binary search classes; usable from C and C++. */
#ifndef GR_PLAIN_GRSORT_H
#define GR_PLAIN_GRSORT_H

#ifdef __cplusplus
class GRDListQS;
class GREdgeSort;
class GRLongEdgeSort;
class GRMarkSort;
class GRQSDList;
class GRBinTree;
class GRBinTreeOb;
class GRBSearch;
extern "C" {
#else
typedef struct GRDListQS GRDListQS;
typedef struct GREdgeSort GREdgeSort;
typedef struct GRLongEdgeSort GRLongEdgeSort;
typedef struct GRMarkSort GRMarkSort;
typedef struct GRQSDList GRQSDList;
typedef struct GRBinTree GRBinTree;
typedef struct GRBinTreeOb GRBinTreeOb;
typedef struct GRBSearch GRBSearch;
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
