/*
 * Keeps the layered data of one edge, such as its ports and strength, and answers questions about
 * the levels it crosses. The digraph and tailor are looked up through the edge on demand, not
 * stored. Span queries read the level numbers of the two end nodes, so they mean something only
 * once both ends have levels; until then they return 0. Before a run, edges already marked
 * reversed are put on a saved list so that the mark can be restored afterwards.
 */
#include "gr/hierarchical/GRHEdge.h"

#include "GRHViews.h"
#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GRPad.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedView.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHTailor.h"

#include <algorithm>
#include <cstdlib>

using grh::levelOf;
using grh::viewOf;

namespace {

void markDigraphOf(GREdge* edge)
{
    if (edge && edge->pDigraph())
        edge->pDigraph()->needsRecalculation(1);
}

} // namespace

GRHEdge::GRHEdge(GRSharedView* sharedView)
    : GRStyleEdge(sharedView)
{
}

GR_COPY_DEFINE(GRHEdge, GRStyleEdge(nullptr));

GRHEdge::~GRHEdge() = default;

// The aggregate edges are not copied. That list is held by this view alone, and a copy gets its
// own when it first asks for one.
void GRHEdge::GRHEdgememberCopy(const GRHEdge& other)
{
    if (&other == this)
        return;
    GRStyleEdge::operator=(other);
    fromPortNumber_ = other.fromPortNumber_;
    toPortNumber_ = other.toPortNumber_;
    strength_ = other.strength_;
}

// Any missing link on the way, from edge to digraph to shared view, gives null. The cast is
// unchecked and relies on the digraph having the hierarchical style.
GRHDigraph* GRHEdge::pHDigraph() const
{
    GREdge* edge = pEdge();
    GRDigraph* digraph = edge ? edge->pDigraph() : nullptr;
    GRSharedView* shared = digraph ? digraph->pSharedView() : nullptr;
    return shared ? static_cast<GRHDigraph*>(shared->pQueryStyleView(0)) : nullptr;
}

GRHTailor* GRHEdge::pHTailor() const
{
    GRHDigraph* digraph = pHDigraph();
    return digraph ? digraph->pHTailor() : nullptr;
}

int GRHEdge::fromPortNumber(int port)
{
    // Only a real change marks the digraph for recalculation; setting the same port again costs
    // nothing.
    if (port != fromPortNumber_) {
        fromPortNumber_ = port;
        markDigraphOf(pEdge());
    }
    return fromPortNumber_;
}

int GRHEdge::toPortNumber(int port)
{
    if (port != toPortNumber_) {
        toPortNumber_ = port;
        markDigraphOf(pEdge());
    }
    return toPortNumber_;
}

namespace {

// The layered view of the edge whose path the segment belongs to; the edge's
// own view for an ordinary edge.
GRHEdge* ownerView(GRHEdge* view)
{
    GREdge* edge = view->pEdge();
    if (!edge || !edge->isPathEdge())
        return view;
    GRPathDigraph* path = edge->pParentPathDigraph();
    GREdge* owner = path ? path->pOwnerEdge() : nullptr;
    return owner ? viewOf(owner) : view;
}

} // namespace

// A path segment uses the port of the edge that owns the path, and an ordinary edge uses its own.
// Pad placement asks for this one, whereas clipping looks at the edge's own port.
int GRHEdge::fromPortNumberOfOwnerEdge()
{
    return ownerView(this)->fromPortNumber();
}

int GRHEdge::toPortNumberOfOwnerEdge()
{
    return ownerView(this)->toPortNumber();
}

GRDList* GRHEdge::pAggregateEdgeDList()
{
    // Created on first request, so edges that aggregate nothing carry no list.
    if (!aggregateEdges_)
        aggregateEdges_ = std::make_unique<GRDList>();
    return aggregateEdges_.get();
}

int GRHEdge::isAggregateEdge() const
{
    // Tests the pointer first, so that asking does not create the list.
    return aggregateEdges_ && aggregateEdges_->itemsInDList() > 0;
}

// ---- Resets ----

void GRHEdge::preLayoutReset()
{
    GREdge* edge = pEdge();
    // postLayoutReset of the digraph works from this list, so the edge must be recorded before the
    // run can change its mark.
    if (edge && edge->reversed())
        if (GRDList* saved = grh::savedReversedEdges(pHDigraph()))
            saved->addIntoDList(saved->pLastDListOb(), edge);
    strength_ = 0;
    GRStyleEdge::preLayoutReset();
}

void GRHEdge::postLayoutReset()
{
    GRStyleEdge::postLayoutReset();
}

// ---- Spans ----

int GRHEdge::span()
{
    GREdge* edge = pEdge();
    GRHLevel* source = edge ? levelOf(edge->pFromNode()) : nullptr;
    GRHLevel* target = edge ? levelOf(edge->pToNode()) : nullptr;
    if (!source || !target)
        return 0;
    // Direction does not matter: levels 2 and 5 give 3 either way. Zero means both ends share a
    // level or one of them has none.
    return std::abs(source->number() - target->number());
}

int GRHEdge::pointsDown()
{
    GREdge* edge = pEdge();
    GRHLevel* source = edge ? levelOf(edge->pFromNode()) : nullptr;
    GRHLevel* target = edge ? levelOf(edge->pToNode()) : nullptr;
    if (!source || !target)
        return 0;
    // Levels are numbered from the top down, so going from a lower number to a higher one counts
    // as down.
    if (source->number() != target->number())
        return source->number() < target->number();
    return edge->pFromNode()->pRect()->y() < edge->pToNode()->pRect()->y();
}

// Counts the nodes on the levels strictly between the two ends. For an edge between levels 2 and
// 5, those on levels 3 and 4 count and those on 2 and 5 do not.
long GRHEdge::nodesInclusiveInSpan()
{
    GREdge* edge = pEdge();
    GRHLevel* source = edge ? levelOf(edge->pFromNode()) : nullptr;
    GRHLevel* target = edge ? levelOf(edge->pToNode()) : nullptr;
    if (!source || !target)
        return 0;
    const int low = std::min(source->number(), target->number());
    const int high = std::max(source->number(), target->number());
    long count = 0;
    // The walk starts at the end with the lower number, whichever way the edge runs. If both ends
    // share a level, it stops at once and the count is 0.
    for (GRHLevel* level = grh::queryNextLevel(source->number() < target->number() ? source : target);
         level && level->number() < high; level = grh::queryNextLevel(level))
        if (level->number() > low)
            count += level->pHNodeDList()->itemsInDList();
    return count;
}

int GRHEdge::spanEdgeOverlap(GREdge* other)
{
    GREdge* edge = pEdge();
    if (!edge || !other)
        return 0;
    GRHLevel* a1 = levelOf(edge->pFromNode());
    GRHLevel* a2 = levelOf(edge->pToNode());
    GRHLevel* b1 = levelOf(other->pFromNode());
    GRHLevel* b2 = levelOf(other->pToNode());
    if (!a1 || !a2 || !b1 || !b2)
        return 0;
    const int aLow = std::min(a1->number(), a2->number());
    const int aHigh = std::max(a1->number(), a2->number());
    const int bLow = std::min(b1->number(), b2->number());
    const int bHigh = std::max(b1->number(), b2->number());
    // Strict comparisons keep spans that merely touch from overlapping: 1 to 3 and 3 to 5 give 0,
    // while 1 to 3 and 2 to 5 give 1.
    return aLow < bHigh && bLow < aHigh;
}
