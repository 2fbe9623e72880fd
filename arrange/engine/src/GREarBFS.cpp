#include "gr/GREarBFS.h"

#include "GRMarks.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREarDecomp.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

#include <algorithm>
#include <vector>

GREarBFS::GREarBFS(GRDigraph* digraph, int seedMode, int topological, GRDList* seeds)
    : GRSeedBFS(digraph, seeds, seedMode, topological)
{
}

GR_COPY_DEFINE(GREarBFS, GRSeedBFS(nullptr, static_cast<GRDList*>(nullptr), 2, 0));

void GREarBFS::GREarBFSmemberCopy(const GREarBFS& other)
{
    if (&other == this)
        return;
    GRSeedBFS::operator=(other);
    earDecomp_ = other.earDecomp_;
    stopBFS_ = other.stopBFS_;
    frontier_.deleteAllFromDList();
    frontierMade_ = false;
    lowestKey_ = 0;
    strangeFrontier_ = 0;
    meetings_.clear();
}

GRTravInfo* GREarBFS::newTravInfo()
{
    return new GREarInfo(this);
}

GREarInfo* GREarBFS::pEarInfo(GRNode* node) const
{
    return static_cast<GREarInfo*>(pTravInfo(node));
}

int GREarBFS::continueTraversal()
{
    return stopBFS_ == 0;
}

void GREarBFS::preEarDecomp()
{
    frontier_.deleteAllFromDList();
    frontierMade_ = false;
    lowestKey_ = 0;
    strangeFrontier_ = 0;
    meetings_.clear();
    newTravInfos(nullptr);
}

void GREarBFS::createFirstEar()
{
    GRDList* reached = earDecomp_->pReachedDList();
    GRNode* s = earDecomp_->pSNode();
    GRNode* t = earDecomp_->pTNode();
    pEarInfo(s)->pPlaceInReachedDList(reached->addIntoDList(reached->pLastDListOb(), s));
    pEarInfo(t)->pPlaceInReachedDList(reached->addIntoDList(reached->pLastDListOb(), t));
}

int GREarBFS::createNextEars()
{
    stopBFS_ = 0;
    pSeedDList(earDecomp_->pReachedDList());
    // Each full search clears and seeds the whole digraph, which made the
    // decomposition quadratic; the frontier search finds the same ear.
    if (!searchFromFrontier())
        breadthFirstSearch();
    return stopBFS_;
}

long GREarBFS::unreachedEdges(GRNode* node)
{
    GREarInfo* info = pEarInfo(node);
    if (info->unreachedEdges() >= 0)
        return info->unreachedEdges();
    long count = 0;
    for (GRDList* edges : {node->pOutEdgeDList(), node->pInEdgeDList()}) {
        for (GRDListOb* cell = edges->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            GRNode* other = otherEnd(static_cast<GREdge*>(cell->pObject()), node);
            // A node outside the run is never reached: its edge stays open.
            if (!isPartOfRun(this, other) || !pEarInfo(other)->isInEar())
                ++count;
        }
    }
    return info->unreachedEdges(count);
}

void GREarBFS::nodeReached(GRNode* node)
{
    for (GRDList* edges : {node->pOutEdgeDList(), node->pInEdgeDList()}) {
        for (GRDListOb* cell = edges->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            GRNode* other = otherEnd(static_cast<GREdge*>(cell->pObject()), node);
            if (!isPartOfRun(this, other))
                continue;
            GREarInfo* info = pEarInfo(other);
            if (info->unreachedEdges() > 0)
                info->unreachedEdges(info->unreachedEdges() - 1);
        }
    }
}

namespace {

// The heap of meetings keeps the least key on top.
constexpr auto laterMeeting = [](const auto& a, const auto& b) { return a.key > b.key; };

// Calls `visit(edge, other)` for each edge of `node` to another node of the
// traversal's run, out-edges first, until `visit` answers true; answers
// whether it did.
template <class Visit> bool anyEdgeInRun(const GRTraversal* traversal, GRNode* node, Visit visit)
{
    for (GRDList* edges : {node->pOutEdgeDList(), node->pInEdgeDList()}) {
        for (GRDListOb* cell = edges->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(cell->pObject());
            GRNode* other = otherEnd(edge, node);
            if (!edge->isReflexive() && isPartOfRun(traversal, other) && visit(edge, other))
                return true;
        }
    }
    return false;
}

} // namespace

void GREarBFS::joinFrontier(GRNode* node, long key)
{
    if (node->pDigraph() != pDigraph() || !isPartOfRun(this, node)) {
        ++strangeFrontier_;
        return;
    }
    pEarInfo(node)->seedKey(key);
    anyEdgeInRun(this, node, [&](GREdge*, GRNode* other) {
        GREarInfo* info = pEarInfo(other);
        if (!info->isInEar() && info->waveFrom(node, key)) {
            meetings_.push_back({info->secondWaveKey(), info->pSecondWave(), other});
            std::push_heap(meetings_.begin(), meetings_.end(), laterMeeting);
        }
        return false;
    });
}

bool GREarBFS::meetAtSeeds()
{
    if (strangeFrontier_)
        return false;
    while (!meetings_.empty()) {
        const Meeting& least = meetings_.front();
        GREarInfo* info = pEarInfo(least.node);
        if (!info->isInEar() && info->secondWaveKey() == least.key)
            break;
        std::pop_heap(meetings_.begin(), meetings_.end(), laterMeeting);
        meetings_.pop_back();
    }
    if (meetings_.empty())
        return false;
    // The seeds before this one reach only nodes no other seed reaches; this
    // one meets the first wave on its first edge to a node already reached.
    GRNode* seed = meetings_.front().seed;
    const long key = pEarInfo(seed)->seedKey();
    return anyEdgeInRun(this, seed, [&](GREdge* edge, GRNode* other) {
        GREarInfo* info = pEarInfo(other);
        if (info->isInEar() || info->firstWaveKey() >= key)
            return false;
        // The records the full search leaves on the three nodes.
        GRNode* first = info->pFirstWave();
        for (GRNode* s : {first, seed})
            seedRecord(s);
        info->emptyTravInfo();
        info->pParent(first);
        vUnTouchedWithEdge(first, other, nullptr);
        vTouchedWithEdge(seed, other, edge);
        return true;
    }) && stopBFS_ != 0;
}

void GREarBFS::seedRecord(GRNode* seed)
{
    pTravInfo(seed)->emptyTravInfo();
    vUnTouchedWithEdge(nullptr, seed, nullptr);
}

void GREarBFS::touchRecord(GRNode* parent, GRNode* child, GREdge* edge, std::vector<GRNode*>& touched)
{
    pTravInfo(child)->emptyTravInfo();
    setTouched(child, true);
    pTravInfo(child)->pParent(parent);
    vUnTouchedWithEdge(parent, child, edge);
    touched.push_back(child);
}

GREarBFS::Ring GREarBFS::ringNodeMeets(GRNode* node, GRNode* seed, std::vector<GRNode*>& touched)
{
    Ring ring = Ring::Open;
    anyEdgeInRun(this, node, [&](GREdge* edge, GRNode* other) {
        GREarInfo* info = pEarInfo(other);
        if (info->isInEar()) {
            // A second seed next to a ring node is a meeting at the seeds.
            if (other != seed)
                ring = Ring::Unsure;
            return ring != Ring::Open;
        }
        if (GRNode* otherSeed = info->pFirstWave()) {
            // Every ring node was touched from its seed before this one.
            if (info->pSecondWave()) {
                ring = Ring::Unsure;
                return true;
            }
            if (otherSeed == seed)
                return false;
            if (!isTouched(other)) {
                seedRecord(otherSeed);
                touchRecord(otherSeed, other, nullptr, touched);
            }
        } else if (!isTouched(other)) {
            touchRecord(node, other, edge, touched);
            return false;
        } else if (pEarInfo(other)->pSeedNode() == seed) {
            return false;
        }
        vTouchedWithEdge(node, other, edge);
        ring = stopBFS_ ? Ring::Met : Ring::Unsure;
        return true;
    });
    return ring;
}

bool GREarBFS::meetInFirstRing()
{
    if (strangeFrontier_)
        return false;
    std::vector<GRNode*> touched;
    Ring ring = Ring::Open;
    for (GRDListOb* cell = frontier_.pFirstDListOb(); cell && ring == Ring::Open;) {
        auto* seed = static_cast<GRNode*>(cell->pObject());
        GRDListOb* next = cell->pNextDListOb();
        if (unreachedEdges(seed) == 0) {
            delete frontier_.removeFromDList(cell);
            cell = next;
            continue;
        }
        seedRecord(seed);
        anyEdgeInRun(this, seed, [&](GREdge* edge, GRNode* other) {
            GREarInfo* info = pEarInfo(other);
            if (info->isInEar())
                return false;
            if (isTouched(other)) {
                // Touched from another seed: the seeds meet here.
                if (info->pSeedNode() != seed)
                    ring = Ring::Unsure;
            } else if (info->pFirstWave() != seed || info->pSecondWave()) {
                ring = Ring::Unsure;
            } else {
                touchRecord(seed, other, edge, touched);
                ring = ringNodeMeets(other, seed, touched);
            }
            return ring != Ring::Open;
        });
        cell = next;
    }
    for (GRNode* node : touched)
        setTouched(node, false);
    return ring == Ring::Met;
}

bool GREarBFS::searchFromFrontier()
{
    if (seedMode() != 2 || topological() != 0 || !travInfosMade())
        return false;
    if (!frontierMade_) {
        frontier_.copyDList(earDecomp_->pReachedDList());
        frontierMade_ = true;
        for (GRDListOb* cell : GRDListCells(frontier_))
            joinFrontier(static_cast<GRNode*>(cell->pObject()), lowestKey_++);
        lowestKey_ = 0;
    }
    if (meetAtSeeds() || meetInFirstRing())
        return true;
    // Marks and records as the full search leaves them: every seed touched at
    // distance 0, each reached node touched with its parent.
    std::vector<GRNode*> queue;
    bool whole = true;
    for (GRDListOb* cell : GRDListCells(frontier_)) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        whole = node->pDigraph() == pDigraph() && isPartOfRun(this, node);
        if (!whole)
            break;
        if (unreachedEdges(node) == 0) {
            delete frontier_.removeFromDList(cell);
            continue;
        }
        pTravInfo(node)->emptyTravInfo();
        setTouched(node, true);
        vUnTouchedWithEdge(nullptr, node, nullptr);
        queue.push_back(node);
    }
    for (std::size_t head = 0; whole && head < queue.size() && !stopBFS_; ++head) {
        GRNode* node = queue[head];
        // Edges are followed once each way here, not once: a second meeting
        // of the same two nodes changes nothing.
        anyEdgeInRun(this, node, [&](GREdge* edge, GRNode* other) {
            if (isTouched(other))
                vTouchedWithEdge(node, other, edge);
            else if (pEarInfo(other)->isInEar())
                // A seed left out; meeting it from a seed changes nothing.
                whole = !pTravInfo(node)->pParent();
            else
                touchRecord(node, other, edge, queue);
            return !whole || stopBFS_;
        });
    }
    for (GRNode* node : queue)
        setTouched(node, false);
    return stopBFS_ != 0;
}

void GREarBFS::vTouched(GRNode* parent, GRNode* child)
{
    GREarInfo* parentInfo = pEarInfo(parent);
    GREarInfo* childInfo = pEarInfo(child);
    if (parentInfo->pSeedNode() == childInfo->pSeedNode())
        return;
    if (!parentInfo->pParent() && !childInfo->pParent())
        return;
    // The ear runs from the reached node above the parent, through the parent
    // and the child, to the reached node above the child.
    GRDList* reached = earDecomp_->pReachedDList();
    auto* ear = new GRDList;
    GRNode* walk = parent;
    while (walk && !pEarInfo(walk)->isInEar()) {
        ear->addIntoDList(nullptr, walk);
        pEarInfo(walk)->pPlaceInReachedDList(reached->addIntoDList(nullptr, walk));
        nodeReached(walk);
        if (frontierMade_) {
            frontier_.addIntoDList(nullptr, walk);
            joinFrontier(walk, --lowestKey_);
        }
        walk = pEarInfo(walk)->pParent();
    }
    if (walk)
        ear->addIntoDList(nullptr, walk);
    walk = child;
    while (walk && !pEarInfo(walk)->isInEar()) {
        ear->addIntoDList(ear->pLastDListOb(), walk);
        pEarInfo(walk)->pPlaceInReachedDList(reached->addIntoDList(nullptr, walk));
        nodeReached(walk);
        if (frontierMade_) {
            frontier_.addIntoDList(nullptr, walk);
            joinFrontier(walk, --lowestKey_);
        }
        walk = pEarInfo(walk)->pParent();
    }
    if (walk)
        ear->addIntoDList(ear->pLastDListOb(), walk);
    GRDList* ears = earDecomp_->pEarDecompDList();
    ears->addIntoDList(ears->pLastDListOb(), ear);
    stopBFS_ = 1;
}
