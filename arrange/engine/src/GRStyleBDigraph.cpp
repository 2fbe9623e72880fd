/*
 * Provides the default behaviour of a style's view of a graph: pad placement, drawing order, edge
 * reversal, scaling, rotation and random placement. Methods that touch the graph fetch it through
 * pBDigraph() and do nothing when there is none. Pad placement and node scaling are passed on to
 * the style views of the single edges and nodes, while topology hooks such as insertNode() just
 * hand back their argument. GRStyleDigraph and GRStylePathDigraph build on it and consult the
 * tailor's settings before they add to the drawing lists.
 */
#include "gr/GRStyleBDigraph.h"

#include "gr/GRBDigraph.h"
#include "gr/GRConstraint.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRSharedView.h"
#include "gr/framework/GRStyleEdge.h"
#include "gr/framework/GRStyleNode.h"

#include <cmath>
#include <cstdlib>

GRStyleBDigraph::GRStyleBDigraph(GRSharedView* sharedView)
    : GRStyleView(sharedView)
{
}

GR_COPY_DEFINE(GRStyleBDigraph, GRStyleView(nullptr));

GRStyleBDigraph::~GRStyleBDigraph() = default;

void GRStyleBDigraph::GRStyleBDigraphmemberCopy(const GRStyleBDigraph&)
{
}

GRBDigraph* GRStyleBDigraph::pBDigraph() const
{
    return static_cast<GRBDigraph*>(pSubject());
}

void GRStyleBDigraph::positionPads()
{
    if (GRBDigraph* digraph = pBDigraph()) {
        for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
            if (GRStyleEdge* style = edge->pStyleEdge())
                style->positionPads();
        }
    }
}

void GRStyleBDigraph::occlude()
{
    if (GRBDigraph* digraph = pBDigraph()) {
        for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
            if (GRStyleEdge* style = edge->pStyleEdge())
                style->occlude();
        }
    }
}

void GRStyleBDigraph::setDrawingOrder()
{
    setNodeDrawingOrder();
    setEdgeDrawingOrder();
}

void GRStyleBDigraph::setNodeDrawingOrder()
{
    GRBDigraph* digraph = pBDigraph();
    if (!digraph)
        return;
    // Emptying the list first drops entries from an earlier call and lets the new order follow
    // pNodeDList().
    digraph->pDrawNodeDList()->deleteAllFromDList();
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList()))
        digraph->appendToDrawNodeDList(node);
}

void GRStyleBDigraph::setEdgeDrawingOrder()
{
    GRBDigraph* digraph = pBDigraph();
    if (!digraph)
        return;
    digraph->pDrawEdgeDList()->deleteAllFromDList();
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList()))
        digraph->appendToDrawEdgeDList(edge);
}

GRNode* GRStyleBDigraph::insertNode(GRNode* node)
{
    return node;
}

GREdge* GRStyleBDigraph::insertEdge(GREdge* edge)
{
    return edge;
}

GRNode* GRStyleBDigraph::removeNode(GRNode* node)
{
    return node;
}

GREdge* GRStyleBDigraph::removeEdge(GREdge* edge)
{
    return edge;
}

GREdge* GRStyleBDigraph::removeEdgeFromDrawingList(GREdge* edge)
{
    if (GRBDigraph* digraph = pBDigraph())
        digraph->takeOffDrawEdgeDList(edge);
    return edge;
}

GRNode* GRStyleBDigraph::insertNodeIntoDrawingList(GRNode* node)
{
    if (GRBDigraph* digraph = pBDigraph())
        digraph->appendToDrawNodeDList(node);
    return node;
}

GREdge* GRStyleBDigraph::insertEdgeIntoDrawingList(GREdge* edge)
{
    GRBDigraph* digraph = pBDigraph();
    // An edge with a child path is drawn through the path's segments, which
    // GRStyleDigraph::drawInsertPathDigraph() adds, so the edge itself stays out of the list.
    if (digraph && edge && !edge->pChildPathDigraph())
        digraph->appendToDrawEdgeDList(edge);
    return edge;
}

void GRStyleBDigraph::reverseReversedEdges()
{
    if (GRBDigraph* digraph = pBDigraph()) {
        for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
            if (edge->reversed())
                edge->reverse();
        }
    }
}

void GRStyleBDigraph::reverseAllEdges()
{
    if (GRBDigraph* digraph = pBDigraph()) {
        for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList()))
            edge->reverse();
    }
}

void GRStyleBDigraph::emptyTopology()
{
}

void GRStyleBDigraph::scaleNodes(GRTransform* transform)
{
    if (GRBDigraph* digraph = pBDigraph()) {
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            if (GRStyleNode* style = node->pStyleNode())
                style->scale(transform);
        }
    }
}

void GRStyleBDigraph::scaleEdges(GRTransform* transform)
{
    if (GRBDigraph* digraph = pBDigraph()) {
        for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
            // Only the two pad points are scaled here; node rectangles are handled by
            // scaleNodes(), so scaling a whole graph needs both calls.
            edge->pFromPad()->pPoint()->scale(transform);
            edge->pToPad()->pPoint()->scale(transform);
        }
    }
}

// Turns each node about the given point by converting its offset to polar form, adding angle in
// radians and converting back. The casts drop the fraction towards zero. With the pivot at 0, 0
// and a quarter turn, a node at 10, 0 has radius 10 and lands on 0, 10.
void GRStyleBDigraph::rotateAboutXY(double angle, long x, long y)
{
    GRBDigraph* digraph = pBDigraph();
    if (!digraph)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        const double dx = double(node->pRect()->x() - x);
        const double dy = double(node->pRect()->y() - y);
        const double d2 = dx * dx + dy * dy;
        // A node on the pivot has no direction to turn and stays where it is; the negated test
        // also catches NaN.
        if (!(d2 > 0))
            continue;
        const double r = std::sqrt(d2);
        if (!(r > 0))
            continue;
        const double theta = std::atan2(dy, dx) + angle;
        node->moveTo(x + static_cast<long>(std::cos(theta) * r), y + static_cast<long>(std::sin(theta) * r));
    }
}

// Gives unconstrained nodes a random place in an area around the rectangle's x and y. The random
// share of the width is shifted back by half the width: with width 100, a draw of half randMax()
// gives 50 - 50, which is x itself, and a draw of 0 gives x - 50.
void GRStyleBDigraph::randomizeNodes(const GRRect* rect)
{
    GRBDigraph* digraph = pBDigraph();
    if (!digraph || !rect)
        return;
    const double range = double(digraph->randMax());
    const long width = rect->width();
    const long height = rect->height();
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        GRStyleNode* style = node->pStyleNode();
        // A node without a style view has no constraint to respect and is moved as well.
        GRConstraint* constraint = style ? style->pConstraint() : nullptr;
        if (constraint && !constraint->unconstrained())
            continue;
        const long x
            = rect->x() + static_cast<long>(double(std::rand()) / range * double(width)) - (width >> 1);
        const long y
            = rect->y() + static_cast<long>(double(std::rand()) / range * double(height)) - (height >> 1);
        node->pRect()->x(x);
        node->pRect()->y(y);
    }
}
