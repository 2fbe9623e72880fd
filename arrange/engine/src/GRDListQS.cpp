/*
 * Sorts, searches and selects in lists and trees by the order that vCompare defines. Both sorts
 * move the existing cells instead of copying them and keep equal cells in their old order.
 * changed_ starts at 0 for each sort, becomes 1 once a cell passes another, and is the sort's
 * result. Sorted insertion looks for its place with a linear scan.
 */
#include "gr/GRDListQS.h"

#include "gr/GRBinTree.h"
#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"

GR_COPY_DEFINE(GRDListQS, GRObject());

void GRDListQS::GRDListQSmemberCopy(const GRDListQS& other)
{
    changed_ = other.changed_;
}

// Negative, zero or positive for smaller, equal or bigger. This default calls all cells equal, so
// sorting with it changes nothing.
int GRDListQS::vCompare(GRDListOb*, GRDListOb*)
{
    return 0;
}

int GRDListQS::qsortDList(GRDList* list)
{
    changed_ = 0;
    if (list)
        quickSort(list);
    return changed_;
}

int GRDListQS::msortDList(GRDList* list)
{
    changed_ = 0;
    if (list)
        mergeSort(list);
    return changed_;
}

// Partitions, recurses into the smaller part and goes on with the larger one
// in the loop, gathering the finished runs before and after what is left.
void GRDListQS::quickSort(GRDList* list)
{
    GRDList before;
    GRDList after;
    // For 3 1 2 the pivot 1 leaves list empty and rest 3 2, so 1 goes to before; the next pivot 3
    // goes to after and 2 remains, giving 1 2 3.
    while (list->itemsInDList() >= 2) {
        GRDListOb* pivot = pMiddleDListOb(list);
        GRDList rest;
        compareAndSplitIntoTwoDLists(list, pivot, &rest);
        if (list->itemsInDList() <= rest.itemsInDList()) {
            // The part recursed into holds less than half the cells, so the recursion depth stays
            // logarithmic even for bad pivots.
            quickSort(list);
            before.moveDList(before.pLastDListOb(), list);
            before.insertIntoDList(before.pLastDListOb(), pivot);
            list->moveDList(nullptr, &rest);
        } else {
            quickSort(&rest);
            rest.insertIntoDList(nullptr, pivot);
            after.moveDList(nullptr, &rest);
        }
    }
    list->moveDList(nullptr, &before);
    list->moveDList(list->pLastDListOb(), &after);
}

void GRDListQS::mergeSort(GRDList* list)
{
    if (list->itemsInDList() < 2)
        return;
    GRDList second;
    splitIntoTwoDLists(list, &second);
    mergeSort(list);
    mergeSort(&second);
    mergeSortedDLists(list, &second);
}

// Returns the cell that would stand at the given place, counted from 1, in the sorted list, and
// reorders the list only as far as needed. In 5 3 9 1 the first pivot 3 leaves 1 before it, so its
// rank is 2; asking for place 3 goes on in 5 9 for place 1.
GRDListOb* GRDListQS::findIthElementOb(GRDList* list, long position)
{
    found_ = nullptr;
    if (!list || position < 1 || position > list->itemsInDList())
        return nullptr;
    // The parts not searched are gathered before and after the one searched,
    // each in the order the recursive selection would leave it.
    GRDList before;
    GRDList after;
    while (!found_) {
        GRDListOb* pivot = pMiddleDListOb(list);
        GRDList rest;
        compareAndSplitIntoTwoDLists(list, pivot, &rest);
        const long rank = list->itemsInDList() + 1;
        if (position == rank) {
            found_ = pivot;
            list->insertIntoDList(list->pLastDListOb(), pivot);
            list->moveDList(list->pLastDListOb(), &rest);
        } else if (position < rank) {
            rest.insertIntoDList(nullptr, pivot);
            after.moveDList(nullptr, &rest);
        } else {
            before.moveDList(before.pLastDListOb(), list);
            before.insertIntoDList(before.pLastDListOb(), pivot);
            list->moveDList(nullptr, &rest);
            position -= rank;
        }
    }
    list->moveDList(nullptr, &before);
    list->moveDList(list->pLastDListOb(), &after);
    return found_;
}

// The lower middle: cell 3 of 5, cell 2 of 4, and null for an empty list.
GRDListOb* GRDListQS::pMiddleDListOb(GRDList* list)
{
    return list ? list->pDListObInLocation((list->itemsInDList() + 1) / 2) : nullptr;
}

void GRDListQS::splitIntoTwoDLists(GRDList* list, GRDList* second)
{
    if (!list || !second || list->itemsInDList() < 2)
        return;
    GRDListOb* last = pMiddleDListOb(list);
    GRDList tail;
    while (GRDListOb* cell = last->pNextDListOb())
        tail.insertIntoDList(tail.pLastDListOb(), list->removeFromDList(cell));
    second->moveDList(nullptr, &tail);
}

// Afterwards list holds the cells that belong before the pivot and rest those behind it, each in
// their old order; the pivot is in neither, and the caller must put it back. Cells equal to the
// pivot stay on the side they came from, which keeps quickSort stable.
void GRDListQS::compareAndSplitIntoTwoDLists(GRDList* list, GRDListOb* pivot, GRDList* rest)
{
    GRDListOb* cell = list->pFirstDListOb();
    while (cell != pivot) {
        GRDListOb* next = cell->pNextDListOb();
        if (vCompare(cell, pivot) > 0) {
            changed_ = 1;
            rest->insertIntoDList(rest->pLastDListOb(), list->removeFromDList(cell));
        }
        cell = next;
    }
    cell = pivot->pNextDListOb();
    list->removeFromDList(pivot);
    while (cell) {
        GRDListOb* next = cell->pNextDListOb();
        if (vCompare(cell, pivot) < 0)
            changed_ = 1;
        else
            rest->insertIntoDList(rest->pLastDListOb(), list->removeFromDList(cell));
        cell = next;
    }
}

// Both lists must be sorted. A cell of second goes in only before a strictly bigger one, so on
// ties the cells of list stay first. With 1 4 and 2 3, both go in before 4; whatever is left in
// second is appended.
void GRDListQS::mergeSortedDLists(GRDList* list, GRDList* second)
{
    if (!list || !second || second == list)
        return;
    GRDListOb* p = list->pFirstDListOb();
    GRDListOb* q = second->pFirstDListOb();
    while (p && q) {
        if (vCompare(p, q) > 0) {
            changed_ = 1;
            list->insertIntoDList(p->pPrevDListOb(), second->removeFromDList(q));
            q = second->pFirstDListOb();
        } else {
            p = p->pNextDListOb();
        }
    }
    list->moveDList(list->pLastDListOb(), second);
}

GRDListOb* GRDListQS::pFirstBiggerThanDListObInDList(GRDList* list, GRDListOb* cell)
{
    if (!list)
        return nullptr;
    for (GRDListOb* listed : GRDListCells(*list)) {
        if (vCompare(listed, cell) > 0)
            return listed;
    }
    return nullptr;
}

GRDListOb* GRDListQS::pLastSmallerThanDListObInDList(GRDList* list, GRDListOb* cell)
{
    if (!list)
        return nullptr;
    // Scanning from the end makes the first hit the last smaller cell, even in an unsorted list.
    for (GRDListOb* listed = list->pLastDListOb(); listed; listed = listed->pPrevDListOb()) {
        if (vCompare(listed, cell) < 0)
            return listed;
    }
    return nullptr;
}

GRDListOb* GRDListQS::pFirstBiggerThanObjectInDList(GRDList* list, GRObject* object)
{
    // A temporary cell wraps the object so that vCompare can take it; it is never linked into the
    // list.
    GRDListOb probe(object);
    return pFirstBiggerThanDListObInDList(list, &probe);
}

GRDListOb* GRDListQS::pLastSmallerThanObjectInDList(GRDList* list, GRObject* object)
{
    GRDListOb probe(object);
    return pLastSmallerThanDListObInDList(list, &probe);
}

GRDListOb* GRDListQS::insertIntoSortedDList(GRDList* list, GRDListOb* cell)
{
    if (!list || !cell)
        return nullptr;
    // Only a strictly bigger cell stops the search, so a new 3 in 1 3 5 lands behind the old 3. If
    // the first cell is bigger, its null predecessor means the front.
    GRDListOb* bigger = pFirstBiggerThanDListObInDList(list, cell);
    return list->insertIntoDList(bigger ? bigger->pPrevDListOb() : list->pLastDListOb(), cell);
}

GRDListOb* GRDListQS::addIntoSortedDList(GRDList* list, GRObject* object)
{
    // Tested before the cell is made, so that a missing list leaves no cell without an owner.
    if (!list)
        return nullptr;
    return insertIntoSortedDList(list, new GRDListOb(object));
}

GRBinTreeOb* GRDListQS::insertIntoSortedBinTree(GRBinTree* tree, GRBinTreeOb* cell)
{
    if (!tree || !cell)
        return nullptr;
    if (GRBinTreeOb* bigger = pFirstBiggerThanBinTreeObInBinTree(tree, cell))
        return tree->insertIntoBinTreeBefore(bigger, cell);
    return tree->insertIntoBinTreeAfter(nullptr, cell);
}

GRBinTreeOb* GRDListQS::addIntoSortedBinTree(GRBinTree* tree, GRObject* object)
{
    if (!tree)
        return nullptr;
    return insertIntoSortedBinTree(tree, new GRBinTreeOb(object));
}

// The tree's in-order sequence is its list, so the list scans give the answers
// for any order, sorted or not.
GRBinTreeOb* GRDListQS::pFirstBiggerThanBinTreeObInBinTree(GRBinTree* tree, GRBinTreeOb* cell)
{
    // The cast holds only while each cell in the tree's list is a GRBinTreeOb.
    return static_cast<GRBinTreeOb*>(pFirstBiggerThanDListObInDList(tree, cell));
}

GRBinTreeOb* GRDListQS::pLastSmallerThanBinTreeObInBinTree(GRBinTree* tree, GRBinTreeOb* cell)
{
    return static_cast<GRBinTreeOb*>(pLastSmallerThanDListObInDList(tree, cell));
}

GRBinTreeOb* GRDListQS::pFirstBiggerThanObjectInBinTree(GRBinTree* tree, GRObject* object)
{
    GRBinTreeOb probe(object);
    return pFirstBiggerThanBinTreeObInBinTree(tree, &probe);
}

GRBinTreeOb* GRDListQS::pLastSmallerThanObjectInBinTree(GRBinTree* tree, GRObject* object)
{
    GRBinTreeOb probe(object);
    return pLastSmallerThanBinTreeObInBinTree(tree, &probe);
}
