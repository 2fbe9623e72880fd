#include "gr/GRKLSplit.h"

#include "GRMarks.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"

#include <algorithm>
#include <vector>

GR_COPY_DEFINE(GRKLSplitInfo, GRObject());

void GRKLSplitInfo::GRKLSplitInfomemberCopy(const GRKLSplitInfo&)
{
}

GRKLSplit::GRKLSplit(GRDigraph* digraph, GRDList* nodes, GRDList* edges)
    : digraph_(digraph)
    , partitionA_(new GRDList)
    , partitionB_(new GRDList)
{
    if (!digraph_)
        return;
    digraph_->nullInternalUserFields();
    digraph_->markAllNodesUnTouched();
    digraph_->markAllEdgesUnTraversed();
    // Only nodes of the digraph's own list take part: they are the ones the
    // halves are made of and the ones that get records.
    long count = 0;
    for (GRNode* node : GRDListObjects<GRNode>(nodes ? *nodes : *digraph_->pNodeDList())) {
        if (node->pParentBDigraph() == static_cast<GRBDigraph*>(digraph_) && !isTouched(node)) {
            setTouched(node, true);
            ++count;
        }
    }
    for (GREdge* edge : GRDListObjects<GREdge>(edges ? *edges : *digraph_->pEdgeDList()))
        selectEdge(edge);
    initialSplit(count);
}

GRKLSplit::GRKLSplit(GRDigraph* digraph, GRDList* nodes, ListedOnly)
    : digraph_(digraph)
    , partitionA_(new GRDList)
    , partitionB_(new GRDList)
    , listed_(true)
{
    if (!digraph_ || !nodes)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
        if (node->pParentBDigraph() == static_cast<GRBDigraph*>(digraph_) && !isTouched(node)) {
            setTouched(node, true);
            selectedNodes_.push_back(node);
        }
    }
    for (GRNode* node : selectedNodes_)
        for (GRDList* edges : {node->pInEdgeDList(), node->pOutEdgeDList()})
            for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
                // A segment of a bent edge stands for the bent edge.
                GREdge* counted = edge->isPathEdge() ? edge->pParentPathDigraph()->pOwnerEdge() : edge;
                if (counted)
                    selectEdge(counted);
            }
    initialSplit(static_cast<long>(selectedNodes_.size()));
}

void GRKLSplit::selectEdge(GREdge* edge)
{
    if (edge->pParentBDigraph() == static_cast<GRBDigraph*>(digraph_) && !edge->isReflexive()
        && edge->pFromNode() && edge->pToNode() && isTouched(edge->pFromNode()) && isTouched(edge->pToNode())
        && !isTraversed(edge)) {
        setTraversed(edge, true);
        if (listed_)
            selectedEdges_.push_back(edge);
    }
}

GRKLSplit::GRKLSplit(const GRKLSplit&)
    : GRObject()
    , partitionA_(new GRDList)
    , partitionB_(new GRDList)
{
}

GR_ASSIGN_DEFINE(GRKLSplit);

GRKLSplit::~GRKLSplit()
{
    release();
}

void GRKLSplit::GRKLSplitmemberCopy(const GRKLSplit&)
{
}

void GRKLSplit::release()
{
    for (GRDList* half : {partitionA_, partitionB_}) {
        while (GRDListOb* cell = half->pFirstDListOb()) {
            auto* node = static_cast<GRNode*>(cell->pObject());
            delete info(node);
            node->pIUserField(nullptr);
            delete half->removeFromDList(cell);
        }
        delete half;
    }
    partitionA_ = partitionB_ = nullptr;
    orderA_.clear();
    orderB_.clear();
    if (!digraph_)
        return;
    if (listed_) {
        for (GRNode* node : selectedNodes_)
            setTouched(node, false);
        for (GREdge* edge : selectedEdges_)
            setTraversed(edge, false);
        return;
    }
    digraph_->nullInternalUserFields();
    digraph_->markAllNodesUnTouched();
    digraph_->markAllEdgesUnTraversed();
}

GRKLSplitInfo* GRKLSplit::info(GRNode* node) const
{
    return static_cast<GRKLSplitInfo*>(node->pIUserField());
}

bool GRKLSplit::takesPart(GRNode* node) const
{
    return node && isTouched(node) && node->pParentBDigraph() == static_cast<GRBDigraph*>(digraph_)
        && node->pIUserField();
}

GRDList* GRKLSplit::pPartition(GRNode* node) const
{
    return info(node)->pPartition();
}

GRDList* GRKLSplit::pPartition(GRNode* node, GRDList* partition)
{
    return info(node)->pPartition(partition);
}

long GRKLSplit::edgesThisPartition(GRNode* node) const
{
    return info(node)->edgesThisPartition();
}

long GRKLSplit::edgesThisPartition(GRNode* node, long value)
{
    return info(node)->edgesThisPartition(value);
}

long GRKLSplit::edgesOtherPartition(GRNode* node) const
{
    return info(node)->edgesOtherPartition();
}

long GRKLSplit::edgesOtherPartition(GRNode* node, long value)
{
    return info(node)->edgesOtherPartition(value);
}

template <class F> void GRKLSplit::forEachSelectedNeighbour(GRNode* node, F&& f)
{
    // A segment of a bent edge stands for the bent edge.
    auto visit = [&](GREdge* edge) {
        GREdge* counted = edge->isPathEdge() ? edge->pParentPathDigraph()->pOwnerEdge() : edge;
        if (!counted || !isTraversed(counted))
            return;
        GRNode* other = counted->pFromNode() == node ? counted->pToNode() : counted->pFromNode();
        if (takesPart(other))
            f(other);
    };
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
        visit(edge);
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
        visit(edge);
}

void GRKLSplit::record(GRNode* node, GRDList* half)
{
    auto* record = new GRKLSplitInfo;
    record->split_ = this;
    node->pIUserField(record);
    record->partition_ = half;
    record->cell_ = half->addIntoDList(nullptr, node);
}

void GRKLSplit::initialSplit(long count)
{
    long inA = std::max(1L, count / 2);
    long placed = 0;
    const auto place = [&](GRNode* node) { record(node, placed++ < inA ? partitionA_ : partitionB_); };
    const auto tally = [this](GREdge* edge) {
        GRKLSplitInfo* from = info(edge->pFromNode());
        GRKLSplitInfo* to = info(edge->pToNode());
        if (from->pPartition() == to->pPartition()) {
            ++from->edgesThisPartition_;
            ++to->edgesThisPartition_;
        } else {
            ++from->edgesOtherPartition_;
            ++to->edgesOtherPartition_;
        }
    };
    if (listed_) {
        std::for_each(selectedNodes_.begin(), selectedNodes_.end(), place);
        std::for_each(selectedEdges_.begin(), selectedEdges_.end(), tally);
    } else {
        for (GRNode* node : GRDListObjects<GRNode>(*digraph_->pNodeDList()))
            if (isTouched(node))
                place(node);
        for (GREdge* edge : GRDListObjects<GREdge>(*digraph_->pEdgeDList()))
            if (isTraversed(edge))
                tally(edge);
    }
    ordered_ = false;
}

void GRKLSplit::split()
{
    if (!digraph_)
        return;
    for (int pass = 0; pass < 500; ++pass) {
        if (calculateAndSwap() >= 0)
            return;
    }
}

long GRKLSplit::calculateCost(GRNode* a, GRNode* b)
{
    GRKLSplitInfo* infoA = info(a);
    GRKLSplitInfo* infoB = info(b);
    long between = 0;
    forEachSelectedNeighbour(a, [&](GRNode* other) {
        if (other == b)
            ++between;
    });
    return (infoA->edgesThisPartition_ - infoA->edgesOtherPartition_)
        + (infoB->edgesThisPartition_ - infoB->edgesOtherPartition_) + 2 * between;
}

std::set<GRKLSplit::Ranked>& GRKLSplit::orderOf(GRDList* half)
{
    return half == partitionA_ ? orderA_ : orderB_;
}

void GRKLSplit::list(GRNode* node)
{
    GRKLSplitInfo* record = info(node);
    if (!ordered_ || record->listed_)
        return;
    orderOf(record->partition_)
        .insert({record->edgesThisPartition_ - record->edgesOtherPartition_, record->key_, node});
    record->listed_ = true;
}

bool GRKLSplit::unlist(GRNode* node)
{
    GRKLSplitInfo* record = info(node);
    if (!ordered_ || !record->listed_)
        return false;
    orderOf(record->partition_)
        .erase({record->edgesThisPartition_ - record->edgesOtherPartition_, record->key_, node});
    record->listed_ = false;
    return true;
}

void GRKLSplit::rankHalves()
{
    orderA_.clear();
    orderB_.clear();
    ordered_ = true;
    for (GRDList* half : {partitionA_, partitionB_}) {
        long key = 0;
        for (GRNode* node : GRDListObjects<GRNode>(*half)) {
            GRKLSplitInfo* record = info(node);
            record->key_ = key++;
            record->listed_ = false;
            list(node);
        }
    }
    frontKey_ = 0;
}

void GRKLSplitInfo::changed()
{
    if (split_)
        split_->ordered_ = false;
}

long GRKLSplit::calculateAndSwap()
{
    // The cost of a pair is D(a) + D(b) + 2 w(a, b), D being a node's own-half
    // edges less its other-half edges and w the edges between the two. The
    // halves are kept ordered by (D, place in the list). For each a, the best
    // b among those not joined to it is the first of B in that order; the few
    // joined ones are costed one by one. D(a) + min D(B) bounds every pair of
    // a from below, so the walk along A stops where that bound passes the
    // best cost. The first pair of lowest cost, in A order and then B order,
    // wins, as an exhaustive scan would find.
    // The host gets a turn for every pair costed, taken after each a with no
    // scratch counts left set, and one in a pass that costs none; a turn for
    // each pair ruled out by the bound would cost a large split far more
    // than its search.
    if (!ordered_)
        rankHalves();
    if (orderA_.empty() || orderB_.empty()) {
        digraph_->yield();
        return 0;
    }
    long costed = 0;
    long yielded = 0;
    const long leastB = orderB_.begin()->difference;
    long bestCost = 0;
    long bestKeyA = 0;
    GRNode* bestA = nullptr;
    GRNode* bestB = nullptr;
    std::vector<GRNode*> joined;
    for (const Ranked& ranked : orderA_) {
        const long bound = ranked.difference + leastB;
        if (bound > bestCost || (bound == bestCost && (!bestA || ranked.key > bestKeyA)))
            break;
        GRNode* a = ranked.node;
        joined.clear();
        forEachSelectedNeighbour(a, [&](GRNode* other) {
            if (info(other)->pPartition() != partitionB_)
                return;
            if (info(other)->edgesToExamined_++ == 0)
                joined.push_back(other);
        });
        GRNode* candidate = nullptr;
        long candidateCost = 0;
        long candidateKey = 0;
        auto consider = [&](GRNode* b, long cost) {
            ++costed;
            const long key = info(b)->key_;
            if (!candidate || cost < candidateCost || (cost == candidateCost && key < candidateKey)) {
                candidate = b;
                candidateCost = cost;
                candidateKey = key;
            }
        };
        for (const Ranked& b : orderB_) {
            if (info(b.node)->edgesToExamined_ == 0) {
                consider(b.node, ranked.difference + b.difference);
                break;
            }
        }
        for (GRNode* b : joined) {
            GRKLSplitInfo* record = info(b);
            consider(b,
                ranked.difference + record->edgesThisPartition_ - record->edgesOtherPartition_
                    + 2 * record->edgesToExamined_);
            record->edgesToExamined_ = 0;
        }
        if (candidate
            && (candidateCost < bestCost || (candidateCost == bestCost && bestA && ranked.key < bestKeyA))) {
            bestCost = candidateCost;
            bestKeyA = ranked.key;
            bestA = a;
            bestB = candidate;
        }
        for (; yielded < costed; ++yielded)
            digraph_->yield();
    }
    if (costed == 0)
        digraph_->yield();
    if (bestCost < 0)
        swap(info(bestA)->cell_, info(bestB)->cell_);
    return bestCost;
}

void GRKLSplit::moveAcross(GRNode* node, GRDList* from, GRDList* to)
{
    GRKLSplitInfo* record = info(node);
    forEachSelectedNeighbour(node, [&](GRNode* other) {
        // The other node of a swap stays out of the orders until its end.
        const bool listed = unlist(other);
        GRKLSplitInfo* neighbour = info(other);
        if (neighbour->pPartition() == from) {
            --neighbour->edgesThisPartition_;
            ++neighbour->edgesOtherPartition_;
        } else {
            ++neighbour->edgesThisPartition_;
            --neighbour->edgesOtherPartition_;
        }
        if (listed)
            list(other);
    });
    std::swap(record->edgesThisPartition_, record->edgesOtherPartition_);
    record->partition_ = to;
}

void GRKLSplit::swap(GRDListOb* cellA, GRDListOb* cellB)
{
    if (!cellA || !cellB)
        return;
    auto* a = static_cast<GRNode*>(cellA->pObject());
    auto* b = static_cast<GRNode*>(cellB->pObject());
    // Both leave their orders while the counts around them change, and come
    // back at the front of their new halves.
    unlist(a);
    unlist(b);
    moveAcross(a, partitionA_, partitionB_);
    partitionB_->insertIntoDList(nullptr, partitionA_->removeFromDList(cellA));
    info(a)->key_ = --frontKey_;
    moveAcross(b, partitionB_, partitionA_);
    partitionA_->insertIntoDList(nullptr, partitionB_->removeFromDList(cellB));
    info(b)->key_ = --frontKey_;
    list(a);
    list(b);
}
