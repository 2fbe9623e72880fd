/*
 * Keeps the cells of a list in an allocated pointer array, which binSearch passes to vbsearch; the
 * version here finds nothing. The array is a snapshot, so later changes to the list need another
 * listToArray call.
 */
#include "gr/GRBSearch.h"

#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"

#include <cstdlib>

GR_COPY_DEFINE(GRBSearch, GRObject());

GRBSearch::~GRBSearch()
{
    empty();
}

void GRBSearch::GRBSearchmemberCopy(const GRBSearch&)
{
}

void* GRBSearch::vbsearch(void*, void*, long, unsigned long)
{
    return nullptr;
}

void GRBSearch::empty()
{
    std::free(array_);
    array_ = nullptr;
    count_ = 0;
}

void GRBSearch::listToArray(GRDList* list)
{
    if (!list)
        return;
    list_ = list;
    empty();
    const long count = list->itemsInDList();
    if (count == 0)
        return;
    array_ = static_cast<GRDListOb**>(std::malloc(static_cast<std::size_t>(count) * sizeof(GRDListOb*)));
    if (!array_)
        return;
    count_ = count;
    long i = 0;
    for (GRDListOb* cell : GRDListCells(*list))
        array_[i++] = cell;
}

void* GRBSearch::binSearch(void* key)
{
    // No array exists after an empty list or a failed allocation.
    if (!array_)
        return nullptr;
    return vbsearch(key, array_, count_, sizeof(GRDListOb*));
}
