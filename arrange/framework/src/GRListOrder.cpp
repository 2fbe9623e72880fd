#include "GRListOrder.h"

#include "gr/GRDList.h"
#include "gr/GRDListRange.h"

#include <unordered_map>
#include <vector>

namespace gr {

namespace {

std::unordered_map<GRObject*, GRDListOb*> cellsByObject(const GRDList& list)
{
    std::unordered_map<GRObject*, GRDListOb*> cells;
    cells.reserve(static_cast<std::size_t>(list.itemsInDList()));
    for (GRDListOb* cell : GRDListCells(list))
        cells.emplace(cell->pObject(), cell);
    return cells;
}

} // namespace

void restoreListOrder(GRDList* list, GRDList* saved)
{
    if (!saved)
        return;
    // A list the run made longer or shorter was changed on purpose (by the
    // caller or a hook): its order is the run's to keep.
    if (!list || list->itemsInDList() != saved->itemsInDList()) {
        saved->deleteAllFromDList();
        return;
    }
    if (saved->itemsInDList() == 0)
        return;
    auto cells = cellsByObject(*list);
    std::vector<GRDListOb*> order;
    order.reserve(cells.size());
    for (GRDListOb* cell : GRDListCells(*saved)) {
        auto found = cells.find(cell->pObject());
        if (found != cells.end() && found->second) {
            order.push_back(found->second);
            found->second = nullptr;
        }
    }
    for (GRDListOb* cell : GRDListCells(*list)) {
        auto found = cells.find(cell->pObject());
        if (found != cells.end() && found->second == cell)
            order.push_back(cell);
    }
    saved->deleteAllFromDList();
    // Duplicated objects beyond the first stay where they are.
    for (GRDListOb* cell : order)
        list->removeFromDList(cell);
    GRDListOb* after = nullptr;
    for (GRDListOb* cell : order)
        after = list->insertIntoDList(after, cell);
    // Any cells left (duplicates) were never unlinked: nothing to do.
}

void moveToEnd(GRDList* list, GRDList* objects)
{
    if (!list || !objects)
        return;
    auto cells = cellsByObject(*list);
    for (GRDListOb* cell = objects->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto found = cells.find(cell->pObject());
        if (found == cells.end() || !found->second)
            continue;
        // Out first: the last cell may be the one that moves.
        GRDListOb* moving = list->removeFromDList(found->second);
        list->insertIntoDList(list->pLastDListOb(), moving);
        found->second = nullptr;
    }
}

} // namespace gr
