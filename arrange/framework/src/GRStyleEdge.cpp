/*
 * Looks after a single edge around a layout: it clears layout state, places and occludes the pads
 * where the edge meets its nodes, and hands its ends over to a child path digraph if there is one.
 * These steps look up the edge through pEdge() and do nothing without one. occlude() goes through
 * position(), which can leave a pad where it is, while positionPads() places pads directly.
 */
#include "gr/framework/GRStyleEdge.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNode.h"
#include "gr/GRPad.h"
#include "gr/GRPathDigraph.h"

GRStyleEdge::GRStyleEdge(GRSharedView* sharedView)
    : GRStyleView(sharedView)
{
}

GR_COPY_DEFINE(GRStyleEdge, GRStyleView(nullptr));

GRStyleEdge::~GRStyleEdge() = default;

void GRStyleEdge::GRStyleEdgememberCopy(const GRStyleEdge& other)
{
    GRStyleView::operator=(other);
}

void GRStyleEdge::preLayoutReset()
{
    GREdge* edge = pEdge();
    if (!edge)
        return;
    if (edge->reversed())
        edge->toggleReversed();
    edge->traversed(0);
    edge->pChildPathDigraph(nullptr);
    // An edge with a non-empty multi-edge list switches detection off for its whole digraph, not
    // just for itself.
    if (edge->pMultiEdgeDList()->itemsInDList() > 0) {
        GRDigraph* digraph = edge->pDigraph();
        if (GRExpert* expert = digraph ? digraph->pExpert() : nullptr)
            expert->detectMultiEdges(0);
    }
    edge->preLayoutReset();
}

void GRStyleEdge::postLayoutReset()
{
    if (GREdge* edge = pEdge())
        edge->postLayoutReset();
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
    // Both pads are placed before either is occluded, because each occlusion is given the whole
    // edge and may depend on both ends.
    if (clipFrom)
        position(from, edge->pFromPad());
    if (clipTo)
        position(to, edge->pToPad());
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

void GRStyleEdge::position(GRNode* node, GRPad* pad)
{
    if (!node || !pad)
        return;
    GREdge* edge = pEdge();
    GRDigraph* digraph = edge ? edge->pDigraph() : nullptr;
    const bool running = digraph && edge->pParentBDigraph() && digraph->running();
    // During a run, a pad already inside its visible node stays put; otherwise it is placed anew.
    if (node->isVisible() && node->pRect()->within(pad->pPoint()) && running)
        return;
    pad->position();
}

void GRStyleEdge::connectPath()
{
    GREdge* edge = pEdge();
    GRPathDigraph* path = edge ? edge->pChildPathDigraph() : nullptr;
    if (!path)
        return;
    // Each end is handed over separately, and only if the edge still holds it: the edge lets go
    // first, then the path connects.
    if (edge->pFromPad()->connected()) {
        edge->disconnect(1, 1);
        path->connectToSource();
    }
    if (edge->pToPad()->connected()) {
        edge->disconnect(2, 1);
        path->connectToTarget();
    }
}
