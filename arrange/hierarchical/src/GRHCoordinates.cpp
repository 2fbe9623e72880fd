/*
 * Gives coordinates to nodes that are already on levels. The draft places each level across and
 * then down. The final pass starts from the widest level and lets barycentres carry its positions
 * to the levels around it, then stretches the stretchable nodes of undirected digraphs and repeats
 * the vertical step. A separate correction moves lone neighbours of stretchable nodes to their x
 * and sweeps again, until nothing moves or its passes run out.
 */
#include "GRHViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

GRHLevel* levelIn(GRDListOb* cell)
{
    return cell ? static_cast<GRHLevel*>(cell->pObject()) : nullptr;
}

using grh::viewOf;

bool perpendicular(GRHLevel* level)
{
    return level->pHConstraint()->perpendicularToFlowConstrained() != 0;
}

} // namespace

void GRHDigraph::positionDraft()
{
    GRStyleDigraph::positionDraft();
    positionHorizontallyDraft();
    positionVerticallyDraft();
}

void GRHDigraph::positionHorizontallyDraft()
{
    // Levels that hold nodes fixed across the flow go first: the others
    // centre themselves on them.
    std::int64_t sum = 0;
    long count = 0;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList())) {
        if (!perpendicular(level))
            continue;
        level->positionHorizontally();
        for (GRNode* node : GRDListObjects<GRNode>(*level->pHNodeDList())) {
            sum += node->x();
            ++count;
        }
    }
    // The mean must be in place before the remaining levels are positioned below. Fixed nodes at
    // 100 and 200 give 150; without fixed nodes the centre is 0.
    if (GRDigraph* digraph = pDigraph())
        digraph->pBoundingRect()->x(count ? static_cast<long>(sum / count) : 0);
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList())) {
        if (!perpendicular(level))
            level->positionHorizontally();
    }
}

void GRHDigraph::positionVerticallyDraft()
{
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList()))
        level->positionVertically();
}

void GRHDigraph::positionVerticallyFinal()
{
    positionVerticallyDraft();
}

void GRHDigraph::positionFinal()
{
    GRDigraph* digraph = pDigraph();
    if (digraph && digraph->numberOfEdges() > 0) {
        GRStyleDigraph::positionFinal();
        // The barycentre sweeps take in-edges as coming from above and out-edges as going below,
        // so the edges are turned before any positioning.
        makeEdgesPointDown();
        positionHorizontallyFinal();
        positionVerticallyFinal();
    }
    progress(10);
}

void GRHDigraph::positionHorizontallyFinal()
{
    sweepOutward();
    finalStretchStretchables();
}

void GRHDigraph::sweepOutward()
{
    GRHLevel* widest = levelIn(pWidestHLevel());
    if (!widest)
        return;
    widest->adjustOrphanBarycenter(0);
    widest->adjustOrphanBarycenter(2);
    widest->positionByBarycenters(1);
    // With one level there are no neighbouring levels to carry positions to, so the sweeps are
    // skipped.
    if (pHLevelDList()->itemsInDList() == 1) {
        if (widest->pHConstraint()->parallelToFlowConstrained())
            widest->positionByBarycenters(1);
        return;
    }
    // In this case the sweeps start from the end levels, look both ways and may still reorder
    // nodes, since sort is 1.
    if (pHExpert()->softEdges() || !pHTailor()->properHierarchy()) {
        computeAndPosition(nullptr, 1, 1);
        return;
    }
    // Sort is 0, so the order within the levels stays as the crossing reduction left it. The
    // widest level is the start of both runs and is not repositioned by them.
    computeAndPosition(widest, 0, 0);
    computeAndPosition(widest, 0, 2);
}

void GRHDigraph::finalStretchStretchables()
{
    GRDList* levels = pHLevelDList();
    if (!pTailor()->undirected() || levels->itemsInDList() <= 1)
        return;
    // The upward walk looks at out-edges, so it leaves out the last level; the downward walk looks
    // at in-edges and leaves out the first. With fewer than two levels neither has anything to do.
    for (GRDListOb* cell = levels->pLastDListOb()->pPrevDListOb(); cell; cell = cell->pPrevDListOb())
        levelIn(cell)->finalStretchStretchables(2);
    for (GRDListOb* cell = levels->pFirstDListOb()->pNextDListOb(); cell; cell = cell->pNextDListOb())
        levelIn(cell)->finalStretchStretchables(0);
}

void GRHDigraph::resizeStretchableNodes()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !pHExpert()->resizeStretchableNodes())
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        if (GRHNode* view = viewOf(node))
            view->resizeIfStretchable();
    }
    yield();
}

void GRHDigraph::staggerAroundInvertibleNodes()
{
    GRHTailor* tailor = pHTailor();
    if (tailor->undirected() && tailor->staggerEndNodes() && tailor->staggerEndNodesBy() > 0) {
        for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList()))
            level->staggerAroundInvertibleNodes();
    }
    yield();
}

long GRHDigraph::smallestHeight()
{
    // This start value is also the answer when there are no nodes.
    long smallest = std::numeric_limits<long>::max();
    if (GRDigraph* digraph = pDigraph()) {
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            if (node->height() < smallest)
                smallest = node->height();
        }
    }
    return smallest;
}

int GRHDigraph::overlappingLevelFrames(GRHLevel* a, GRHLevel* b)
{
    if (!a || !b)
        return 0;
    return a->pFrameRect()->within(b->pFrameRect()) || b->pFrameRect()->within(a->pFrameRect()) ? 1 : 0;
}

void GRHDigraph::sortInEdgesByX()
{
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList()))
        level->sortInEdgesByX();
}

void GRHDigraph::sortOutEdgesByX()
{
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*pHLevelDList()))
        level->sortOutEdgesByX();
}

void GRHDigraph::adjustNeighborsOfStretchables()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !pTailor()->undirected())
        return;
    // A neighbour hanging off a stretchable node alone moves under it.
    auto pull = [this](GRNode* node, GRNode* neighbour, bool parent) {
        GRHLevel* level = viewOf(node)->pHLevel();
        if (!level || neighbour->degree() != 1 || !viewOf(neighbour)->pHLevel())
            return false;
        // A neighbour within the node's span stays: for a node from 100 to 300, one at 250 is left
        // and one at 350 is moved to the node's x.
        if (node->left() <= neighbour->x() && neighbour->x() <= node->right())
            return false;
        GRHLevel* target = parent ? pPrevHLevel(level) : pNextHLevel(level);
        viewOf(neighbour)->removeFromLevel();
        neighbour->pRect()->x(node->x());
        viewOf(neighbour)->pFrame()->x(node->x());
        target->insertNodeByPosition(neighbour);
        return true;
    };
    // Each sweep can shift nodes and leave a neighbour outside the span again, hence the repeats;
    // six passes bound them.
    for (int pass = 0; pass < 6; ++pass) {
        bool moved = false;
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            if (!viewOf(node)->stretchable())
                continue;
            std::vector<GREdge*> inEdges;
            for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
                inEdges.push_back(edge);
            // The call stands before the "or", so each edge is tried even after an earlier one has
            // moved something.
            for (GREdge* edge : inEdges)
                moved = pull(node, edge->pFromNode(), true) || moved;
            std::vector<GREdge*> outEdges;
            for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
                outEdges.push_back(edge);
            for (GREdge* edge : outEdges)
                moved = pull(node, edge->pToNode(), false) || moved;
        }
        if (!moved)
            break;
        sweepOutward();
    }
}
