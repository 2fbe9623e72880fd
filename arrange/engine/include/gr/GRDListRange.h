#pragma once

#include "gr/GRDList.h"

#include <cstddef>
#include <iterator>

// Range-for over the objects of a list, each cast to T*. The following cell is
// read before the loop body runs, so the body may remove or delete the current
// cell (but not the following one).
template <class T> class GRDListObjects {
public:
    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(GRDListOb* cell)
            : cell_(cell)
            , following_(cell ? cell->pNextDListOb() : nullptr)
        {
        }
        T* operator*() const { return static_cast<T*>(cell_->pObject()); }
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

    explicit GRDListObjects(const GRDList& list)
        : first_(list.pFirstDListOb())
    {
    }
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(); }

private:
    GRDListOb* first_;
};
