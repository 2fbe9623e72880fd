// The layered style's share of loose nodes, self-loops and parallel edges:
// where a returning loose node goes, how nodes without edges are tiled by
// name, a self-loop drawn through a bend two levels below its node, and the
// sideways offsets of parallel edges.
#include "GRHViews.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTransform.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHPathDigraph.h"
#include "gr/hierarchical/GRHSort.h"
#include "gr/hierarchical/GRHTailor.h"

#include <optional>
#include <vector>

using grh::viewOf;

namespace {

GRHLevel* lastLevel(GRDList* levels)
{
    GRDListOb* last = levels->pLastDListOb();
    return last ? static_cast<GRHLevel*>(last->pObject()) : nullptr;
}

} // namespace

// ---- Loose nodes out and back ----

void GRHDigraph::preprocessDisconnectedNodes()
{
    GRStyleDigraph::preprocessDisconnectedNodes();
    // Taking loose nodes out can empty a level. An incremental run keeps the levels it finds, as
    // GRHNode::preLayoutReset then leaves the level pointers alone, so emptied ones are dropped
    // after the base step.
    if (pTailor()->incrementalLayout())
        discardEmptyHLevels();
}

void GRHDigraph::preprocessDisconnectedNode(GRNode* node)
{
    // A node left alone by cutting its trees stays, as their centre.
    GRHNode* view = viewOf(node);
    if (!view || !view->temporarilyDisconnected())
        GRStyleDigraph::preprocessDisconnectedNode(node);
}

void GRHDigraph::prePostprocessDisconnectedNodes()
{
    GRDisconnectedNodeQSDList().qsortDList(pProcessedDisconnectedNodeDList());
    GRStyleDigraph::prePostprocessDisconnectedNodes();
}

void GRHDigraph::postprocessDisconnectedNode(GRDListOb* cell)
{
    auto* node = cell ? static_cast<GRNode*>(cell->pObject()) : nullptr;
    GRStyleDigraph::postprocessDisconnectedNode(cell);
    if (node)
        positionDisconnectedNode(node);
}

void GRHDigraph::postPostprocessDisconnectedNodes()
{
    // Tiling rebuilds the levels and places their nodes afresh, so the stagger must follow it or
    // its offsets would be lost.
    tileDisconnectedNodesByName();
    staggerDisconnectedNodes();
    GRStyleDigraph::postPostprocessDisconnectedNodes();
}

void GRHDigraph::positionDisconnectedNode(GRNode* node)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !node)
        return;
    if (levels_.itemsInDList() == 0) {
        addHLevel(nullptr, node);
    } else {
        int side = 0;
        if (GRHLevel* level = pMostSpaciousHLevel(node, side, 1)) {
            binpack(node, level, side);
        } else {
            // Nothing fits beside a level: a new bottom level, unless that
            // makes the drawing relatively taller than the device.
            const GRRect* bounds = digraph->pBoundingRect();
            const GRRect* device = digraph->pTransform()->pDeviceRect();
            const long long w = bounds->width();
            const long long h = bounds->height();
            const long long dw = device->width();
            const long long dh = device->height();
            const int orientation = pHTailor()->hlevelOrientation();
            bool newLevel = false;
            // With sideways levels the stacking height is measured against the device width,
            // otherwise against its height. Upright example: on a device of 800 by 400, a drawing
            // 600 wide is compared with 600 * 400 / 800 = 300; at a height of 200 it gets a new
            // level, at 350 the node is packed instead. The tests on dw also prevent a division by
            // zero.
            if (!(orientation & (GR_TOP_TO_BOTTOM | GR_BOTTOM_TO_TOP)))
                newLevel = dw < 1 || h * dh / dw <= w;
            else
                newLevel = dw > 0 && h < w * dh / dw;
            if (newLevel)
                addHLevel(lastLevel(&levels_), node);
            else
                binpack(node, nullptr, 0);
        }
    }
    // The next loose node is measured against these bounds in pMostSpaciousHLevel, so they have to
    // take in this node now.
    digraph->incrementalUpdateBounds(node);
}

// Compares the gap at either end of each level, between its own bounds and those of the digraph,
// and returns the level with the widest gap. side becomes 0 for the right end and 1 for the left;
// on a tie the earlier level wins, and right wins over left. With mustFit, a gap too narrow for
// the node yields null.
GRHLevel* GRHDigraph::pMostSpaciousHLevel(GRNode* node, int& side, int mustFit)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !node)
        return nullptr;
    const GRRect* b = digraph->pBoundingRect();
    GRHLevel* best = nullptr;
    std::optional<long> bestSpace;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(levels_)) {
        const GRRect* l = level->pBoundsRect();
        if (l->height() < node->height())
            continue;
        // x is a centre, and the odd unit of a width counts to the right half. For a digraph at
        // 100 with width 201 and a level at 80 with width 101, the right gap is 201 - 131 = 70 and
        // the left gap 30 - 0 = 30.
        const long right
            = ((b->width() >> 1) + b->width() % 2 + b->x()) - (l->width() % 2 + (l->width() >> 1) + l->x());
        const long left = (l->x() - (l->width() >> 1)) - (b->x() - (b->width() >> 1));
        if (!bestSpace || right > *bestSpace) {
            best = level;
            bestSpace = right;
            side = 0;
        }
        if (left > *bestSpace) {
            best = level;
            bestSpace = left;
            side = 1;
        }
    }
    if (!best || !mustFit)
        return best;
    GRDList* nodes = best->pHNodeDList();
    GRDListOb* end = side == 0 ? nodes->pLastDListOb() : nodes->pFirstDListOb();
    if (!end)
        return best;
    auto* m = static_cast<GRNode*>(end->pObject());
    // Room is needed for the node itself and half the frame margin of both neighbours: with frames
    // of 60 and 50 around widths of 40 and 30 that is 10 + 10 + 30 = 50.
    const long needed = (viewOf(m)->pFrame()->width() - m->width()) / 2
        + (viewOf(node)->pFrame()->width() - node->width()) / 2 + node->width();
    return *bestSpace < needed ? nullptr : best;
}

// Puts the node at the right end of a level for side 0, else at the left. Without a given level it
// looks first for a gap that fits, then for the widest gap regardless, and adds a bottom level if
// no level is tall enough.
void GRHDigraph::binpack(GRNode* node, GRHLevel* level, int side)
{
    if (!level) {
        level = pMostSpaciousHLevel(node, side, 1);
        if (!level)
            level = pMostSpaciousHLevel(node, side, 0);
        if (!level) {
            addHLevel(lastLevel(&levels_), node);
            return;
        }
    }
    if (side == 0) {
        GRDListOb* cell = level->insertNode(level->pHNodeDList()->pLastDListOb(), node);
        level->positionRight(cell->pPrevDListOb(), nullptr);
    } else {
        GRDListOb* cell = level->insertNode(nullptr, node);
        level->positionLeft(nullptr, cell->pNextDListOb());
    }
    viewOf(node)->positionVertically(pHTailor()->hlevelJustification());
    level->updateBounds();
}

void GRHDigraph::tileDisconnectedNodesByName()
{
    GRDigraph* digraph = pDigraph();
    GRHTailor* tailor = pHTailor();
    if (!digraph || !tailor->tileDisconnectedNodesByName() || digraph->numberOfEdges() != 0
        || digraph->numberOfNodes() < 2 || !digraph->someNodesHaveNames())
        return;
    tileSort();
    // In a grid of equal nodes tileSort has already lined up the columns; centring each row would
    // shift shorter rows out of them.
    if (tailor->tileDisconnectedNodesToGrid() && allNodesSameSize())
        return;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(levels_)) {
        level->center(0);
        level->positionVertically();
    }
}

int GRHDigraph::allNodesSameSize()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || digraph->numberOfNodes() < 2)
        return 1;
    auto* first = static_cast<GRNode*>(digraph->pNodeDList()->pFirstDListOb()->pObject());
    bool same = true;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        same = same && node->width() == first->width() && node->height() == first->height();
    }
    return same ? 1 : 0;
}

// Keeps the number of nodes on each level and refills levels of the same sizes in sorted order:
// counts of 3, 3 and 1 take the sorted nodes 1 to 3, 4 to 6 and 7.
void GRHDigraph::tileSort()
{
    GRDList nodes;
    std::vector<long> counts;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(levels_)) {
        counts.push_back(level->pHNodeDList()->itemsInDList());
        nodes.copyDList(level->pHNodeDList());
    }
    GRTileQSDList().qsortDList(&nodes);
    // The counts and the node list must be complete before this call, since they are read from the
    // old levels.
    discardHLevels();
    const bool grid = pHTailor()->tileDisconnectedNodesToGrid() != 0;
    GRDListOb* next = nodes.pFirstDListOb();
    GRHLevel* previous = nullptr;
    for (long count : counts) {
        GRHLevel* level = addHLevel(previous);
        previous = level;
        if (grid && count > 0 && next)
            static_cast<GRNode*>(next->pObject())->moveTo(0, 0);
        for (long i = 0; i < count && next; ++i, next = next->pNextDListOb()) {
            GRDListOb* cell = level->insertNode(
                level->pHNodeDList()->pLastDListOb(), static_cast<GRNode*>(next->pObject()));
            if (i > 0)
                level->positionRight(cell->pPrevDListOb(), nullptr);
        }
        level->positionVertically();
    }
}

void GRHDigraph::staggerDisconnectedNodes()
{
    GRHTailor* tailor = pHTailor();
    const long by = tailor->staggerDisconnectedNodesBy();
    if (!tailor->staggerDisconnectedNodes() || by <= 0)
        return;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(levels_))
        level->staggerDisconnectedNodes(by);
}

// ---- Self-loops ----

void GRHDigraph::prePostProcessReflexiveEdges()
{
    // The bends take their coordinates from nodes and levels, so these need draft positions before
    // the first loop is handled.
    if (pReflexiveEdgeDList()->itemsInDList() > 0)
        positionDraft();
}

void GRHDigraph::postprocessReflexiveEdge(GREdge* edge)
{
    GRDigraph* digraph = pDigraph();
    GRNode* node = edge ? edge->pFromNode() : nullptr;
    if (!digraph || !node)
        return;
    digraph->insertEdge(edge, node, node);
    edge->disconnectIfConnected();
    GRHLevel* level = viewOf(node)->pHLevel();
    if (!level)
        return;
    GRHLevel* below = pNextHLevel(level);
    GRHLevel* further = pNextHLevel(below);
    GRPathDigraph* path = digraph->addPathDigraph(edge);
    if (!path)
        return;
    GRNode* bend = path->addNode();
    // The bend is hidden and has the size of a dummy node; being hidden, it is centred in its
    // level by GRHNode::positionVertically whatever the justification.
    bend->visible(0);
    const GRRect* dummy = pDummyNode()->pRect();
    bend->pRect()->width(dummy->width());
    bend->pRect()->height(dummy->height());
    bend->pRect()->x(node->x());
    bend->pRect()->y(further->pBoundsRect()->y());
    further->insertNodeByPosition(bend);
    auto* view = static_cast<GRHPathDigraph*>(path->pHPathDigraph());
    // Down through the level between and back up through it.
    if (GREdge* down = path->addEdge(node, bend); down && view)
        view->convertLongSpanEdge(down, 0);
    if (GREdge* up = path->addEdge(bend, node); up && view)
        view->convertLongSpanEdge(up, 0);
    below->computeAndPosition(0);
}

// ---- Parallel edges ----

void GRHDigraph::aggregateMultiEdge(GRDList* partition)
{
    if (!partition || partition->itemsInDList() < 2)
        return;
    auto* first = static_cast<GREdge*>(partition->pFirstDListOb()->pObject());
    if (!first->isReflexive())
        pathForEdge(first, 3);
}

// Spreads the edges evenly about the middle: with a spacing of 10, three edges move by -10, 0 and
// 10, four by -15, -5, 5 and 15.
int GRHDigraph::xMultiEdgeMove(GREdge*, int index, int count)
{
    const long spacing = multiEdgeSpacing();
    return static_cast<int>(index * spacing - spacing * (count - 1) / 2);
}

int GRHDigraph::yMultiEdgeMove(GREdge*, int, int)
{
    return 0;
}

// Makes room on an edge's path for the offsets of xMultiEdgeMove: a dummy width of 4, a spacing of
// 10 and two list entries ask for 4 + 10 * 2 = 24. Edges without a path are passed over.
void GRHDigraph::xSpaceForMultiEdges()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    const long width = pDummyNode()->width();
    const long spacing = multiEdgeSpacing();
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        const long parallel = edge->pMultiEdgeDList()->itemsInDList();
        GRPathDigraph* path = edge->pChildPathDigraph();
        if (parallel > 0 && path) {
            if (auto* view = static_cast<GRHPathDigraph*>(path->pHPathDigraph()))
                view->xSpaceForMultiEdges(width + spacing * parallel);
        }
    }
}

void GRHDigraph::postprocessMultiEdgePassOne(GREdge* edge)
{
    // A reversed self-loop is turned round for the base step and turned back after it, so the step
    // sees it in its unreversed direction.
    if (edge && edge->isReflexive() && edge->reversed()) {
        edge->reverse();
        GRStyleDigraph::postprocessMultiEdgePassOne(edge);
        edge->reverse();
    } else {
        GRStyleDigraph::postprocessMultiEdgePassOne(edge);
    }
}
