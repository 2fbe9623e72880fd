#include "gr/GRKLSplit.h"
#include "gr/GRCopy.h"

#include "GRMarks.h"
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
    for (GREdge* edge : GRDListObjects<GREdge>(edges ? *edges : *digraph_->pEdgeDList())) {
        if (edge->pParentBDigraph() == static_cast<GRBDigraph*>(digraph_) && !edge->isReflexive()
            && edge->pFromNode() && edge->pToNode() && isTouched(edge->pFromNode())
            && isTouched(edge->pToNode()))
            setTraversed(edge, true);
    }
    initialSplit(count);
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
    if (!digraph_)
        return;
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

void GRKLSplit::initialSplit(long count)
{
    long inA = std::max(1L, count / 2);
    long placed = 0;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph_->pNodeDList())) {
        if (!isTouched(node))
            continue;
        auto* record = new GRKLSplitInfo;
        node->pIUserField(record);
        GRDList* half = placed++ < inA ? partitionA_ : partitionB_;
        record->pPartition(half);
        half->addIntoDList(nullptr, node);
    }
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph_->pEdgeDList())) {
        if (!isTraversed(edge))
            continue;
        GRKLSplitInfo* from = info(edge->pFromNode());
        GRKLSplitInfo* to = info(edge->pToNode());
        if (from->pPartition() == to->pPartition()) {
            ++from->edgesThisPartition_;
            ++to->edgesThisPartition_;
        } else {
            ++from->edgesOtherPartition_;
            ++to->edgesOtherPartition_;
        }
    }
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

long GRKLSplit::calculateAndSwap()
{
    // The cost of a pair is D(a) + D(b) + 2 w(a, b), D being a node's own-half
    // edges less its other-half edges and w the edges between the two. For each
    // a, the best b among those not joined to it is the first of B by (D, list
    // position); the few joined ones are costed one by one. The first pair of
    // lowest cost, in A order and then B order, wins, as an exhaustive scan
    // would find.
    std::vector<GRNode*> byCost;
    long rank = 0;
    for (GRNode* b : GRDListObjects<GRNode>(*partitionB_)) {
        info(b)->rank_ = rank++;
        byCost.push_back(b);
    }
    auto difference = [this](GRNode* node) {
        GRKLSplitInfo* record = info(node);
        return record->edgesThisPartition_ - record->edgesOtherPartition_;
    };
    std::sort(byCost.begin(), byCost.end(), [&](GRNode* x, GRNode* y) {
        long dx = difference(x);
        long dy = difference(y);
        return dx != dy ? dx < dy : info(x)->rank_ < info(y)->rank_;
    });

    long bestCost = 0;
    GRDListOb* bestA = nullptr;
    GRNode* bestB = nullptr;
    std::vector<GRNode*> joined;
    for (GRDListOb* cellA = partitionA_->pFirstDListOb(); cellA; cellA = cellA->pNextDListOb()) {
        auto* a = static_cast<GRNode*>(cellA->pObject());
        const long costA = difference(a);
        joined.clear();
        forEachSelectedNeighbour(a, [&](GRNode* other) {
            if (info(other)->pPartition() != partitionB_)
                return;
            if (info(other)->edgesToExamined_++ == 0)
                joined.push_back(other);
        });
        GRNode* candidate = nullptr;
        long candidateCost = 0;
        auto consider = [&](GRNode* b, long cost) {
            if (!candidate || cost < candidateCost
                || (cost == candidateCost && info(b)->rank_ < info(candidate)->rank_)) {
                candidate = b;
                candidateCost = cost;
            }
        };
        for (GRNode* b : byCost) {
            if (info(b)->edgesToExamined_ == 0) {
                consider(b, costA + difference(b));
                break;
            }
        }
        for (GRNode* b : joined) {
            consider(b, costA + difference(b) + 2 * info(b)->edgesToExamined_);
            info(b)->edgesToExamined_ = 0;
        }
        if (candidate && candidateCost < bestCost) {
            bestCost = candidateCost;
            bestA = cellA;
            bestB = candidate;
        }
        digraph_->yield();
    }
    if (bestCost < 0)
        swap(bestA, partitionB_->searchDList(bestB));
    return bestCost;
}

void GRKLSplit::moveAcross(GRNode* node, GRDList* from, GRDList* to)
{
    GRKLSplitInfo* record = info(node);
    forEachSelectedNeighbour(node, [&](GRNode* other) {
        GRKLSplitInfo* neighbour = info(other);
        if (neighbour->pPartition() == from) {
            --neighbour->edgesThisPartition_;
            ++neighbour->edgesOtherPartition_;
        } else {
            ++neighbour->edgesThisPartition_;
            --neighbour->edgesOtherPartition_;
        }
    });
    std::swap(record->edgesThisPartition_, record->edgesOtherPartition_);
    record->pPartition(to);
}

void GRKLSplit::swap(GRDListOb* cellA, GRDListOb* cellB)
{
    if (!cellA || !cellB)
        return;
    auto* a = static_cast<GRNode*>(cellA->pObject());
    auto* b = static_cast<GRNode*>(cellB->pObject());
    moveAcross(a, partitionA_, partitionB_);
    partitionB_->insertIntoDList(nullptr, partitionA_->removeFromDList(cellA));
    moveAcross(b, partitionB_, partitionA_);
    partitionA_->insertIntoDList(nullptr, partitionB_->removeFromDList(cellB));
}
