#include "GRHBarycenterStep.h"
#include "GRHViews.h"
#include "gr/GRDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"

#include <optional>

using grh::levelOf;
using grh::viewOf;

namespace {

GREdge* edgeOf(GRDListOb* cell)
{
    return static_cast<GREdge*>(cell->pObject());
}

// The far end of the edges nearest to level own, going down (step 1) over out
// edges or up (step -1) over in edges; the first of equals wins.
GRNode* nearestAcross(GRDList* edges, int own, int step)
{
    GRNode* nearest = nullptr;
    int nearestDistance = 0;
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        GRNode* other = step > 0 ? edge->pToNode() : edge->pFromNode();
        GRHLevel* level = levelOf(other);
        const int distance = level ? (level->number() - own) * step : 0;
        if (distance <= 0)
            continue;
        if (!nearest || distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

// ---- Barycentres ----

int GRHNode::computeBarycenter(int d, int usePorts, int o)
{
    if (o == -1)
        o = d;
    // pNode, inline: every sweep asks each node.
    GRNode* node = static_cast<GRNode*>(pSubject());
    if (!node || d < 0 || d > 2 || o < 0 || o > 2)
        return 0;
    GRDList* edges = d == 0 ? node->pInEdgeDList() : d == 2 ? node->pOutEdgeDList() : nullptr;
    // The edge list, as the step walks it: a null cell ends it.
    struct Walk {
        GRDList* edges;
        int d;
        GRDListOb* first() const { return edges ? edges->pFirstDListOb() : nullptr; }
        GRDListOb* last() const { return edges ? edges->pLastDListOb() : nullptr; }
        static GRDListOb* next(GRDListOb* cell) { return cell->pNextDListOb(); }
        static GRDListOb* prev(GRDListOb* cell) { return cell->pPrevDListOb(); }
        static bool valid(GRDListOb* cell) { return cell != nullptr; }
        grh::FarEnd at(GRDListOb* cell) const
        {
            GREdge* edge = edgeOf(cell);
            GRNode* far = d == 0 ? edge->pFromNode() : edge->pToNode();
            return {far, viewOf(far), edge};
        }
    };
    return grh::barycenterStep(*this, *node, Walk{edges, d}, d, usePorts, o);
}

// ---- Neighbours ----

int GRHNode::hasAsStrongEdgeInDList(int strength, GRDList* edges)
{
    if (!edges)
        return 0;
    for (GRDListOb* cell = edges->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        if (viewOf(edgeOf(cell))->strength() >= strength)
            return 1;
    return 0;
}

int GRHNode::hasAsStrongChild(int strength)
{
    GRNode* node = pNode();
    return node ? hasAsStrongEdgeInDList(strength, node->pOutEdgeDList()) : 0;
}

int GRHNode::hasAsStrongParent(int strength)
{
    GRNode* node = pNode();
    return node ? hasAsStrongEdgeInDList(strength, node->pInEdgeDList()) : 0;
}

GRNode* GRHNode::pNearestChildNode()
{
    GRNode* node = pNode();
    if (!node || !pHLevel())
        return nullptr;
    return nearestAcross(node->pOutEdgeDList(), pHLevel()->number(), 1);
}

GRNode* GRHNode::pNearestParentNode()
{
    GRNode* node = pNode();
    if (!node || !pHLevel())
        return nullptr;
    return nearestAcross(node->pInEdgeDList(), pHLevel()->number(), -1);
}

GRNode* GRHNode::pExtremeNeighbor(int d, int side)
{
    GRNode* node = pNode();
    if (!node)
        return nullptr;
    GRDList* edges = d == 2 ? node->pOutEdgeDList() : node->pInEdgeDList();
    GRDListOb* cell = side == 0 ? edges->pFirstDListOb() : edges->pLastDListOb();
    if (!cell)
        return nullptr;
    return d == 2 ? edgeOf(cell)->pToNode() : edgeOf(cell)->pFromNode();
}

long GRHNode::numberOfNeighborsToTheSide(long x, int d, int side)
{
    GRNode* node = pNode();
    if (!node || (d != 0 && d != 2))
        return 0;
    long count = 0;
    GRDList* edges = d == 0 ? node->pOutEdgeDList() : node->pInEdgeDList();
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        const long other = (d == 0 ? edge->pToNode() : edge->pFromNode())->pRect()->x();
        if ((side == 0 && other > x) || (side == 1 && other < x))
            ++count;
    }
    return count;
}

void GRHNode::touchedInHLevelAllNeighbors(int on)
{
    GRNode* node = pNode();
    if (!node)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
        viewOf(edge->pFromNode())->touchedInHLevel(on);
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
        viewOf(edge->pToNode())->touchedInHLevel(on);
}

// ---- Levels ----

void GRHNode::removeFromLevel()
{
    GRHLevel* level = pHLevel();
    GRDListOb* cell = findHLevelDListOb();
    if (!level)
        return;
    pHLevel(nullptr);
    if (cell)
        delete level->removeNode(cell);
}

void GRHNode::moveParentsUpToNewLevels()
{
    GRNode* node = pNode();
    GRDigraph* digraph = node ? node->pDigraph() : nullptr;
    if (digraph)
        moveParentsUpToNewLevels(digraph->numberOfNodes());
}

// Each step moves the parents above the node, so on an acyclic digraph the
// chain ends within the node count; the bound stops a cycle that was left in.
void GRHNode::moveParentsUpToNewLevels(long stepsLeft)
{
    GRNode* node = pNode();
    GRHLevel* level = pHLevel();
    GRHDigraph* digraph = pHDigraph();
    if (!node || !level || !digraph || stepsLeft <= 0)
        return;
    GRHLevel* previous = grh::prevLevel(level);
    if (!previous)
        return;
    GRHLevel* target = previous->number() == 0 ? previous : grh::addLevelAfter(digraph, previous);
    if (!target)
        return;
    const long x = node->pRect()->x();
    // The in-edge list may not change while the parents move, but a copy keeps
    // the walk safe from whatever the recursion does.
    GRDList parents;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
        parents.addIntoDList(parents.pLastDListOb(), edge->pFromNode());
    for (GRDListOb* cell = parents.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* parent = static_cast<GRNode*>(cell->pObject());
        GRHNode* view = viewOf(parent);
        if (!view->pHLevel() || view->pHLevel()->number() < level->number())
            continue;
        parent->pRect()->x(x);
        view->removeFromLevel();
        target->insertNodeByPosition(parent);
        view->moveParentsUpToNewLevels(stepsLeft - 1);
    }
    if (target->pHNodeDList()->itemsInDList() == 0)
        grh::discardLevel(digraph, target);
}

namespace {

// The level reached from the node's level by the given number of steps,
// made where missing; the node's own level for no steps.
GRHLevel* stepLevels(GRHLevel* level, long steps)
{
    for (; level && steps > 0; --steps)
        level = grh::nextLevel(level);
    for (; level && steps < 0; ++steps)
        level = grh::prevLevel(level);
    return level;
}

// The mean level number of the edges' far ends (targets or sources), when
// every far end stands on a level and none stands on the mean level itself.
std::optional<long> freeMeanLevel(GRDList* edges, long count, bool targets)
{
    const auto far = [targets](GREdge* edge) { return targets ? edge->pToNode() : edge->pFromNode(); };
    long long sum = 0;
    bool placed = true;
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        GRHLevel* end = levelOf(far(edge));
        placed = placed && end;
        sum += end ? end->number() : 0;
    }
    if (!placed)
        return std::nullopt;
    const long mean = static_cast<long>(sum / count);
    bool occupied = false;
    for (GREdge* edge : GRDListObjects<GREdge>(*edges))
        occupied = occupied || levelOf(far(edge))->number() == mean;
    if (occupied)
        return std::nullopt;
    return mean;
}

} // namespace

GRHLevel* GRHNode::pHillFlattenerHLevel()
{
    GRNode* node = pNode();
    GRHLevel* level = pHLevel();
    if (!node || !level || node->outDegree() == 0)
        return nullptr;
    const std::optional<long> mean = freeMeanLevel(node->pOutEdgeDList(), node->outDegree(), true);
    if (!mean)
        return nullptr;
    return *mean <= level->number() ? level : stepLevels(level, *mean - level->number());
}

GRHLevel* GRHNode::pValleyRaiserHLevel()
{
    GRNode* node = pNode();
    GRHLevel* level = pHLevel();
    if (!node || !level || node->inDegree() == 0)
        return nullptr;
    const std::optional<long> mean = freeMeanLevel(node->pInEdgeDList(), node->inDegree(), false);
    if (!mean)
        return nullptr;
    return *mean >= level->number() ? level : stepLevels(level, *mean - level->number());
}
