#include "GRHViews.h"
#include "gr/GRABO.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRStyleEdge.h"
#include "gr/GRStylePathDigraph.h"
#include "gr/hierarchical/GRHBFS.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHPathDigraph.h"
#include "gr/hierarchical/GRHSort.h"
#include "gr/hierarchical/GRHTailor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using grh::levelOf;
using grh::viewOf;

bool parallelConstrained(GRNode* node)
{
    return viewOf(node)->pHConstraint()->parallelToFlowConstrained() != 0;
}

bool overlapInY(GRNode* a, GRNode* b)
{
    return a->bottom() <= b->top() && b->bottom() <= a->top();
}

// Every edge that takes part in levelling: the digraph's own and the segments
// of its paths.
template <class Action> void forEachLevelledEdge(GRDigraph* digraph, Action action)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        if (edge->pFromPad()->connected() && edge->pToPad()->connected())
            action(edge);
    }
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList())) {
        for (GREdge* segment : GRDListObjects<GREdge>(*path->pEdgeDList()))
            action(segment);
    }
}

// Strong edges keep their ends on neighbouring levels: moving one end drags
// the other after it, which may drag further nodes. The walk runs on an
// explicit stack in the order the nested calls would take, and stops moving
// nodes once its budget is spent, so contradicting strong edges cannot move
// nodes for ever.
class StrongMover {
public:
    explicit StrongMover(GRHDigraph* view)
        : view_(view)
        , incremental_(view->pTailor()->incrementalLayout() != 0)
    {
        const long nodes = view->pDigraph() ? view->pDigraph()->numberOfNodes() : 0;
        budget_ = nodes * nodes + 64;
        if (budget_ > 4'000'000)
            budget_ = 4'000'000;
    }

    void checkChildren(GRNode* node) { run({Task::CheckChildren, node, nullptr}); }
    void checkParents(GRNode* node) { run({Task::CheckParents, node, nullptr}); }
    void pullBackChild(GRNode* node) { run({Task::PullBackChild, node, nullptr}); }
    void pushBackParent(GRNode* node) { run({Task::PushBackParent, node, nullptr}); }

    // Into the level, at its front (by position in an incremental layout, or
    // always at the front when `front` is set).
    bool move(GRNode* node, GRHLevel* level, bool front)
    {
        if (budget_ <= 0 || !level)
            return false;
        --budget_;
        viewOf(node)->removeFromLevel();
        if (incremental_ && !front)
            level->insertNodeByPosition(node);
        else
            level->insertNode(nullptr, node);
        return true;
    }

private:
    enum class Task {
        CheckChildren,
        CheckParents,
        PullBackChild,
        PushBackParent,
        StrongChild,
        StrongParent,
        ParentOfPulled,
        ChildOfPushed
    };
    struct Step {
        Task task;
        GRNode* node;
        GREdge* edge;
    };

    static int number(GRNode* node) { return levelOf(node)->number(); }

    void pushEach(GRDList* edges, Task task, GRNode* node, bool strongOnly)
    {
        std::vector<GREdge*> chosen;
        for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
            if (edge->isReflexive() || (strongOnly && viewOf(edge)->strength() < 2))
                continue;
            chosen.push_back(edge);
        }
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
            stack_.push_back({task, node, *it});
    }

    void run(Step first)
    {
        stack_.push_back(first);
        while (!stack_.empty()) {
            Step step = stack_.back();
            stack_.pop_back();
            perform(step);
        }
    }

    void perform(const Step& step)
    {
        GRNode* node = step.node;
        if (!levelOf(node))
            return;
        switch (step.task) {
        case Task::CheckChildren:
            if (viewOf(node)->needsRecalculation())
                pushEach(node->pOutEdgeDList(), Task::StrongChild, node, true);
            return;
        case Task::CheckParents:
            if (viewOf(node)->needsRecalculation())
                pushEach(node->pInEdgeDList(), Task::StrongParent, node, true);
            return;
        case Task::PullBackChild:
            viewOf(node)->needsRecalculation(1);
            pushEach(node->pInEdgeDList(), Task::ParentOfPulled, node, false);
            stack_.push_back({Task::CheckChildren, node, nullptr});
            return;
        case Task::PushBackParent:
            viewOf(node)->needsRecalculation(1);
            pushEach(node->pOutEdgeDList(), Task::ChildOfPushed, node, false);
            stack_.push_back({Task::CheckParents, node, nullptr});
            return;
        case Task::StrongChild: {
            GRNode* child = step.edge->pToNode();
            if (levelOf(child) && number(child) > number(node) + 1
                && move(child, view_->pNextHLevel(levelOf(node)), true))
                stack_.push_back({Task::PullBackChild, child, nullptr});
            return;
        }
        case Task::StrongParent: {
            GRNode* parent = step.edge->pFromNode();
            if (levelOf(parent) && number(parent) < number(node) - 1
                && move(parent, view_->pPrevHLevel(levelOf(node)), true))
                stack_.push_back({Task::PushBackParent, parent, nullptr});
            return;
        }
        case Task::ParentOfPulled: {
            GRNode* parent = step.edge->pFromNode();
            if (levelOf(parent) && number(parent) >= number(node)
                && move(parent, view_->pPrevHLevel(levelOf(node)), false))
                stack_.push_back({Task::PushBackParent, parent, nullptr});
            return;
        }
        case Task::ChildOfPushed: {
            GRNode* child = step.edge->pToNode();
            if (levelOf(child) && number(child) <= number(node)
                && move(child, view_->pNextHLevel(levelOf(node)), false))
                stack_.push_back({Task::PullBackChild, child, nullptr});
            return;
        }
        }
    }

    GRHDigraph* view_;
    bool incremental_;
    long budget_ = 0;
    std::vector<Step> stack_;
};

} // namespace

// ---- The steps of the run ----

void GRHDigraph::makeAcyclic()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    if (!pTailor()->undirected()) {
        digraph->makeAcyclic();
        return;
    }
    findGatewayNodes(pReducedDigraphDList());
    GRDListOb* first = pGatewayNodeDList()->pFirstDListOb();
    GRDListOb* second = first ? first->pNextDListOb() : nullptr;
    GRABO orientation(digraph);
    orientation.buildAcyclicBipolarOrientation(first ? static_cast<GRNode*>(first->pObject()) : nullptr,
        second ? static_cast<GRNode*>(second->pObject()) : nullptr, 0);
}

void GRHDigraph::connectPaths()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        if (GRStyleEdge* view = edge->pHEdge())
            view->connectPath();
    }
}

void GRHDigraph::partition()
{
    GRStyleDigraph::partition();
    GRDigraph* digraph = pDigraph();
    if (digraph && digraph->numberOfEdges() == 0) {
        verticalOverlapWithoutEdges();
    } else if (digraph) {
        topologicalBuildLevels();
        makeEdgesPointDown();
        positionDraft();
        if (pExpert()->highQuality()) {
            if (pHExpert()->averagedLevelAssignment() || pTailor()->incrementalLayout())
                pullUpChildren();
            pushDownParents();
            distributeBetweenLevels();
            levelsBetweenInvertibleNodes();
        }
        verticalOverlapWithEdges();
        positionDraft();
        makeProperHierarchy();
    }
    progress(18);
}

GRBFS* GRHDigraph::newBFS(GRDigraph* digraph)
{
    return new GRHBFS(digraph);
}

void GRHDigraph::topologicalBuildLevels()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    auto* search = static_cast<GRHBFS*>(newBFS(digraph));
    pHBFS(search);
    search->buildLevels();
    pHBFS(nullptr);
    delete search;
}

void GRHDigraph::makeEdgesPointDown()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    // Only edges that would point down once turned: an edge along a level
    // whose ends share their y, or one with an end off the levels, would
    // otherwise be turned back and forth by every call.
    std::vector<GREdge*> upward;
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        GRHLevel* from = levelOf(edge->pFromNode());
        GRHLevel* to = levelOf(edge->pToNode());
        if (edge->isReflexive() || !from || !to || viewOf(edge)->pointsDown())
            continue;
        if (to->number() < from->number()
            || (to->number() == from->number() && edge->pToNode()->y() < edge->pFromNode()->y()))
            upward.push_back(edge);
    }
    for (GREdge* edge : upward)
        edge->reverse();
}

void GRHDigraph::markNodesNeedRecalculation(int on)
{
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList()))
        level->markNodesNeedRecalculation(on);
}

void GRHDigraph::markStrongChildren(GRNode* node)
{
    if (!pHExpert()->hasStrongEdges())
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
        if (viewOf(edge)->strength() >= 2)
            viewOf(edge->pToNode())->needsRecalculation(1);
    }
}

void GRHDigraph::markStrongParents(GRNode* node)
{
    if (!pHExpert()->hasStrongEdges())
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
        if (viewOf(edge)->strength() >= 2)
            viewOf(edge->pFromNode())->needsRecalculation(1);
    }
}

void GRHDigraph::checkStrongChildren(GRNode* node)
{
    StrongMover(this).checkChildren(node);
}

void GRHDigraph::checkStrongParents(GRNode* node)
{
    StrongMover(this).checkParents(node);
}

void GRHDigraph::pullBackChild(GRNode* node)
{
    StrongMover(this).pullBackChild(node);
}

void GRHDigraph::pushBackParent(GRNode* node)
{
    StrongMover(this).pushBackParent(node);
}

void GRHDigraph::pushDownParents()
{
    markNodesNeedRecalculation(0);
    StrongMover mover(this);
    for (GRDListOb* cell = pHLevelDList()->pLastDListOb(); cell; cell = cell->pPrevDListOb()) {
        auto* level = static_cast<GRHLevel*>(cell->pObject());
        std::vector<GRNode*> nodes;
        for (GRNode* node : GRDListObjects<GRNode>(*level->pHNodeDList()))
            nodes.push_back(node);
        for (GRNode* node : nodes) {
            if (levelOf(node) != level)
                continue;
            GRNode* child = viewOf(node)->pNearestChildNode();
            if (child && levelOf(child) != pQueryNextHLevel(level)
                && mover.move(node, pQueryPrevHLevel(levelOf(child)), false))
                markStrongParents(node);
            mover.checkChildren(node);
        }
    }
    discardEmptyHLevels();
}

void GRHDigraph::pullUpChildren()
{
    markNodesNeedRecalculation(0);
    StrongMover mover(this);
    for (GRDListOb* cell = pHLevelDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* level = static_cast<GRHLevel*>(cell->pObject());
        std::vector<GRNode*> nodes;
        for (GRNode* node : GRDListObjects<GRNode>(*level->pHNodeDList()))
            nodes.push_back(node);
        for (GRNode* node : nodes) {
            if (levelOf(node) != level)
                continue;
            GRNode* parent = viewOf(node)->pNearestParentNode();
            if (parent && levelOf(parent) != pQueryPrevHLevel(level)
                && mover.move(node, pQueryNextHLevel(levelOf(parent)), false))
                markStrongChildren(node);
            mover.checkParents(node);
        }
    }
    discardEmptyHLevels();
}

void GRHDigraph::distributeBetweenLevels()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    // Bridge every pass-through node: its chain is carried by one aggregate
    // edge from the chain's first node to its last.
    std::vector<GREdge*> aggregates;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList())) {
        for (GRNode* node : GRDListObjects<GRNode>(*level->pHNodeDList())) {
            if (node->inDegree() != 1 || node->outDegree() != 1 || node->isPathNode())
                continue;
            auto* in = static_cast<GREdge*>(node->pInEdgeDList()->pFirstDListOb()->pObject());
            auto* out = static_cast<GREdge*>(node->pOutEdgeDList()->pFirstDListOb()->pObject());
            // Segments and edges with paths of their own keep their place.
            if (in->isReflexive() || in->isPathEdge() || out->isPathEdge() || in->pChildPathDigraph()
                || out->pChildPathDigraph() || viewOf(in)->strength() != viewOf(out)->strength())
                continue;
            GRNode* source = in->pFromNode();
            GRNode* target = out->pToNode();
            if (source == node || target == node)
                continue;
            digraph->removeEdge(in);
            digraph->removeEdge(out);
            if (!viewOf(in)->isAggregateEdge()) {
                GREdge* bridge = digraph->addEdge(source, target);
                GRHEdge* view = viewOf(bridge);
                view->strength(viewOf(in)->strength());
                GRDList* chain = view->pAggregateEdgeDList();
                chain->addIntoDList(chain->pLastDListOb(), out);
                chain->addIntoDList(nullptr, in);
                aggregates.push_back(bridge);
            } else {
                digraph->insertEdge(in, source, target);
                GRDList* chain = viewOf(in)->pAggregateEdgeDList();
                chain->addIntoDList(chain->pLastDListOb(), out);
            }
        }
    }
    // Spread each chain evenly over the levels its aggregate spans.
    for (GREdge* aggregate : aggregates) {
        GRDList* chain = viewOf(aggregate)->pAggregateEdgeDList();
        const long links = chain->itemsInDList();
        GRHLevel* sourceLevel = levelOf(aggregate->pFromNode());
        GRHLevel* targetLevel = levelOf(aggregate->pToNode());
        if (links > 0 && sourceLevel && targetLevel) {
            const int a = sourceLevel->number();
            const int b = targetLevel->number();
            const double ratio = static_cast<double>(b - a) / static_cast<double>(links);
            if (ratio > 1.0) {
                GRHLevel* previous = sourceLevel;
                int previousNumber = a;
                long i = 0;
                for (GREdge* link : GRDListObjects<GREdge>(*chain)) {
                    if (++i >= links)
                        break;
                    const int wanted = a + static_cast<int>(ratio * static_cast<double>(i));
                    GRHLevel* level = pFindHLevel(previous, wanted - previousNumber);
                    GRNode* node = link->pToNode();
                    GRHLevel* old = levelOf(node);
                    if (!level || !old)
                        continue;
                    viewOf(node)->removeFromLevel();
                    level->insertNode(nullptr, node);
                    if (old != level && old->pHNodeDList()->itemsInDList() == 0)
                        discardHLevel(&old);
                    previous = level;
                    previousNumber = wanted;
                }
            }
        }
        for (GREdge* link : GRDListObjects<GREdge>(*chain))
            digraph->insertEdge(link, link->pFromNode(), link->pToNode());
        chain->deleteAllFromDList();
        digraph->discardEdge(aggregate);
    }
}

void GRHDigraph::levelsBetweenInvertibleNodes()
{
    if (!pTailor()->undirected())
        return;
    std::vector<GRHLevel*> levels;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList()))
        levels.push_back(level);
    for (GRHLevel* level : levels) {
        for (GRNode* node : GRDListObjects<GRNode>(*level->pHNodeDList())) {
            bool parent = false;
            for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
                GRHLevel* other = levelOf(edge->pFromNode());
                if (other && other->number() == level->number() - 1
                    && viewOf(edge->pFromNode())->invertible())
                    parent = true;
            }
            bool child = false;
            for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
                GRHLevel* other = levelOf(edge->pToNode());
                if (other && other->number() == level->number() + 1 && viewOf(edge->pToNode())->invertible())
                    child = true;
            }
            if (parent && child)
                addHLevel(level);
        }
    }
}

void GRHDigraph::verticalOverlapWithEdges()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    GRDList sorted;
    sorted.copyDList(digraph->pNodeDList());
    GRSortByYQSDList().qsortDList(&sorted);
    std::vector<GRNode*> fixed;
    for (GRNode* node : GRDListObjects<GRNode>(sorted)) {
        if (levelOf(node) && parallelConstrained(node))
            fixed.push_back(node);
    }
    bool changed = true;
    while (changed && pHLevelDList()->itemsInDList() >= 2) {
        changed = false;
        for (GRNode* a : fixed) {
            for (GRNode* b : fixed) {
                GRHLevel* home = levelOf(a);
                GRHLevel* old = levelOf(b);
                if (a == b || !home || !old || old->number() <= home->number() || !overlapInY(a, b))
                    continue;
                viewOf(b)->removeFromLevel();
                GRDList* nodes = home->pHNodeDList();
                home->insertNode(reoriented() ? nullptr : nodes->pLastDListOb(), b);
                if (old->pHNodeDList()->itemsInDList() == 0)
                    discardHLevel(&old);
                changed = true;
            }
        }
    }
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList()))
        level->updateBounds();
}

void GRHDigraph::verticalOverlapWithoutEdges()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    GRDList sorted;
    sorted.copyDList(digraph->pNodeDList());
    GRSortByYQSDList().qsortDList(&sorted);
    GRHLevel* current = nullptr;
    for (GRNode* node : GRDListObjects<GRNode>(sorted)) {
        if (!parallelConstrained(node)) {
            discardHLevels();
            topologicalBuildLevels();
            return;
        }
        bool overlaps = false;
        if (current) {
            for (GRNode* member : GRDListObjects<GRNode>(*current->pHNodeDList()))
                overlaps = overlaps || overlapInY(node, member);
        }
        if (!overlaps)
            current = addHLevel(current);
        viewOf(node)->removeFromLevel();
        current->insertNode(reoriented() ? nullptr : current->pHNodeDList()->pLastDListOb(), node);
        current->positionVertically();
    }
}

void GRHDigraph::makeProperHierarchy()
{
    detectLongSpanEdges();
    if (pExpert()->highQuality()) {
        setFinalDummyNodeAttributes();
        sortLongSpanEdges();
    }
    convertLongSpanEdges();
}

void GRHDigraph::detectLongSpanEdges()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || pHLevelDList()->itemsInDList() <= 2)
        return;
    GRDList* list = pLongSpanEdgeDList();
    forEachLevelledEdge(digraph, [&](GREdge* edge) {
        if (viewOf(edge)->isLongSpanEdge())
            list->addIntoDList(list->pLastDListOb(), edge);
    });
}

void GRHDigraph::setFinalDummyNodeAttributes()
{
    GRDigraph* digraph = pDigraph();
    GRNode* dummy = pDummyNode();
    if (!digraph || !dummy || digraph->numberOfNodes() == 0)
        return;
    const std::int64_t n = digraph->numberOfNodes();
    const std::int64_t w = digraph->sumOfWidths();
    std::int64_t s = 0;
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList()))
        s += path->numberOfNodes();
    for (GREdge* edge : GRDListObjects<GREdge>(*pLongSpanEdgeDList()))
        s += viewOf(edge)->span() - 1;
    std::int64_t width = 0;
    if (s < n)
        width = w / n;
    else if (s > 10 * n)
        width = w / (2 * n);
    else
        width = w / n - w * s / (8 * n * n);
    // A bend is never narrower than a point.
    if (width < 1)
        width = 1;
    dummy->resize(static_cast<long>(width), dummy->height());
    if (GRHNode* view = viewOf(dummy)) {
        const std::int64_t percent = pHTailor()->pHNodeFramePercent()->framePercent();
        view->pFrame()->width(static_cast<long>((percent + 100) * width / 100));
    }
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList())) {
        if (auto* view = dynamic_cast<GRHPathDigraph*>(path->pHPathDigraph()))
            view->setFinalDummyNodeAttributes();
    }
}

void GRHDigraph::sortLongSpanEdges()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*pLongSpanEdgeDList())) {
        GRPathDigraph* path = edge->isPathEdge() ? edge->pParentPathDigraph() : edge->pChildPathDigraph();
        if (!path && !edge->isPathEdge())
            path = digraph->addPathDigraph(edge);
        auto* view = path ? dynamic_cast<GRHPathDigraph*>(path->pHPathDigraph()) : nullptr;
        const int span = viewOf(edge)->span();
        if (view && span > 0)
            view->longSpanEdgeSortKey(viewOf(edge)->nodesInclusiveInSpan() / span);
    }
    GRLSEQSDList().qsortDList(pLongSpanEdgeDList());
}

void GRHDigraph::convertLongSpanEdges()
{
    GRDList* list = pLongSpanEdgeDList();
    while (GRDListOb* cell = list->pFirstDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        delete list->removeFromDList(cell);
        if (!edge->isPathEdge()) {
            pathForEdge(edge, 0);
        } else if (GRPathDigraph* path = edge->pParentPathDigraph()) {
            if (auto* view = static_cast<GRStylePathDigraph*>(path->pHPathDigraph()))
                view->convertLongSpanEdge(edge, 0);
        }
    }
}

void GRHDigraph::adjustNodeLevelsOfEdge(GRNode* from, GRNode* to)
{
    GRHLevel* fromLevel = levelOf(from);
    GRHLevel* toLevel = levelOf(to);
    if (!fromLevel || !toLevel || toLevel->number() > fromLevel->number())
        return;
    GRHNode* fromView = viewOf(from);
    const bool fromIsNew = !fromView->isPreviouslyLaid() && from->x() == 0 && from->y() == 0;
    if (fromIsNew && viewOf(to)->isPreviouslyLaid()) {
        GRHLevel* above = pPrevHLevel(toLevel);
        GRHLevel* target = above->number() == 0 ? above : addHLevel(above);
        fromView->removeFromLevel();
        target->insertNodeByPosition(from);
        fromView->moveParentsUpToNewLevels();
        return;
    }
    GRHLevel* below = pNextHLevel(fromLevel);
    viewOf(to)->removeFromLevel();
    below->insertNodeByPosition(to);
}

int GRHDigraph::canLevelLeavesOrRoots(GRNode* node)
{
    if (!node || node->isPathNode())
        return 0;
    GRDigraph* digraph = pDigraph();
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList())) {
        GREdge* owner = path->pOwnerEdge();
        if (owner && (owner->pFromNode() == node || owner->pToNode() == node))
            return 0;
    }
    return 1;
}

void GRHDigraph::moveToNewLevels(GRHLevel*, GRDList* cells, GRDList* targets)
{
    GRDListOb* target = targets->pFirstDListOb();
    for (GRDListOb* cell = cells->pFirstDListOb(); cell && target;
         cell = cell->pNextDListOb(), target = target->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(static_cast<GRDListOb*>(cell->pObject())->pObject());
        viewOf(node)->removeFromLevel();
        static_cast<GRHLevel*>(target->pObject())->insertNodeByPosition(node);
    }
}

namespace {

// Moves the nodes that `proposal` places on another level; answers whether
// any moved.
template <class Proposal, class Select>
bool levelEnds(GRHDigraph* view, bool lastFirst, Select select, Proposal proposal)
{
    std::vector<GRHLevel*> levels;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*view->pHLevelDList()))
        levels.push_back(level);
    if (lastFirst)
        std::reverse(levels.begin(), levels.end());
    bool moved = false;
    for (GRHLevel* level : levels) {
        GRDList cells;
        GRDList targets;
        for (GRDListOb* cell = level->pHNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* node = static_cast<GRNode*>(cell->pObject());
            if (!select(node) || !viewOf(node)->pHConstraint()->unconstrained()
                || !view->canLevelLeavesOrRoots(node))
                continue;
            GRHLevel* wanted = proposal(viewOf(node));
            if (wanted && wanted != level) {
                cells.addIntoDList(cells.pLastDListOb(), cell);
                targets.addIntoDList(targets.pLastDListOb(), wanted);
            }
        }
        if (cells.itemsInDList() > 0) {
            view->moveToNewLevels(level, &cells, &targets);
            moved = true;
        }
    }
    return moved;
}

} // namespace

void GRHDigraph::levelRoots()
{
    if (!pTailor()->undirected())
        return;
    if (levelEnds(
            this, true, [](GRNode* node) { return node->isRoot() != 0; },
            [](GRHNode* node) { return node->pHillFlattenerHLevel(); })) {
        discardEmptyHLevels();
        makeEdgesPointDown();
    }
}

void GRHDigraph::levelLeaves()
{
    if (!pTailor()->undirected())
        return;
    if (levelEnds(
            this, false, [](GRNode* node) { return node->isLeaf() != 0; },
            [](GRHNode* node) { return node->pValleyRaiserHLevel(); })) {
        discardEmptyHLevels();
        makeEdgesPointDown();
    }
}
