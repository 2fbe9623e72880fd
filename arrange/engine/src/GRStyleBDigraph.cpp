#include "gr/GRStyleBDigraph.h"
#include "gr/GRCopy.h"

#include "gr/GRBDigraph.h"
#include "gr/GRConstraint.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRSharedView.h"
#include "gr/framework/GRStyleEdge.h"
#include "gr/framework/GRStyleNode.h"

#include <cmath>
#include <cstdlib>

namespace {

template <class T, class Visit> void forEach(GRDList* list, Visit visit)
{
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        visit(static_cast<T*>(cell->pObject()));
}

} // namespace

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
        forEach<GREdge>(digraph->pEdgeDList(), [](GREdge* edge) {
            if (GRStyleEdge* style = edge->pStyleEdge())
                style->positionPads();
        });
    }
}

void GRStyleBDigraph::occlude()
{
    if (GRBDigraph* digraph = pBDigraph()) {
        forEach<GREdge>(digraph->pEdgeDList(), [](GREdge* edge) {
            if (GRStyleEdge* style = edge->pStyleEdge())
                style->occlude();
        });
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
    digraph->pDrawNodeDList()->deleteAllFromDList();
    forEach<GRNode>(digraph->pNodeDList(), [digraph](GRNode* node) { digraph->appendToDrawNodeDList(node); });
}

void GRStyleBDigraph::setEdgeDrawingOrder()
{
    GRBDigraph* digraph = pBDigraph();
    if (!digraph)
        return;
    digraph->pDrawEdgeDList()->deleteAllFromDList();
    forEach<GREdge>(digraph->pEdgeDList(), [digraph](GREdge* edge) { digraph->appendToDrawEdgeDList(edge); });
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
    if (digraph && edge && !edge->pChildPathDigraph())
        digraph->appendToDrawEdgeDList(edge);
    return edge;
}

void GRStyleBDigraph::reverseReversedEdges()
{
    if (GRBDigraph* digraph = pBDigraph()) {
        forEach<GREdge>(digraph->pEdgeDList(), [](GREdge* edge) {
            if (edge->reversed())
                edge->reverse();
        });
    }
}

void GRStyleBDigraph::reverseAllEdges()
{
    if (GRBDigraph* digraph = pBDigraph())
        forEach<GREdge>(digraph->pEdgeDList(), [](GREdge* edge) { edge->reverse(); });
}

void GRStyleBDigraph::emptyTopology()
{
}

void GRStyleBDigraph::scaleNodes(GRTransform* transform)
{
    if (GRBDigraph* digraph = pBDigraph()) {
        forEach<GRNode>(digraph->pNodeDList(), [transform](GRNode* node) {
            if (GRStyleNode* style = node->pStyleNode())
                style->scale(transform);
        });
    }
}

void GRStyleBDigraph::scaleEdges(GRTransform* transform)
{
    if (GRBDigraph* digraph = pBDigraph()) {
        forEach<GREdge>(digraph->pEdgeDList(), [transform](GREdge* edge) {
            edge->pFromPad()->pPoint()->scale(transform);
            edge->pToPad()->pPoint()->scale(transform);
        });
    }
}

void GRStyleBDigraph::rotateAboutXY(double angle, long x, long y)
{
    GRBDigraph* digraph = pBDigraph();
    if (!digraph)
        return;
    forEach<GRNode>(digraph->pNodeDList(), [=](GRNode* node) {
        const double dx = double(node->pRect()->x() - x);
        const double dy = double(node->pRect()->y() - y);
        const double d2 = dx * dx + dy * dy;
        if (!(d2 > 0))
            return;
        const double r = std::sqrt(d2);
        if (!(r > 0))
            return;
        const double theta = std::atan2(dy, dx) + angle;
        node->moveTo(x + static_cast<long>(std::cos(theta) * r), y + static_cast<long>(std::sin(theta) * r));
    });
}

void GRStyleBDigraph::randomizeNodes(const GRRect* rect)
{
    GRBDigraph* digraph = pBDigraph();
    if (!digraph || !rect)
        return;
    const double range = double(digraph->randMax());
    const long width = rect->width();
    const long height = rect->height();
    forEach<GRNode>(digraph->pNodeDList(), [&](GRNode* node) {
        GRStyleNode* style = node->pStyleNode();
        GRConstraint* constraint = style ? style->pConstraint() : nullptr;
        if (constraint && !constraint->unconstrained())
            return;
        const long x
            = rect->x() + static_cast<long>(double(std::rand()) / range * double(width)) - (width >> 1);
        const long y
            = rect->y() + static_cast<long>(double(std::rand()) / range * double(height)) - (height >> 1);
        node->pRect()->x(x);
        node->pRect()->y(y);
    });
}
