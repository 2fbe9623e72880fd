/*
 * Sorts a list by filling an array of records, one per cell, through vFirstLoop(), ordering it
 * with vqsort() and relinking the cells to match. The three hooks do nothing here, so subclasses
 * supply the key and the order.
 */
#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GRDListQS.h"

#include <cstdlib>

GR_COPY_DEFINE(GRQSDList, GRObject());

void GRQSDList::GRQSDListmemberCopy(const GRQSDList&)
{
}

void GRQSDList::vFirstLoop(GRQSDListRecord*)
{
}

void GRQSDList::vSecondLoop(GRQSDListRecord*)
{
}

void GRQSDList::vqsort(void*, long, unsigned long)
{
}

int GRQSDList::qsortDList(GRDList* list)
{
    if (!list || list->itemsInDList() < 2)
        return 0;
    const long count = list->itemsInDList();
    auto* records = static_cast<GRQSDListRecord*>(
        std::malloc(static_cast<std::size_t>(count) * sizeof(GRQSDListRecord)));
    if (!records)
        return 0;
    long i = 0;
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb(), ++i) {
        records[i] = {0, cell};
        vFirstLoop(&records[i]);
    }
    vqsort(records, count, sizeof(GRQSDListRecord));
    int changed = 0;
    GRDListOb* expected = list->pFirstDListOb();
    GRDListOb* previous = nullptr;
    for (i = 0; i < count; ++i) {
        GRDListOb* cell = records[i].cell;
        // Only cells out of place move: for a, b, c sorted to c, a, b, c goes to the front and a
        // and b already follow it.
        if (cell != expected) {
            changed = 1;
            vSecondLoop(&records[i]);
            list->insertIntoDList(previous, list->removeFromDList(cell));
        }
        previous = cell;
        expected = cell->pNextDListOb();
    }
    std::free(records);
    return changed;
}
