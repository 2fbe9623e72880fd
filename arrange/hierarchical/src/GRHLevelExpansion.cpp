// The level's share of tree expansion: which gaps of the adjacent level the
// expand nodes of this level may put their tree nodes in.
#include "GRHViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/hierarchical/GRExpNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

using grh::viewOf;

namespace {

GRNode* nodeOf(GRDListOb* cell)
{
    return cell ? static_cast<GRNode*>(cell->pObject()) : nullptr;
}

GRHBinPackMgr* binOf(GRDListOb* cell)
{
    return static_cast<GRHBinPackMgr*>(cell->pObject());
}

// Null when the node has no view or no expansion data yet; prepareExpandNodes creates that data
// for the nodes it handles.
GRExpNode* expansionOf(GRDListOb* cell)
{
    GRHNode* view = viewOf(nodeOf(cell));
    return view ? view->pExpNode() : nullptr;
}

long frameLeft(GRNode* node)
{
    GRRect* frame = viewOf(node)->pFrame();
    return frame->x() - frame->width() / 2;
}

long frameRight(GRNode* node)
{
    GRRect* frame = viewOf(node)->pFrame();
    // The frame's x is its centre, and halving drops the odd unit, so it is added back here. With
    // x 50 and width 7, the frame runs from 47 to 54.
    return frame->x() + frame->width() / 2 + frame->width() % 2;
}

void appendTo(GRDList* list, GRObject* object)
{
    list->addIntoDList(list->pLastDListOb(), object);
}

} // namespace

// Sorts out which nodes have something to expand, then gives those nodes gaps in the adjacent
// level: the previous one for d 0, otherwise the next. The gaps live in a local bin list that the
// following steps narrow down, split and copy from.
void GRHLevel::prepareExpandNodes(int d)
{
    GRDList idle;
    GRSafeDListIterator expand(pExpandNodeDList(), 1);
    for (GRDListOb* cell = expand.pDListOb(); cell; cell = expand.next()) {
        GRNode* node = nodeOf(cell);
        GRHNode* view = viewOf(node);
        if (!view->pExpNode())
            view->pExpNode(new GRExpNode(node));
        else
            view->pExpNode()->init();
        view->pExpNode()->computeExpandDegree(d);
        // Parked in a separate list, because adding the cell to the once-expanded list now would
        // make the next loop process it again.
        if (view->pExpNode()->expandDegree() == 0)
            idle.insertIntoDList(idle.pLastDListOb(), pExpandNodeDList()->removeFromDList(cell));
    }
    GRSafeDListIterator once(pOnceExpandedNodeDList(), 1);
    for (GRDListOb* cell = once.pDListOb(); cell; cell = once.next()) {
        GRHNode* view = viewOf(nodeOf(cell));
        // Each cell leaves this list, and then either joins the expand list or is deleted along
        // with the node's claim to expansion data.
        pOnceExpandedNodeDList()->removeFromDList(cell);
        if (!view->pExpNode())
            view->pExpNode(new GRExpNode(nodeOf(cell)));
        else
            view->pExpNode()->init();
        view->pExpNode()->computeExpandDegree(d);
        if (view->pExpNode()->expandDegree() == 0) {
            view->pExpNode(nullptr);
            delete cell;
        } else {
            pExpandNodeDList()->insertIntoDList(pExpandNodeDList()->pLastDListOb(), cell);
        }
    }
    // The loop above emptied the once-expanded list, so it now holds exactly the nodes that turned
    // idle in this call.
    pOnceExpandedNodeDList()->moveDList(nullptr, &idle);
    if (pExpandNodeDList()->itemsInDList() == 0)
        return;
    GRHDigraph* digraph = pHDigraph();
    GRHLevel* adjacent = d == 0 ? digraph->pPrevHLevel(this) : digraph->pNextHLevel(this);
    GRDList bins;
    adjacent->createBinDList(&bins);
    computePossibleAddLeafPlaces(&bins, d);
    computeAdmissableAddLeafPlaces(&bins);
    adjacent->addDummyNodesForBins(&bins);
    // Has to come before the shared bins are deleted, as each node takes its own single bin from
    // them here.
    copyBinsIntoOneBinEachNode(d);
    bins.deepDeleteAllFromDList();
}

// Makes one bin per gap, ranked from left to right. Nodes A, B, C give four bins with ranks 0 to
// 3: before A, between A and B, between B and C, after C. An empty level gives one bin without
// keys.
void GRHLevel::createBinDList(GRDList* bins)
{
    int rank = 0;
    auto add = [&](GRDListOb* left, GRDListOb* right) {
        auto* bin = new GRHBinPackMgr;
        bin->pLeftKeyDListOb(left);
        bin->pRightKeyDListOb(right);
        bin->rankInHLevel(rank++);
        // A gap open on one side has no width of its own; addDummyNodesForBins sets its space
        // later.
        if (left && right)
            bin->space(frameLeft(nodeOf(right)) - frameRight(nodeOf(left)));
        appendTo(bins, bin);
    };
    GRDList* nodes = pHNodeDList();
    add(nullptr, nodes->pFirstDListOb());
    for (GRDListOb* cell = nodes->pFirstDListOb(); cell && cell->pNextDListOb(); cell = cell->pNextDListOb())
        add(cell, cell->pNextDListOb());
    if (nodes->pLastDListOb())
        add(nodes->pLastDListOb(), nullptr);
}

// Rebuilds the expand list in the order of the level by marking its nodes and walking the level.
// Old cells of the list are gone afterwards, and a marked node that is not on this level drops
// out.
void GRHLevel::sortExpandNodes()
{
    touchedInHLevelAllNodes(0);
    GRDList* expand = pExpandNodeDList();
    for (GRDListOb* cell : GRDListCells(*expand))
        viewOf(nodeOf(cell))->touchedInHLevel(1);
    expand->deleteAllFromDList();
    for (GRDListOb* cell = pHNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        if (viewOf(nodeOf(cell))->touchedInHLevel())
            appendTo(expand, cell->pObject());
    }
}

namespace {

// The places GRExpNode::computePossibleAddLeafPlaces finds, for every expand
// node of a level at once. Between bins k and k + 1 the crossing sum changes
// by the far neighbours of bin k + 1's left key right of x less those of bin
// k's right key left of x; that step only falls as x grows, so the end of the
// leftmost valley never moves left while the expand nodes go left to right.
// Each key's neighbour places are sorted once and counted by bisection.
class LeafPlaceFinder {
public:
    // Adds two keys per bin, right then left, so bin k owns keys 2k and 2k + 1. Key i covers the
    // places from ends_[i] up to ends_[i + 1].
    LeafPlaceFinder(GRDList* bins, int d)
    {
        for (GRDListOb* cell = bins->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            cells_.push_back(cell);
        const std::size_t count = cells_.size();
        rightKey_.assign(count, 0);
        leftKey_.assign(count, 0);
        ends_.reserve(2 * count + 1);
        ends_.push_back(0);
        for (std::size_t k = 0; k < count; ++k) {
            GRHBinPackMgr* bin = binOf(cells_[k]);
            rightKey_[k] = ends_.size() - 1;
            // The last bin's right key and the first bin's left key get empty ranges, as step
            // looks just between neighbouring bins.
            addNeighbors(k + 1 < count ? bin->pRightKeyDListOb() : nullptr, d);
            leftKey_[k] = ends_.size() - 1;
            addNeighbors(k > 0 ? bin->pLeftKeyDListOb() : nullptr, d);
        }
    }

    // The bins of the leftmost valley for an expand node at x, appended to places.
    void find(long x, GRDList* places)
    {
        // Going left to right, the search resumes where the previous one ended; an x further left
        // starts again from the first bin.
        if (x < lastX_)
            valleyEnd_ = 0;
        lastX_ = x;
        // Needs at least one bin, or the subtraction wraps around; computePossibleAddLeafPlaces
        // builds a finder for two or more.
        const std::size_t last = cells_.size() - 1;
        // Moves on while the next bin is no worse. Crossing sums 4, 2, 2, 5 have steps -2, 0, 3,
        // so the valley ends at bin 2; walking back over the zero step makes bin 1 its start, and
        // bins 1 and 2 are taken.
        while (valleyEnd_ < last && step(valleyEnd_, x) <= 0)
            ++valleyEnd_;
        std::size_t first = valleyEnd_;
        while (first > 0 && step(first - 1, x) == 0)
            --first;
        for (std::size_t k = first; k <= valleyEnd_; ++k)
            places->addIntoDList(places->pLastDListOb(), cells_[k]->pObject());
    }

private:
    void addNeighbors(GRDListOb* key, int d)
    {
        GRNode* node = nodeOf(key);
        // For any other d the ranges stay empty, each step is 0 and find returns every bin.
        if (node && viewOf(node) && (d == 0 || d == 2)) {
            const std::size_t from = places_.size();
            GRDList* edges = d == 0 ? node->pOutEdgeDList() : node->pInEdgeDList();
            for (GREdge* edge : GRDListObjects<GREdge>(*edges))
                places_.push_back((d == 0 ? edge->pToNode() : edge->pFromNode())->pRect()->x());
            // Sorts this key's part alone; earlier keys keep their ranges.
            std::sort(places_.begin() + static_cast<std::ptrdiff_t>(from), places_.end());
        }
        // Recorded even for a null key, so that key numbers and ranges stay in step.
        ends_.push_back(places_.size());
    }

    // The sorted far-neighbour places of the i-th key added.
    std::span<const long> neighbors(std::size_t i) const
    {
        return {places_.data() + ends_[i], places_.data() + ends_[i + 1]};
    }

    // Crossing sum at bin k + 1 less that at bin k.
    long step(std::size_t k, long x) const
    {
        const std::span<const long> right = neighbors(leftKey_[k + 1]);
        const std::span<const long> left = neighbors(rightKey_[k]);
        // Neighbours exactly at x count on neither side. For a node between the two bins with
        // neighbours at 10, 20, 30, 40 and x 20, two lie right and one left, so the step is 1.
        const long rightOfX = right.end() - std::upper_bound(right.begin(), right.end(), x);
        const long leftOfX = std::lower_bound(left.begin(), left.end(), x) - left.begin();
        return rightOfX - leftOfX;
    }

    std::vector<GRDListOb*> cells_;
    // Which key added each bin's right and left key is.
    std::vector<std::size_t> rightKey_;
    std::vector<std::size_t> leftKey_;
    // Where each key's places end in places_, after a leading 0.
    std::vector<std::size_t> ends_;
    std::vector<long> places_;
    // Carried from one find call to the next, together with lastX_; this is what saves rescanning
    // the bins for each expand node.
    std::size_t valleyEnd_ = 0;
    long lastX_ = 0;
};

} // namespace

void GRHLevel::computePossibleAddLeafPlaces(GRDList* bins, int d)
{
    // The left-to-right order serves the finder and also computeAdmissableAddLeafPlaces, which
    // compares neighbours in this list.
    sortExpandNodes();
    GRDList* expand = pExpandNodeDList();
    // The finder works on steps between bins, so with fewer than two each node computes its places
    // itself.
    if (bins->itemsInDList() < 2) {
        for (GRDListOb* cell = expand->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            expansionOf(cell)->computePossibleAddLeafPlaces(bins, d);
        return;
    }
    LeafPlaceFinder finder(bins, d);
    for (GRDListOb* cell = expand->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRExpNode* node = expansionOf(cell);
        GRDList places;
        finder.find(node->pNode()->x(), &places);
        node->connectBinsWithNode(&places);
    }
}

// Lets neighbouring expand nodes give up bins until their choices no longer conflict, then
// restricts stretchable nodes to the gaps at the ends of the level.
void GRHLevel::computeAdmissableAddLeafPlaces(GRDList*)
{
    GRDList* expand = pExpandNodeDList();
    if (expand->itemsInDList() >= 2) {
        for (GRDListOb* cell = expand->pFirstDListOb()->pNextDListOb(); cell; cell = cell->pNextDListOb()) {
            GRExpNode* right = expansionOf(cell);
            GRExpNode* left = expansionOf(cell->pPrevDListOb());
            // Each round deletes one bin or breaks out, so the loop ends; if both nodes are down
            // to one bin, the conflict stays.
            while (right->hasConflictToLeft(left)) {
                const long leftBins = left->pBinDList()->itemsInDList();
                const long rightBins = right->pBinDList()->itemsInDList();
                // A node never gives up its last bin: then the other one yields.
                const bool rightYields
                    = rightBins > 1 && (leftBins < 2 || !(left->binUsage() > right->binUsage()));
                if (rightYields)
                    right->deleteLeftmostBin();
                else if (leftBins > 1)
                    left->deleteRightmostBin();
                else
                    break;
            }
            right->pruneBins();
        }
    }
    for (GRDListOb* cell = expand->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRExpNode* node = expansionOf(cell);
        GRDList* own = node->pBinDList();
        if (!viewOf(nodeOf(cell))->stretchable() || own->itemsInDList() < 2)
            continue;
        // Both are read before the loop below, because deleting links changes which bins come
        // first and last.
        const bool openLeft = !node->pFirstBin()->pLeftKeyDListOb();
        const bool openRight = !node->pLastBin()->pRightKeyDListOb();
        if (!openLeft && !openRight)
            continue;
        // Only the open end gaps stay.
        GRSafeDListIterator links(own, 1);
        for (GRDListOb* link = links.pDListOb(); link; link = links.next()) {
            const bool keep
                = (openLeft && link == own->pFirstDListOb()) || (openRight && link == own->pLastDListOb());
            if (!keep)
                delete link->pObject();
        }
    }
}

// Leaves one link per bin: unused bins are deleted, and a bin with m links is split into m by
// placing m - 1 dummy nodes on the level. Both the bin list and the level's node list change.
void GRHLevel::addDummyNodesForBins(GRDList* bins)
{
    GRDListOb* following = nullptr;
    for (GRDListOb* cell = bins->pFirstDListOb(); cell; cell = following) {
        following = cell->pNextDListOb();
        GRHBinPackMgr* bin = binOf(cell);
        const long chosen = bin->pNodeDList()->itemsInDList();
        if (chosen == 0) {
            delete bins->removeFromDList(cell);
            delete bin;
            continue;
        }
        if (chosen == 1)
            continue;
        const long total = bin->space();
        // Counts the links still to be served, so that rounding loses nothing: space 100 for 3
        // links becomes 33, then 67 / 2 = 33, then 34. The last round divides by 1, never by 0.
        long n = chosen;
        bin->space(total / n);
        long remaining = total - total / n;
        GRDListOb* rightKey = bin->pRightKeyDListOb();
        GRDListOb* current = cell;
        GRHBinPackMgr* currentBin = bin;
        // The first link stays; each further one moves to a bin of its own
        // beyond a new dummy node.
        while (GRDListOb* moving = bin->pNodeDList()->pDListObInLocation(2)) {
            --n;
            auto* next = new GRHBinPackMgr;
            next->space(remaining / n);
            remaining -= remaining / n;
            // The pieces share the rank of the gap they were cut from, so ranks are no longer
            // unique after a split.
            next->rankInHLevel(bin->rankInHLevel());
            current = bins->addIntoDList(current, next);
            auto* dummy = new GRNode(nullptr);
            // The mark by which deleteDummyNodes finds these nodes again.
            viewOf(dummy)->isDummyNode(1);
            // Goes in right after the current piece's left key, then serves as right key of that
            // piece and left key of the next. Three links between L and R give L, d1, d2, R.
            GRDListOb* dummyCell = insertNode(currentBin->pLeftKeyDListOb(), dummy);
            currentBin->pRightKeyDListOb(dummyCell);
            next->pLeftKeyDListOb(dummyCell);
            bin->pNodeDList()->removeFromDList(moving);
            next->pNodeDList()->insertIntoDList(nullptr, moving);
            // The link's owner has to change along with its list, or the two would disagree.
            static_cast<GRLinkNodeBin*>(moving->pObject())->pOwnerBin(next);
            currentBin = next;
        }
        // The last piece gets back the right key of the whole gap.
        currentBin->pRightKeyDListOb(rightKey);
        // Continues behind the new pieces, which already hold one link each.
        following = current->pNextDListOb();
    }
    GRDListOb* first = bins->pFirstDListOb();
    GRDListOb* last = bins->pLastDListOb();
    if (!first)
        return;
    // Found before either end is changed, so both open ends get the same space, one more than the
    // widest bin.
    long largest = binOf(first)->space();
    for (GRDListOb* cell = first; cell; cell = cell->pNextDListOb())
        largest = std::max(largest, binOf(cell)->space());
    if (!binOf(first)->pLeftKeyDListOb())
        binOf(first)->space(largest + 1);
    if (!binOf(last)->pRightKeyDListOb())
        binOf(last)->space(largest + 1);
}

void GRHLevel::copyBinsIntoOneBinEachNode(int d)
{
    for (GRDListOb* cell = pExpandNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        if (GRExpNode* node = expansionOf(cell))
            node->copyBinsIntoOneBin(d);
    }
}

// Takes back the nodes that addDummyNodesForBins placed on this level; the safe iterator allows
// cells to be unlinked on the way.
void GRHLevel::deleteDummyNodes()
{
    GRSafeDListIterator walk(pHNodeDList(), 1);
    for (GRDListOb* cell = walk.pDListOb(); cell; cell = walk.next()) {
        GRNode* node = nodeOf(cell);
        GRHNode* view = viewOf(node);
        if (!view || !view->isDummyNode())
            continue;
        // Unlinked and levelless first, so deleting the node touches no level.
        pHNodeDList()->removeFromDList(cell);
        view->pHLevel(nullptr);
        delete cell;
        delete node;
    }
    crossingsChanged();
}

// Drops the node's leftmost bin if the left neighbour's last bin ranks further right, as with
// ranks 4 and 2. Equal ranks or a missing neighbour are no conflict, and then the conflict value
// is set to 0. One call removes at most one bin.
void GRHLevel::resolveConflictToLeft(GRDListOb* cell)
{
    GRExpNode* node = expansionOf(cell);
    GRExpNode* left = cell ? expansionOf(cell->pPrevDListOb()) : nullptr;
    if (!node)
        return;
    GRHBinPackMgr* leftLast = left ? left->pLastBin() : nullptr;
    GRHBinPackMgr* first = node->pFirstBin();
    if (leftLast && first && leftLast->rankInHLevel() > first->rankInHLevel())
        node->deleteLeftmostBin();
    else
        node->possibleConflictLeftBin(0);
}

// Mirror image of resolveConflictToLeft: with an own last rank of 5 and a right neighbour starting
// at 3, the rightmost bin goes.
void GRHLevel::resolveConflictToRight(GRDListOb* cell)
{
    GRExpNode* node = expansionOf(cell);
    GRExpNode* right = cell ? expansionOf(cell->pNextDListOb()) : nullptr;
    if (!node)
        return;
    GRHBinPackMgr* rightFirst = right ? right->pFirstBin() : nullptr;
    GRHBinPackMgr* last = node->pLastBin();
    if (rightFirst && last && last->rankInHLevel() > rightFirst->rankInHLevel())
        node->deleteRightmostBin();
    else
        node->possibleConflictRightBin(0);
}
