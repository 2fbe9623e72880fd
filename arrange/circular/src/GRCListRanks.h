#pragma once

// The positions of a long list's cells in logarithmic time, for a list that
// keeps changing beside the cells asked about.

#include "gr/GRDList.h"
#include "gr/GRDListIndex.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Cells, not objects, are ranked: cells whose objects are exchanged in place
// keep their positions. The ranks follow the changes they are told of, trust
// themselves while the list's stamp is the one they last saw, and read the
// list again after any other change. Kept as a treap (a binary tree in list
// order, a heap in random priorities) whose nodes know their subtree sizes
// and parents; no step recurses.
class GRCListRanks {
public:
    // As list.locationInDList(cell): 1 for the first, 0 for a cell not in it.
    long position(const GRDList& list, const GRDListOb* cell)
    {
        if (!cell)
            return 0;
        if (!fresh(list))
            read(list);
        const auto found = slots_.find(cell);
        if (found == slots_.end())
            return 0;
        int n = found->second;
        long rank = sizeOf(nodes_[n].left) + 1;
        for (int up = nodes_[n].parent; up != none; n = up, up = nodes_[up].parent)
            if (nodes_[up].right == n)
                rank += sizeOf(nodes_[up].left) + 1;
        return rank;
    }

    // The cell has just been linked into the list, whose stamp was `before`.
    void added(const GRDList& list, std::uint64_t before, const GRDListOb* cell)
    {
        if (!inStep(list, before))
            return;
        insertAfter(cell->pPrevDListOb(), cell);
        stamp_ = list.stamp();
    }

    // The cell has just been unlinked from the list, whose stamp was `before`.
    void taken(const GRDList& list, std::uint64_t before, const GRDListOb* cell)
    {
        if (!inStep(list, before))
            return;
        erase(cell);
        stamp_ = list.stamp();
    }

private:
    static constexpr int none = -1;

    struct Node {
        int left = none;
        int right = none;
        int parent = none;
        int size = 1;
        std::uint32_t priority = 0;
    };

    bool fresh(const GRDList& list) const { return read_ && list_ == &list && stamp_ == list.stamp(); }

    bool inStep(const GRDList& list, std::uint64_t before)
    {
        if (read_ && list_ == &list && stamp_ == before)
            return true;
        read_ = false;
        return false;
    }

    int sizeOf(int n) const { return n == none ? 0 : nodes_[n].size; }

    void resize(int n) { nodes_[n].size = 1 + sizeOf(nodes_[n].left) + sizeOf(nodes_[n].right); }

    std::uint32_t nextPriority()
    {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return seed_;
    }

    int make(const GRDListOb* cell)
    {
        int n;
        if (free_.empty()) {
            n = static_cast<int>(nodes_.size());
            nodes_.emplace_back();
        } else {
            n = free_.back();
            free_.pop_back();
            nodes_[n] = Node();
        }
        nodes_[n].priority = nextPriority();
        slots_[cell] = n;
        return n;
    }

    // A Cartesian tree built left to right on a stack of the right spine;
    // sizes then summed from the deepest nodes up.
    void read(const GRDList& list)
    {
        list_ = &list;
        stamp_ = list.stamp();
        read_ = true;
        nodes_.clear();
        free_.clear();
        slots_.clear();
        root_ = none;
        std::vector<int> spine;
        for (const GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            const int n = make(cell);
            int last = none;
            while (!spine.empty() && nodes_[spine.back()].priority < nodes_[n].priority) {
                last = spine.back();
                spine.pop_back();
            }
            nodes_[n].left = last;
            if (last != none)
                nodes_[last].parent = n;
            if (!spine.empty()) {
                nodes_[spine.back()].right = n;
                nodes_[n].parent = spine.back();
            }
            spine.push_back(n);
        }
        root_ = spine.empty() ? none : spine.front();
        std::vector<int> order;
        if (root_ != none)
            order.push_back(root_);
        for (std::size_t i = 0; i < order.size(); ++i)
            for (int child : {nodes_[order[i]].left, nodes_[order[i]].right})
                if (child != none)
                    order.push_back(child);
        for (auto n = order.rbegin(); n != order.rend(); ++n)
            resize(*n);
    }

    // Lifts n above its parent, keeping the list order.
    void rotateUp(int n)
    {
        const int p = nodes_[n].parent;
        const int g = nodes_[p].parent;
        if (nodes_[p].left == n) {
            nodes_[p].left = nodes_[n].right;
            if (nodes_[n].right != none)
                nodes_[nodes_[n].right].parent = p;
            nodes_[n].right = p;
        } else {
            nodes_[p].right = nodes_[n].left;
            if (nodes_[n].left != none)
                nodes_[nodes_[n].left].parent = p;
            nodes_[n].left = p;
        }
        nodes_[p].parent = n;
        nodes_[n].parent = g;
        if (g == none)
            root_ = n;
        else if (nodes_[g].left == p)
            nodes_[g].left = n;
        else
            nodes_[g].right = n;
        resize(p);
        resize(n);
    }

    void insertAfter(const GRDListOb* after, const GRDListOb* cell)
    {
        const auto at = after ? slots_.find(after) : slots_.end();
        if (after && at == slots_.end()) {
            read_ = false;
            return;
        }
        const int n = make(cell);
        // The new leaf: the leftmost place of the subtree right of `after`,
        // or of the whole tree for the front.
        int parent = after ? at->second : root_;
        bool asLeft = !after;
        if (after && nodes_[parent].right != none) {
            parent = nodes_[parent].right;
            asLeft = true;
        }
        if (parent != none && asLeft)
            while (nodes_[parent].left != none)
                parent = nodes_[parent].left;
        nodes_[n].parent = parent;
        if (parent == none)
            root_ = n;
        else if (asLeft)
            nodes_[parent].left = n;
        else
            nodes_[parent].right = n;
        for (int up = parent; up != none; up = nodes_[up].parent)
            ++nodes_[up].size;
        while (nodes_[n].parent != none && nodes_[nodes_[n].parent].priority < nodes_[n].priority)
            rotateUp(n);
    }

    void erase(const GRDListOb* cell)
    {
        const auto at = slots_.find(cell);
        if (at == slots_.end()) {
            read_ = false;
            return;
        }
        const int n = at->second;
        slots_.erase(at);
        // Down to a leaf under the child of higher priority, then cut off.
        for (;;) {
            const int l = nodes_[n].left;
            const int r = nodes_[n].right;
            if (l == none && r == none)
                break;
            rotateUp(r == none || (l != none && nodes_[l].priority > nodes_[r].priority) ? l : r);
        }
        const int p = nodes_[n].parent;
        if (p == none)
            root_ = none;
        else if (nodes_[p].left == n)
            nodes_[p].left = none;
        else
            nodes_[p].right = none;
        for (int up = p; up != none; up = nodes_[up].parent)
            --nodes_[up].size;
        free_.push_back(n);
    }

    const GRDList* list_ = nullptr;
    std::uint64_t stamp_ = 0;
    bool read_ = false;
    int root_ = none;
    std::uint32_t seed_ = 2463534242u;
    std::vector<Node> nodes_;
    std::vector<int> free_;
    std::unordered_map<const GRDListOb*, int> slots_;
};

// As index.add(list, after, object), telling the ranks if there are any.
inline GRDListOb* addRanked(
    GRDList& list, GRDListIndex& index, GRCListRanks* ranks, GRDListOb* after, GRObject* object)
{
    const std::uint64_t before = list.stamp();
    GRDListOb* cell = index.add(list, after, object);
    if (ranks)
        ranks->added(list, before, cell);
    return cell;
}

// As index.take(list, object), telling the ranks if there are any.
inline GRDListOb* takeRanked(GRDList& list, GRDListIndex& index, GRCListRanks* ranks, GRObject* object)
{
    const std::uint64_t before = list.stamp();
    GRDListOb* cell = index.take(list, object);
    if (cell && ranks)
        ranks->taken(list, before, cell);
    return cell;
}
