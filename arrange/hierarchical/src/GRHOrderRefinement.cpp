// After the high-quality barycentre schedule, the orders of the levels are
// refined: weighted-median sweeps and sifting take turns, each followed by
// passes that swap neighbours while a swap removes crossings, and a small
// digraph spends what is left of its budget on searching again from shaken
// copies of the best orders. The barycentre schedule settles early on dense
// digraphs; these moves find much of what it leaves. Only orders with fewer
// crossings than the schedule's are ever kept, nodes fixed across the flow
// keep their places, and the phase is deterministic: ties keep the current
// order, the shaking has a fixed seed and nothing depends on memory.
#include "GRHViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHTailor.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Rounds of the search: a median sweep or a sifting pass, each with its
// swap passes, costs about one round. The budget is this much work over the
// number of nodes, within the bounds below.
constexpr long roundWork = 800'000;
constexpr long minimumRounds = 4;
constexpr long maximumRounds = 128;
// A run of median rounds ends after this many without a clear gain.
constexpr int idleRounds = 16;
// A restart from shaken orders gives up sooner.
constexpr int idleRestartRounds = 12;
constexpr long maximumRestarts = 64;
// Restarts pay on small digraphs only; on larger ones they seldom find
// better orders and would take most of the phase's time.
constexpr std::size_t largestRestarted = 1000;
// Sifting costs the squares of the level widths. Past this much work a round
// a node looks only at the places within a reach that keeps a round within
// it, but never fewer than the smallest reach on each side.
constexpr long long siftingBudget = 50'000'000;
constexpr std::size_t smallestReach = 8;
// Guards the swap passes of one round against a very long slow descent.
constexpr int maximumSwapPasses = 64;

// The neighbours of every node on one side, in one array: the ids, and
// their positions sorted (a swap keeps the long lists sorted).
struct Side {
    std::vector<int> start;
    std::vector<int> ids;
    std::vector<int> sorted;

    std::span<const int> of(int id) const
    {
        return {ids.data() + start[std::size_t(id)], ids.data() + start[std::size_t(id) + 1]};
    }
    std::span<int> sortedOf(int id)
    {
        return {sorted.data() + start[std::size_t(id)], sorted.data() + start[std::size_t(id) + 1]};
    }
    std::span<const int> sortedOf(int id) const
    {
        return {sorted.data() + start[std::size_t(id)], sorted.data() + start[std::size_t(id) + 1]};
    }
};

bool fixedAcrossFlow(GRNode* node)
{
    const auto* constraint = static_cast<const GRHConstraint*>(grh::viewOf(node)->pQueryConstraint());
    return constraint && constraint->perpendicularToFlowConstrained();
}

// The levels as index lists: nodes are numbered level by level, and only the
// edges between neighbouring levels, which are the ones the orders decide,
// are kept, once per edge.
class LevelOrders {
public:
    explicit LevelOrders(GRDList& levels)
    {
        // Ids by node, sorted by address for a binary search.
        std::vector<std::pair<GRNode*, int>> ids;
        for (GRHLevel* level : GRDListObjects<GRHLevel>(levels)) {
            orders_.emplace_back();
            for (GRDListOb* cell : GRDListCells(*level->pHNodeDList())) {
                auto* node = static_cast<GRNode*>(cell->pObject());
                const int id = static_cast<int>(nodes_.size());
                ids.emplace_back(node, id);
                nodes_.push_back(node);
                cells_.push_back(cell);
                levelOf_.push_back(static_cast<int>(orders_.size()) - 1);
                position_.push_back(static_cast<int>(orders_.back().size()));
                fixed_.push_back(fixedAcrossFlow(node));
                orders_.back().push_back(id);
            }
        }
        version_.assign(orders_.size(), 0);
        sortedAt_.assign(orders_.size(), {~std::uint64_t(0), 0});
        touched_.assign(nodes_.size(), 0);
        const auto byNode = [](const std::pair<GRNode*, int>& a, const std::pair<GRNode*, int>& b) {
            return std::less<GRNode*>()(a.first, b.first);
        };
        std::sort(ids.begin(), ids.end(), byNode);
        std::vector<std::pair<int, int>> arcs;
        for (std::size_t u = 0; u < nodes_.size(); ++u) {
            for (GREdge* edge : GRDListObjects<GREdge>(*nodes_[u]->pOutEdgeDList())) {
                const auto found
                    = std::lower_bound(ids.begin(), ids.end(), std::pair{edge->pToNode(), 0}, byNode);
                if (found == ids.end() || found->first != edge->pToNode()
                    || levelOf_[std::size_t(found->second)] != levelOf_[u] + 1)
                    continue;
                arcs.push_back({static_cast<int>(u), found->second});
            }
        }
        fill(down_, arcs, false);
        fill(up_, arcs, true);
        ends_.resize(nodes_.size());
        for (std::size_t id = 0; id < nodes_.size(); ++id)
            ends_[id] = {up_.start[id], up_.start[id + 1], down_.start[id], down_.start[id + 1]};
    }

    using Orders = std::vector<std::vector<int>>;
    const Orders& orders() const { return orders_; }
    void orders(const Orders& orders)
    {
        orders_ = orders;
        for (std::size_t level = 0; level < orders_.size(); ++level)
            renumber(level);
    }
    GRDListOb* cell(int id) const { return cells_[std::size_t(id)]; }

    long long crossings()
    {
        long long total = 0;
        for (std::size_t level = 0; level + 1 < orders_.size(); ++level)
            total += crossingsBelow(level);
        return total;
    }

    // Inversions of the lower ends, with a Fenwick tree over the positions
    // of the level below: O(E log V).
    long long crossingsBelow(std::size_t level)
    {
        tree_.assign(orders_[level + 1].size() + 1, 0);
        long long count = 0;
        long long inserted = 0;
        for (int u : orders_[level]) {
            for (int v : down_.of(u)) {
                long long notGreater = 0;
                for (std::size_t k = std::size_t(position_[std::size_t(v)]) + 1; k > 0; k -= k & (~k + 1))
                    notGreater += tree_[k];
                count += inserted - notGreater;
            }
            for (int v : down_.of(u)) {
                for (std::size_t k = std::size_t(position_[std::size_t(v)]) + 1; k < tree_.size();
                     k += k & (~k + 1))
                    ++tree_[k];
                ++inserted;
            }
        }
        return count;
    }

    // Each level in turn from the level next to the fixed side, ordered by
    // the weighted medians of its neighbours on that side. With `flipTies`
    // nodes of equal medians change sides, which lets the search leave a
    // plateau.
    void medianSweep(bool downward, bool flipTies)
    {
        const std::size_t levels = orders_.size();
        for (std::size_t step = 1; step < levels; ++step) {
            const std::size_t level = downward ? step : levels - 1 - step;
            sortByMedians(level, downward ? up_ : down_, flipTies);
        }
    }

    // Swaps neighbours while a swap lowers the crossings with both
    // neighbouring levels; with `evenSwaps` a swap that keeps them is made
    // too. A level is looked at again only when a level next to it changed,
    // and the passes end when one gains nothing.
    void swapPasses(bool evenSwaps)
    {
        dirty_.resize(orders_.size());
        for (std::size_t level = 0; level < orders_.size(); ++level) {
            sortNeighbourPositions(level);
            dirty_[level].assign(orders_[level].size() + 1, 1);
        }
        std::vector<char> candidate(orders_.size(), 1);
        // The swaps' gains are counted from the neighbour lists kept up to
        // date through them; a debug build checks them against a recount.
        [[maybe_unused]] const long long before = debugCrossings();
        [[maybe_unused]] long long gained = 0;
        for (int pass = 0; pass < maximumSwapPasses; ++pass) {
            long gain = 0;
            for (std::size_t level = 0; level < orders_.size(); ++level) {
                if (!candidate[level])
                    continue;
                candidate[level] = 0;
                bool swapped = false;
                gain += swapPass(level, evenSwaps, swapped);
                if (!swapped)
                    continue;
                if (level > 0)
                    candidate[level - 1] = 1;
                if (level + 1 < orders_.size())
                    candidate[level + 1] = 1;
            }
            gained += gain;
            if (gain <= 0)
                break;
        }
        assert(debugCrossings() == before - gained);
    }

    std::size_t size() const { return nodes_.size(); }

    long long debugCrossings()
    {
#ifdef NDEBUG
        return 0;
#else
        return crossings();
#endif
    }

    // Reverses a short random window of movable nodes in about every third
    // level.
    void shake(std::mt19937& random)
    {
        for (std::size_t level = 0; level < orders_.size(); ++level) {
            std::vector<int>& order = orders_[level];
            if (order.size() < 2 || random() % 3 != 0)
                continue;
            const std::size_t first = random() % (order.size() - 1);
            std::size_t last = std::min(order.size(), first + 2 + random() % 4);
            for (std::size_t i = first; i < last; ++i) {
                if (fixed_[std::size_t(order[i])]) {
                    last = i;
                    break;
                }
            }
            if (last > first + 1)
                std::reverse(order.begin() + std::ptrdiff_t(first), order.begin() + std::ptrdiff_t(last));
            renumber(level);
        }
    }

    // The work of one sifting round: the squares of the level widths.
    long long siftingWork() const
    {
        long long work = 0;
        for (const auto& order : orders_)
            work += static_cast<long long>(order.size()) * static_cast<long long>(order.size());
        return work;
    }

    // Moves each movable node of every level, in turn, to the place within
    // its run of movable nodes, and at most `reach` places away, where it
    // crosses least; it stays put unless another place is strictly better.
    void sift(std::size_t reach)
    {
        for (std::size_t level = 0; level < orders_.size(); ++level)
            siftLevel(level, reach);
    }

private:
    // The arcs by their upper ends (`byHead` false) or lower ends, each
    // end's neighbours in the order of the arcs.
    void fill(Side& side, const std::vector<std::pair<int, int>>& arcs, bool byHead) const
    {
        side.start.assign(nodes_.size() + 1, 0);
        for (const auto& [tail, head] : arcs)
            ++side.start[std::size_t(byHead ? head : tail) + 1];
        for (std::size_t u = 0; u < nodes_.size(); ++u)
            side.start[u + 1] += side.start[u];
        std::vector<int> next(side.start.begin(), side.start.end() - 1);
        side.ids.assign(arcs.size(), 0);
        side.sorted.assign(arcs.size(), 0);
        for (const auto& [tail, head] : arcs)
            side.ids[std::size_t(next[std::size_t(byHead ? head : tail)]++)] = byHead ? tail : head;
    }

    void siftLevel(std::size_t level, std::size_t reach)
    {
        std::vector<int>& order = orders_[level];
        if (order.size() < 2)
            return;
        sortNeighbourPositions(level);
        sortShortNeighbourLists(level);
        const std::size_t widthAbove = level > 0 ? orders_[level - 1].size() : 0;
        const std::size_t widthBelow = level + 1 < orders_.size() ? orders_[level + 1].size() : 0;
        above_.fill(order, up_);
        below_.fill(order, down_);
        const std::vector<int> visit = order;
        // Fixed nodes keep their places, so the runs of movable nodes
        // between them stay where they are: each place's run, once.
        runStart_.resize(order.size());
        runEnd_.resize(order.size());
        for (std::size_t i = 0, start = 0; i < order.size(); ++i) {
            if (fixed_[std::size_t(order[i])])
                start = i + 1;
            runStart_[i] = start;
        }
        for (std::size_t i = order.size(), end = order.size(); i-- > 0;) {
            if (fixed_[std::size_t(order[i])])
                end = i;
            runEnd_[i] = end;
        }
        for (int u : visit) {
            if (fixed_[std::size_t(u)])
                continue;
            const std::size_t at = std::size_t(position_[std::size_t(u)]);
            const std::size_t lo = std::max(runStart_[at], at > reach ? at - reach : 0);
            const std::size_t hi = std::min(runEnd_[at], at + 1 + reach);
            // What passing the nodes gains: the crossings of u left of them
            // less those of u right of them, summed from the run's start up
            // to each node of the run (and its end).
            const bool tabulate = 8 * (hi - lo) >= widthAbove + widthBelow;
            above_.gains(up_.sortedOf(u), lo, hi, widthAbove, tabulate);
            below_.gains(down_.sortedOf(u), lo, hi, widthBelow, tabulate);
            const auto passed = [&](std::size_t k) { return above_.passed(k) + below_.passed(k); };
            // Slots count the places among the others: slot s puts u before
            // the s-th other node of the run. Against the present order, u
            // at a slot up to its own passes the nodes from there to it back
            // again, and at a later slot the nodes after it up to the slot.
            long bestDelta = 0;
            std::size_t bestSlot = at;
            const long here = passed(at);
            for (std::size_t slot = lo; slot < at; ++slot) {
                const long delta = passed(slot) - here;
                if (delta < bestDelta) {
                    bestDelta = delta;
                    bestSlot = slot;
                }
            }
            const long after = passed(at + 1);
            for (std::size_t slot = at + 1; slot < hi; ++slot) {
                const long delta = passed(slot + 1) - after;
                if (delta < bestDelta) {
                    bestDelta = delta;
                    bestSlot = slot;
                }
            }
            if (bestSlot == at)
                continue;
            const std::size_t first = std::min(at, bestSlot);
            const std::size_t last = std::max(at, bestSlot);
            if (bestSlot < at)
                std::rotate(order.begin() + std::ptrdiff_t(first), order.begin() + std::ptrdiff_t(last),
                    order.begin() + std::ptrdiff_t(last) + 1);
            else
                std::rotate(order.begin() + std::ptrdiff_t(first), order.begin() + std::ptrdiff_t(first) + 1,
                    order.begin() + std::ptrdiff_t(last) + 1);
            above_.move(at, bestSlot);
            below_.move(at, bestSlot);
            for (std::size_t i = first; i <= last; ++i)
                position_[std::size_t(order[i])] = static_cast<int>(i);
            changed(level);
        }
    }

    // The sorted neighbour places on one side of a level being sifted, in
    // the order of the level, in one array: a scan reads them in a row.
    class Places {
    public:
        void fill(const std::vector<int>& order, const Side& side)
        {
            start_.assign(1, 0);
            places_.clear();
            for (const int id : order) {
                const std::span<const int> p = side.sortedOf(id);
                places_.insert(places_.end(), p.begin(), p.end());
                start_.push_back(static_cast<int>(places_.size()));
            }
        }

        // Readies passed(k) for each node k from `lo` up to `hi` (and for
        // `hi`): what a node with the sorted places `own` gains on this side
        // in passing the nodes from `lo` up to k: over their places q, the
        // places of its own below q less those above q.
        void gains(std::span<const int> own, std::size_t lo, std::size_t hi, std::size_t width, bool tabulate)
        {
            prefixSums(own, lo, hi, width, tabulate);
        }

        long passed(std::size_t k) const { return empty_ ? 0 : sums_[std::size_t(start_[k]) - base_]; }

        // The node at `from` moves to `to`; those between shift by one,
        // each keeping its places.
        void move(std::size_t from, std::size_t to)
        {
            const std::size_t first = std::min(from, to);
            const std::size_t last = std::max(from, to);
            counts_.clear();
            for (std::size_t k = first; k <= last; ++k)
                counts_.push_back(start_[k + 1] - start_[k]);
            const auto begin = places_.begin() + start_[first];
            const auto end = places_.begin() + start_[last + 1];
            if (to < from) {
                std::rotate(begin, places_.begin() + start_[from], end);
                std::rotate(counts_.begin(), counts_.end() - 1, counts_.end());
            } else {
                std::rotate(begin, places_.begin() + start_[from + 1], end);
                std::rotate(counts_.begin(), counts_.begin() + 1, counts_.end());
            }
            for (std::size_t k = first; k < last; ++k)
                start_[k + 1] = start_[k] + counts_[k - first];
        }

    private:
        // The gains over the places of the nodes from `lo` up to `hi`, summed
        // place by place. A node with several places that scans far reads
        // them from a table of every place.
        void prefixSums(
            std::span<const int> own, std::size_t lo, std::size_t hi, std::size_t width, bool tabulate)
        {
            const std::size_t first = std::size_t(start_[lo]);
            const std::size_t end = std::size_t(start_[hi]);
            base_ = first;
            sums_.resize(end - first + 1);
            sums_[0] = 0;
            empty_ = own.empty();
            if (empty_)
                return;
            // A sum is at most the number of places.
            int sum = 0;
            if (own.size() == 1) {
                // The gains place by place first, which vectorises, then
                // their running sums.
                const int p = own[0];
                const int* places = places_.data() + first;
                int* sums = sums_.data() + 1;
                const std::size_t count = end - first;
                for (std::size_t j = 0; j < count; ++j)
                    sums[j] = (p < places[j]) - (p > places[j]);
                for (std::size_t j = 0; j < count; ++j) {
                    sum += sums[j];
                    sums[j] = sum;
                }
                return;
            }
            if (tabulate) {
                // The gain at a place q is the number of own places below q
                // less those above it: constant between own places.
                table_.resize(width);
                const int count = static_cast<int>(own.size());
                std::size_t q = 0;
                int below = 0;
                for (std::size_t i = 0; i < own.size();) {
                    const std::size_t place = std::size_t(own[i]);
                    std::size_t equal = i;
                    while (equal < own.size() && own[equal] == own[i])
                        ++equal;
                    std::fill(table_.begin() + std::ptrdiff_t(q), table_.begin() + std::ptrdiff_t(place),
                        below - (count - below));
                    const int notAbove = static_cast<int>(equal);
                    table_[place] = below - (count - notAbove);
                    below = notAbove;
                    q = place + 1;
                    i = equal;
                }
                std::fill(table_.begin() + std::ptrdiff_t(q), table_.end(), below - (count - below));
                for (std::size_t j = first; j < end; ++j) {
                    sum += table_[std::size_t(places_[j])];
                    sums_[j - first + 1] = sum;
                }
                return;
            }
            for (std::size_t j = first; j < end; ++j) {
                const auto less = std::lower_bound(own.begin(), own.end(), places_[j]);
                const auto notMore = std::upper_bound(less, own.end(), places_[j]);
                sum += (less - own.begin()) - (own.end() - notMore);
                sums_[j - first + 1] = sum;
            }
        }

        std::vector<int> start_;
        std::vector<int> places_;
        std::vector<int> sums_;
        std::vector<int> table_;
        std::vector<int> counts_;
        std::size_t base_ = 0;
        bool empty_ = true;
    };

    // Adds the crossings among the edges of two nodes on one side, from
    // their sorted neighbour positions: with the first left of the second,
    // and the other way round.
    static void addPairCrossings(const int* pa, int na, const int* pb, int nb, long& asIs, long& swapped)
    {
        int below = 0;
        int notAbove = 0;
        for (int k = 0; k < na; ++k) {
            const int x = pa[k];
            while (below < nb && pb[below] < x)
                ++below;
            while (notAbove < nb && pb[notAbove] <= x)
                ++notAbove;
            asIs += below;
            swapped += nb - notAbove;
        }
    }

    void renumber(std::size_t level)
    {
        const std::vector<int>& order = orders_[level];
        for (std::size_t i = 0; i < order.size(); ++i)
            position_[std::size_t(order[i])] = static_cast<int>(i);
        changed(level);
    }

    void changed(std::size_t level)
    {
        version_[level] = ++clock_;
    }

    void sortedPositions(std::span<const int> neighbours, std::span<int> into) const
    {
        for (std::size_t i = 0; i < neighbours.size(); ++i)
            into[i] = position_[std::size_t(neighbours[i])];
        // Most nodes are bends with one neighbour a side.
        if (into.size() == 2) {
            if (into[1] < into[0])
                std::swap(into[0], into[1]);
        } else if (into.size() > 2) {
            std::sort(into.begin(), into.end());
        }
    }

    // The median of the neighbour positions, weighted towards the side
    // where they lie closer together; negative without neighbours.
    double median(int id, const Side& side)
    {
        const std::span<const int> neighbours = side.of(id);
        scratch_.resize(neighbours.size());
        sortedPositions(neighbours, scratch_);
        const std::vector<int>& p = scratch_;
        const std::size_t m = p.size();
        if (m == 0)
            return -1.0;
        if (m % 2 == 1)
            return p[m / 2];
        if (m == 2)
            return (p[0] + p[1]) / 2.0;
        const double left = p[m / 2 - 1] - p[0];
        const double right = p[m - 1] - p[m / 2];
        if (left + right == 0.0)
            return (p[m / 2 - 1] + p[m / 2]) / 2.0;
        return (p[m / 2 - 1] * right + p[m / 2] * left) / (left + right);
    }

    // Within each run of movable nodes, the nodes with neighbours are sorted
    // stably by their medians into the places those nodes held; the others
    // stay where they are.
    void sortByMedians(std::size_t level, const Side& side, bool flipTies)
    {
        std::vector<int>& order = orders_[level];
        std::vector<Keyed>& keyed = keyed_;
        std::vector<std::size_t>& slots = slots_;
        std::size_t begin = 0;
        while (begin < order.size()) {
            if (fixed_[std::size_t(order[begin])]) {
                ++begin;
                continue;
            }
            std::size_t end = begin;
            keyed.clear();
            slots.clear();
            for (; end < order.size() && !fixed_[std::size_t(order[end])]; ++end) {
                const double key = median(order[end], side);
                if (key >= 0.0) {
                    keyed.push_back({key, order[end], 0});
                    slots.push_back(end);
                }
            }
            if (flipTies)
                std::reverse(keyed.begin(), keyed.end());
            // Stable: equal keys keep their turn.
            for (std::size_t i = 0; i < keyed.size(); ++i)
                keyed[i].turn = static_cast<int>(i);
            std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                return a.key < b.key || (a.key == b.key && a.turn < b.turn);
            });
            for (std::size_t i = 0; i < slots.size(); ++i)
                order[slots[i]] = keyed[i].id;
            begin = end;
        }
        renumber(level);
    }

    // The neighbours' positions of a level's nodes, sorted; they hold until
    // a neighbouring level changes.
    void sortNeighbourPositions(std::size_t level)
    {
        const std::pair<std::uint64_t, std::uint64_t> now{
            level > 0 ? version_[level - 1] : 0, level + 1 < orders_.size() ? version_[level + 1] : 0};
        if (sortedAt_[level] == now)
            return;
        sortedAt_[level] = now;
        for (int id : orders_[level]) {
            sortedPositions(up_.of(id), up_.sortedOf(id));
            sortedPositions(down_.of(id), down_.sortedOf(id));
        }
    }

    // Crossings among the edges of two nodes of a level, on both sides, with
    // the first left of the second and the other way round.
    std::pair<long, long> pairCost(int a, int b) const
    {
        const Ends& ea = ends_[std::size_t(a)];
        const Ends& eb = ends_[std::size_t(b)];
        long asIs = 0;
        long swapped = 0;
        addSideCrossings(up_, ea.upBegin, ea.upEnd, eb.upBegin, eb.upEnd, asIs, swapped);
        addSideCrossings(down_, ea.downBegin, ea.downEnd, eb.downBegin, eb.downEnd, asIs, swapped);
        return {asIs, swapped};
    }

    // Most nodes have a short list of neighbours on a side: a bend has one.
    // Their crossings are counted pair by pair from the positions, and a
    // swap need not keep their sorted copies.
    static constexpr int shortList = 4;

    void addSideCrossings(
        const Side& side, int aBegin, int aEnd, int bBegin, int bEnd, long& asIs, long& swapped) const
    {
        const int na = aEnd - aBegin;
        const int nb = bEnd - bBegin;
        const int* ids = side.ids.data();
        if ((na | nb) <= 1) {
            if (na & nb) {
                const int x = position_[std::size_t(ids[aBegin])];
                const int y = position_[std::size_t(ids[bBegin])];
                asIs += y < x;
                swapped += y > x;
            }
            return;
        }
        if (na <= shortList && nb <= shortList) {
            int pb[shortList];
            for (int j = 0; j < nb; ++j)
                pb[j] = position_[std::size_t(ids[bBegin + j])];
            for (int k = 0; k < na; ++k) {
                const int x = position_[std::size_t(ids[aBegin + k])];
                for (int j = 0; j < nb; ++j) {
                    asIs += pb[j] < x;
                    swapped += pb[j] > x;
                }
            }
            return;
        }
        int shortA[shortList];
        int shortB[shortList];
        const int* pa = side.sorted.data() + aBegin;
        const int* pb = side.sorted.data() + bBegin;
        // Swaps leave the short lists' sorted copies behind.
        if (na <= shortList) {
            sortedPositions({ids + aBegin, std::size_t(na)}, {shortA, std::size_t(na)});
            pa = shortA;
        }
        if (nb <= shortList) {
            sortedPositions({ids + bBegin, std::size_t(nb)}, {shortB, std::size_t(nb)});
            pb = shortB;
        }
        addPairCrossings(pa, na, pb, nb, asIs, swapped);
    }

    // Sifting reads the sorted copies of the short lists too, which swaps
    // leave behind.
    void sortShortNeighbourLists(std::size_t level)
    {
        for (int id : orders_[level]) {
            const Ends& e = ends_[std::size_t(id)];
            if (e.upEnd - e.upBegin <= shortList)
                sortedPositions(up_.of(id), up_.sortedOf(id));
            if (e.downEnd - e.downBegin <= shortList)
                sortedPositions(down_.of(id), down_.sortedOf(id));
        }
    }

    long swapPass(std::size_t level, bool evenSwaps, bool& swapped)
    {
        std::vector<int>& order = orders_[level];
        sortNeighbourPositions(level);
        char* dirty = dirtyOf(level);
        const char* fixed = fixed_.data();
        long gain = 0;
        for (std::size_t i = 0; i + 1 < order.size(); ++i) {
            if (!dirty[i])
                continue;
            const int a = order[i];
            const int b = order[i + 1];
            if (fixed[a] | fixed[b])
                continue;
            const auto [asIs, other] = pairCost(a, b);
            if (other < asIs || (evenSwaps && asIs > 0 && other == asIs)) {
                swap(level, i);
                gain += asIs - other;
                swapped = true;
            } else {
                dirty[i] = 0;
            }
        }
        return gain;
    }

    // Exchanges the nodes at `i` and `i` + 1 of the level. The sorted
    // neighbour positions of the neighbouring levels, where they are up to
    // date, stay so: in each neighbour's list the entries of the two
    // positions lie together, and their counts change places.
    void swap(std::size_t level, std::size_t i)
    {
        std::vector<int>& order = orders_[level];
        const int a = order[i];
        const int b = order[i + 1];
        std::swap(order[i], order[i + 1]);
        position_[std::size_t(a)] = static_cast<int>(i + 1);
        position_[std::size_t(b)] = static_cast<int>(i);
        const bool aboveSorted = level > 0 && sortedAt_[level - 1].second == version_[level];
        const bool belowSorted = level + 1 < orders_.size() && sortedAt_[level + 1].first == version_[level];
        changed(level);
        ++swapStamp_;
        // The pairs whose crossings the swap may change: those holding
        // either node, and those holding a neighbour of either.
        char* dirty = dirtyOf(level);
        dirty[std::ptrdiff_t(i) - 1] = 1;
        dirty[i] = 1;
        dirty[i + 1] = 1;
        if (level > 0) {
            neighboursAfterSwap<true>(a, b, aboveSorted, dirtyOf(level - 1), static_cast<int>(i));
            if (aboveSorted)
                sortedAt_[level - 1].second = version_[level];
        }
        if (level + 1 < orders_.size()) {
            neighboursAfterSwap<false>(a, b, belowSorted, dirtyOf(level + 1), static_cast<int>(i));
            if (belowSorted)
                sortedAt_[level + 1].first = version_[level];
        }
    }

    // The neighbours of `a` and `b` on the level above (`Above`) or below;
    // their own lists towards them, when `sorted`, have the entries `at`
    // and `at` + 1 change places. The pairs beside each neighbour are to be
    // looked at.
    template <bool Above> void neighboursAfterSwap(int a, int b, bool sorted, char* dirty, int at)
    {
        const int* ids = (Above ? up_ : down_).ids.data();
        int* back = (Above ? down_ : up_).sorted.data();
        for (const int end : {a, b}) {
            const Ends& e = ends_[std::size_t(end)];
            const int* last = ids + (Above ? e.upEnd : e.downEnd);
            for (const int* n = ids + (Above ? e.upBegin : e.downBegin); n != last; ++n) {
                const int place = position_[std::size_t(*n)];
                dirty[place - 1] = 1;
                dirty[place] = 1;
                if (!sorted)
                    continue;
                const Ends& en = ends_[std::size_t(*n)];
                int* const p = back + (Above ? en.downBegin : en.upBegin);
                int* const pEnd = back + (Above ? en.downEnd : en.upEnd);
                if (pEnd - p <= shortList)
                    continue;
                if (touched_[std::size_t(*n)] == swapStamp_)
                    continue;
                touched_[std::size_t(*n)] = swapStamp_;
                int* const first = std::lower_bound(p, pEnd, at);
                int* stop = first;
                std::ptrdiff_t lower = 0;
                for (; stop != pEnd && *stop <= at + 1; ++stop)
                    lower += *stop == at ? 1 : 0;
                int* const split = stop - lower;
                std::fill(first, split, at);
                std::fill(split, stop, at + 1);
            }
        }
    }

    // A level's marks of the pairs to look at, from the pair of its first
    // two nodes; the mark before it is a spare, so a node's left pair can be
    // marked without a test.
    char* dirtyOf(std::size_t level)
    {
        return dirty_[level].data() + 1;
    }

    std::vector<GRNode*> nodes_;
    std::vector<GRDListOb*> cells_;
    std::vector<int> levelOf_;
    std::vector<int> position_;
    std::vector<char> fixed_;
    Side up_;
    Side down_;
    // Where a node's neighbours lie in `up_` and `down_`, side by side.
    struct Ends {
        int upBegin;
        int upEnd;
        int downBegin;
        int downEnd;
    };
    std::vector<Ends> ends_;
    Orders orders_;
    // Every change of a level's order takes a new version; a level's
    // sorted neighbour positions remember the versions they were made from.
    std::vector<std::uint64_t> version_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sortedAt_;
    std::uint64_t clock_ = 0;
    std::vector<long long> tree_;
    std::vector<int> scratch_;
    // A run of a level being sorted by medians, and the places it holds.
    struct Keyed {
        double key;
        int id;
        int turn;
    };
    std::vector<Keyed> keyed_;
    std::vector<std::size_t> slots_;
    // Within the swap passes, by level, the neighbour pairs that may swap:
    // a pair found to stay is looked at again only after a swap nearby.
    std::vector<std::vector<char>> dirty_;
    // The neighbour places of the level being sifted, and what a sifted
    // node gains in passing the nodes of its run up to each.
    Places above_;
    Places below_;
    // Where the run of movable nodes holding each place of that level
    // starts and ends.
    std::vector<std::size_t> runStart_;
    std::vector<std::size_t> runEnd_;
    // Marks the neighbours a swap has seen to.
    std::vector<std::uint64_t> touched_;
    std::uint64_t swapStamp_ = 0;
};

// The search keeps the best orders seen and spends a budget of rounds that
// shrinks as the digraph grows, so large digraphs get a few rounds and small
// ones many.
class Search {
public:
    explicit Search(LevelOrders& model)
        : model_(model)
        , rounds_(std::clamp<long>(
              roundWork / std::max<long>(long(model.size()), 1), minimumRounds, maximumRounds))
        , reach_(model.siftingWork() <= siftingBudget
                  ? model.size()
                  : std::max<std::size_t>(smallestReach, std::size_t(siftingBudget) / (2 * model.size())))
    {
        model_.swapPasses(false);
        best_ = {model_.orders(), model_.crossings()};
    }

    const LevelOrders::Orders& best() const { return best_.orders; }

    void run()
    {
        // Medians move many nodes at once, sifting one node far; each
        // finds what the other leaves, so they take turns while either
        // gains.
        for (long had = -1; had != best_.crossings && more();) {
            had = best_.crossings;
            model_.orders(best_.orders);
            medianRounds(idleRounds);
            model_.orders(best_.orders);
            siftRounds();
        }
        // What budget is left shakes the best orders and searches again: a
        // few windows of levels are reversed at random (a fixed seed, so
        // every run finds the same) and the medians and sifting start over.
        std::mt19937 random(1);
        for (long restart = 0; restart < maximumRestarts && more() && model_.size() <= largestRestarted;
             ++restart) {
            model_.orders(best_.orders);
            model_.shake(random);
            medianRounds(idleRestartRounds);
            model_.orders(best_.orders);
            siftRounds();
        }
        // A digraph whose budget the medians spent still gets a sifting
        // round: it keeps only what it gains.
        if (!sifted_ && best_.crossings > 0) {
            model_.orders(best_.orders);
            rounds_ = 1;
            siftRounds();
        }
    }

private:
    bool more() const { return rounds_ > 0 && best_.crossings > 0; }

    // Alternating median sweeps, each followed by swap passes. An order as
    // good as the best is taken too, so that the search goes on from it;
    // only a clear gain resets the count of idle rounds, and `patience` of
    // them end the run.
    void medianRounds(int patience)
    {
        for (int round = 0, idle = 0; idle < patience && more(); ++round, --rounds_) {
            const bool flip = round % 4 < 2;
            const long long now = step(round % 4, [&] {
                model_.medianSweep(round % 2 == 0, flip);
                model_.swapPasses(!flip);
            });
            ++idle;
            if (now <= best_.crossings) {
                if (now * 1000 < best_.crossings * 995)
                    idle = 0;
                best_.take(model_.orders(), now);
            }
        }
    }

    // Sifting rounds while they gain.
    void siftRounds()
    {
        for (long long last = -1; more(); --rounds_) {
            sifted_ = true;
            const long long now = step(siftStep, [&] {
                model_.sift(reach_);
                model_.swapPasses(false);
            });
            if (now < best_.crossings)
                best_.take(model_.orders(), now);
            if (last >= 0 && now >= last)
                break;
            last = now;
        }
    }

    // A round's outcome depends only on its kind and the orders it starts
    // from, and the search comes back to the same orders often: a median
    // sweep sets each level from its neighbours and forgets most of what a
    // shake or a sifting changed. A round met before is looked up, and the
    // search goes exactly as if it had been made again.
    static constexpr int siftStep = 4;
    static constexpr std::size_t keptIds = 8'000'000;

    template <typename Make> long long step(int kind, Make make)
    {
        const LevelOrders::Orders& from = model_.orders();
        std::uint64_t key = 0x9e3779b97f4a7c15ull * std::uint64_t(kind + 1);
        for (const std::vector<int>& order : from) {
            for (const int id : order)
                key = (key ^ std::uint64_t(id)) * 0x100000001b3ull;
            key = (key ^ 0xffffffffull) * 0x100000001b3ull;
        }
        const auto [first, last] = seen_.equal_range(key);
        for (auto it = first; it != last; ++it) {
            const Step& known = steps_[it->second];
            if (known.kind == kind && known.from == from) {
                model_.orders(known.to);
                return known.crossings;
            }
        }
        // Only so many rounds are kept: a huge digraph makes few, and seldom
        // the same.
        const bool keep = kept_ + 2 * model_.size() <= keptIds;
        LevelOrders::Orders before = keep ? from : LevelOrders::Orders();
        make();
        const long long now = model_.crossings();
        if (keep) {
            kept_ += 2 * model_.size();
            seen_.emplace(key, steps_.size());
            steps_.push_back({kind, std::move(before), model_.orders(), now});
        }
        return now;
    }

    struct Step {
        int kind;
        LevelOrders::Orders from;
        LevelOrders::Orders to;
        long long crossings;
    };

    struct Best {
        LevelOrders::Orders orders;
        long long crossings = 0;

        // Copies into the arrays already held.
        void take(const LevelOrders::Orders& now, long long count)
        {
            orders = now;
            crossings = count;
        }
    };

    LevelOrders& model_;
    long rounds_;
    // How far sifting moves a node.
    std::size_t reach_;
    bool sifted_ = false;
    Best best_;
    std::vector<Step> steps_;
    std::size_t kept_ = 0;
    std::unordered_multimap<std::uint64_t, std::size_t> seen_;
};

// What a level looked like before the refined order was put in, so that an
// order that counts no better can be taken back exactly.
struct NodePlace {
    long coreX;
    long frameX;
    int barycenters[3];
};

} // namespace

void GRHDigraph::refineLevelOrders(bool search)
{
    GRDList* levels = pHLevelDList();
    if (levels->itemsInDList() < 2)
        return;
    const long before = numberOfCrossings();
    if (before == 0)
        return;
    LevelOrders model(*levels);
    const LevelOrders::Orders start = model.orders();
    Search refinement(model);
    if (search)
        refinement.run();
    const LevelOrders::Orders& best = refinement.best();
    if (best == start)
        return;

    // Each level takes its new order into the places its nodes held, so the
    // positions follow the order and the level keeps its extent.
    std::vector<std::vector<NodePlace>> saved;
    std::size_t index = 0;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*levels)) {
        const std::vector<int>& order = best[index];
        const std::vector<int>& old = start[index++];
        saved.emplace_back();
        std::vector<long> places;
        for (int id : old) {
            GRNode* node = static_cast<GRNode*>(model.cell(id)->pObject());
            GRHNode* view = grh::viewOf(node);
            saved.back().push_back({node->pRect()->x(), view->pFrame()->x(),
                {view->barycenter(0), view->barycenter(1), view->barycenter(2)}});
            places.push_back(node->pRect()->x());
        }
        if (order == old)
            continue;
        std::sort(places.begin(), places.end());
        GRDList* list = level->pHNodeDList();
        for (int id : old)
            list->removeFromDList(model.cell(id));
        GRDListOb* after = nullptr;
        for (std::size_t i = 0; i < order.size(); ++i) {
            after = list->insertIntoDList(after, model.cell(order[i]));
            GRHNode* view = grh::viewOf(static_cast<GRNode*>(after->pObject()));
            for (int d = 0; d < 3; ++d)
                view->barycenter(d, static_cast<int>(places[i]));
        }
        level->positionByBarycenters(0);
    }
    if (numberOfCrossings() < before)
        return;

    // Positions can tie where orders differ; the schedule's order stands.
    index = 0;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*levels)) {
        const std::vector<int>& old = start[index];
        const std::vector<NodePlace>& places = saved[index++];
        GRDList* list = level->pHNodeDList();
        for (GRDListOb* cell : GRDListCells(*list))
            list->removeFromDList(cell);
        GRDListOb* after = nullptr;
        for (std::size_t i = 0; i < old.size(); ++i) {
            after = list->insertIntoDList(after, model.cell(old[i]));
            GRNode* node = static_cast<GRNode*>(after->pObject());
            GRHNode* view = grh::viewOf(node);
            node->pRect()->x(places[i].coreX);
            view->pFrame()->x(places[i].frameX);
            for (int d = 0; d < 3; ++d)
                view->barycenter(d, places[i].barycenters[d]);
        }
        level->crossingsChanged();
    }
}
