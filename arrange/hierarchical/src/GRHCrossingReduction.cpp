/*
 * Reduces edge crossings by sorting the nodes of each level by barycentre, the mean place of their
 * neighbours. A sweep walks away from a start level; it computes a level's barycentres, sorts it
 * if asked and positions it, so that the next level reads fresh places. Direction 0 looks at
 * in-edges, 2 at out-edges and 1 at both. Sweeps turn round and repeat while nodes are left
 * without a value. During a reduction the neighbours come from arrays gathered beforehand, which
 * hold only while the levels' members and the edges stay the same.
 */
#include "GRHBarycenterStep.h"
#include "GRHViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHTailor.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace {

GRHLevel* levelIn(GRDListOb* cell)
{
    return cell ? static_cast<GRHLevel*>(cell->pObject()) : nullptr;
}

// Sweeps alternate until one recomputes nothing, which takes a few sweeps;
// the cap only guards against a level that never settles.
constexpr int maximumSweeps = 64;

// The far ends of every edge of the levels' nodes, gathered once for the
// sweeps of one crossing reduction, which change places and orders but not
// the levels' members or the edges: a sweep reads them from arrays instead
// of following each edge's cells and views.
class SweepNeighbours {
public:
    explicit SweepNeighbours(GRDList& levels)
    {
        // Sized first: growing arrays this large would touch twice the memory.
        std::size_t nodes = 0;
        std::size_t ends = 0;
        for (GRHLevel* level : GRDListObjects<GRHLevel>(levels)) {
            nodes += std::size_t(level->pHNodeDList()->itemsInDList());
            for (GRNode* node : GRDListObjects<GRNode>(*level->pHNodeDList()))
                ends += std::size_t(node->degree());
        }
        nodes_.reserve(nodes);
        ends_.reserve(ends);
        levels_.reserve(std::size_t(levels.itemsInDList()));
        for (GRHLevel* level : GRDListObjects<GRHLevel>(levels)) {
            const std::size_t first = nodes_.size();
            bool flat = false;
            for (GRDListOb* cell : GRDListCells(*level->pHNodeDList())) {
                GRNode* node = grh::nodeOf(cell);
                // A node's far ends lie side by side in ends_, in-edges first, and the entry holds
                // their limits. A node with 2 in-edges and 3 out-edges that starts at 10 gets 10,
                // 12 and 15.
                Node entry{node, grh::viewOf(node), int(ends_.size()), 0, 0};
                // The operator must not cut short: add also stores the far end, so it has to run
                // for each edge even when flat is already true.
                for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
                    flat |= add(edge->pFromNode(), edge, level);
                entry.inEnd = int(ends_.size());
                for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
                    flat |= add(edge->pToNode(), edge, level);
                entry.outEnd = int(ends_.size());
                nodes_.push_back(entry);
            }
            // An edge within a level would make a node's step read a
            // neighbour the same pass changes, in the list's order.
            if (!flat)
                levels_.emplace(level, std::pair{first, nodes_.size()});
        }
    }

    // Computes the barycentres of a level's nodes as GRHLevel does and
    // answers whether any node still needs recalculating; -1 for a level it
    // does not hold.
    int computeBarycenter(GRHLevel* level, int d, int usePorts, int o) const
    {
        const auto found = levels_.find(level);
        if (found == levels_.end())
            return -1;
        if (o == -1)
            o = d;
        if (d < 0 || d > 2 || o < 0 || o > 2)
            return 0;
        int marked = 0;
        const std::span<const Node> nodes(
            nodes_.data() + found->second.first, nodes_.data() + found->second.second);
        for (const Node& node : nodes) {
            const int begin = d == 0 ? node.inBegin : node.inEnd;
            // Direction 1 gets an empty range, so the step gathers nothing new and, with o 1,
            // blends the stored values of sides 0 and 2 by the node's degrees. One in-edge with
            // 100 on side 0 and three out-edges with 200 on side 2 give (3 * 200 + 1 * 100) / 4 =
            // 175.
            const int end = d == 0 ? node.inEnd : d == 2 ? node.outEnd : begin;
            grh::barycenterStep(
                *node.view, *node.node, Walk{ends_.data() + begin, end - begin}, d, usePorts, o);
            // The step leaves a mark standing only on a node that has edges but none on side d,
            // and only when o is not 1.
            marked = marked || node.view->needsRecalculation();
        }
        return marked;
    }

private:
    struct Node {
        GRNode* node;
        GRHNode* view;
        int inBegin;
        int inEnd;
        int outEnd;
    };

    // A node's far ends on one side, as the step walks them: -1 ends it.
    struct Walk {
        const grh::FarEnd* ends;
        int size;
        int first() const { return size > 0 ? 0 : -1; }
        int last() const { return size - 1; }
        int next(int at) const { return at + 1 < size ? at + 1 : -1; }
        static int prev(int at) { return at - 1; }
        static bool valid(int at) { return at >= 0; }
        const grh::FarEnd& at(int at) const { return ends[at]; }
    };

    // Answers whether the far end lies on the same level.
    bool add(GRNode* far, GREdge* edge, GRHLevel* level)
    {
        GRHNode* view = grh::viewOf(far);
        ends_.push_back({far, view, edge});
        return view->pHLevel() == level;
    }

    std::vector<Node> nodes_;
    std::vector<grh::FarEnd> ends_;
    std::unordered_map<GRHLevel*, std::pair<std::size_t, std::size_t>> levels_;
};

// The far ends of the reduction running now, if any.
const SweepNeighbours* sweepNeighbours = nullptr;

// Gathers the far ends for the sweeps of its scope.
class GatheredNeighbours {
public:
    explicit GatheredNeighbours(GRDList& levels)
        : neighbours_(levels)
        , outer_(sweepNeighbours)
    {
        sweepNeighbours = &neighbours_;
    }
    // Putting the outer pointer back lets scopes nest, provided they end in the reverse order of
    // their start.
    ~GatheredNeighbours() { sweepNeighbours = outer_; }
    GatheredNeighbours(const GatheredNeighbours&) = delete;
    GatheredNeighbours& operator=(const GatheredNeighbours&) = delete;

private:
    SweepNeighbours neighbours_;
    const SweepNeighbours* outer_;
};

int computeBarycenterOf(GRHLevel* level, int d, int usePorts, int o)
{
    // A level with an edge inside it is not held in the arrays and answers -1, so it computes for
    // itself.
    const int marked = sweepNeighbours ? sweepNeighbours->computeBarycenter(level, d, usePorts, o) : -1;
    return marked >= 0 ? marked : level->computeBarycenter(d, usePorts, o);
}

} // namespace

void GRHDigraph::minimizeEdgeCrossings()
{
    GRDigraph* digraph = pDigraph();
    // An incremental layout keeps the present order unless the tailor asks for reduction. A single
    // edge has nothing to cross, so that case is left out below.
    const bool keepOrder = pTailor()->incrementalLayout() && !pHTailor()->reduceCrossingsOnIncremental();
    if (digraph && digraph->numberOfEdges() > 1 && !keepOrder) {
        makeEdgesPointDown();
        decreaseEdgeCrossings();
    }
    progress(13);
}

void GRHDigraph::decreaseEdgeCrossings()
{
    if (pExpert()->highQuality()) {
        decreaseEdgeCrossingsHighQuality();
        refineLevelOrders();
    } else {
        decreaseEdgeCrossingsDraftQuality();
        refineLevelOrders(false);
    }
}

void GRHDigraph::decreaseEdgeCrossingsDraftQuality()
{
    const GatheredNeighbours neighbours(*pHLevelDList());
    computeAndPosition(nullptr, 1, 0);
    computeAndPosition(nullptr, 1, 2);
}

void GRHDigraph::decreaseEdgeCrossingsHighQuality()
{
    const GatheredNeighbours neighbours(*pHLevelDList());
    // The answer tells whether any level changed its order. If none did, the count cannot have
    // changed either, and the branches below reuse the previous count instead of counting again.
    auto sweep = [this](int direction) { return computeAndPosition(nullptr, 1, direction) != 0; };
    auto count = [this] { return numberOfCrossings(); };
    // D, U and X: the crossings after the last downward, upward and two-way
    // schedules. Each schedule is tried again only while it promises fewer.
    long down = 0;
    long up = 0;
    sweep(0);
    down = count();
    if (down == 0)
        return;
    if (sweep(2)) {
        up = count();
        if (up == 0)
            return;
        if (sweep(0)) {
            down = count();
            if (down == 0)
                return;
        } else {
            down = up;
        }
    } else {
        up = down;
    }
    // With 12 crossings after the downward schedule and 7 after the upward one, the upward one is
    // tried once more.
    if (down > up) {
        if (sweep(2)) {
            up = count();
            if (up == 0)
                return;
        } else {
            up = down;
        }
    }
    sweep(1);
    const long both = count();
    if (both == 0)
        return;
    // The two-way schedule did worse than the downward one, which was at least as good as the
    // upward one, as with 5 down, 8 up and 9 both. The mirrored case follows below.
    if (both > down && up >= down) {
        if (sweep(2)) {
            if (count() == 0)
                return;
            up = both;
        }
        if (sweep(0)) {
            if (count() == 0)
                return;
            down = both;
        }
        if (down > up)
            sweep(2);
        return;
    }
    if (!(both > up && down >= up))
        return;
    if (!sweep(0) || count() == 0)
        return;
    down = both;
    if (sweep(2)) {
        up = count();
        if (up == 0)
            return;
    } else {
        up = both;
    }
    if (up > down)
        sweep(0);
}

int GRHDigraph::computeAndPosition(GRHLevel* start, int sort, int direction)
{
    const int starting = direction;
    // Both one-sided runs come first, so that sides 0 and 2 have values to blend. The sweeps below
    // then begin with direction 0, while starting stays 1 and remains the value that levels are
    // sorted and positioned by.
    if (direction == 1) {
        computeAndPosition(nullptr, sort, 0);
        computeAndPosition(nullptr, sort, 2);
        direction = 0;
    }
    GRDList* levels = pHLevelDList();
    if (levels->itemsInDList() <= 1) {
        GRHLevel* only = levelIn(levels->pFirstDListOb());
        if (only && sort && only->pHConstraint()->parallelToFlowConstrained())
            only->sortByBarycenters(direction);
        return 0;
    }
    // Every node marked, then every level's barycentres from the positions:
    // one level at a time, while its nodes are at hand.
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*levels)) {
        level->markNodesNeedRecalculation(1);
        level->initializeBarycentersByPosition(0);
    }
    if (!start)
        start = levelIn(findStartLevel(oppositeDirection(direction)));
    // The start level is the fixed reference of the sweeps: its marks are cleared because a
    // one-sided pass does not compute it.
    if (start)
        start->markNodesNeedRecalculation(0);
    int result = iterateUntilAllRecalculated(start, sort, direction, starting);
    // The sweeps change direction through the reference, so they can end on another one than was
    // asked for. One more pass then closes the run in the requested direction.
    if (direction != starting)
        computeAndPositionAllPossible(start, sort, starting, result, starting);
    return result;
}

int GRHDigraph::iterateUntilAllRecalculated(GRHLevel* start, int sort, int& direction, int starting)
{
    int changedAny = 0;
    for (int sweeps = 0; sweeps < maximumSweeps; ++sweeps) {
        int changed = 0;
        const int unsettled = computeAndPositionAllPossible(start, sort, direction, changed, starting);
        changedAny |= changed;
        if (!unsettled)
            break;
        direction = oppositeDirection(direction);
    }
    return changedAny;
}

int GRHDigraph::computeAndPositionAllPossible(
    GRHLevel* start, int sort, int direction, int& changed, int starting)
{
    const int opposite = oppositeDirection(direction);
    // Only a pass in the requested direction leaves from the given start. A returning pass begins
    // at an end level and goes on until it meets the start, where visit answers false and stops
    // it.
    GRDListOb* startCell
        = start && direction == starting ? start->pHLevelDListOb() : findStartLevel(opposite);
    const int usePorts = pHTailor()->usePorts();
    int unsettled = 0;
    auto visit = [&](GRHLevel* level) {
        if (direction != 1 && level == start)
            return false;
        // The order matters: sorting needs the new barycentres, and positioning needs the new
        // order.
        if (computeBarycenterOf(level, direction, usePorts, starting))
            unsettled = 1;
        if (sort && level->sortByBarycenters(starting))
            changed = 1;
        level->positionByBarycenters(starting);
        return true;
    };
    if (opposite != 0 && startCell) {
        // With opposite 1 this loop and the one below both begin at the start cell itself, so both
        // sides are covered and that level is visited twice.
        for (GRDListOb* cell = opposite == 1 ? startCell : startCell->pNextDListOb(); cell;
             cell = cell->pNextDListOb()) {
            if (!visit(levelIn(cell)))
                break;
        }
    }
    if (opposite != 2 && startCell) {
        for (GRDListOb* cell = opposite == 1 ? startCell : startCell->pPrevDListOb(); cell;
             cell = cell->pPrevDListOb()) {
            if (!visit(levelIn(cell)))
                break;
        }
    }
    return unsettled;
}

GRDListOb* GRHDigraph::findStartLevel(int direction)
{
    // The callers in the sweeps pass the opposite of their direction: for 2 the walk begins at the
    // first level and goes down, for 0 at the last and goes up.
    switch (direction) {
    case 0:
        return pHLevelDList()->pLastDListOb();
    case 1:
        return pWidestHLevel();
    case 2:
        return pHLevelDList()->pFirstDListOb();
    default:
        return nullptr;
    }
}

GRDListOb* GRHDigraph::pWidestHLevel()
{
    GRDListOb* widest = nullptr;
    long width = 0;
    for (GRDListOb* cell : GRDListCells(*pHLevelDList())) {
        const long candidate = levelIn(cell)->pBoundsRect()->width();
        // The first level is taken whatever its width, and a later one must be strictly wider:
        // widths 40, 90, 90 give the second. Null means there are no levels.
        if (!widest || candidate > width) {
            widest = cell;
            width = candidate;
        }
    }
    return widest;
}

long GRHDigraph::numberOfCrossings()
{
    long crossings = 0;
    GRDListOb* last = pHLevelDList()->pLastDListOb();
    // The last level is left out, so a digraph with one level or none counts 0.
    for (GRDListOb* cell = last ? last->pPrevDListOb() : nullptr; cell; cell = cell->pPrevDListOb())
        crossings += levelIn(cell)->numberOfCrossings();
    return crossings;
}

void GRHDigraph::initializeBarycentersByPosition()
{
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList()))
        level->initializeBarycentersByPosition(0);
}

void GRHDigraph::computeBarycenter()
{
    GRDList* levels = pHLevelDList();
    const int usePorts = pHTailor()->usePorts();
    if (levels->itemsInDList() > 1) {
        // The end level has no neighbours on the side being read, so its marks are cleared and the
        // walk begins one level further on. The upward walk below does the same from the other
        // end.
        levelIn(levels->pFirstDListOb())->markNodesNeedRecalculation(0);
        for (GRDListOb* cell = levels->pFirstDListOb()->pNextDListOb(); cell; cell = cell->pNextDListOb())
            levelIn(cell)->computeBarycenter(0, usePorts, -1);
        levelIn(levels->pLastDListOb())->markNodesNeedRecalculation(0);
        for (GRDListOb* cell = levels->pLastDListOb()->pPrevDListOb(); cell; cell = cell->pPrevDListOb())
            levelIn(cell)->computeBarycenter(2, usePorts, -1);
    } else if (GRHLevel* only = levelIn(levels->pFirstDListOb())) {
        if (only->pHConstraint()->parallelToFlowConstrained()) {
            only->markNodesNeedRecalculation(0);
            only->computeBarycenter(1, usePorts, -1);
        }
    }
}

void GRHDigraph::adjustBarycentersOfAdjacentLevels(GRHLevel* level, int direction)
{
    const int usePorts = pHTailor()->usePorts();
    // The next level reads this one through its in-edges, the previous one through its out-edges.
    // At either end the query gives null and that side is skipped.
    if (direction == 0 || direction == 1) {
        if (GRHLevel* next = pQueryNextHLevel(level))
            next->computeBarycenter(0, usePorts, -1);
    }
    if (direction == 2 || direction == 1) {
        if (GRHLevel* previous = pQueryPrevHLevel(level))
            previous->computeBarycenter(2, usePorts, -1);
    }
}
