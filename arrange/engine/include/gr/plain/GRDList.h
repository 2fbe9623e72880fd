/* Plain functions of lists, cells and list iterators; usable from C and C++. */
#ifndef GR_PLAIN_GRDLIST_H
#define GR_PLAIN_GRDLIST_H

#include "gr/plain/GRPlainTypes.h"

/* Lets C code build, search and walk lists whose places are cells, each giving access to one
   object. A walk starts at pFirstDListOb or pLastDListOb, steps with pNextDListOb or pPrevDListOb
   and reads each cell with pObject. */
typedef GR_PLAIN_CLASS GRObject GRObject;
typedef GR_PLAIN_CLASS GRDList GRDList;
typedef GR_PLAIN_CLASS GRDListOb GRDListOb;
typedef GR_PLAIN_CLASS GRDListIterator GRDListIterator;
typedef GR_PLAIN_CLASS GRSafeDListIterator GRSafeDListIterator;

#ifdef __cplusplus
extern "C" {
#endif

GRDList* newDList(void);
void deleteDList(GRDList* list);
GRDListOb* pFirstDListOb(GRDList* list);
GRDListOb* pLastDListOb(GRDList* list);
long itemsInDList(GRDList* list);
/* The add functions take an object and answer a cell; the insert functions take a cell that
   already exists. */
GRDListOb* addIntoDList(GRDList* list, GRDListOb* after, GRObject* object);
GRDListOb* setAddIntoDList(GRDList* list, GRDListOb* after, GRObject* object);
GRDListOb* insertIntoDList(GRDList* list, GRDListOb* after, GRDListOb* cell);
GRDListOb* setInsertIntoDList(GRDList* list, GRDListOb* after, GRDListOb* cell);
GRDListOb* removeFromDList(GRDList* list, GRDListOb* cell);
void deleteAllFromDList(GRDList* list);
void deepDeleteAllFromDList(GRDList* list);
/* Looks for an object and answers its cell, whereas searchDListForDListOb looks for the cell
   itself. */
GRDListOb* searchDList(GRDList* list, GRObject* object);
GRDListOb* searchDListForDListOb(GRDList* list, GRDListOb* cell);
void moveDList(GRDList* list, GRDListOb* after, GRDList* other);
GRDList* copyDList(GRDList* list, GRDList* other);
long locationInDList(GRDList* list, GRDListOb* cell);
long locationOfObjectInDList(GRDList* list, GRObject* object);
GRDListOb* pDListObInLocation(GRDList* list, long position);
GRDListOb* pPrevDListOb(GRDListOb* cell);
GRDListOb* pNextDListOb(GRDListOb* cell);
/* The answer has the general type; a list of edges, for example, needs GREdgeCastDown on it before
   the edge functions accept it. */
GRObject* pObject(GRDListOb* cell);

GRDList* GRDListCastDown(void* pointer);
GRDListOb* GRDListObCastDown(void* pointer);
GRDListIterator* GRDListIteratorCastDown(void* pointer);
GRSafeDListIterator* GRSafeDListIteratorCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
