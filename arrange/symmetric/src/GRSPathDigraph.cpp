/*
 * Decides how far the path of a bent edge may be divided, and where its bends start out.
 * Self-loops and parallel edges have different limits on their segments, and a bend goes midway
 * between two different ends or is shifted at random on a loop.
 */
#include "gr/symmetric/GRSPathDigraph.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/symmetric/GRSGraph.h"

GRSPathDigraph::GRSPathDigraph(GRSharedView* sharedView)
    : GRStylePathDigraph(sharedView)
{
}

GRSPathDigraph::GRSPathDigraph(const GRSPathDigraph&) = default;
GRSPathDigraph& GRSPathDigraph::operator=(const GRSPathDigraph&) = default;

GRSPathDigraph::~GRSPathDigraph() = default;

void GRSPathDigraph::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

int GRSPathDigraph::spanEdgeContinueTest(GREdge*, int multi)
{
    GRPathDigraph* path = pPathDigraph();
    GREdge* owner = path ? path->pOwnerEdge() : nullptr;
    if (!owner)
        return 0;
    const long segments = path->numberOfEdges();
    // Answers 1 up to two segments, so the answer turns to 0 at three, which is a loop with two
    // bends.
    if (owner->isReflexive())
        return segments <= 2 ? 1 : 0;
    // A parallel edge stops at two segments, with one bend.
    if (multi && owner->pMultiEdgeDList()->itemsInDList() > 0)
        return segments <= 1 ? 1 : 0;
    return 0;
}

int GRSPathDigraph::position(GRNode* from, GRNode* to, GRNode* node, int type)
{
    if (!node || !from || !to)
        return type;
    if (from != to) {
        // Halving the difference keeps the sum of two large coordinates from overflowing: 10 and
        // 21 give 15.
        node->moveTo(from->x() + (to->x() - from->x()) / 2, from->y() + (to->y() - from->y()) / 2);
        return type;
    }
    // A loop's bend is shifted from where it stands by the run's own
    // generator (not at all along a side of no extent); the springs then
    // draw it to its node.
    GRPathDigraph* path = pPathDigraph();
    GRDigraph* digraph = path ? path->pDigraph() : nullptr;
    auto* view = digraph ? static_cast<GRSGraph*>(digraph->pSGraph()) : nullptr;
    if (!view)
        return type;
    const long w = node->width();
    const long h = node->height();
    // The x draw comes before the y draw; swapping them would change the drawing a seed gives.
    const long dx = w > 0 ? view->randomBelow(2 * w) - w : 0;
    const long dy = h > 0 ? view->randomBelow(2 * h) - h : 0;
    node->moveTo(node->x() + dx, node->y() + dy);
    return type;
}
