#pragma once

#include "gr/GRDList.h"

// A list cell whose object keeps a pointer to it, so the object leaves the list
// in constant time. The cell clears that pointer when it is deleted, whoever
// deletes it (a cleared or refilled list included), so the pointer is either
// null or a live cell.
class GRLinkedCell final : public GRDListOb {
public:
    GRLinkedCell(GRObject* object, GRDList* list, GRDListOb** slot)
        : GRDListOb(object)
        , list_(list)
        , slot_(slot)
    {
        *slot = this;
    }
    ~GRLinkedCell() override
    {
        if (slot_ && *slot_ == this)
            *slot_ = nullptr;
    }
    GRLinkedCell(const GRLinkedCell&) = delete;
    GRLinkedCell& operator=(const GRLinkedCell&) = delete;

    GRDList* pList() const { return list_; }
    // The object is going away first: the cell must no longer write to it.
    void release() { slot_ = nullptr; }

private:
    GRDList* list_;
    GRDListOb** slot_;
};

namespace gr {

// Makes a linked cell for the object after the position (null: at the front).
inline GRDListOb* linkAfter(GRDList& list, GRDListOb* after, GRObject* object, GRDListOb*& slot)
{
    return list.insertIntoDList(after, new GRLinkedCell(object, &list, &slot));
}

inline GRDListOb* linkLast(GRDList& list, GRObject* object, GRDListOb*& slot)
{
    return linkAfter(list, list.pLastDListOb(), object, slot);
}

// Whether the object's cell is a cell of this list. Cells are relinked in
// place by sorts and reversals, but a cell spliced into another list keeps
// its old list, so its neighbours are checked as well.
inline bool isLinkedInto(const GRDList& list, const GRObject* object, const GRDListOb* slot)
{
    const auto* cell = static_cast<const GRLinkedCell*>(slot);
    if (!cell || cell->pObject() != object || cell->pList() != &list || list.itemsInDList() == 0)
        return false;
    const GRDListOb* previous = cell->pPrevDListOb();
    const GRDListOb* next = cell->pNextDListOb();
    return (previous ? previous->pNextDListOb() == cell : list.pFirstDListOb() == cell)
        && (next ? next->pPrevDListOb() == cell : list.pLastDListOb() == cell);
}

// Takes the object's cell out of the list and deletes it; answers whether the
// object was listed. Falls back to a search when the cell is not known.
inline bool unlink(GRDList& list, GRObject* object, GRDListOb*& slot)
{
    GRDListOb* cell = isLinkedInto(list, object, slot) ? slot : list.searchDList(object);
    if (!cell)
        return false;
    delete list.removeFromDList(cell);
    return true;
}

// Called by an object that dies while a cell may still point at it.
inline void forget(GRDListOb*& slot)
{
    if (slot)
        static_cast<GRLinkedCell*>(slot)->release();
    slot = nullptr;
}

} // namespace gr
