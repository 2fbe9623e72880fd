#include "gr/plain/GRDList.h"

#include "gr/GRDList.h"

extern "C" {

GRDList* newDList(void)
{
    return new GRDList;
}

void deleteDList(GRDList* list)
{
    delete list;
}

GRDListOb* pFirstDListOb(GRDList* list)
{
    return list ? list->pFirstDListOb() : nullptr;
}

GRDListOb* pLastDListOb(GRDList* list)
{
    return list ? list->pLastDListOb() : nullptr;
}

long itemsInDList(GRDList* list)
{
    return list ? list->itemsInDList() : 0;
}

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

void deleteAllFromDList(GRDList* list)
{
    if (list)
        list->deleteAllFromDList();
}

void deepDeleteAllFromDList(GRDList* list)
{
    if (list)
        list->deepDeleteAllFromDList();
}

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
    if (list && other)
        list->moveDList(after, other);
}

GRDList* copyDList(GRDList* list, GRDList* other)
{
    return list && other ? list->copyDList(other) : nullptr;
}

long locationInDList(GRDList* list, GRDListOb* cell)
{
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

GRDListOb* pPrevDListOb(GRDListOb* cell)
{
    return cell ? cell->pPrevDListOb() : nullptr;
}

GRDListOb* pNextDListOb(GRDListOb* cell)
{
    return cell ? cell->pNextDListOb() : nullptr;
}

GRObject* pObject(GRDListOb* cell)
{
    return cell ? cell->pObject() : nullptr;
}

GRDList* GRDListCastDown(void* pointer)
{
    return static_cast<GRDList*>(pointer);
}

GRDListOb* GRDListObCastDown(void* pointer)
{
    return static_cast<GRDListOb*>(pointer);
}

GRDListIterator* GRDListIteratorCastDown(void* pointer)
{
    return static_cast<GRDListIterator*>(pointer);
}

GRSafeDListIterator* GRSafeDListIteratorCastDown(void* pointer)
{
    return static_cast<GRSafeDListIterator*>(pointer);
}
}
