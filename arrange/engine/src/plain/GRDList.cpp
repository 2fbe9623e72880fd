/*
 * Gives C callers the doubly linked list: building and deleting it, placing, removing, finding and
 * moving cells, and walking them through the previous and next getters. The written-out functions
 * test the list and forward to its member function. With a null list they change nothing and
 * return null, or -1 where the answer is a position. Cells and objects are passed on without a
 * test.
 */
#include "gr/plain/GRDList.h"

#include "gr/GRDList.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_NEW_DELETE(GRDList, DList)

GR_PLAIN_GETTER(GRDListOb*, GRDList, pFirstDListOb, pFirstDListOb, nullptr)
GR_PLAIN_GETTER(GRDListOb*, GRDList, pLastDListOb, pLastDListOb, nullptr)
GR_PLAIN_GETTER(long, GRDList, itemsInDList, itemsInDList, 0)

GRDListOb* addIntoDList(GRDList* list, GRDListOb* after, GRObject* object)
{
    return list ? list->addIntoDList(after, object) : nullptr;
}

GRDListOb* setAddIntoDList(GRDList* list, GRDListOb* after, GRObject* object)
{
    return list ? list->setAddIntoDList(after, object) : nullptr;
}

GRDListOb* insertIntoDList(GRDList* list, GRDListOb* after, GRDListOb* cell)
{
    // Takes an existing cell, where addIntoDList takes an object and leaves the cell to the list.
    return list ? list->insertIntoDList(after, cell) : nullptr;
}

GRDListOb* setInsertIntoDList(GRDList* list, GRDListOb* after, GRDListOb* cell)
{
    return list ? list->setInsertIntoDList(after, cell) : nullptr;
}

GRDListOb* removeFromDList(GRDList* list, GRDListOb* cell)
{
    return list ? list->removeFromDList(cell) : nullptr;
}

GR_PLAIN_ACTION(GRDList, deleteAllFromDList, deleteAllFromDList)
GR_PLAIN_ACTION(GRDList, deepDeleteAllFromDList, deepDeleteAllFromDList)

GRDListOb* searchDList(GRDList* list, GRObject* object)
{
    return list ? list->searchDList(object) : nullptr;
}

GRDListOb* searchDListForDListOb(GRDList* list, GRDListOb* cell)
{
    return list ? list->searchDListForDListOb(cell) : nullptr;
}

void moveDList(GRDList* list, GRDListOb* after, GRDList* other)
{
    // Both lists are needed; if either is null the cells stay where they are.
    if (list && other)
        list->moveDList(after, other);
}

GRDList* copyDList(GRDList* list, GRDList* other)
{
    return list && other ? list->copyDList(other) : nullptr;
}

long locationInDList(GRDList* list, GRDListOb* cell)
{
    // The -1 keeps a null list apart from position 0.
    return list ? list->locationInDList(cell) : -1;
}

long locationOfObjectInDList(GRDList* list, GRObject* object)
{
    return list ? list->locationOfObjectInDList(object) : -1;
}

GRDListOb* pDListObInLocation(GRDList* list, long position)
{
    return list ? list->pDListObInLocation(position) : nullptr;
}

GR_PLAIN_GETTER(GRDListOb*, GRDListOb, pPrevDListOb, pPrevDListOb, nullptr)
GR_PLAIN_GETTER(GRDListOb*, GRDListOb, pNextDListOb, pNextDListOb, nullptr)
GR_PLAIN_GETTER(GRObject*, GRDListOb, pObject, pObject, nullptr)

GR_PLAIN_CAST_DOWN(GRDList)
GR_PLAIN_CAST_DOWN(GRDListOb)
GR_PLAIN_CAST_DOWN(GRDListIterator)
GR_PLAIN_CAST_DOWN(GRSafeDListIterator)
}
