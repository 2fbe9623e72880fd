// Compression: rows and columns without segments go, then all horizontal
// segments are redistributed over as few rows as the vertical order of
// overlapping segments allows (and the vertical ones over as few columns),
// by levelling a conflict digraph of runs of abutting segments.
#include "GROViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRTailor.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GRGridSort.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace {

GRNode* conflictNodeOf(GRGridSegment* segment)
{
    return segment ? static_cast<GRNode*>(segment->pGenPointer()) : nullptr;
}

int isStrong(GREdge* edge)
{
    auto* view = static_cast<GRHEdge*>(edge->pHEdge());
    return view && view->strength() == 2;
}

// The level of each conflict node, kept as its y while the grid is rebuilt:
// the levelled conflict digraph drawn with one unit per level.
long levelOf(GRNode* node)
{
    return node->pRect()->y();
}

// Whether the levels (each node's y) keep every edge running from a lower to
// a higher level and the ends of every strong edge on neighbouring levels.
bool levelsHold(GRDigraph* conflicts)
{
    for (GREdge* edge : GRDListSnapshot<GREdge>(conflicts->pEdgeDList())) {
        const long from = levelOf(edge->pFromNode());
        const long to = levelOf(edge->pToNode());
        if (to <= from || (isStrong(edge) && to != from + 1))
            return false;
    }
    return true;
}

// The longest path from the sources, with the sources of strong edges
// pulled up to their targets. The grid the digraph comes from meets every
// constraint, so there is a solution and the relaxation settles; its rounds
// are bounded all the same. Answers false when they run out.
bool levelByLongestPath(GRDigraph* conflicts)
{
    const std::vector<GRNode*> nodes = GRDListSnapshot<GRNode>(conflicts->pNodeDList());
    std::unordered_map<GRNode*, long> level;
    std::unordered_map<GRNode*, bool> queued;
    level.reserve(nodes.size());
    queued.reserve(nodes.size());
    for (GRNode* node : nodes) {
        level[node] = 0;
        queued[node] = true;
    }
    std::deque<GRNode*> queue(nodes.begin(), nodes.end());
    const long limit = static_cast<long>(nodes.size()) + 1;
    auto raise = [&](GRNode* node, long value) {
        if (value <= level[node])
            return true;
        if (value > limit)
            return false;
        level[node] = value;
        if (!queued[node]) {
            queued[node] = true;
            queue.push_back(node);
        }
        return true;
    };
    while (!queue.empty()) {
        GRNode* node = queue.front();
        queue.pop_front();
        queued[node] = false;
        const long here = level[node];
        for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
            if (!raise(edge->pToNode(), here + 1))
                return false;
        }
        for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
            if (isStrong(edge) && !raise(edge->pFromNode(), here - 1))
                return false;
        }
    }
    for (GRNode* node : nodes)
        node->pRect()->y(level[node]);
    return true;
}

// Levels the conflict digraph with the layered style's level assignment
// and answers the number of levels, 0 when no levelling meets the
// constraints. Should the layered levels break one (a strong edge stretched
// over a level), the longest-path levels are taken instead.
long levelConflictDigraph(GRDigraph* conflicts, bool pullUp)
{
    if (conflicts->numberOfNodes() == 0)
        return 0;
    auto* view = static_cast<GRHDigraph*>(conflicts->pHDigraph());
    view->topologicalBuildLevels();
    view->pushDownParents();
    if (pullUp)
        view->pullUpChildren();
    bool placed = true;
    for (GRNode* node : GRDListSnapshot<GRNode>(conflicts->pNodeDList())) {
        GRHLevel* level = static_cast<GRHNode*>(node->pHNode())->pHLevel();
        placed = placed && level;
        node->pRect()->y(level ? level->number() : 0);
    }
    if (!(placed && levelsHold(conflicts)) && !(levelByLongestPath(conflicts) && levelsHold(conflicts)))
        return 0;
    long first = 0;
    long last = 0;
    bool any = false;
    for (GRNode* node : GRDListSnapshot<GRNode>(conflicts->pNodeDList())) {
        first = any ? std::min(first, levelOf(node)) : levelOf(node);
        last = any ? std::max(last, levelOf(node)) : levelOf(node);
        any = true;
    }
    return last - first + 1;
}

// Appends each segment that runs along the lines to the line of its conflict
// node's level; `lines` starts at the first level.
template <class Line, class Runs>
void addSegmentsIntoLines(GRDList* segments, Line** lines, long firstLevel, Runs runsAlong)
{
    for (GRDListOb* cell = segments->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* segment = static_cast<GRGridSegment*>(cell->pObject());
        GRNode* node = conflictNodeOf(segment);
        if (!runsAlong(segment) || !node)
            continue;
        Line* line = lines[levelOf(node) - firstLevel];
        segment->pGridLine(line);
        line->pSegmentDList()->addIntoDList(line->pSegmentDList()->pLastDListOb(), segment);
    }
}

template <class Line> void sortLineSegments(GRBinTree* lines, GRBinTree* crossingLines)
{
    GRGridSegmentSort sorter(crossingLines);
    for (GRDListOb* cell = lines->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        sorter.qsortDList(static_cast<Line*>(cell->pObject())->pSegmentDList());
}

void clearCurrentSegments(GRBinTree* lines)
{
    for (GRGridLine* gridLine : GRDListObjects<GRGridLine>(*lines))
        gridLine->pCurrentSegment(nullptr);
}

GRGridLine* nextLine(GRGrid* grid, GRGridLine* line)
{
    if (line->isRow())
        return grid->pNextRow(static_cast<GRRow*>(line));
    return grid->pNextColumn(static_cast<GRColumn*>(line));
}

GRGridLine* previousLine(GRGrid* grid, GRGridLine* line)
{
    if (line->isRow())
        return grid->pPrevRow(static_cast<GRRow*>(line));
    return grid->pPrevColumn(static_cast<GRColumn*>(line));
}

GRGridLine* lineOf(GRDListOb* cell)
{
    return cell ? static_cast<GRGridLine*>(cell->pObject()) : nullptr;
}

} // namespace

// ---- The phase ----

void GRODigraph::compressDrawing()
{
    GRDigraph* digraph = pDigraph();
    if (!grid_ || !digraph || digraph->numberOfEdges() == 0)
        return;
    grid_->removeEmptyRows();
    grid_->removeEmptyColumns();
    long columns = grid_->numberOfColumns();
    long rows = grid_->numberOfRows();
    for (int pass = 0; pass < pOTailor()->numberOfCompressions(); ++pass) {
        grid_->shrinkRows();
        grid_->shrinkColumns();
        if (grid_->numberOfColumns() >= columns && grid_->numberOfRows() >= rows)
            break;
        columns = grid_->numberOfColumns();
        rows = grid_->numberOfRows();
    }
}

// ---- Segment lists ----

void GRGrid::computeHorizontalSegmentDList(GRDList* list)
{
    // Runs are read off each line's order, so the lines are put in order
    // first: widening the boxes moved the ends of their segments.
    sortLineSegments<GRRow>(&rows_, &columns_);
    for (GRDListOb* cell = rows_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        list->copyDList(static_cast<GRRow*>(cell->pObject())->pSegmentDList());
    nullSegmentsGenPointers(list);
}

void GRGrid::computeVerticalSegmentDList(GRDList* list)
{
    sortLineSegments<GRColumn>(&columns_, &rows_);
    for (GRDListOb* cell = columns_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        list->copyDList(static_cast<GRColumn*>(cell->pObject())->pSegmentDList());
    nullSegmentsGenPointers(list);
}

void GRGrid::computeSegmentDList(GRDList* list)
{
    computeHorizontalSegmentDList(list);
    computeVerticalSegmentDList(list);
}

void GRGrid::nullSegmentsGenPointers(GRDList* list)
{
    for (GRGridSegment* gridSegment : GRDListObjects<GRGridSegment>(*list))
        gridSegment->pGenPointer(nullptr);
}

// ---- Conflict digraphs ----

void GRGrid::setConflictDigraphAttributes(GRDigraph* conflicts)
{
    conflicts->layoutStyle(GR_STYLE_HIERARCHICAL);
    if (GRTailor* tailor = conflicts->pTailor())
        tailor->undirected(0);
    if (auto* expert = static_cast<GRHExpert*>(conflicts->pExpert()))
        expert->hasStrongEdges(1);
    if (auto* tailor = static_cast<GRHTailor*>(conflicts->pTailor()))
        tailor->properHierarchy(1);
}

void GRGrid::computeRowConflictDigraph(GRDigraph* conflicts)
{
    computeConflictDigraph(conflicts, &rows_, &columns_);
}

void GRGrid::computeColumnConflictDigraph(GRDigraph* conflicts)
{
    computeConflictDigraph(conflicts, &columns_, &rows_);
}

GREdge* GRGrid::pConflictEdge(GRNode* from, GRNode* to) const
{
    const auto found = conflictEdges_.find({from, to});
    return found == conflictEdges_.end() ? nullptr : found->second;
}

void GRGrid::computeConflictDigraph(GRDigraph* conflicts, GRBinTree* lines, GRBinTree* crossingLines)
{
    forgetConflictEdges();
    clearCurrentSegments(crossingLines);
    findConflicts(conflicts, lines);
    clearCurrentSegments(crossingLines);
    stretches_.clear();
}

void GRGrid::findConflicts(GRDigraph* conflicts, GRBinTree* lines)
{
    std::vector<GRGridSegment*> probes;
    for (GRDListOb* lineCell = lines->pFirstDListOb(); lineCell; lineCell = lineCell->pNextDListOb()) {
        GRDList* segments = static_cast<GRGridLine*>(lineCell->pObject())->pSegmentDList();
        GRDListOb* cell = segments->pFirstDListOb();
        while (cell) {
            auto* first = static_cast<GRGridSegment*>(cell->pObject());
            GRGridSegment* last = first;
            GRNode* node = conflicts->addNode();
            first->pGenPointer(node);
            cell = cell->pNextDListOb();
            // A run goes on while the next segment begins where the last ends.
            while (cell) {
                auto* next = static_cast<GRGridSegment*>(cell->pObject());
                if (next->pBeginSegment() != last->pEndSegment() || !next->pBeginSegment())
                    break;
                next->pGenPointer(node);
                last = next;
                cell = cell->pNextDListOb();
            }
            auto* probe = new GRGridSegment(*first);
            probe->pEndSegment(last->pEndSegment());
            probe->pGenPointer(node);
            probes.push_back(probe);
            findConflicts(probe, conflicts);
        }
    }
    // The probes are only stand-ins: they leave without telling an owner.
    for (GRGridSegment* probe : probes) {
        probe->pOwnerView(nullptr);
        probe->pGridLine(nullptr);
        delete probe;
    }
}

// The walk over the crossing lines from the probe's begin line to its end
// line, both included (to the last line when the end is missing or lies
// before the begin), done a stretch at a time: a line no run reached takes
// the probe; at a stretch of an earlier run, that run gets an edge to the
// probe's, and the probe takes the part of the stretch it spans.
void GRGrid::findConflicts(GRGridSegment* probe, GRDigraph* conflicts)
{
    GRGridLine* first = probe->pBeginGridLine();
    if (!first || !first->pBinTreeOb())
        return;
    GRGridLine* last = probe->pEndGridLine();
    if (!last || !last->pBinTreeOb() || last->isRow() != first->isRow() || compareLines(first, last) > 0) {
        GRBinTree* tree = first->isRow() ? &rows_ : &columns_;
        last = lineOf(tree->pLastDListOb());
    }
    GRNode* node = conflictNodeOf(probe);
    const long from = first->orderLabel();
    const long to = last->orderLabel();
    auto stretch = stretches_.upper_bound(from);
    if (stretch != stretches_.begin() && std::prev(stretch)->second.last->orderLabel() >= from)
        --stretch;
    while (stretch != stretches_.end() && stretch->first <= to) {
        const long begin = stretch->first;
        const Stretch reached = stretch->second;
        GRNode* earlier = conflictNodeOf(reached.current);
        if (earlier && earlier != node && !pConflictEdge(earlier, node))
            conflictEdges_[{earlier, node}] = conflicts->addEdge(earlier, node);
        stretch = stretches_.erase(stretch);
        if (begin < from)
            stretches_[begin] = {previousLine(this, first), reached.current};
        if (reached.last->orderLabel() > to) {
            GRGridLine* after = nextLine(this, last);
            stretches_[after->orderLabel()] = {reached.last, reached.current};
        }
    }
    stretches_[from] = {last, probe};
}

void GRONode::markStrongEdges(GRDigraph* conflicts, GRDList* segments)
{
    GRGrid* grid = pMiddleColumn() ? pMiddleColumn()->pGrid() : nullptr;
    for (GRDListOb* cell = segments->pFirstDListOb(); cell && cell->pNextDListOb();
         cell = cell->pNextDListOb()) {
        GRNode* lower = conflictNodeOf(static_cast<GRGridSegment*>(cell->pObject()));
        GRNode* upper = conflictNodeOf(static_cast<GRGridSegment*>(cell->pNextDListOb()->pObject()));
        if (!lower || !upper || lower == upper)
            continue;
        if (GREdge* edge
            = grid ? grid->pConflictEdge(lower, upper) : conflicts->pExistingEdge(lower, upper)) {
            if (auto* view = static_cast<GRHEdge*>(edge->pHEdge()))
                view->strength(2);
        }
    }
}

// ---- Rebuilding the lines ----

void GRGrid::removeHorizontalSegmentsFromGrid()
{
    for (GRDListOb* cell = rows_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        static_cast<GRRow*>(cell->pObject())->removeSegmentsFromDList();
    discardRows();
}

void GRGrid::removeVerticalSegmentsFromGrid()
{
    for (GRDListOb* cell = columns_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        static_cast<GRColumn*>(cell->pObject())->removeSegmentsFromDList();
    discardColumns();
}

void GRGrid::assignNewRows(GRRow** rows, long count)
{
    GRRow* previous = pLastRow();
    for (long i = 0; i < count; ++i)
        previous = rows[i] = addRowAfter(previous, 0);
}

void GRGrid::assignNewColumns(GRColumn** columns, long count)
{
    GRColumn* previous = pLastColumn();
    for (long i = 0; i < count; ++i)
        previous = columns[i] = addColumnAfter(previous);
}

void GRGrid::addSegmentsIntoRows(GRDList* segments, GRRow** rows, long firstLevel)
{
    addSegmentsIntoLines(
        segments, rows, firstLevel, [](GRGridSegment* segment) { return segment->horizontal(); });
}

void GRGrid::addSegmentsIntoColumns(GRDList* segments, GRColumn** columns, long firstLevel)
{
    addSegmentsIntoLines(
        segments, columns, firstLevel, [](GRGridSegment* segment) { return segment->vertical(); });
}

void GRGrid::sortSegmentsInRows()
{
    sortLineSegments<GRRow>(&rows_, &columns_);
}

void GRGrid::sortSegmentsInColumns()
{
    sortLineSegments<GRColumn>(&columns_, &rows_);
}

namespace {

void levelRange(GRDigraph* conflicts, long& first, long& last)
{
    first = 0;
    last = -1;
    bool any = false;
    for (GRNode* node : GRDListSnapshot<GRNode>(conflicts->pNodeDList())) {
        const long level = levelOf(node);
        if (!any || level < first)
            first = level;
        if (!any || level > last)
            last = level;
        any = true;
    }
}

// One empty slot for each level the conflicts use; first is the lowest level.
template <class Line> std::vector<Line*> slotsForLevels(GRDigraph* conflicts, long& first)
{
    long last = -1;
    levelRange(conflicts, first, last);
    return std::vector<Line*>(static_cast<std::size_t>(last - first + 1));
}

} // namespace

void GRGrid::convertLevelsToRows(GRDigraph* conflicts, GRDList* segments)
{
    long first = 0;
    std::vector<GRRow*> rows = slotsForLevels<GRRow>(conflicts, first);
    assignNewRows(rows.data(), static_cast<long>(rows.size()));
    addSegmentsIntoRows(segments, rows.data(), first);
    sortSegmentsInRows();
}

void GRGrid::convertLevelsToColumns(GRDigraph* conflicts, GRDList* segments)
{
    long first = 0;
    std::vector<GRColumn*> columns = slotsForLevels<GRColumn>(conflicts, first);
    assignNewColumns(columns.data(), static_cast<long>(columns.size()));
    addSegmentsIntoColumns(segments, columns.data(), first);
    sortSegmentsInColumns();
}

// ---- One pass over the rows or the columns ----

namespace {

// The shared shape of shrinkRows and shrinkColumns. The lines are only
// rebuilt when the levels need no more lines than there are: a pass never
// makes the grid larger.
template <class Collect, class Conflicts, class Boxes, class Remove, class Convert>
void shrink(GRGrid* grid, long lineCount, bool pullUp, Collect collect, Conflicts conflictsOf, Boxes boxesOf,
    Remove remove, Convert convert)
{
    GRDigraph* digraph = grid->pDigraph();
    if (!digraph)
        return;
    GRDList segments;
    collect(&segments);
    GRDigraph* conflicts = digraph->newDigraph();
    grid->setConflictDigraphAttributes(conflicts);
    conflictsOf(conflicts);
    for (GRNode* node : GRDListSnapshot<GRNode>(digraph->pNodeDList())) {
        if (GRONode* view = oNode(node); view && view->isEmbedded())
            view->markStrongEdges(conflicts, boxesOf(view));
    }
    const long levels = levelConflictDigraph(conflicts, pullUp);
    if (levels > 0 && levels <= lineCount) {
        remove();
        convert(conflicts, &segments);
    }
    grid->nullSegmentsGenPointers(&segments);
    grid->forgetConflictEdges();
    delete conflicts;
}

} // namespace

void GRGrid::shrinkRows()
{
    shrink(
        this, numberOfRows(), true, [this](GRDList* list) { computeHorizontalSegmentDList(list); },
        [this](GRDigraph* conflicts) { computeRowConflictDigraph(conflicts); },
        [](GRONode* view) { return view->pHorSegmentDList(); },
        [this] { removeHorizontalSegmentsFromGrid(); },
        [this](GRDigraph* conflicts, GRDList* list) { convertLevelsToRows(conflicts, list); });
}

void GRGrid::shrinkColumns()
{
    shrink(
        this, numberOfColumns(), false, [this](GRDList* list) { computeVerticalSegmentDList(list); },
        [this](GRDigraph* conflicts) { computeColumnConflictDigraph(conflicts); },
        [](GRONode* view) { return view->pVerSegmentDList(); }, [this] { removeVerticalSegmentsFromGrid(); },
        [this](GRDigraph* conflicts, GRDList* list) { convertLevelsToColumns(conflicts, list); });
}
