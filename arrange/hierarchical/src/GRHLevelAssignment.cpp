/*
 * Places the nodes of a digraph on the numbered levels of a hierarchical layout, so that edges run
 * from lower to higher numbers. The steps share the level list and the level each node belongs to,
 * and partition drives most of them in a fixed order. A digraph without edges gets its levels from
 * the y ranges of its nodes; one with edges gets them from a search, after which edges are turned
 * and nodes moved between levels. Later steps read the levels that earlier ones set, so they
 * cannot be swapped freely.
 */
#include "GRHViews.h"
#include "gr/GRABO.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/framework/GRStyleEdge.h"
#include "gr/hierarchical/GRHBFS.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHSort.h"
#include "gr/hierarchical/GRHTailor.h"

#include <vector>
namespace {

using grh::levelOf;
using grh::viewOf;

bool parallelConstrained(GRNode* node)
{
    return viewOf(node)->pHConstraint()->parallelToFlowConstrained() != 0;
}

// Either rectangle reaches into the other's y range.
bool overlapInY(GRNode* a, GRNode* b)
{
    return a->pRect()->withinYRange(b->pRect()) || b->pRect()->withinYRange(a->pRect());
}

// The digraph's nodes in the list, sorted by y; false without a digraph.
bool nodesByY(GRDigraph* digraph, GRDList& sorted)
{
    if (!digraph)
        return false;
    // The sort runs on a copy, so the digraph keeps its own node order.
    sorted.copyDList(digraph->pNodeDList());
    GRSortByYQSDList().qsortDList(&sorted);
    return true;
}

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
    // Fills the gateway list that the next two lines read. With fewer than two gateway nodes, the
    // orientation gets null for the missing end.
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
        // Levels have to exist before edges can be judged as pointing down or not.
        topologicalBuildLevels();
        makeEdgesPointDown();
        positionDraft();
        if (pExpert()->highQuality()) {
            // Pulling children up needs one of these two settings; pushing parents down is part of
            // every high quality run.
            if (pHExpert()->averagedLevelAssignment() || pTailor()->incrementalLayout())
                pullUpChildren();
            pushDownParents();
            distributeBetweenLevels();
            levelsBetweenInvertibleNodes();
        }
        verticalOverlapWithEdges();
        // Drafted a second time because the steps since the first draft may have moved nodes or
        // added and dropped levels.
        positionDraft();
        makeProperHierarchy();
    }
    progress(18);
}

GRBFS* GRHDigraph::newBFS(GRDigraph* digraph)
{
    // Has to be a GRHBFS, as topologicalBuildLevels casts the result down to that type. The caller
    // owns it and deletes it.
    return new GRHBFS(digraph);
}

void GRHDigraph::topologicalBuildLevels()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    auto* search = static_cast<GRHBFS*>(newBFS(digraph));
    // The search is reachable through the digraph just while the levels are built; the pointer is
    // cleared before the delete so that it never dangles.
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
    // Every edge that does not point down turns, self-loops and edges with an
    // end off the levels included; the run's callers rely on exactly this.
    std::vector<GREdge*> turning;
    // Edges are collected first and reversed afterwards, so no reversal happens during the walk
    // over the edge list.
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList()))
        if (!viewOf(edge)->pointsDown())
            turning.push_back(edge);
    for (GREdge* edge : turning)
        edge->reverse();
}

// Works in two phases. Chains of pass-through nodes are first folded into single aggregate edges;
// then the inner nodes are spread over the levels between the chain's ends, the original edges go
// back in and the aggregates are discarded.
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
            // Removed but not deleted: both edges keep their own end nodes, which the second phase
            // uses to move nodes and to insert the edges again.
            digraph->removeEdge(in);
            digraph->removeEdge(out);
            if (!viewOf(in)->isAggregateEdge()) {
                GREdge* bridge = digraph->addEdge(source, target);
                GRHEdge* view = viewOf(bridge);
                view->strength(viewOf(in)->strength());
                GRDList* chain = view->pAggregateEdgeDList();
                chain->addIntoDList(chain->pLastDListOb(), out);
                // Chain order runs from source to target. For A to B to C to D, visiting B creates
                // a bridge from A to C holding AB, BC; visiting C then finds that bridge as its
                // incoming edge, stretches it to D and appends CD.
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
            // Levels per link. At 1.0 or below there is no slack to share out, so the nodes stay
            // where they are.
            const double ratio = static_cast<double>(b - a) / static_cast<double>(links);
            if (ratio > 1.0) {
                GRHLevel* previous = sourceLevel;
                int previousNumber = a;
                long i = 0;
                for (GREdge* link : GRDListObjects<GREdge>(*chain)) {
                    // The last link ends at the aggregate's target, which does not move; n links
                    // have n - 1 inner nodes.
                    if (++i >= links)
                        break;
                    // With source level 2, target level 8 and 3 links, the ratio is 2.0 and the
                    // inner nodes want levels 4 and 6. Fractions are cut off: from 1 to 6 with 2
                    // links, the ratio 2.5 gives level 3.
                    const int wanted = a + static_cast<int>(ratio * static_cast<double>(i));
                    // The lookup counts from the last level used, so previous and previousNumber
                    // advance together, and just after a node was placed.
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
        // Runs for every aggregate, even when no node moved, since its edges are still out of the
        // digraph.
        for (GREdge* link : GRDListObjects<GREdge>(*chain))
            digraph->insertEdge(link, link->pFromNode(), link->pToNode());
        // Emptied first, so the discarded aggregate no longer lists edges that are back in the
        // digraph.
        chain->deleteAllFromDList();
        digraph->discardEdge(aggregate);
    }
}

void GRHDigraph::levelsBetweenInvertibleNodes()
{
    if (!pTailor()->undirected())
        return;
    // Walks a snapshot, because addHLevel changes the level list; levels added here are not
    // visited themselves.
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
            // A node with an invertible neighbour on both adjacent levels, one by an incoming and
            // one by an outgoing edge, gets an extra level.
            if (parent && child)
                addHLevel(level);
        }
    }
}

// Brings nodes constrained parallel to the flow onto one level when their y ranges overlap,
// repeating until no such pair is split.
void GRHDigraph::verticalOverlapWithEdges()
{
    GRDList sorted;
    if (!nodesByY(pDigraph(), sorted))
        return;
    std::vector<GRNode*> fixed;
    for (GRNode* node : GRDListObjects<GRNode>(sorted)) {
        if (levelOf(node) && parallelConstrained(node))
            fixed.push_back(node);
    }
    bool changed = true;
    // Each move takes a node to an earlier level, so the passes come to an end.
    while (changed && pHLevelDList()->itemsInDList() >= 2) {
        changed = false;
        for (GRNode* a : fixed) {
            for (GRNode* b : fixed) {
                // Read afresh for each pair, since an earlier move may have changed either level.
                GRHLevel* home = levelOf(a);
                GRHLevel* old = levelOf(b);
                // The pair also comes up with its roles swapped, so testing one direction is
                // enough: with a on level 2 and b on level 5, b moves to 2.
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

// Goes through the nodes in y order and opens a new level whenever a node overlaps no member of
// the current one.
void GRHDigraph::verticalOverlapWithoutEdges()
{
    GRDList sorted;
    if (!nodesByY(pDigraph(), sorted))
        return;
    GRHLevel* current = nullptr;
    for (GRNode* node : GRDListObjects<GRNode>(sorted)) {
        // One unconstrained node is enough to drop the levels built so far and use the search
        // instead.
        if (!parallelConstrained(node)) {
            discardHLevels();
            topologicalBuildLevels();
            return;
        }
        bool overlaps = false;
        if (current) {
            // Every member is tested, not just the latest: members spanning y 0 to 100 and 55 to
            // 65 take in a node spanning 90 to 96, which meets the first alone.
            for (GRNode* member : GRDListObjects<GRNode>(*current->pHNodeDList()))
                overlaps = overlaps || overlapInY(node, member);
        }
        // The first node finds no current level and so creates one; from here on current is set.
        if (!overlaps)
            current = addHLevel(current);
        viewOf(node)->removeFromLevel();
        current->insertNode(reoriented() ? nullptr : current->pHNodeDList()->pLastDListOb(), node);
        current->positionVertically();
    }
}

// Moves one end of an edge whose target is not on a later level than its source; sharing a level
// counts as wrong too. Edges with an end off the levels are left alone.
void GRHDigraph::adjustNodeLevelsOfEdge(GRNode* from, GRNode* to)
{
    GRHLevel* fromLevel = levelOf(from);
    GRHLevel* toLevel = levelOf(to);
    if (!fromLevel || !toLevel || toLevel->number() > fromLevel->number())
        return;
    GRHNode* fromView = viewOf(from);
    // A node counts as new if it was not laid out before and still sits at the origin.
    const bool fromIsNew = !fromView->isPreviouslyLaid() && from->x() == 0 && from->y() == 0;
    if (fromIsNew && viewOf(to)->isPreviouslyLaid()) {
        GRHLevel* above = pPrevHLevel(toLevel);
        // Here the target keeps its level and the new source goes above it: onto level 0 if that
        // comes directly before, otherwise onto a fresh level in between. Its parents then have to
        // move up as well.
        GRHLevel* target = above->number() == 0 ? above : addHLevel(above);
        fromView->removeFromLevel();
        target->insertNodeByPosition(from);
        fromView->moveParentsUpToNewLevels();
        return;
    }
    // In the other cases the source stays and the target goes to the level after it.
    GRHLevel* below = pNextHLevel(fromLevel);
    viewOf(to)->removeFromLevel();
    below->insertNodeByPosition(to);
}
