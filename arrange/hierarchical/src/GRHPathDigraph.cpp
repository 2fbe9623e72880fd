/*
 * Keeps the layered view of a path, that is, an edge routed through bends that sit on levels. The
 * path leads to its digraph, and from there to the layered digraph view and its tailor, which
 * supply the settings used here. While edges are cut, the view judges whether a segment must be
 * divided and at which end, then sets the new bend on a level by interpolating between the end
 * nodes. Bends join and leave levels here, so a change to their size or place has to go through
 * the level as well. Paths that start and end on one node take separate branches when they are
 * reversed, disconnected or moved.
 */
#include "gr/hierarchical/GRHPathDigraph.h"

#include "GRHViews.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRPad.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedView.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHPathDigraph.h"

#include <algorithm>
#include <cstdlib>

using grh::eachView;
using grh::levelOf;
using grh::viewOf;

GRHPathDigraph::GRHPathDigraph(GRSharedView* sharedView)
    : GRStylePathDigraph(sharedView)
{
}

GR_COPY_DEFINE(GRHPathDigraph, GRStylePathDigraph(nullptr));

GRHPathDigraph::~GRHPathDigraph() = default;

void GRHPathDigraph::GRHPathDigraphmemberCopy(const GRHPathDigraph& other)
{
    GRStylePathDigraph::operator=(other);
}

// Walks from path to digraph to shared view and takes style view 0. A null at any step gives a
// null result, so callers test the one answer and not the links. The static_cast relies on slot 0
// holding the layered view.
GRHDigraph* GRHPathDigraph::pHDigraph() const
{
    GRPathDigraph* path = pPathDigraph();
    GRDigraph* digraph = path ? path->pDigraph() : nullptr;
    GRSharedView* shared = digraph ? digraph->pSharedView() : nullptr;
    return shared ? static_cast<GRHDigraph*>(shared->pQueryStyleView(0)) : nullptr;
}

GRHTailor* GRHPathDigraph::pHTailor() const
{
    GRHDigraph* digraph = pHDigraph();
    return digraph ? digraph->pHTailor() : nullptr;
}

bool GRHPathDigraph::isReflexivePath() const
{
    GRPathDigraph* path = pPathDigraph();
    GREdge* owner = path ? path->pOwnerEdge() : nullptr;
    return owner && owner->isReflexive();
}

namespace {

// The node must have a view, because it is dereferenced untested; a node without a constraint
// counts as free.
bool perpendicularFixed(GRNode* node)
{
    auto* constraint = static_cast<const GRHConstraint*>(viewOf(node)->pQueryConstraint());
    return constraint && constraint->perpendicularToFlowConstrained();
}

// The test is a member pointer, so one helper serves both flow directions. A null level or a level
// without a constraint answers false.
bool levelConstraint(GRHLevel* level, int (GRHConstraint::*test)() const)
{
    return level && level->pHConstraint() && (level->pHConstraint()->*test)();
}

} // namespace

// ---- Cutting ----

int GRHPathDigraph::spanEdgeContinueTest(GREdge* segment, int which)
{
    // Answers 1 when the segment needs further work and 0 when it can stay. Ends on levels 2 and 5
    // have a gap of 3 and give 1. Ends on levels 2 and 3 give 1 only if both are visible and
    // either the target still waits in the level search or which is 2. While the tailor
    // randomizes, the answer is 0.
    GRHTailor* tailor = pHTailor();
    if (!segment || !tailor || tailor->randomize())
        return 0;
    GRNode* source = segment->pFromNode();
    GRNode* target = segment->pToNode();
    if (!source || !target)
        return 0;
    GRHLevel* ls = levelOf(source);
    GRHLevel* lt = levelOf(target);
    const bool visible = source->isVisible() && target->isVisible();
    if ((!ls || !lt) && visible)
        return 1;
    if (!ls)
        return 0;
    // Both ends visible was dealt with above, so a visible target here means that the source is
    // hidden.
    if (!lt)
        return target->isVisible() ? 1 : 0;
    const int gap = std::abs(ls->number() - lt->number());
    if (gap > 1)
        return 1;
    if (gap == 1) {
        if (visible && grh::waitsInLevelSearch(pHDigraph(), target))
            return 1;
        return which == 2 && visible ? 1 : 0;
    }
    // Both ends share one level here, and such a flat segment counts only while both are visible.
    return visible ? 1 : 0;
}

int GRHPathDigraph::disconnectWhichEnd(GREdge* segment)
{
    // End 1 is the source and end 2 the target, the numbering that disconnect takes. If exactly
    // one end is fixed across the flow, its number is returned.
    GRNode* source = segment ? segment->pFromNode() : nullptr;
    GRNode* target = segment ? segment->pToNode() : nullptr;
    if (!source || !target)
        return 1;
    const bool sourceFixed = perpendicularFixed(source);
    const bool targetFixed = perpendicularFixed(target);
    // With both ends free, the source's level decides: if that level is constrained across the
    // flow the answer is 1, otherwise 2.
    if (!sourceFixed && !targetFixed)
        return levelConstraint(levelOf(source), &GRHConstraint::perpendicularToFlowConstrained) ? 1 : 2;
    if (!sourceFixed)
        return 2;
    if (!targetFixed)
        return 1;
    // Both ends are fixed, so the one farther from x = 0 is chosen, and a tie goes to the target.
    // Source -30 and target 50 compare as 30 <= 50 and give 2.
    return std::labs(source->pRect()->x()) <= std::labs(target->pRect()->x()) ? 2 : 1;
}

int GRHPathDigraph::position(GRNode* a, GRNode* b, GRNode* bend, int type)
{
    // Type 1 puts the bend on the level beside a, on b's side, and type 2 on the level beside b,
    // on a's side. With a on level 2 and b on level 5, that is the level after a's or the one
    // before b's. If the ends share a level, the bend goes there whatever the type. The type is
    // handed back unchanged on each return.
    if (!a || !b || !bend)
        return type;
    GRHLevel* la = levelOf(a);
    GRHLevel* lb = levelOf(b);
    GRHNode* view = viewOf(bend);
    if (!la || !lb) {
        // Without a level at both ends there is no line to interpolate, so the bend must not stay
        // on a level either.
        view->removeFromLevel();
        return type;
    }
    GRHLevel* level = nullptr;
    if (la == lb)
        level = la;
    else if (type == 1)
        level = lb->number() <= la->number() ? grh::prevLevel(la) : grh::nextLevel(la);
    else if (type == 2)
        level = la->number() < lb->number() ? grh::prevLevel(lb) : grh::nextLevel(lb);
    // Reached with null when the type is neither 1 nor 2, or when there is no neighbouring level;
    // the bend then keeps its place.
    if (!level)
        return type;
    placeBend(a, b, bend, level);
    return type;
}

void GRHPathDigraph::position(GRNode* a, GRNode* b, GRNode* bend)
{
    // Places the bend anew on the level it already has, for instance after an end node has moved.
    // A bend on no level is left alone.
    if (GRHLevel* level = bend ? levelOf(bend) : nullptr)
        placeBend(a, b, bend, level);
}

// The bend lies on the straight line between a and b, interpolated along the
// levels' centre lines when all three levels are fixed along the flow, else
// by level numbers (also when the two end levels share one centre line).
void GRHPathDigraph::placeBend(GRNode* a, GRNode* b, GRNode* bend, GRHLevel* lm)
{
    GRHLevel* la = levelOf(a);
    GRHLevel* lb = levelOf(b);
    if (!a || !b || !bend || !lm || !la || !lb)
        return;
    // The coordinates are widened before they are multiplied, so the products below do not
    // overflow where long has 32 bits.
    const long long ax = a->pRect()->x();
    const long long bx = b->pRect()->x();
    long long x = 0;
    const auto parallel = &GRHConstraint::parallelToFlowConstrained;
    const long long ya = la->pBoundsRect()->y();
    const long long yb = lb->pBoundsRect()->y();
    // The shared level comes first, because the level numbers would otherwise give a zero divisor;
    // x is then the midpoint. By numbers, a at x 100 on level 1 and b at x 400 on level 4 put a
    // bend on level 2 at (2-4)*(100-400)/(1-4)+400 = 200.
    if (la == lb)
        x = ax + (bx - ax) / 2;
    else if (levelConstraint(la, parallel) && levelConstraint(lb, parallel) && levelConstraint(lm, parallel)
        && ya != yb)
        x = (lm->pBoundsRect()->y() - yb) * (ax - bx) / (ya - yb) + bx;
    else
        x = static_cast<long long>(lm->number() - lb->number()) * (ax - bx) / (la->number() - lb->number())
            + bx;
    GRHNode* view = viewOf(bend);
    // The bend leaves its old level before its rectangle changes, and joins lm once its centre and
    // frame are final.
    view->removeFromLevel();
    bend->pRect()->x(static_cast<long>(x));
    bend->pRect()->y(lm->pBoundsRect()->y());
    view->resizeFrame();
    lm->insertNodeByPosition(bend);
    GRHTailor* tailor = pHTailor();
    // In undirected layouts a placed bend takes one unit off the level's look-ahead cost, which
    // this step cannot push below zero.
    if (tailor && tailor->undirected() && lm->lookAheadCost() > 0)
        lm->lookAheadCost(lm->lookAheadCost() - 1);
}

void GRHPathDigraph::sizeDummyRepAggregateMultiEdge(GRNode* bend)
{
    GRPathDigraph* path = pPathDigraph();
    GREdge* owner = path ? path->pOwnerEdge() : nullptr;
    GRHDigraph* digraph = pHDigraph();
    if (!bend || !owner || !digraph)
        return;
    // Widens the bend by one spacing per item in the owner's multi-edge list: width 10, spacing 5
    // and 3 items give 25. An empty list leaves it as it is.
    const long count = owner->pMultiEdgeDList()->itemsInDList();
    if (count == 0)
        return;
    const long long width
        = bend->pRect()->width() + static_cast<long long>(digraph->multiEdgeSpacing()) * count;
    bend->resize(static_cast<long>(std::max(width, 1LL)), bend->pRect()->height());
}

// Each bend takes the dummy node's look and size but keeps its place, and its
// level learns the new width.
void GRHPathDigraph::setFinalDummyNodeAttributes()
{
    GRHDigraph* digraph = pHDigraph();
    GRPathDigraph* path = pPathDigraph();
    if (!digraph || !path)
        return;
    GRNode* dummy = digraph->pDummyNode();
    for (GRNode* bend : GRDListObjects<GRNode>(*path->pNodeDList())) {
        GRHNode* view = viewOf(bend);
        GRHLevel* level = view->pHLevel();
        // The level must take out the old width before the copy overwrites it.
        if (level)
            level->resizeOnRemove(bend);
        // Both centres are saved by value, since vCopy replaces the rectangle and frame they are
        // read from.
        const GRPoint centre = *bend->pRect()->pCenterPoint();
        const GRPoint frameCentre = *view->pFrame()->pCenterPoint();
        bend->vCopy(dummy);
        bend->pRect()->pCenterPoint(&centre);
        view->pFrame()->pCenterPoint(&frameCentre);
        bend->pRect()->width(std::max(bend->pRect()->width(), 1L));
        if (level)
            level->resizeOnInsert(bend);
        sizeDummyRepAggregateMultiEdge(bend);
    }
}

// ---- Path operations ----

void GRHPathDigraph::emptyTopology()
{
    // The bends leave their levels first, while the path's node list still holds them.
    if (GRPathDigraph* path = pPathDigraph())
        eachView<GRNode>(*path->pNodeDList(), &GRHNode::removeFromLevel);
    GRStylePathDigraph::emptyTopology();
}

void GRHPathDigraph::reverseAllEdges()
{
    GRPathDigraph* path = pPathDigraph();
    if (!path)
        return;
    GRDList* edges = path->pEdgeDList();
    GRDListOb* cell = edges->pFirstDListOb();
    // A reflexive path reverses its last two segments, not the whole list: of four segments, the
    // third and fourth. A single segment is reversed by itself.
    if (isReflexivePath()) {
        cell = edges->pLastDListOb();
        if (cell && cell->pPrevDListOb())
            cell = cell->pPrevDListOb();
    }
    // Reversing a segment does not move it in the list.
    for (; cell; cell = cell->pNextDListOb())
        static_cast<GREdge*>(cell->pObject())->reverse();
}

void GRHPathDigraph::disconnectFromTarget()
{
    GRHTailor* tailor = pHTailor();
    if (!isReflexivePath() || !tailor || !tailor->properHierarchy()) {
        GRStylePathDigraph::disconnectFromTarget();
        return;
    }
    GREdge* edge = pTargetEdge();
    if (!edge)
        return;
    // A reversed segment meets the target with its from pad, so the end to detach depends on the
    // direction. A pad already free is skipped.
    if (!edge->reversed() && edge->pToPad()->connected())
        edge->disconnect(2, 1);
    else if (edge->reversed() && edge->pFromPad()->connected())
        edge->disconnect(1, 1);
}

GREdge* GRHPathDigraph::pTargetEdge()
{
    GRPathDigraph* path = pPathDigraph();
    if (!path || !isReflexivePath())
        return GRStylePathDigraph::pTargetEdge();
    // Searches backward for the last segment whose end, read in path direction, is the target. For
    // a reversed segment that end is its from node. Null means that no segment reaches the target.
    GRNode* target = path->pTargetNode();
    for (GRDListOb* cell = path->pEdgeDList()->pLastDListOb(); cell; cell = cell->pPrevDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if ((edge->reversed() ? edge->pFromNode() : edge->pToNode()) == target)
            return edge;
    }
    return nullptr;
}

void GRHPathDigraph::move(long dx, long dy)
{
    GRPathDigraph* path = pPathDigraph();
    if (!path)
        return;
    path->moveWithoutOcclude(dx, dy);
    // The loose end pads of the path are shifted by the same amount as the path; a connected pad
    // is left where it is.
    auto shift = [dx, dy](GRPad* pad) {
        if (pad->connected())
            return;
        pad->pPoint()->x(pad->pPoint()->x() + dx);
        pad->pPoint()->y(pad->pPoint()->y() + dy);
    };
    GRDList* edges = path->pEdgeDList();
    if (GRDListOb* first = edges->pFirstDListOb())
        shift(static_cast<GREdge*>(first->pObject())->pFromPad());
    if (GRDListOb* last = edges->pLastDListOb()) {
        auto* edge = static_cast<GREdge*>(last->pObject());
        shift(isReflexivePath() && edge->reversed() ? edge->pFromPad() : edge->pToPad());
    }
}

// ---- Orientation ----

void GRHPathDigraph::postprocessEdgeOrientationReflection()
{
    if (GRPathDigraph* path = pPathDigraph())
        eachView<GREdge>(*path->pEdgeDList(), &GRHEdge::postprocessOrientationReflection);
}

void GRHPathDigraph::postprocessEdgeOrientationRotation()
{
    if (GRPathDigraph* path = pPathDigraph())
        eachView<GREdge>(*path->pEdgeDList(), &GRHEdge::postprocessOrientationRotation);
}

void GRHPathDigraph::postprocessEdgeOrientationTranslation()
{
    if (GRPathDigraph* path = pPathDigraph())
        eachView<GREdge>(*path->pEdgeDList(), &GRHEdge::postprocessOrientationTranslation);
}

void GRHPathDigraph::postprocessNodeOrientationReflection()
{
    if (GRPathDigraph* path = pPathDigraph())
        eachView<GRNode>(*path->pNodeDList(), &GRHNode::postprocessOrientationReflection);
}

void GRHPathDigraph::postprocessNodeOrientationRotation()
{
    if (GRPathDigraph* path = pPathDigraph())
        eachView<GRNode>(*path->pNodeDList(), &GRHNode::postprocessOrientationRotation);
}

// ---- Plain functions ----

extern "C" {

GRHPathDigraph* newHPathDigraph(GRSharedView* shared)
{
    return new GRHPathDigraph(shared);
}

GRHPathDigraph* GRHPathDigraphCastDown(void* pointer)
{
    // An unchecked cast: the pointer must have been made from a GRHPathDigraph pointer, because
    // one made from a base class pointer may hold another address.
    return static_cast<GRHPathDigraph*>(pointer);
}
}
