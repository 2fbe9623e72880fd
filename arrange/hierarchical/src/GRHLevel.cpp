/*
 * Keeps one level of a layered drawing: a list of node cells in left-to-right order, with running
 * totals of sizes and constraints that insertion and removal keep in step. A layout pass computes
 * barycentres, gives orphans one derived from their neighbours, then turns barycentres into x
 * positions by merging runs of nodes whose wished places overlap. Sorting relinks the same cells
 * in barycentre order. Changes to membership, order or position take a fresh stamp, and the x
 * index and crossing count are trusted while their recorded stamps still match. The crossing count
 * also records the next level's stamp, since it reads the x of edge targets.
 */
#include "gr/hierarchical/GRHLevel.h"

#include "GRHViews.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHSort.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHLevel.h"

#include <algorithm>
#include <vector>

using grh::highHalf;
using grh::lowHalf;
using grh::nodeOf;
using grh::viewAt;
using grh::viewOf;

namespace {

GRHClump* clumpOf(GRDListOb* cell)
{
    // The cast is unchecked, so the cell must come from the clump list; cells of the node list
    // hold nodes.
    return static_cast<GRHClump*>(cell->pObject());
}

const GRHConstraint* constraintOf(GRHNode* view)
{
    return static_cast<const GRHConstraint*>(view->pQueryConstraint());
}

bool perpendicularFixed(GRHNode* view)
{
    const GRHConstraint* constraint = constraintOf(view);
    // A view without a constraint counts as free to move.
    return constraint && constraint->perpendicularToFlowConstrained();
}

// Stamps are unique over all levels, so a level made where a discarded one
// was never passes for it.
std::uint64_t newStamp()
{
    // Counting starts at 1, which leaves 0 free to mean that an index is outdated or that there is
    // no next level.
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace

GRHLevel::GRHLevel(GRHDigraph* digraph)
    : stamp_(newStamp())
    , constraint_(std::make_unique<GRHConstraint>(digraph ? digraph->pDigraph() : nullptr))
    , digraph_(digraph)
{
}

GRHLevel::GRHLevel(const GRHLevel& other)
    : GRObject()
    , stamp_(newStamp())
    , constraint_(std::make_unique<GRHConstraint>(other.digraph_ ? other.digraph_->pDigraph() : nullptr))
{
    // This replaces the fresh stamp with that of the other level. Neither the node list nor the
    // clumps are copied here.
    GRHLevelmemberCopy(other);
}

GR_ASSIGN_DEFINE(GRHLevel);

GRHLevel::~GRHLevel()
{
    for (GRDListOb* cell : GRDListCells(nodes_)) {
        GRHNode* view = viewAt(cell);
        // A node that has since joined another level points there, and that pointer must survive
        // the end of this level.
        if (view->pHLevel() == this)
            view->pHLevel(nullptr);
    }
    deleteHClumps();
}

void GRHLevel::GRHLevelmemberCopy(const GRHLevel& other)
{
    if (&other == this)
        return;
    number_ = other.number_;
    crossings_ = other.crossings_;
    stamp_ = other.stamp_;
    countedStamp_ = other.countedStamp_;
    countedNextStamp_ = other.countedNextStamp_;
    // The index and the member array hold pointers to the cells of one particular list, so they
    // are emptied instead of copied. Zeroing the index stamp matters because the stamp just taken
    // over could otherwise make an old index look current.
    xIndex_.clear();
    xIndexStamp_ = 0;
    unsortedStamp_ = 0;
    members_.clear();
    membersStamp_ = 0;
    parallelConstrained_ = other.parallelConstrained_;
    perpendicularConstrained_ = other.perpendicularConstrained_;
    solidWidthFrame_ = other.solidWidthFrame_;
    bounds_ = other.bounds_;
    topFrame_ = other.topFrame_;
    bottomFrame_ = other.bottomFrame_;
    frame_ = other.frame_;
    *constraint_ = *other.constraint_;
    digraph_ = other.digraph_;
    offset_ = other.offset_;
}

GRHDigraph* GRHLevel::pHDigraph(GRHDigraph* digraph)
{
    // The number is read under the old offset and set again after the offset has changed, so the
    // value is carried over to the new digraph.
    const int value = number();
    digraph_ = digraph;
    offset_ = digraph ? digraph->pLevelNumberOffset() : nullptr;
    number(value);
    return digraph_;
}

GRDListOb* GRHLevel::pHLevelDListOb() const
{
    return levelCell_;
}

// ---- Membership ----

GRDListOb* GRHLevel::insertNode(GRDListOb* after, GRDListOb* cell)
{
    if (!cell)
        return nullptr;
    GRNode* node = nodeOf(cell);
    GRHNode* view = viewOf(node);
    // A node sits in one level at a time, so it leaves its old one first, which may be this same
    // level. Its old cell is freed unless the caller is inserting that very cell again.
    if (GRHLevel* old = view->pHLevel()) {
        GRDListOb* oldCell = view->findHLevelDListOb();
        if (oldCell) {
            // The wished predecessor may be the cell about to be unlinked and perhaps deleted;
            // stepping back one cell keeps the place in the list valid. A null predecessor means
            // the front.
            if (old == this && after == oldCell)
                after = oldCell->pPrevDListOb();
            old->removeNode(oldCell);
            if (oldCell != cell)
                delete oldCell;
        }
    }
    // This has to follow the removal above, because removeNode clears the view's level pointer.
    view->pHLevel(this);
    view->pHLevelDListOb(cell);
    discoverNewConstrainedState(static_cast<GRHConstraint*>(view->pQueryConstraint()), 1);
    resizeOnInsert(node);
    nodes_.insertIntoDList(after, cell);
    crossingsChanged();
    return cell;
}

GRDListOb* GRHLevel::insertNode(GRDListOb* after, GRNode* node)
{
    return node ? insertNode(after, new GRDListOb(node)) : nullptr;
}

GRDListOb* GRHLevel::insertNodeByPosition(GRNode* node, GRDListOb* cell)
{
    if (!node)
        return nullptr;
    if (!cell)
        cell = new GRDListOb(node);
    const long x = node->pRect()->x();
    std::size_t slot = 0;
    GRDListOb* after = nullptr;
    // A node already in this level takes the slow path: insertNode would unlink it first, and both
    // the slot and the predecessor found in the index could then be wrong.
    if (viewOf(node)->pHLevel() != this && findInXIndex(x, slot, after)) {
        insertNode(after, cell);
        // insertNode has just taken a new stamp, which would discard the index. Adding the one new
        // entry at its slot and stamping the index again lets a series of insertions go on without
        // rebuilding it.
        xIndex_.insert(xIndex_.begin() + static_cast<std::ptrdiff_t>(slot), XEntry{x, cell, node});
        xIndexStamp_ = stamp_;
        return cell;
    }
    // Read before the insertion, which changes the stamp and would hide what was known.
    const bool knownUnsorted = unsortedStamp_ == stamp_;
    // The walk from the right stops at the first node whose x is not greater, so a node of equal x
    // ends up after its equals, as it does with the index.
    after = nodes_.pLastDListOb();
    while (after && nodeOf(after)->pRect()->x() > x)
        after = after->pPrevDListOb();
    insertNode(after, cell);
    // One more node does not put an unsorted level in order.
    if (knownUnsorted)
        unsortedStamp_ = stamp_;
    return cell;
}

// A level whose nodes lie in the order of their x, as level building and
// bend placement leave it, finds a node's place by a binary search; the
// index of x values lives until the level changes.
bool GRHLevel::findInXIndex(long x, std::size_t& slot, GRDListOb*& after)
{
    if (xIndexStamp_ != stamp_) {
        xIndex_.clear();
        if (unsortedStamp_ == stamp_)
            return false;
        for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            GRNode* node = nodeOf(cell);
            const long cellX = node->pRect()->x();
            // One descending pair is enough to give up. The level is remembered as unsorted under
            // this stamp, so later calls do not scan it again.
            if (!xIndex_.empty() && cellX < xIndex_.back().x) {
                xIndex_.clear();
                unsortedStamp_ = stamp_;
                return false;
            }
            xIndex_.push_back({cellX, cell, node});
        }
        xIndexStamp_ = stamp_;
    }
    // The first entry greater than x marks the slot. With x values 10, 20, 20, 30 and a new x of
    // 20, the slot is 3 and the predecessor is the second 20; with x 5 the slot is 0 and the
    // predecessor null.
    const auto found = std::upper_bound(
        xIndex_.begin(), xIndex_.end(), x, [](long value, const XEntry& entry) { return value < entry.x; });
    slot = static_cast<std::size_t>(found - xIndex_.begin());
    after = slot ? xIndex_[slot - 1].cell : nullptr;
    // A node moved by hand since the index was made must not mislead it: the
    // neighbours of the place are checked as they are now.
    if ((after && xIndex_[slot - 1].node->pRect()->x() > x)
        || (slot < xIndex_.size() && xIndex_[slot].node->pRect()->x() <= x)) {
        // No level has stamp 0, so the next call builds the index anew from the current positions.
        xIndexStamp_ = 0;
        return false;
    }
    return true;
}

// Unlinks the cell without freeing it; the caller gets it back and decides whether to delete or
// reuse it. Sizes and constraint counts are reduced with the node's values as they are now, not as
// they were on insertion.
GRDListOb* GRHLevel::removeNode(GRDListOb* cell)
{
    if (!cell)
        return nullptr;
    GRNode* node = nodeOf(cell);
    GRHNode* view = viewOf(node);
    nodes_.removeFromDList(cell);
    resizeOnRemove(node);
    if (view->pHLevel() == this)
        view->pHLevel(nullptr);
    discoverNewConstrainedState(static_cast<GRHConstraint*>(view->pQueryConstraint()), 0);
    crossingsChanged();
    return cell;
}

// Widths add up while the height is a maximum, so a node taken away later can be subtracted from
// the widths but may force a new search for the height.
void GRHLevel::resizeOnInsert(GRNode* node)
{
    GRHNode* view = viewOf(node);
    if (view->isDummyNode())
        return;
    const GRRect* rect = node->pRect();
    bounds_.width(bounds_.width() + rect->width());
    if (rect->height() > bounds_.height())
        bounds_.height(rect->height());
    solidWidthFrame_.width(solidWidthFrame_.width() + view->pFrame()->width());
}

// Dummy nodes never added to the sizes, so they take nothing away either.
void GRHLevel::resizeOnRemove(GRNode* node)
{
    GRHNode* view = viewOf(node);
    if (view->isDummyNode())
        return;
    const GRRect* rect = node->pRect();
    // A node may have grown since it was inserted, so the totals are held at 0 instead of going
    // negative.
    bounds_.width(std::max(0L, bounds_.width() - rect->width()));
    solidWidthFrame_.width(std::max(0L, solidWidthFrame_.width() - view->pFrame()->width()));
    // Only a node as high as the level can have set its height. With heights 30, 50 and 50,
    // removing the 30 ends here, while removing a 50 leads to the scan below, which finds the
    // other 50.
    if (rect->height() < bounds_.height())
        return;
    long height = 0;
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        if (nodeOf(cell) != node && !viewAt(cell)->isDummyNode())
            height = std::max(height, nodeOf(cell)->pRect()->height());
    bounds_.height(height);
}

// Counts the constrained nodes for each direction, so that the level's own constraint is told of a
// release only when the last such node leaves. With two nodes constrained in parallel, the first
// removal takes the count from 2 to 1 and changes nothing else; the second reaches 0. The values
// -5 and -3 are the bitwise complements of the 4 and 2 passed on insertion.
void GRHLevel::discoverNewConstrainedState(GRHConstraint* constraint, int inserting)
{
    if (!constraint)
        return;
    const bool perpendicular = constraint->perpendicularToFlowConstrained();
    const bool parallel = constraint->parallelToFlowConstrained();
    if (inserting) {
        if (perpendicular) {
            ++perpendicularConstrained_;
            constraint_->setConstrained(4);
        }
        if (parallel) {
            ++parallelConstrained_;
            constraint_->setConstrained(2);
        }
        return;
    }
    if (perpendicular && perpendicularConstrained_ > 0 && --perpendicularConstrained_ == 0)
        constraint_->setConstrained(-5);
    if (parallel && parallelConstrained_ > 0 && --parallelConstrained_ == 0)
        constraint_->setConstrained(-3);
}

void GRHLevel::touchedInHLevelAllNodes(int on)
{
    for (GRDListOb* cell : GRDListCells(nodes_))
        viewAt(cell)->touchedInHLevel(on);
}

// ---- Barycentres and order ----

const std::vector<GRHLevel::Member>& GRHLevel::members()
{
    // The array is tied to the stamp of the list itself, not of the level, so relinking cells
    // outdates it even before the level takes a new stamp. A reference obtained earlier sees its
    // contents replaced on a rebuild.
    if (membersStamp_ != nodes_.stamp()) {
        members_.clear();
        for (GRDListOb* cell : GRDListCells(nodes_)) {
            GRNode* node = nodeOf(cell);
            members_.push_back({cell, node, viewOf(node)});
        }
        membersStamp_ = nodes_.stamp();
    }
    return members_;
}

void GRHLevel::markNodesNeedRecalculation(int on)
{
    for (const Member& member : members())
        member.view->needsRecalculation(on);
}

// Seeds all three barycentres of a view from its node's x, cut to an int. In an incremental
// layout, nodes without in-edges or without out-edges are also marked as needing no recalculation,
// whether or not they were seeded here.
void GRHLevel::initializeBarycentersByPosition(int onlyTreeBalanced)
{
    GRHTailor* tailor = digraph_ ? digraph_->pHTailor() : nullptr;
    const bool incremental = tailor && tailor->incrementalLayout();
    for (const Member& member : members()) {
        GRNode* node = member.node;
        GRHNode* view = member.view;
        if (!onlyTreeBalanced || view->treeBalanced())
            for (int d = 0; d < 3; ++d)
                view->barycenter(d, static_cast<int>(node->pRect()->x()));
        if (incremental && (node->inDegree() == 0 || node->outDegree() == 0))
            view->needsRecalculation(0);
    }
}

// Computes every view and answers nonzero if at least one of them is still marked for
// recalculation afterwards.
int GRHLevel::computeBarycenter(int d, int usePorts, int o)
{
    int marked = 0;
    for (const Member& member : members()) {
        GRHNode* view = member.view;
        view->computeBarycenter(d, usePorts, o);
        marked = marked || view->needsRecalculation();
    }
    return marked;
}

// An orphan has no in-edges for direction 0, or no out-edges for direction 2, and so nothing on
// that side to average. It is put beside a node that does have such edges and shares a child or
// parent with it. Other directions are left alone.
void GRHLevel::adjustOrphanBarycenter(int d)
{
    if (d != 0 && d != 2)
        return;
    auto hasNeighbor = [d](GRNode* node) { return d == 0 ? node->inDegree() > 0 : node->outDegree() > 0; };
    auto shares = [d](GRNode* orphan, GRNode* node) {
        return d == 0 ? orphan->connectsToSameChildAs(node) : orphan->connectsToSameParentAs(node);
    };
    // A walk ends at a node that has neighbours of its own or is fixed across the flow, so it does
    // not pass beyond either.
    auto stops
        = [&](GRDListOb* cell) { return perpendicularFixed(viewAt(cell)) || hasNeighbor(nodeOf(cell)); };
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRNode* node = nodeOf(cell);
        if (!hasNeighbor(node))
            continue;
        // Going outwards, each orphan takes its barycentre from the cell next to it, so a chain of
        // them lines up frame against frame. Next to a barycentre of 100 with width 40, an orphan
        // of width 20 gets 100 - 20 - 10 = 70. An orphan between two suitable nodes is set from
        // the left one first and then again from the right one.
        for (GRDListOb* m = cell->pPrevDListOb(); m && !stops(m); m = m->pPrevDListOb()) {
            if (!shares(nodeOf(m), node))
                continue;
            GRHNode* view = viewAt(m);
            GRHNode* right = viewAt(m->pNextDListOb());
            view->barycenter(d,
                static_cast<int>(right->barycenter(d) - lowHalf(right->pFrame()->width())
                    - highHalf(view->pFrame()->width())));
            if (d == 0)
                view->needsRecalculation(0);
        }
        for (GRDListOb* m = cell->pNextDListOb(); m && !stops(m); m = m->pNextDListOb()) {
            if (!shares(nodeOf(m), node))
                continue;
            GRHNode* view = viewAt(m);
            GRHNode* left = viewAt(m->pPrevDListOb());
            view->barycenter(d,
                static_cast<int>(left->barycenter(d) + highHalf(left->pFrame()->width())
                    + lowHalf(view->pFrame()->width())));
        }
    }
}

// The stable order of the barycentre list sort (GRBaryDListQS), and its
// answer, from an array of the keys: the sweeps sort every level many times.
int GRHLevel::sortByBarycenters(int d)
{
    // An unknown direction sorts as 1, which has no opposite and so no tie-breaker. For 0 and 2
    // the opposite barycentre decides between equal keys: pairs (50, 30) and (50, 10) change
    // places, while fully equal pairs keep their order.
    const int primary = d < 0 || d > 2 ? 1 : d;
    struct Keyed {
        int key;
        int tie;
        int at;
    };
    std::vector<Keyed> keyed;
    const std::vector<Member>& inOrder = members();
    keyed.reserve(inOrder.size());
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        const GRHNode* view = inOrder[i].view;
        keyed.push_back({view->barycenter(primary), primary == 1 ? 0 : view->barycenter(2 - primary),
            static_cast<int>(i)});
    }
    const auto before
        = [](const Keyed& a, const Keyed& b) { return a.key < b.key || (a.key == b.key && a.tie < b.tie); };
    // Returning before anything is relinked keeps the level's stamp, and with it a crossing count
    // already made.
    if (std::is_sorted(keyed.begin(), keyed.end(), before))
        return 0;
    std::stable_sort(keyed.begin(), keyed.end(), before);
    std::vector<Member> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& k : keyed)
        sorted.push_back(inOrder[std::size_t(k.at)]);
    // The existing cells are unlinked and linked again, not replaced, so the cell pointers kept by
    // the views stay good.
    for (const Member& member : sorted)
        nodes_.removeFromDList(member.cell);
    GRDListOb* after = nullptr;
    for (const Member& member : sorted)
        after = nodes_.insertIntoDList(after, member.cell);
    // Relinking has changed the list's stamp, but the sorted array already matches the new order
    // and is adopted under that stamp. The reference inOrder names this same array and must not be
    // relied on for the old order from here on.
    members_ = std::move(sorted);
    membersStamp_ = nodes_.stamp();
    crossingsChanged();
    return 1;
}

void GRHLevel::computeAndPosition(int d)
{
    // The order of the three steps matters: orphans lean on barycentres computed just before, and
    // positioning needs those of all nodes. Without a tailor, ports are not used.
    GRHTailor* tailor = digraph_ ? digraph_->pHTailor() : nullptr;
    computeBarycenter(d, tailor ? tailor->usePorts() : 0, -1);
    adjustOrphanBarycenter(d);
    positionByBarycenters(d);
}

// ---- Clumps ----

void GRHLevel::positionByBarycenters(int d)
{
    if (clumps_.itemsInDList() == 0) {
        positionByRuns(d);
    } else {
        formInitialHClumps(d);
        mergeOverlappingHClumps(d);
        positionHClumps(d);
        deleteHClumps();
    }
    crossingsChanged();
}

// What the clump steps below leave, with the clumps as runs of the level's
// nodes in arrays instead of objects made and deleted on every pass: a run
// is known by its last node's place, which is the clump's rank, and the
// merges happen in the same order with the same integer arithmetic.
void GRHLevel::positionByRuns(int d)
{
    std::vector<GRHNode*> views;
    for (const Member& member : members())
        views.push_back(member.view);
    const std::size_t n = views.size();
    // The mass centre is the mean distance from the run's left edge to its nodes' centres, and
    // sumMasses is the total of those distances. The barycentre is the mean over the nodes. The
    // links prev and next are ranks, with -1 at either end.
    struct Run {
        long long count;
        long width;
        long massCenter;
        long sumMasses;
        int barycenter;
        long first;
        long prev;
        long next;
        bool alive;
    };
    std::vector<Run> runs(n);
    for (std::size_t i = 0; i < n; ++i) {
        const long width = views[i]->pFrame()->width();
        const long mass = lowHalf(width);
        runs[i] = {1, width, mass, mass, views[i]->barycenter(d), static_cast<long>(i),
            static_cast<long>(i) - 1, i + 1 < n ? static_cast<long>(i) + 1 : -1, true};
    }
    // The right run survives, so its rank stays that of its last node. Take widths 40 and 20 with
    // barycentres 100 and 110: the left run wants to end at 120, the right one to begin at 100, so
    // they merge. The result has barycentre 105, width 60, mass sum 20 + 10 + 40 = 70 and mass
    // centre 35, and so begins at 70. Runs that merely touch stay apart.
    auto merge = [&](long leftRank, long rightRank) {
        Run& left = runs[std::size_t(leftRank)];
        Run& right = runs[std::size_t(rightRank)];
        const long long wantedLeft = static_cast<long long>(right.barycenter) - right.massCenter;
        const long long wantedRight = static_cast<long long>(left.barycenter) - left.massCenter + left.width;
        if (!(wantedLeft < wantedRight))
            return false;
        const long long a = left.count;
        const long long b = right.count;
        right.barycenter = static_cast<int>((a * left.barycenter + b * right.barycenter) / (a + b));
        // Each node of the right run now lies the left run's width further from the common left
        // edge, hence the product with the right count.
        right.sumMasses = static_cast<long>(left.sumMasses + right.sumMasses + b * left.width);
        right.width = left.width + right.width;
        right.massCenter = static_cast<long>(right.sumMasses / (a + b));
        right.count = a + b;
        right.first = left.first;
        right.prev = left.prev;
        if (left.prev >= 0)
            runs[std::size_t(left.prev)].next = rightRank;
        left.alive = false;
        return true;
    };
    std::vector<long> starts;
    for (std::size_t i = 1; i < n; ++i)
        starts.push_back(static_cast<long>(i));
    std::vector<long> made;
    while (!starts.empty()) {
        made.clear();
        long scanned = -1;
        // Starts at or below the last rank examined were already covered by the inner loop, and
        // dead runs have been absorbed by a neighbour to their right.
        for (const long start : starts) {
            if (start <= scanned || !runs[std::size_t(start)].alive)
                continue;
            for (long right = start; right >= 0 && runs[std::size_t(right)].prev >= 0;) {
                const long leftRank = runs[std::size_t(right)].prev;
                scanned = right;
                if (!merge(leftRank, right))
                    break;
                // A run that was made in this pass and absorbed at once must not be looked at
                // again. If 0 merges into 1 and 1 then into 2, the list holds just 2.
                if (!made.empty() && made.back() == leftRank)
                    made.pop_back();
                made.push_back(right);
                right = runs[std::size_t(right)].next;
            }
        }
        starts.swap(made);
    }
    long rank = -1;
    if (n) {
        // The last node's run is never the left partner of a merge, so it is certain to be alive;
        // following prev from it leads to the leftmost run.
        rank = static_cast<long>(n) - 1;
        while (runs[std::size_t(rank)].prev >= 0)
            rank = runs[std::size_t(rank)].prev;
    }
    for (; rank >= 0; rank = runs[std::size_t(rank)].next) {
        const Run& run = runs[std::size_t(rank)];
        // The barycentre less the mass centre is the run's left edge. From there the frames are
        // set edge to edge, with x being a frame's centre, so the 70 of the example above gives
        // centres 90 and 120, whose mean is the barycentre 105.
        long x = run.barycenter - run.massCenter;
        for (long i = run.first; i <= rank; ++i) {
            GRHNode* view = views[std::size_t(i)];
            GRRect* frame = view->pFrame();
            frame->x(x + lowHalf(frame->width()));
            view->positionWithinFrame();
            x = frame->right();
        }
    }
}

// A clump keeps its own cell of the clump list where a node view keeps its
// cell of a level, so a merge unlinks it without a search.
void GRHLevel::formInitialHClumps(int d)
{
    // Each node starts as a clump of its own, with a copy of the view's frame, so that widening a
    // merged clump leaves the views' frames unchanged.
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRHNode* view = viewAt(cell);
        auto* clump = new GRHClump;
        clump->pNodeDList()->addIntoDList(nullptr, nodeOf(cell));
        *clump->pFrame() = *view->pFrame();
        clump->barycenter(d, view->barycenter(d));
        clump->massCenter(lowHalf(view->pFrame()->width()));
        clump->sumMasses(clump->massCenter());
        clump->pHLevelDListOb(clumps_.addIntoDList(clumps_.pLastDListOb(), clump));
    }
}

// Passes over the clump list, left to right, each merged clump meeting its
// right neighbour next, until a pass merges nothing. A pair that did not
// overlap stays apart until one of its clumps changes, so after the first
// pass only the pairs ending in a clump the pass before made are looked at,
// in the same order: the merges are those of full passes, without the
// quadratic number of looks.
void GRHLevel::mergeOverlappingHClumps(int d)
{
    std::vector<GRDListOb*> cellOfRank;
    std::vector<long> starts;
    for (GRDListOb* cell = clumps_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        // Ranks are list positions at the start and are not renumbered by merges. The first clump
        // has no left neighbour and so starts no pair.
        clumpOf(cell)->rank(static_cast<long>(cellOfRank.size()));
        if (cell->pPrevDListOb())
            starts.push_back(clumpOf(cell)->rank());
        cellOfRank.push_back(cell);
    }
    std::vector<long> made;
    while (!starts.empty()) {
        made.clear();
        long scanned = -1;
        for (const long start : starts) {
            if (start <= scanned || !cellOfRank[static_cast<std::size_t>(start)])
                continue;
            for (GRDListOb* right = cellOfRank[static_cast<std::size_t>(start)];
                 right && right->pPrevDListOb();) {
                GRHClump* left = clumpOf(right->pPrevDListOb());
                GRHClump* survivor = clumpOf(right);
                // Read now because a successful merge deletes the left clump. Its entry in
                // cellOfRank is then set to null, so a later start does not reach a freed cell.
                const long leftRank = left->rank();
                scanned = survivor->rank();
                if (!mergeTwoAdjacentClumps(left, survivor, d))
                    break;
                cellOfRank[static_cast<std::size_t>(leftRank)] = nullptr;
                if (!made.empty() && made.back() == leftRank)
                    made.pop_back();
                made.push_back(survivor->rank());
                right = right->pNextDListOb();
            }
        }
        starts.swap(made);
    }
}

int GRHLevel::clumpsOverlap(GRHClump* left, GRHClump* right, int d)
{
    // The wider type keeps the sums from overflowing where long has only 32 bits.
    const long long wantedLeft = static_cast<long long>(right->barycenter(d)) - right->massCenter();
    const long long wantedRight
        = static_cast<long long>(left->barycenter(d)) - left->massCenter() + left->pFrame()->width();
    return wantedLeft < wantedRight;
}

int GRHLevel::mergeTwoAdjacentClumps(GRHClump* left, GRHClump* right, int d)
{
    // On success the left clump and its cell are deleted and the caller must drop both pointers;
    // on 0 both clumps are unchanged.
    if (!left || !right || !clumpsOverlap(left, right, d))
        return 0;
    // Both counts are taken before the node lists are joined, since they weight the barycentres
    // and the shift of the right clump's masses.
    const long long a = left->pNodeDList()->itemsInDList();
    const long long b = right->pNodeDList()->itemsInDList();
    right->barycenter(d, static_cast<int>((a * left->barycenter(d) + b * right->barycenter(d)) / (a + b)));
    right->sumMasses(static_cast<long>(left->sumMasses() + right->sumMasses() + b * left->pFrame()->width()));
    right->pFrame()->width(left->pFrame()->width() + right->pFrame()->width());
    right->massCenter(static_cast<long>(right->sumMasses() / (a + b)));
    right->pNodeDList()->moveDList(nullptr, left->pNodeDList());
    GRDListOb* cell = left->pHLevelDListOb();
    // The remembered cell is used only if it still holds this clump; otherwise the list is
    // searched.
    if (!cell || cell->pObject() != left)
        cell = clumps_.searchDList(left);
    if (cell)
        delete clumps_.removeFromDList(cell);
    delete left;
    return 1;
}

void GRHLevel::positionHClumps(int d)
{
    for (GRDListOb* cell : GRDListCells(clumps_))
        clumpOf(cell)->position(d);
}

void GRHLevel::deleteHClumps()
{
    clumps_.deepDeleteAllFromDList();
}

// ---- Crossings ----

// The pairs of out-edges of two different nodes whose targets lie in the
// opposite order, counted with a Fenwick tree over the target abscissae:
// O(E log E) for E out-edges.
long GRHLevel::numberOfCrossings()
{
    // The cached count needs both stamps to match, because moving nodes in the next level changes
    // crossings without touching this one.
    GRHLevel* next = grh::queryNextLevel(this);
    if (crossings_.upToDate() && countedStamp_ == stamp_ && countedNextStamp_ == (next ? next->stamp_ : 0))
        return crossings_.variable();
    long long count = 0;
    if (nodes_.itemsInDList() >= 2) {
        std::vector<long> xs;
        // Target positions are stored node after node, so a node's outDegree() entries form one
        // block that the counting loop below finds by adding up degrees.
        const std::vector<Member>& inOrder = members();
        for (const Member& member : inOrder)
            for (GREdge* edge : GRDListObjects<GREdge>(*member.node->pOutEdgeDList()))
                xs.push_back(edge->pToNode()->pRect()->x());
        std::vector<long> sorted = xs;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        std::vector<long long> tree(sorted.size() + 1, 0);
        // Ranks begin at 1, since a Fenwick tree has no use for index 0. The expression k & (~k +
        // 1) below is the lowest set bit: a sum from 6 visits 6, then 4, then stops.
        auto rank = [&](long x) {
            return static_cast<std::size_t>(
                       std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin())
                + 1;
        };
        long long inserted = 0;
        std::size_t next = 0;
        for (const Member& member : inOrder) {
            const std::size_t first = next;
            const std::size_t end = first + static_cast<std::size_t>(member.node->outDegree());
            // Each edge crosses the edges of earlier nodes that end strictly to its right. If
            // earlier edges end at 10 and 30 and this one at 20, two are inserted and one is not
            // greater, which adds 1. Equal targets do not cross.
            for (std::size_t i = first; i < end; ++i) {
                long long notGreater = 0;
                for (std::size_t k = rank(xs[i]); k > 0; k -= k & (~k + 1))
                    notGreater += tree[k];
                count += inserted - notGreater;
            }
            // A node's own edges enter the tree only after all of them have been counted, so edges
            // leaving the same node never count against each other.
            for (std::size_t i = first; i < end; ++i) {
                for (std::size_t k = rank(xs[i]); k < tree.size(); k += k & (~k + 1))
                    ++tree[k];
                ++inserted;
            }
            next = end;
        }
    }
    numberOfCrossings(static_cast<long>(count));
    return crossings_.variable();
}

void GRHLevel::numberOfCrossings(long count)
{
    GRHLevel* next = grh::queryNextLevel(this);
    // The count is stored with the stamps it belongs to, so a value set from outside also holds
    // until this level or the next one changes.
    crossings_.variable(count);
    crossings_.upToDate(1);
    countedStamp_ = stamp_;
    countedNextStamp_ = next ? next->stamp_ : 0;
}

void GRHLevel::crossingsChanged()
{
    // The new stamp also outdates the count of the level above, which recorded this level's old
    // one.
    stamp_ = newStamp();
}

void GRHLevel::sortInEdgesByX()
{
    // The stamp stays as it is: the crossing count does not depend on the order of edges within
    // one node's list.
    GRXInEdgeSort sorter;
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        sorter.qsortDList(nodeOf(cell)->pInEdgeDList());
}

void GRHLevel::sortOutEdgesByX()
{
    GRXOutEdgeSort sorter;
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        sorter.qsortDList(nodeOf(cell)->pOutEdgeDList());
}

// ---- Plain functions ----

extern "C" {

int levelNumber(GRHLevel* level)
{
    // A null level answers 0, just as a level numbered 0 does.
    return level ? level->number() : 0;
}

GRDList* pHNodeDList(GRHLevel* level)
{
    return level ? level->pHNodeDList() : nullptr;
}

GRHLevel* GRHLevelCastDown(void* pointer)
{
    // A cast from void checks and adjusts nothing, so the pointer must have been made from a
    // GRHLevel pointer.
    return static_cast<GRHLevel*>(pointer);
}
}
