/*
 * Sorts the nodes of a digraph into levels with a breadth-first search. A full build numbers the
 * nodes as the search meets them, raising a number when an edge would not lead down, then shifts
 * the numbers to start at 1 and makes one level per number. An incremental build takes its first
 * levels from the present positions, and the same callbacks then move nodes between levels instead
 * of numbering them. The bound on the numbers must be set before the numbering search starts,
 * because a raise above it is refused.
 */
#include "gr/hierarchical/GRHBFS.h"

#include "GRHViews.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/hierarchical/GRCLFP.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

using grh::viewOf;

bool isStrong(GREdge* edge)
{
    GRHEdge* view = viewOf(edge);
    return view && view->strength() >= 2;
}

} // namespace

// ---- GRLevelInfo ----

GRLevelInfo::GRLevelInfo(GRTraversal* owner)
    : GRTravInfo(owner)
{
}

GR_COPY_DEFINE(GRLevelInfo, GRTravInfo(nullptr));

void GRLevelInfo::GRLevelInfomemberCopy(const GRLevelInfo& other)
{
    GRTravInfo::operator=(other);
    levelNumber_ = other.levelNumber_;
    forwardLevelNumber_ = other.forwardLevelNumber_;
    backwardLevelNumber_ = other.backwardLevelNumber_;
}

// The forward and backward numbers are not reset here, so a forward number saved before a second
// search outlives the emptying of its record.
void GRLevelInfo::emptyTravInfo()
{
    GRTravInfo::emptyTravInfo();
    levelNumber_ = 1;
}

// ---- GRHBFS ----

GRHBFS::GRHBFS(GRDigraph* digraph)
    : GRBFS(digraph, 1, 1)
{
}

GRHBFS::GRHBFS(const GRHBFS&) = default;
GRHBFS& GRHBFS::operator=(const GRHBFS&) = default;

GRHBFS::~GRHBFS() = default;

void GRHBFS::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

GRHDigraph* GRHBFS::pView() const
{
    return pDigraph() ? static_cast<GRHDigraph*>(pDigraph()->pHDigraph()) : nullptr;
}

int GRHBFS::incremental() const
{
    GRHDigraph* view = pView();
    return view && view->pTailor()->incrementalLayout();
}

GRTravInfo* GRHBFS::newTravInfo()
{
    return new GRLevelInfo(this);
}

// Null means that the node has no record or that its record belongs to another traversal; callers
// then leave the node alone.
GRLevelInfo* GRHBFS::pLevelInfo(GRNode* node) const
{
    if (!node || !node->hasTravInfo())
        return nullptr;
    auto* record = static_cast<GRLevelInfo*>(pTravInfo(node));
    return record->pOwnerTraversal() == this ? record : nullptr;
}

void GRHBFS::seedTraversalQDList()
{
    GRBFS::seedTraversalQDList();
}

// Handles the first arrival at a node. In a full build it goes one below its source, so a source
// at 3 gives 4. In an incremental build a new node goes on the level after its source.
void GRHBFS::vUnTouched(GRNode* from, GRNode* to)
{
    if (!from)
        return;
    if (!incremental()) {
        GRLevelInfo* source = pLevelInfo(from);
        GRLevelInfo* target = pLevelInfo(to);
        if (source && target)
            target->levelNumber(source->levelNumber() + 1);
        return;
    }
    GRHDigraph* view = pView();
    GRHNode* toView = viewOf(to);
    GRHLevel* fromLevel = viewOf(from)->pHLevel();
    // A node that has a level and was laid before, or that is off the origin, has a place worth
    // keeping, so only the levels of this edge are adjusted.
    if (toView->pHLevel() && (toView->isPreviouslyLaid() || to->x() != 0 || to->y() != 0)) {
        view->adjustNodeLevelsOfEdge(from, to);
        return;
    }
    if (!fromLevel)
        return;
    to->pRect()->x(from->x());
    GRHLevel* target = view->pNextHLevel(fromLevel);
    toView->removeFromLevel();
    target->insertNodeByPosition(to);
}

void GRHBFS::vTouchedWithEdge(GRNode* from, GRNode* to, GREdge* edge)
{
    if (incremental()) {
        GRHLevel* fromLevel = viewOf(from)->pHLevel();
        GRHLevel* toLevel = viewOf(to)->pHLevel();
        if (fromLevel && toLevel && toLevel->number() <= fromLevel->number())
            pView()->adjustNodeLevelsOfEdge(from, to);
        return;
    }
    GRLevelInfo* source = pLevelInfo(from);
    GRLevelInfo* target = pLevelInfo(to);
    if (!source || !target)
        return;
    const int lf = source->levelNumber();
    const int lt = target->levelNumber();
    // An edge should lead down: with the source at 4 and the target at 2, the target rises to 5. A
    // strong edge should also span just one level: with 1 and 4, the source rises to 3.
    if (lf >= lt) {
        if (raise(to, lf + 1))
            treatNewLevelNumber(to, 1);
    } else if (edge && isStrong(edge) && lt > lf + 1) {
        if (raise(from, lt - 1))
            treatNewLevelNumber(from, 1);
    }
}

// Numbers only grow and never pass bound_, so a node can be raised only a limited number of times,
// and the worklist in treatNewLevelNumber must run out. False means that nothing changed and
// nothing needs passing on.
bool GRHBFS::raise(GRNode* node, int number)
{
    GRLevelInfo* record = pLevelInfo(node);
    if (!record || number > bound_ || number <= record->levelNumber())
        return false;
    record->levelNumber(number);
    return true;
}

// Passes a raised number on to the neighbours. With seed mode 1, a node at 5 pulls a strong
// predecessor at 2 up to 4. That predecessor is queued with flag 0, so it also pushes its own
// out-neighbours, and one at 3 rises to 5.
void GRHBFS::treatNewLevelNumber(GRNode* node, int flag)
{
    GRHDigraph* view = pView();
    if (!view || !view->pHExpert()->hasStrongEdges())
        return;
    // A worklist instead of recursion, and numbers bounded by the node count:
    // contradicting strong edges (u->v strong beside u->w->v) would otherwise
    // push each other down for ever.
    const bool fromSinks = seedMode() == 3;
    std::vector<std::pair<GRNode*, int>> work{{node, flag}};
    while (!work.empty()) {
        auto [current, currentFlag] = work.back();
        work.pop_back();
        GRLevelInfo* record = pLevelInfo(current);
        if (!record)
            continue;
        const int level = record->levelNumber();
        GRDList* towardStrong = fromSinks ? current->pOutEdgeDList() : current->pInEdgeDList();
        for (GREdge* edge : strongEdgesToward(current, towardStrong)) {
            if (!edge->traversed())
                continue;
            GRNode* other = fromSinks ? edge->pToNode() : edge->pFromNode();
            if (raise(other, level - 1))
                work.emplace_back(other, 0);
        }
        // A nonzero flag can only come from the caller and ends the work after the strong side;
        // nodes queued by these loops carry 0.
        if (currentFlag != 0)
            continue;
        GRDList* away = fromSinks ? current->pInEdgeDList() : current->pOutEdgeDList();
        for (GREdge* edge : GRDListObjects<GREdge>(*away)) {
            if (!edge->traversed())
                continue;
            GRNode* other = fromSinks ? edge->pFromNode() : edge->pToNode();
            if (raise(other, level + 1))
                work.emplace_back(other, 0);
        }
    }
}

// While building_ is set, the result is kept per node and reused as long as both the list and
// listsChanged_ are the same. Otherwise it lies in scratch_ and holds only until the next call, so
// a caller must not call again while walking it.
const std::vector<GREdge*>& GRHBFS::strongEdgesToward(GRNode* node, GRDList* edges)
{
    StrongEdges* kept = building_ ? &strongToward_[node] : nullptr;
    if (kept && kept->edges == edges && kept->listsChanged == listsChanged_)
        return kept->strong;
    std::vector<GREdge*>& strong = kept ? kept->strong : scratch_;
    strong.clear();
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        if (isStrong(edge))
            strong.push_back(edge);
    }
    if (kept) {
        kept->edges = edges;
        kept->listsChanged = listsChanged_;
    }
    return strong;
}

// Of out-edges that match one another, the first stays and each later one goes to pathForEdge
// once: with three alike, the second and the third. The edges are copied first, so the loop does
// not walk the node's list while pathForEdge works.
void GRHBFS::twoNodeCycle(GRNode* node)
{
    GRHDigraph* view = pView();
    if (!node || !view)
        return;
    auto* tailor = static_cast<GRHTailor*>(view->pTailor());
    if (tailor->undirected() || !tailor->properHierarchy())
        return;
    std::vector<GREdge*> outEdges;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
        outEdges.push_back(edge);
    for (std::size_t j = 1; j < outEdges.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            if (outEdges[j]->isMultiEdge(outEdges[i], 0)) {
                view->pathForEdge(outEdges[j], 0);
                break;
            }
        }
    }
}

void GRHBFS::vConnectedSubDigraph(GRNode* node)
{
    twoNodeCycle(node);
    forgetStrongEdges();
}

void GRHBFS::vDisconnectedSubDigraph(GRNode* node)
{
    twoNodeCycle(node);
    forgetStrongEdges();
    if (!node || !incremental())
        return;
    GRHDigraph* view = pView();
    GRDListOb* firstCell = view->pHLevelDList()->pFirstDListOb();
    // The start of a further piece goes to the end of the first level, which is made if the view
    // has none.
    GRHLevel* first = firstCell ? static_cast<GRHLevel*>(firstCell->pObject()) : view->addHLevel(nullptr);
    viewOf(node)->removeFromLevel();
    first->insertNode(first->pHNodeDList()->pLastDListOb(), node);
}

GRDListOb* GRHBFS::chooseDisconnectedSubDigraphRoot()
{
    GRDListOb* chosen = GRBFS::chooseDisconnectedSubDigraphRoot();
    GRHDigraph* view = pView();
    if (!chosen || !view)
        return chosen;
    // A piece with reduced trees starts at a tree's gateway, so the trees
    // hang from the first nodes of their piece.
    for (GRDigraph* tree : GRDListObjects<GRDigraph>(*view->pReducedDigraphDList())) {
        GRStyleDigraph* treeView = tree->pStyleDigraph();
        GREdge* gateway = treeView ? treeView->findGatewayEdge() : nullptr;
        if (!gateway)
            continue;
        GRNode* node = gateway->pToPad()->connected() ? gateway->pFromNode() : gateway->pToNode();
        // The gateway's node must lie in this digraph, belong to this search, be unreached and
        // still be a potential root. The first tree that passes decides; otherwise the base
        // class's choice stands.
        if (!node || node->pParentBDigraph() != pDigraph() || !pLevelInfo(node) || node->touched())
            continue;
        if (GRDListOb* cell = pPotentialRootDList()->searchDList(node))
            return cell;
    }
    return chosen;
}

void GRHBFS::buildLevels()
{
    GRHDigraph* view = pView();
    if (!view)
        return;
    if (incremental())
        buildLevelsIncrementally();
    else
        buildLevelsFromNumbers();
}

void GRHBFS::buildLevelsFromNumbers()
{
    GRHDigraph* view = pView();
    view->discardHLevels();
    GRDigraph* digraph = pDigraph();
    // Path nodes count too: 10 nodes and a path of 3 give a bound of 14. The cap at half of
    // INT_MAX leaves room to add two numbers in an int.
    long nodes = digraph->numberOfNodes();
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList()))
        nodes += path->numberOfNodes();
    bound_ = static_cast<int>(std::min<long>(nodes + 1, INT_MAX / 2));

    seedMode(1);
    building_ = true;
    breadthFirstSearch();
    building_ = false;
    strongToward_.clear();
    std::vector<GRNode*> order;
    for (GRNode* node : GRDListObjects<GRNode>(*pTraversalDList())) {
        if (pLevelInfo(node))
            order.push_back(node);
    }
    if (order.empty())
        return;

    auto range = [&](auto number) {
        int low = INT_MAX;
        int high = INT_MIN;
        for (GRNode* node : order) {
            low = std::min(low, number(pLevelInfo(node)));
            high = std::max(high, number(pLevelInfo(node)));
        }
        return std::pair{low, high};
    };
    int count = 0;
    if (!view->pHExpert()->averagedLevelAssignment()) {
        auto [low, high] = range([](GRLevelInfo* r) { return r->levelNumber(); });
        for (GRNode* node : order)
            pLevelInfo(node)->levelNumber(pLevelInfo(node)->levelNumber() - low + 1);
        count = high - low + 1;
    } else {
        // The second search writes the same level number field, so the forward result is set aside
        // first.
        for (GRNode* node : order)
            pLevelInfo(node)->forwardLevelNumber(pLevelInfo(node)->levelNumber());
        seedMode(3);
        breadthFirstSearch();
        seedMode(1);
        // Numbers from the sinks grow upwards, so they are negated to grow downwards. A chain of
        // three nodes gets 3, 2, 1, then -3, -2, -1, and the shift by the lowest makes them 1, 2,
        // 3.
        for (GRNode* node : order)
            pLevelInfo(node)->backwardLevelNumber(-pLevelInfo(node)->levelNumber());
        auto [fLow, fHigh] = range([](GRLevelInfo* r) { return r->forwardLevelNumber(); });
        auto [bLow, bHigh] = range([](GRLevelInfo* r) { return r->backwardLevelNumber(); });
        for (GRNode* node : order) {
            GRLevelInfo* record = pLevelInfo(node);
            const int forward = record->forwardLevelNumber() - fLow + 1;
            const int backward = record->backwardLevelNumber() - bLow + 1;
            record->forwardLevelNumber(forward);
            record->backwardLevelNumber(backward);
            // Both numbers start at 1, so their mean is at least 1 and cannot pass count. It
            // rounds down: 2 and 5 give 3.
            record->levelNumber((forward + backward) / 2);
        }
        count = std::max(fHigh - fLow, bHigh - bLow) + 1;
    }

    std::vector<GRHLevel*> levels;
    GRHLevel* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        previous = view->addHLevel(previous);
        levels.push_back(previous);
    }
    for (GRNode* node : order) {
        GRHLevel* level = levels[static_cast<std::size_t>(pLevelInfo(node)->levelNumber() - 1)];
        level->insertNode(level->pHNodeDList()->pLastDListOb(), node);
    }
    // Strong edges and averaging can leave numbers that no node has; their levels are dropped
    // here.
    view->discardEmptyHLevels();
}

void GRHBFS::buildLevelsIncrementally()
{
    GRHDigraph* view = pView();
    GRDigraph* digraph = pDigraph();
    bound_ = static_cast<int>(std::min<long>(digraph->numberOfNodes() + 1, INT_MAX / 2));
    {
        // The new levels are worked out from the positions before the old ones are discarded.
        GRCLFP fromPositions(digraph, nullptr);
        fromPositions.constructLevelsFromPositions();
        view->discardHLevels();
        GRHLevel* previous = nullptr;
        for (GRDList* nodes : GRDListObjects<GRDList>(*fromPositions.pListOfLevels())) {
            previous = view->addHLevel(previous);
            for (GRNode* node : GRDListObjects<GRNode>(*nodes))
                previous->insertNodeByPosition(node);
        }
    }
    view->pullUpChildren();
    view->pushDownParents();
    seedMode(1);
    breadthFirstSearch();
    view->discardEmptyHLevels();
}
