/*
 * Moves nodes between levels after a first levelling, to shorten edges and to honour strong ones.
 * Two sweeps bring parents down to their nearest child or children up to their nearest parent,
 * marking the strong neighbours of what moved, and a stack-driven walk then drags marked nodes'
 * strong ends along. For undirected layouts, roots and leaves can also be relocated to levels
 * their nodes propose. Levels may stand empty while a pass runs and are discarded at its end.
 */
#include "GRHViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"

#include <algorithm>
#include <vector>

namespace {

using grh::levelOf;
using grh::viewOf;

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
        // The budget belongs to the mover, so a whole sweep shares one. Ten nodes allow 164 moves;
        // 2000 nodes would give 4,000,064 and are held to the cap.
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
        // A null level comes from a query that found no neighbour; the node then stays where it is
        // and nothing is charged.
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
    // The first four tasks concern a node and expand into tasks of the last four kinds, which each
    // examine one edge and may move the node at its other end.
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
        // Null for the tasks that concern a node alone.
        GREdge* edge;
    };

    // Needs a node that is on a level; callers check `levelOf` first.
    static int number(GRNode* node) { return levelOf(node)->number(); }

    // Pushes the edges in reverse so that the first one in the list is popped first. Reflexive
    // edges are left out because a node cannot lie above itself, and `strongOnly` keeps only
    // strengths of 2 and more.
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

    // Levels are read when a step is popped, not when it was pushed, since steps in between may
    // have moved either end.
    void perform(const Step& step)
    {
        GRNode* node = step.node;
        if (!levelOf(node))
            return;
        switch (step.task) {
        case Task::CheckChildren:
            // Only marked nodes spread the walk, so checking an unmarked node ends at once.
            if (viewOf(node)->needsRecalculation())
                pushEach(node->pOutEdgeDList(), Task::StrongChild, node, true);
            return;
        case Task::CheckParents:
            if (viewOf(node)->needsRecalculation())
                pushEach(node->pInEdgeDList(), Task::StrongParent, node, true);
            return;
        // The node has just moved to an earlier level, so parents over edges of any strength may
        // no longer lie before it. The check of its strong children is pushed last and therefore
        // runs, with all it sets off, before those parents are looked at.
        case Task::PullBackChild:
            viewOf(node)->needsRecalculation(1);
            pushEach(node->pInEdgeDList(), Task::ParentOfPulled, node, false);
            stack_.push_back({Task::CheckChildren, node, nullptr});
            return;
        // Mirror case: the node has moved to a later level, so its children may need to go
        // further, after its strong parents have been followed up.
        case Task::PushBackParent:
            viewOf(node)->needsRecalculation(1);
            pushEach(node->pOutEdgeDList(), Task::ChildOfPushed, node, false);
            stack_.push_back({Task::CheckParents, node, nullptr});
            return;
        // With the node on level 2 and the child on 5, 5 > 3 holds and the child moves to level 3.
        // A child on level 3 or before is left alone.
        case Task::StrongChild: {
            GRNode* child = step.edge->pToNode();
            if (levelOf(child) && number(child) > number(node) + 1
                && move(child, view_->pNextHLevel(levelOf(node)), true))
                stack_.push_back({Task::PullBackChild, child, nullptr});
            return;
        }
        // With the node on level 5 and the parent on 2, 2 < 4 holds and the parent moves to level
        // 4.
        case Task::StrongParent: {
            GRNode* parent = step.edge->pFromNode();
            if (levelOf(parent) && number(parent) < number(node) - 1
                && move(parent, view_->pPrevHLevel(levelOf(node)), true))
                stack_.push_back({Task::PushBackParent, parent, nullptr});
            return;
        }
        // A parent on the same level or later must go before the node. If the node is on level 0,
        // `pPrevHLevel` inserts a new front level, the node then counts as level 1 and the parent
        // lands on 0.
        case Task::ParentOfPulled: {
            GRNode* parent = step.edge->pFromNode();
            if (levelOf(parent) && number(parent) >= number(node)
                && move(parent, view_->pPrevHLevel(levelOf(node)), false))
                stack_.push_back({Task::PushBackParent, parent, nullptr});
            return;
        }
        // The child must come after the node; when the node is on the last level, `pNextHLevel`
        // appends one to receive it.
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

void GRHDigraph::markNodesNeedRecalculation(int on)
{
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList()))
        level->markNodesNeedRecalculation(on);
}

// Sets the marks that a later `checkStrongChildren` or sweep acts on; nothing is moved here.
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

// Goes from the last level to the first, so children have settled before their parents are
// visited. A node on level 1 whose nearest child is on level 4 moves to level 3. Its strong
// parents are marked, and when the sweep reaches one of them, `checkChildren` pulls strong
// children that are now too far away back towards it.
void GRHDigraph::pushDownParents()
{
    markNodesNeedRecalculation(0);
    StrongMover mover(this);
    for (GRDListOb* cell = pHLevelDList()->pLastDListOb(); cell; cell = cell->pPrevDListOb()) {
        auto* level = static_cast<GRHLevel*>(cell->pObject());
        // Iterates over a snapshot, because moves change the level's node list.
        for (GRNode* node : GRDListSnapshot<GRNode>(level->pHNodeDList())) {
            // A strong edge may already have dragged this node to another level.
            if (levelOf(node) != level)
                continue;
            GRNode* child = viewOf(node)->pNearestChildNode();
            if (child && levelOf(child) != pQueryNextHLevel(level)
                && mover.move(node, pQueryPrevHLevel(levelOf(child)), false))
                markStrongParents(node);
            mover.checkChildren(node);
        }
    }
    // Empty levels go only now, because the loop above still steps through their cells.
    discardEmptyHLevels();
}

// The opposite sweep, first level to last: a node on level 4 whose nearest parent is on level 1
// moves to level 2, and its marked strong children are checked against their parents when reached.
void GRHDigraph::pullUpChildren()
{
    markNodesNeedRecalculation(0);
    StrongMover mover(this);
    for (GRDListOb* cell = pHLevelDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* level = static_cast<GRHLevel*>(cell->pObject());
        for (GRNode* node : GRDListSnapshot<GRNode>(level->pHNodeDList())) {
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

// Answers 0 for path nodes and for the end nodes of an edge that owns a path, so that a path's
// ends keep their levels.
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

// The two lists run in parallel and the shorter one ends the work. Each entry of `cells` holds a
// cell of the level's node list, hence the double `pObject`; the node is read out before it leaves
// the level, as that removal concerns the very cell it was found through.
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
        // Candidates are collected first and moved afterwards, so the level's node list does not
        // change while it is being walked.
        GRDList cells;
        GRDList targets;
        for (GRDListOb* cell = level->pHNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* node = static_cast<GRNode*>(cell->pObject());
            // Nodes under a constraint keep their level, as do those that `canLevelLeavesOrRoots`
            // refuses.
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

// Works from the last level to the first. Only when a root has moved are empty levels dropped and
// the edges turned to point down again.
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

// As for the roots, but from the first level to the last and with the level that
// `pValleyRaiserHLevel` proposes.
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
