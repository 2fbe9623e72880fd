/*
 * Places the two pads of an edge and occludes them at its end nodes. An end is skipped when its
 * node is missing or has disableClipping() set. positionPads() positions the pads outright, while
 * occlude() goes through position(), which may keep a pad where it is, and then runs each pad's
 * own occlude().
 */
#include "gr/GRStyleEdge.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

GRStyleEdge::GRStyleEdge(GRSharedView* sharedView)
    : GRStyleView(sharedView)
{
}

GRStyleEdge::GRStyleEdge(const GRStyleEdge& other)
    : GRStyleView(nullptr)
{
    GRStyleEdgememberCopy(other);
}

GRStyleEdge& GRStyleEdge::operator=(const GRStyleEdge& other)
{
    GRStyleEdgememberCopy(other);
    return *this;
}

GRStyleEdge::~GRStyleEdge() = default;

void GRStyleEdge::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRStyleEdge*>(other);
}

void GRStyleEdge::GRStyleEdgememberCopy(const GRStyleEdge&)
{
}

GREdge* GRStyleEdge::pEdge() const
{
    return static_cast<GREdge*>(pSubject());
}

void GRStyleEdge::positionPads()
{
    GREdge* edge = pEdge();
    if (!edge)
        return;
    GRNode* from = edge->pFromNode();
    GRNode* to = edge->pToNode();
    if (from && !from->disableClipping())
        edge->pFromPad()->position();
    if (to && !to->disableClipping())
        edge->pToPad()->position();
}

void GRStyleEdge::occlude()
{
    GREdge* edge = pEdge();
    if (!edge)
        return;
    GRNode* from = edge->pFromNode();
    GRNode* to = edge->pToNode();
    const bool clipFrom = from && !from->disableClipping();
    const bool clipTo = to && !to->disableClipping();
    if (clipFrom)
        position(from, edge->pFromPad());
    if (clipTo)
        position(to, edge->pToPad());
    // Both pads are placed before either is occluded, so each occlude() call sees the edge with
    // its two ends settled.
    if (clipFrom)
        edge->pFromPad()->occlude(edge);
    if (clipTo)
        edge->pToPad()->occlude(edge);
}

void GRStyleEdge::connect(GRNode*, GRNode*, int)
{
}

void GRStyleEdge::disconnect(int)
{
}

// Keeps a pad that already lies within its visible node while the digraph is running; in other
// cases the pad is positioned anew.
void GRStyleEdge::position(GRNode* node, GRPad* pad)
{
    if (!node || !pad)
        return;
    GREdge* edge = pEdge();
    GRDigraph* digraph = edge ? edge->pDigraph() : nullptr;
    // digraph is non-null only if edge is, so edge can be used here without a further test.
    const bool running = digraph && edge->pParentBDigraph() && digraph->running();
    if (node->isVisible() && node->pRect()->within(pad->pPoint()) && running)
        return;
    pad->position();
}
