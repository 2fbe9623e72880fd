#pragma once

#include "gr/GRDList.h"

#include <cstddef>
#include <iterator>
#include <vector>

// Range-for over the cells of a list. The following cell is read before the
// loop body runs, so the body may unlink or delete the current cell (but not
// the following one); a cell the body links in right after the current one is
// not visited.
class GRDListCells {
public:
    class iterator {
    public:
        using value_type = GRDListOb*;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(GRDListOb* cell)
            : cell_(cell)
            , following_(cell ? cell->pNextDListOb() : nullptr)
        {
        }
        GRDListOb* operator*() const { return cell_; }
        iterator& operator++()
        {
            cell_ = following_;
            following_ = cell_ ? cell_->pNextDListOb() : nullptr;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return cell_ == other.cell_; }

    private:
        GRDListOb* cell_ = nullptr;
        GRDListOb* following_ = nullptr;
    };

    explicit GRDListCells(const GRDList& list)
        : first_(list.pFirstDListOb())
    {
    }
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(); }

private:
    GRDListOb* first_;
};

// Range-for over the objects of a list, each cast to T*, walked as
// GRDListCells walks: the body may remove or delete the current cell.
template <class T> class GRDListObjects {
public:
    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(GRDListOb* cell)
            : cells_(cell)
        {
        }
        T* operator*() const { return static_cast<T*>((*cells_)->pObject()); }
        iterator& operator++()
        {
            ++cells_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return cells_ == other.cells_; }

    private:
        GRDListCells::iterator cells_;
    };

    explicit GRDListObjects(const GRDList& list)
        : first_(list.pFirstDListOb())
    {
    }
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(); }

private:
    GRDListOb* first_;
};

// The list's objects, first to last, each cast to T*: a snapshot the caller may
// change the list under.
template <class T> std::vector<T*> GRDListSnapshot(const GRDList& list)
{
    std::vector<T*> objects;
    objects.reserve(static_cast<std::size_t>(list.itemsInDList()));
    for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        objects.push_back(static_cast<T*>(cell->pObject()));
    return objects;
}

template <class T> std::vector<T*> GRDListSnapshot(const GRDList* list)
{
    return GRDListSnapshot<T>(*list);
}
