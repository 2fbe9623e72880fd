#pragma once

#include "gr/GRObject.h"

#include <cstdint>

class GRBinTree;
class GRBinTreeOb;
class GRDList;
class GRDListOb;

// Base of in-place list sorts driven by a comparison of two cells. Sorting moves
// cells with the list's splice and never allocates cells. Every sort reports
// whether it changed the order.
class GRDListQS : public GRObject {
public:
    GRDListQS() = default;
    // Copies the changed flag only.
    GR_COPY_PROTOCOL(GRDListQS);

    // Negative, 0 or positive as the first cell orders before, with or after
    // the second; the base finds everything equal.
    virtual int vCompare(GRDListOb* a, GRDListOb* b);

    // Stable quick sort; it recurses only on the smaller part, so its depth is
    // O(log n). Answers 1 when the order changed.
    int qsortDList(GRDList* list);
    // Stable merge sort.
    int msortDList(GRDList* list);
    // The cell a stable sort would put at the 1-based position, or null; the
    // list is left partitioned around the pivots used.
    GRDListOb* findIthElementOb(GRDList* list, long position);
    GRDListOb* pFoundDListOb() const { return found_; }
    int changed() const { return changed_; }

    GRDListOb* pMiddleDListOb(GRDList* list);
    void splitIntoTwoDLists(GRDList* list, GRDList* second);
    // Cells that order after the pivot move to the end of rest; the pivot is
    // unlinked and left to the caller.
    void compareAndSplitIntoTwoDLists(GRDList* list, GRDListOb* pivot, GRDList* rest);
    void mergeSortedDLists(GRDList* list, GRDList* second);

    GRDListOb* pFirstBiggerThanDListObInDList(GRDList* list, GRDListOb* cell);
    GRDListOb* pLastSmallerThanDListObInDList(GRDList* list, GRDListOb* cell);
    GRDListOb* pFirstBiggerThanObjectInDList(GRDList* list, GRObject* object);
    GRDListOb* pLastSmallerThanObjectInDList(GRDList* list, GRObject* object);
    // Links the cell after every cell that is not greater.
    GRDListOb* insertIntoSortedDList(GRDList* list, GRDListOb* cell);
    GRDListOb* addIntoSortedDList(GRDList* list, GRObject* object);

    // The same on an order tree; the searches answer what the list scans answer.
    GRBinTreeOb* insertIntoSortedBinTree(GRBinTree* tree, GRBinTreeOb* cell);
    GRBinTreeOb* addIntoSortedBinTree(GRBinTree* tree, GRObject* object);
    GRBinTreeOb* pFirstBiggerThanBinTreeObInBinTree(GRBinTree* tree, GRBinTreeOb* cell);
    GRBinTreeOb* pLastSmallerThanBinTreeObInBinTree(GRBinTree* tree, GRBinTreeOb* cell);
    GRBinTreeOb* pFirstBiggerThanObjectInBinTree(GRBinTree* tree, GRObject* object);
    GRBinTreeOb* pLastSmallerThanObjectInBinTree(GRBinTree* tree, GRObject* object);

private:
    void quickSort(GRDList* list);
    void mergeSort(GRDList* list);

    std::int32_t changed_ = 0;
    GRDListOb* found_ = nullptr;
};

// Orders views by the GRInt mark each carries in its traversal field.
class GRMarkSort : public GRDListQS {
public:
    GRMarkSort() = default;
    GR_COPY_PROTOCOL(GRMarkSort);

    int vCompare(GRDListOb* a, GRDListOb* b) override;
};

// One record of the array sort: a key the subclass fills (an integer or a
// pointer, so it is pointer-sized) and the cell.
struct GRQSDListRecord {
    std::intptr_t key;
    GRDListOb* cell;
};

// Sorts a list by copying its cells into an array of keyed records, sorting the
// array through the hooks and relinking only the cells that are out of place.
class GRQSDList : public GRObject {
public:
    GRQSDList() = default;
    GR_COPY_PROTOCOL(GRQSDList);

    // Fills a record's key.
    virtual void vFirstLoop(GRQSDListRecord* record);
    // Told of each record whose cell moves.
    virtual void vSecondLoop(GRQSDListRecord* record);
    // Sorts the array of count records of the given size.
    virtual void vqsort(void* array, long count, unsigned long size);

    // 1 when the order changed; 0 for a short list or when no array can be had.
    int qsortDList(GRDList* list);
};
