// The order of nodes on a cluster's circle: adjacent swaps and the placing of
// tree nodes beside their parents.
#include "GRCListRanks.h"
#include "GRCSegments.h"
#include "GRCSwapBoard.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using grc::countCrossings;
using grc::Segment;
using grc::segment;

namespace {

long positionOf(GRDList* list, GRObject* object)
{
    long position = 1;
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb(), ++position)
        if (cell->pObject() == object)
            return position;
    return 0;
}

// The ends' centres of every edge of the list, read once: a node's centre
// goes through its collapse transforms.
void segmentsOf(GRDList* edges, std::vector<Segment>& segments)
{
    segments.clear();
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        segments.push_back(segment(
            edge->pFromNode()->x(), edge->pFromNode()->y(), edge->pToNode()->x(), edge->pToNode()->y()));
    }
}

// What numberOfCrossings(edges, edges) counts among the pairs of which at
// least one edge meets a or b: all that exchanging a and b can change, as
// the other edges keep their ends.
long crossingsMeeting(GRDList* edges, GRNode* a, GRNode* b)
{
    thread_local std::vector<Segment> meeting;
    thread_local std::vector<Segment> rest;
    meeting.clear();
    rest.clear();
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        GRNode* from = edge->pFromNode();
        GRNode* to = edge->pToNode();
        const bool meets = from == a || from == b || to == a || to == b;
        (meets ? meeting : rest).push_back(segment(from->x(), from->y(), to->x(), to->y()));
    }
    // Both ways round, as the full count takes every pair.
    return countCrossings(meeting, meeting) + countCrossings(meeting, rest) + countCrossings(rest, meeting);
}

// A cluster's in nodes without its star's hub, numbered from 1, for the
// sub-site out nodes looking for places: read once for a whole pass and kept
// as the nodes trade cells.
class InRing {
public:
    explicit InRing(GRDList& inNodes)
    {
        for (GRDListOb* cell : GRDListCells(inNodes)) {
            cells_.push_back(cell);
            unique_ = at_.try_emplace(static_cast<GRNode*>(cell->pObject()), static_cast<long>(cells_.size()))
                          .second
                && unique_;
        }
    }
    long count() const { return static_cast<long>(cells_.size()); }
    GRDListOb* cell(long position) const { return cells_[static_cast<std::size_t>(position - 1)]; }
    // The first place of the node, 0 when it is not there.
    long positionOf(GRNode* node) const
    {
        if (unique_) {
            const auto found = at_.find(node);
            return found == at_.end() ? 0 : found->second;
        }
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i]->pObject() == node)
                return static_cast<long>(i) + 1;
        return 0;
    }
    // The objects of the cells at the two places trade cells.
    void trade(long first, long second)
    {
        GRCGraph::swapObjectPointers(cell(first), cell(second));
        if (unique_) {
            at_[static_cast<GRNode*>(cell(first)->pObject())] = first;
            at_[static_cast<GRNode*>(cell(second)->pObject())] = second;
        }
    }

private:
    std::vector<GRDListOb*> cells_;
    std::unordered_map<GRNode*, long> at_;
    bool unique_ = true;
};

// Tries the sub-site out node at the places from the middle of the ring out
// toward its own, taking the first that adds no crossings among the edges.
int betterPlaceFor(InRing& ring, GRNode* node, GRDList* edges)
{
    const long count = ring.count();
    const long mid = count / 2 + 1;
    const long f = ring.positionOf(node);
    const long limit = f ? std::labs(f - mid) : 0;
    // Positions mid, mid + 1, mid - 1, mid + 2, ...; once a sub-site out node
    // is met, only its direction is followed.
    int onlyDirection = 0;
    long forward = 0;
    long backward = 0;
    for (long tried = 0; tried < limit; ++tried) {
        long position = 0;
        int direction = 0;
        if (tried == 0) {
            position = mid;
            direction = 1;
        } else if (onlyDirection >= 0 && (onlyDirection > 0 || tried % 2 == 1)) {
            position = mid + ++forward;
            direction = 1;
        } else {
            position = mid - ++backward;
            direction = -1;
        }
        if (position < 1 || position > count)
            break;
        auto* candidate = static_cast<GRNode*>(ring.cell(position)->pObject());
        if (candidate == node)
            break;
        if (pICNode(candidate)->subSiteOutNode()) {
            onlyDirection = direction;
            continue;
        }
        const long before = crossingsMeeting(edges, node, candidate);
        GRCGraph::swapNodeCenters(node, candidate);
        if (crossingsMeeting(edges, node, candidate) <= before) {
            ring.trade(f, position);
            return 1;
        }
        GRCGraph::swapNodeCenters(node, candidate);
    }
    return 0;
}

} // namespace

int GRCGraph::checkIfEdgesCross(GRNode* p, GRNode* q, long x1, long y1, long x2, long y2, double m)
{
    return grc::segmentsCross(
        p->x(), p->y(), q->x(), q->y(), x1, y1, x2, y2, m, grc::slopeOf(p->x(), p->y(), q->x(), q->y()));
}

long GRCGraph::numberOfCrossings(GRDList* a, GRDList* b)
{
    if (!a || !b)
        return 0;
    thread_local std::vector<Segment> first;
    thread_local std::vector<Segment> second;
    segmentsOf(a, first);
    segmentsOf(b, second);
    return countCrossings(first, second);
}

void GRCGraph::swapNodeCenters(GRNode* a, GRNode* b)
{
    const long ax = a->x();
    const long ay = a->y();
    a->moveTo(b->x(), b->y());
    b->moveTo(ax, ay);
}

void GRCGraph::swapObjectPointers(GRDListOb* a, GRDListOb* b)
{
    const GRDListOb held(*a);
    *a = *b;
    *b = held;
}

int GRCGraph::swapCNodePositions(GRDList* nodes, int kind)
{
    // A swap lowers the crossings between the two nodes' edges only, which
    // may raise them elsewhere, so passes can go round in circles; as many
    // passes as there are nodes sort any order a bubble sort can.
    int swapped = 0;
    long passes = nodes->itemsInDList();
    grc::SwapBoard board(nodes, kind);
    // Nodes of one size only ever stand where one of them stood, so they can
    // go to their last places once at the end: every move places all the
    // node's pads again.
    bool oneSize = true;
    for (GRDListOb* cell = nodes->pFirstDListOb(); cell && oneSize; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        auto* first = static_cast<GRNode*>(nodes->pFirstDListOb()->pObject());
        oneSize = node->width() == first->width() && node->height() == first->height();
    }
    // A pair that kept its order is judged again only after a node at an end
    // of its edges has moved: until then the counts would come out the same.
    long clock = 0;
    std::unordered_map<std::uint64_t, long> judgedAt;
    do {
        swapped = 0;
        std::size_t slot = 0;
        for (GRDListOb* cell = nodes->pFirstDListOb(); cell && cell->pNextDListOb();
             cell = cell->pNextDListOb(), ++slot) {
            GRDListOb* next = cell->pNextDListOb();
            auto* u = static_cast<GRNode*>(cell->pObject());
            auto* v = static_cast<GRNode*>(next->pObject());
            const int iu = board.numberOf(u);
            const int iv = board.numberOf(v);
            const std::uint64_t pair = static_cast<std::uint64_t>(iu) << 32 | static_cast<std::uint32_t>(iv);
            const auto [judged, fresh] = judgedAt.try_emplace(pair, clock);
            if (!fresh) {
                if (!board.movedSince(iu, judged->second) && !board.movedSince(iv, judged->second))
                    continue;
                judged->second = clock;
            }
            // The trial exchange of centres is counted in place: moving the
            // nodes there and back would move all their pads twice.
            if (board.tradeHelps(iu, iv, pair, slot, clock)) {
                if (!oneSize)
                    swapNodeCenters(u, v);
                swapObjectPointers(cell, next);
                swapped = 1;
                board.trade(iu, iv, ++clock);
            }
        }
    } while (swapped && --passes > 0);
    if (oneSize) {
        for (GRDListOb* cell = nodes->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* node = static_cast<GRNode*>(cell->pObject());
            const int at = board.numberOf(node);
            if (node->x() != board.x(at) || node->y() != board.y(at))
                node->moveTo(board.x(at), board.y(at));
        }
    }
    return swapped;
}

long GRCluster::positionIn(
    GRDList& list, GRDListIndex& cells, std::unique_ptr<GRCListRanks>& ranks, GRNode* n)
{
    if (list.itemsInDList() < 32)
        return positionOf(&list, n);
    if (!ranks)
        ranks = std::make_unique<GRCListRanks>();
    return ranks->position(list, cells.find(list, n));
}

void GRCluster::placeNode(GRNode* node, GRNode* parent)
{
    GRCGraph* graph = pParentCGraph();
    const bool asSubSite = graph && isMainSite_ && graph->pMainSiteDList()->itemsInDList() == 1
        && graph->pSubSiteDList()->pFirstDListOb();
    if (asSubSite)
        isMainSite_ = 0;
    GRDList* edgeNodes = asSubSite ? &subSiteOutNodes_ : &outNodes_;
    GRCNode* parentView = pICNode(parent);
    const long inCount = inNodes_.itemsInDList();
    // The in nodes change beside the parent at every call: a large cluster
    // keeps the ranks of its lists instead of counting along them each time.
    const auto inPosition = [this](GRNode* n) { return positionIn(inNodes_, inCells_, inRanks_, n); };
    const auto takeOut = [this](GRNode* n) { delete takeRanked(inNodes_, inCells_, inRanks_.get(), n); };
    const auto putAfter
        = [this](GRDListOb* after, GRNode* n) { addRanked(inNodes_, inCells_, inRanks_.get(), after, n); };
    const auto decideKey = [&] {
        if (parentView->placeKey() != 3)
            return;
        if (const long position = inPosition(parent))
            parentView->placeKey(position > inCount / 2 ? 1 : 2);
    };
    const long inEdgeNodes = asSubSite ? positionIn(subSiteOutNodes_, subSiteCells_, subSiteRanks_, parent)
                                       : positionIn(outNodes_, outCells_, outRanks_, parent);
    if (!inEdgeNodes) {
        if (GRDListOb* cell = inCells_.find(inNodes_, parent)) {
            decideKey();
            pICNode(node)->placeKey(parentView->placeKey());
            takeOut(node);
            putAfter(parentView->placeKey() == 1 ? cell->pPrevDListOb() : cell, node);
            parentView->togglePlaceKey();
        }
    } else if (edgeNodes->itemsInDList() <= 1) {
        decideKey();
        pICNode(node)->placeKey(parentView->placeKey());
        takeOut(node);
        const bool atFront = parentView->placeKey() == 2;
        putAfter(atFront ? nullptr : inNodes_.pLastDListOb(), node);
        parentView->togglePlaceKey();
    } else {
        // Beside the out node's end of the ring: the first out nodes lead the
        // order of a main site and close that of a sub site.
        const long count = edgeNodes->itemsInDList();
        const bool mainSite = isMainSite_ != 0;
        bool front = false;
        if (inEdgeNodes == 1)
            front = mainSite;
        else if (inEdgeNodes == count)
            front = !mainSite;
        else if (count > 3)
            front = inEdgeNodes > (count + 1) / 2 ? !mainSite : mainSite;
        takeOut(node);
        putAfter(front ? nullptr : inNodes_.pLastDListOb(), node);
    }
    if (asSubSite)
        isMainSite_ = 1;
}

void GRCluster::centreSubSiteOutNodes()
{
    GRNode* hub = isStar_ ? hub_ : nullptr;
    if (hub)
        delete inNodes_.searchAndRemoveFromDList(hub);
    std::vector<GRNode*> subSite;
    std::vector<GRNode*> others;
    for (GRNode* n : GRDListObjects<GRNode>(inNodes_)) {
        (pICNode(n)->subSiteOutNode() ? subSite : others).push_back(n);
    }
    if (subSite.empty())
        return;
    const long count = static_cast<long>(subSite.size() + others.size());
    const long lead
        = std::clamp(count / 2 - static_cast<long>(subSite.size()) / 2, 0L, static_cast<long>(others.size()));
    inNodes_.deleteAllFromDList();
    const auto add = [this](GRNode* n) { inNodes_.addIntoDList(inNodes_.pLastDListOb(), n); };
    std::for_each(others.begin(), others.begin() + lead, add);
    std::for_each(subSite.begin(), subSite.end(), add);
    std::for_each(others.begin() + lead, others.end(), add);
    if (hub)
        add(hub);
}

void GRCluster::orderInNodes()
{
    if (!inNodes_.pFirstDListOb())
        return;
    // Each node's cell is moved, never remade, so the walk costs no searches.
    std::unordered_map<GRNode*, GRDListOb*> cellOf;
    for (GRDListOb* cell : GRDListCells(inNodes_))
        cellOf.emplace(static_cast<GRNode*>(cell->pObject()), cell);
    std::unordered_map<GRNode*, std::vector<GRNode*>> neighbours;
    std::unordered_set<GREdge*> seen;
    for (const auto& [node, cell] : cellOf) {
        GRCNode* view = pICNode(node);
        for (GRDListOb* e = view->pInCEdgeDList()->pFirstDListOb(); e; e = e->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(e->pObject());
            GRNode* other = view->pOther(edge);
            if (other == node || !cellOf.count(other) || !seen.insert(edge).second)
                continue;
            neighbours[node].push_back(other);
            neighbours[other].push_back(node);
        }
    }
    // Neighbour lists follow the in-node order, so the walk does not depend on
    // how the map happens to be ordered.
    std::unordered_map<GRNode*, long> rank;
    long r = 0;
    for (GRNode* node : GRDListObjects<GRNode>(inNodes_))
        rank[node] = r++;
    for (auto& [node, list] : neighbours)
        std::stable_sort(
            list.begin(), list.end(), [&rank](GRNode* a, GRNode* b) { return rank[a] < rank[b]; });

    std::unordered_set<GRNode*> visited;
    const auto moveBefore = [&](GRNode* node, GRNode* from) {
        GRDListOb* cell = inNodes_.removeFromDList(cellOf[node]);
        inNodes_.insertIntoDList(from ? cellOf[from]->pPrevDListOb() : nullptr, cell);
    };
    const auto nextSeed = [&]() -> GRNode* {
        for (GRNode* node : GRDListObjects<GRNode>(outNodes_)) {
            GRCNode* view = pICNode(node);
            for (GREdge* edge : GRDListObjects<GREdge>(*view->pInCEdgeDList())) {
                GRNode* other = view->pOther(edge);
                if (cellOf.count(other) && !visited.count(other))
                    return other;
            }
        }
        for (GRDListOb* cell = inNodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
            if (auto* node = static_cast<GRNode*>(cell->pObject()); !visited.count(node))
                return node;
        return nullptr;
    };
    struct Frame {
        GRNode* node;
        std::size_t next;
    };
    std::vector<Frame> stack;
    while (GRNode* seed = nextSeed()) {
        visited.insert(seed);
        moveBefore(seed, nullptr);
        stack.push_back({seed, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const std::vector<GRNode*>& list = neighbours[top.node];
            if (top.next == list.size()) {
                stack.pop_back();
                continue;
            }
            GRNode* to = list[top.next++];
            if (visited.insert(to).second) {
                moveBefore(to, top.node);
                stack.push_back({to, 0});
            }
        }
    }
    centreSubSiteOutNodes();
}

void GRCluster::createEdgeDList()
{
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        GRDList* edges = pICNode(node)->pCEdgeDList();
        edges->deleteAllFromDList();
        for (GRDList* list : {node->pInEdgeDList(), node->pOutEdgeDList()})
            for (GRDListOb* e = list->pFirstDListOb(); e; e = e->pNextDListOb())
                edges->addIntoDList(edges->pLastDListOb(), e->pObject());
    }
}

void GRCluster::buildAllInCEdgesDList(GRDList* edges)
{
    std::unordered_set<GREdge*> listed;
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRCNode* view = pICNode(static_cast<GRNode*>(cell->pObject()));
        for (GRDListOb* e = view->pCEdgeDList()->pFirstDListOb(); e; e = e->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(e->pObject());
            if (pICNode(view->pOther(edge))->pCluster() == this && listed.insert(edge).second)
                edges->addIntoDList(edges->pLastDListOb(), edge);
        }
    }
}

int GRCluster::positionSubSiteOutNodes()
{
    const std::vector<GRNode*> order = [this] {
        std::vector<GRNode*> all;
        for (GRNode* node : GRDListObjects<GRNode>(inNodes_))
            all.push_back(node);
        return all;
    }();
    // From the middle forward to the last, then from before the middle back
    // to the first.
    std::vector<GRNode*> visits;
    const std::size_t middle = order.size() / 2;
    for (std::size_t i = middle; i < order.size(); ++i)
        visits.push_back(order[i]);
    for (std::size_t i = middle; i-- > 0;)
        visits.push_back(order[i]);
    GRDList inner;
    std::optional<InRing> ring;
    GRNode* hub = isStar_ ? hub_ : nullptr;
    int moved = 0;
    for (GRNode* node : visits) {
        if (!pICNode(node)->subSiteOutNode())
            continue;
        if (!ring) {
            createEdgeDList();
            if (parentCluster_)
                buildAllInCEdgesDList(&inner);
            // The hub stays out of the ring for the whole pass and closes it
            // afterwards, as it would after each node's turn.
            if (hub)
                delete inNodes_.searchAndRemoveFromDList(hub);
            ring.emplace(inNodes_);
        }
        moved |= betterPlaceFor(*ring, node, &inner);
    }
    if (ring && hub)
        inNodes_.addIntoDList(inNodes_.pLastDListOb(), hub);
    inner.deleteAllFromDList();
    return moved;
}

int GRCluster::findBetterPositionForSubSiteNode(GRNode* node, GRDList* edges)
{
    GRNode* hub = isStar_ ? hub_ : nullptr;
    if (hub)
        delete inNodes_.searchAndRemoveFromDList(hub);
    InRing ring(inNodes_);
    const int moved = betterPlaceFor(ring, node, edges);
    if (hub)
        inNodes_.addIntoDList(inNodes_.pLastDListOb(), hub);
    return moved;
}
