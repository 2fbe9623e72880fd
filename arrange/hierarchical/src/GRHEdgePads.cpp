#include "GRHViews.h"
#include "gr/GRPad.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHTailor.h"

using grh::viewOf;

namespace {

bool usesPort(GRHTailor* tailor, int ports, int port)
{
    return tailor->usePorts() && ports >= 1 && port >= 1 && port <= ports;
}

// Where along a side of the node the pad goes: the side runs from low to
// low + length, the other node's centre lies at other and the node's at
// centre. Ports are spread evenly; a stretchable node lets the edge drop
// straight from it where it can.
struct Side {
    long low;
    long length;
    long centre;
};

long stretchedPlace(const Side& side, long other, long margin)
{
    const bool wide = side.length > 2 * margin;
    const long low = wide ? side.low + margin : side.low;
    const long high = wide ? side.low + side.length - margin : side.low + side.length;
    if (other >= low && other <= high)
        return other;
    if (other < side.centre)
        return wide ? low : side.centre;
    return wide ? high : side.centre;
}

// Places one end. along tells whether the side runs along x (levels across
// the flow) or along y; at is the side's coordinate across it.
void placeEnd(
    GRHTailor* tailor, GRNode* node, GRNode* other, GRPad* pad, int ports, int port, long at, bool along)
{
    if (!node)
        return;
    GRHNode* view = viewOf(node);
    const GRRect* rect = node->pRect();
    const Side side = along ? Side{rect->left(), rect->width(), rect->x()}
                            : Side{rect->bottom(), rect->height(), rect->y()};
    GRPoint* point = pad->pPoint();
    auto put = [&](long onSide, long across) {
        point->x(along ? onSide : across);
        point->y(along ? across : onSide);
    };
    if (view->stretchable()) {
        const long otherCentre = other ? (along ? other->pRect()->x() : other->pRect()->y()) : side.centre;
        put(stretchedPlace(side, otherCentre, tailor->stretchableSize()), at);
        return;
    }
    if (usesPort(tailor, ports, port)) {
        put(side.low + static_cast<long>(static_cast<long long>(side.length) * port / (ports + 1)), at);
        return;
    }
    if (view->occludeToCenters()) {
        pad->position();
        return;
    }
    const long across = along ? rect->y() : rect->x();
    put(side.centre, node->isVisible() ? at : across);
}

// Places both pads of the edge on the sides of its nodes at the given
// coordinates: y coordinates on horizontal sides, x coordinates on vertical ones.
void positionPadsAt(GRHEdge* view, long atSource, long atTarget, bool horizontal)
{
    GREdge* edge = view->pEdge();
    GRHTailor* tailor = view->pHTailor();
    if (!edge || !tailor)
        return;
    GRNode* source = edge->pFromNode();
    GRNode* target = edge->pToNode();
    placeEnd(tailor, source, target, edge->pFromPad(), source ? viewOf(source)->numberOfOutPorts() : 0,
        view->fromPortNumberOfOwnerEdge(), atSource, horizontal);
    placeEnd(tailor, target, source, edge->pToPad(), target ? viewOf(target)->numberOfInPorts() : 0,
        view->toPortNumberOfOwnerEdge(), atTarget, horizontal);
}

} // namespace

void GRHEdge::positionPads()
{
    GREdge* edge = pEdge();
    GRHDigraph* digraph = pHDigraph();
    GRNode* source = edge ? edge->pFromNode() : nullptr;
    GRNode* target = edge ? edge->pToNode() : nullptr;
    if (!digraph || !source || !target) {
        GRStyleEdge::positionPads();
        return;
    }
    const int orientation = digraph->pHTailor()->hlevelOrientation();
    const bool sideways = orientation == GR_LEFT_TO_RIGHT || orientation == GR_RIGHT_TO_LEFT;
    const GRRect* s = source->pRect();
    const GRRect* t = target->pRect();
    if (orientation == GR_TOP_TO_BOTTOM || orientation == GR_BOTTOM_TO_TOP
        || (sideways && digraph->reoriented())) {
        if (t->y() < s->y())
            positionPadsHorizontal(s->bottom(), t->top());
        else
            positionPadsHorizontal(s->top(), t->bottom());
        return;
    }
    if (t->x() < s->x())
        positionPadsVertical(s->left(), t->right());
    else
        positionPadsVertical(s->right(), t->left());
}

void GRHEdge::positionPadsHorizontal(long ySource, long yTarget)
{
    positionPadsAt(this, ySource, yTarget, true);
}

void GRHEdge::positionPadsVertical(long xSource, long xTarget)
{
    positionPadsAt(this, xSource, xTarget, false);
}

// An end is clipped at its node's border when it does not sit on a port (the
// edge's own port, not its owner's) or on a stretchable node.
void GRHEdge::occlude()
{
    GREdge* edge = pEdge();
    GRHTailor* tailor = pHTailor();
    if (!edge || !tailor) {
        GRStyleEdge::occlude();
        return;
    }
    auto clipped = [&](GRNode* node, int ports, int port) {
        if (!node)
            return false;
        GRHNode* view = viewOf(node);
        return view->occludeToCenters() && !view->stretchable() && !usesPort(tailor, ports, port);
    };
    GRNode* source = edge->pFromNode();
    GRNode* target = edge->pToNode();
    const bool clipSource
        = clipped(source, source ? viewOf(source)->numberOfOutPorts() : 0, fromPortNumber());
    const bool clipTarget = clipped(target, target ? viewOf(target)->numberOfInPorts() : 0, toPortNumber());
    if (clipSource)
        position(source, edge->pFromPad());
    if (clipTarget)
        position(target, edge->pToPad());
    if (clipSource)
        edge->pFromPad()->occlude(edge);
    if (clipTarget)
        edge->pToPad()->occlude(edge);
}

// ---- Orientation ----

void GRHEdge::postprocEndOrientReflection(GRPad* pad)
{
    pad->pPoint()->y(-pad->pPoint()->y());
}

void GRHEdge::postprocEndOrientRot(GRNode* node, GRPad* pad)
{
    if (!node || !node->isVisible())
        return;
    const long nx = node->pRect()->x();
    const long ny = node->pRect()->y();
    const long x = pad->pPoint()->x();
    const long y = pad->pPoint()->y();
    pad->pPoint()->x(nx - (y - ny));
    pad->pPoint()->y(ny + (x - nx));
}

void GRHEdge::postprocEndOrientTrans(GRNode* node, GRPad* pad)
{
    if (!node)
        return;
    const long nx = node->pRect()->x();
    const long ny = node->pRect()->y();
    pad->pPoint()->x(pad->pPoint()->x() - nx - ny);
    pad->pPoint()->y(pad->pPoint()->y() + nx - ny);
}

void GRHEdge::postprocessOrientationReflection()
{
    if (GREdge* edge = pEdge()) {
        postprocEndOrientReflection(edge->pFromPad());
        postprocEndOrientReflection(edge->pToPad());
    }
}

void GRHEdge::postprocessOrientationRotation()
{
    if (GREdge* edge = pEdge()) {
        postprocEndOrientRot(edge->pFromNode(), edge->pFromPad());
        postprocEndOrientRot(edge->pToNode(), edge->pToPad());
    }
}

void GRHEdge::postprocessOrientationTranslation()
{
    if (GREdge* edge = pEdge()) {
        postprocEndOrientTrans(edge->pFromNode(), edge->pFromPad());
        postprocEndOrientTrans(edge->pToNode(), edge->pToPad());
    }
}
