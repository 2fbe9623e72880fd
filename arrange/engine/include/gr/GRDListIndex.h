#pragma once

#include "gr/GRDList.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

// Finds an object's first cell in a long list without walking it. The index
// keeps itself current through the changes made with it, trusts itself while
// the list's stamp is the one it last saw, and reads the list again after
// any other change. Cells whose objects were exchanged in place (the list
// holding the same objects) are caught by checking the cell found. A list
// holding an object twice, or a short one, is simply searched.
class GRDListIndex {
public:
    GRDListIndex() = default;
    // An index belongs to one list of one owner: copies start empty.
    GRDListIndex(const GRDListIndex&) { }
    GRDListIndex& operator=(const GRDListIndex&)
    {
        cells_.reset();
        return *this;
    }

    // As list.searchDList(object).
    GRDListOb* find(GRDList& list, GRObject* object)
    {
        if (list.itemsInDList() < shortList || !current(list))
            return list.searchDList(object);
        auto found = cells_->at.find(object);
        if (found == cells_->at.end())
            return nullptr;
        if (found->second->pObject() == object)
            return found->second;
        read(list);
        if (!cells_->once)
            return list.searchDList(object);
        found = cells_->at.find(object);
        return found == cells_->at.end() ? nullptr : found->second;
    }

    // As list.addIntoDList(after, object).
    GRDListOb* add(GRDList& list, GRDListOb* after, GRObject* object)
    {
        const bool kept = inStep(list);
        GRDListOb* cell = list.addIntoDList(after, object);
        if (kept && cells_->at.try_emplace(object, cell).second)
            cells_->stamp = list.stamp();
        return cell;
    }

    // As list.searchAndRemoveFromDList(object).
    GRDListOb* take(GRDList& list, GRObject* object)
    {
        GRDListOb* cell = find(list, object);
        if (!cell)
            return nullptr;
        const bool kept = inStep(list);
        list.removeFromDList(cell);
        if (kept) {
            cells_->at.erase(object);
            cells_->stamp = list.stamp();
        }
        return cell;
    }

private:
    static constexpr long shortList = 32;

    struct Cells {
        const GRDList* list = nullptr;
        std::uint64_t stamp = 0;
        bool once = true;
        std::unordered_map<GRObject*, GRDListOb*> at;
    };

    bool fresh(const GRDList& list) const
    {
        return cells_ && cells_->list == &list && cells_->stamp == list.stamp();
    }

    bool inStep(const GRDList& list) const { return fresh(list) && cells_->once; }

    // Whether the index may answer for the list, reading it again if needed.
    bool current(GRDList& list)
    {
        if (!fresh(list))
            read(list);
        return cells_->once;
    }

    void read(GRDList& list)
    {
        if (!cells_)
            cells_ = std::make_unique<Cells>();
        Cells& cells = *cells_;
        cells.list = &list;
        cells.stamp = list.stamp();
        cells.once = true;
        cells.at.clear();
        for (GRDListOb* cell = list.pFirstDListOb(); cell && cells.once; cell = cell->pNextDListOb())
            cells.once = cells.at.try_emplace(cell->pObject(), cell).second;
    }

    std::unique_ptr<Cells> cells_;
};
