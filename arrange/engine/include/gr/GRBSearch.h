#pragma once

#include "gr/GRObject.h"

class GRDList;
class GRDListOb;

// Snapshots a list into an array of cells for a binary search through vbsearch.
class GRBSearch : public GRObject {
public:
    GRBSearch() = default;
    // A copy has no array and no list.
    GR_COPY_PROTOCOL(GRBSearch);
    ~GRBSearch() override;

    // Key, array, number of elements, size of one element; the matching element
    // or null. The base finds nothing.
    virtual void* vbsearch(void* key, void* array, long count, unsigned long size);

    void empty();
    void listToArray(GRDList* list);
    // Searches the snapshot only, however the list changed since it was taken.
    void* binSearch(void* key);

    GRDList* pDList() const { return list_; }

private:
    GRDListOb** array_ = nullptr;
    long count_ = 0;
    GRDList* list_ = nullptr;
};
