/*
 * Turns void pointers into the sorting, searching and binary tree classes for C callers. As no
 * cast checks the object's real type, a pointer must go back to the class it came from; null stays
 * null.
 */
#include "gr/plain/GRSort.h"

extern "C" {

GRDListQS* GRDListQSCastDown(void* pointer)
{
    return static_cast<GRDListQS*>(pointer);
}

GREdgeSort* GREdgeSortCastDown(void* pointer)
{
    return static_cast<GREdgeSort*>(pointer);
}

GRLongEdgeSort* GRLongEdgeSortCastDown(void* pointer)
{
    return static_cast<GRLongEdgeSort*>(pointer);
}

GRMarkSort* GRMarkSortCastDown(void* pointer)
{
    return static_cast<GRMarkSort*>(pointer);
}

GRQSDList* GRQSDListCastDown(void* pointer)
{
    return static_cast<GRQSDList*>(pointer);
}

GRBinTree* GRBinTreeCastDown(void* pointer)
{
    return static_cast<GRBinTree*>(pointer);
}

GRBinTreeOb* GRBinTreeObCastDown(void* pointer)
{
    return static_cast<GRBinTreeOb*>(pointer);
}

GRBSearch* GRBSearchCastDown(void* pointer)
{
    return static_cast<GRBSearch*>(pointer);
}
}
