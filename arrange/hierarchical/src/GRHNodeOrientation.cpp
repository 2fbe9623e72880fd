#include "GRHViews.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRPathDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHSort.h"
#include "gr/hierarchical/GRHTailor.h"

using grh::levelOf;
using grh::lowHalf;
using grh::viewOf;

// ---- Orientation ----

void GRHNode::preprocessOrientation(int orientation)
{
    switch (orientation) {
    case GR_LEFT_TO_RIGHT:
        orientationRotationClockwise();
        break;
    case GR_BOTTOM_TO_TOP:
        orientationReflectionAboutX();
        break;
    case GR_RIGHT_TO_LEFT:
        orientationRotationCounterClockwise();
        orientationReflectionAboutY();
        break;
    default:
        break;
    }
}

void GRHNode::orientationReflectionAboutX()
{
    if (GRNode* node = pNode())
        node->pRect()->y(-node->pRect()->y());
    frame_.y(-frame_.y());
}

void GRHNode::orientationReflectionAboutY()
{
    if (GRNode* node = pNode())
        node->pRect()->x(-node->pRect()->x());
    frame_.x(-frame_.x());
}

void GRHNode::orientationRotationRect(GRRect* rect)
{
    const long width = rect->width();
    rect->width(rect->height());
    rect->height(width);
}

// The frame centre goes to the opposite of the old core centre in both
// rotations; the level placement that follows sets it again.
namespace {

// A quarter turn of the node's core and frame: `turn` is 1 clockwise, -1
// counter-clockwise.
void quarterTurn(GRHNode* view, int turn)
{
    GRNode* node = view->pNode();
    if (!node)
        return;
    GRRect* rect = node->pRect();
    GRRect* frame = view->pFrame();
    const long x = rect->x();
    const long y = rect->y();
    view->orientationRotationRect(rect);
    view->orientationRotationRect(frame);
    rect->x(turn * y);
    rect->y(-turn * x);
    frame->x(-x);
    frame->y(-y);
}

} // namespace

void GRHNode::orientationRotationClockwise()
{
    quarterTurn(this, 1);
}

void GRHNode::orientationRotationCounterClockwise()
{
    quarterTurn(this, -1);
}

void GRHNode::postprocessOrientationReflection()
{
    orientationReflectionAboutX();
}

void GRHNode::postprocessOrientationRotation()
{
    orientationRotationCounterClockwise();
}

// ---- Drawing order ----

void GRHNode::addRightEdgeToDrawingList(GRDList* list, GREdge* edge, int pointsDown)
{
    if (!list || !edge)
        return;
    GREdge* entered = edge;
    if (!edge->isPathEdge()) {
        GRPathDigraph* path = edge->pChildPathDigraph();
        entered = !path ? nullptr : pointsDown ? path->pSourceEdge() : path->pTargetEdge();
    }
    if (entered)
        list->addIntoDList(list->pLastDListOb(), entered);
}

namespace {

// What GRHEdge::pointsDown answers, given the levels of the edge's ends.
bool pointsDown(GREdge* edge, GRHLevel* source, GRHLevel* target)
{
    if (!source || !target)
        return false;
    if (source->number() != target->number())
        return source->number() < target->number();
    return edge->pFromNode()->pRect()->y() < edge->pToNode()->pRect()->y();
}

} // namespace

// This view is the node's, so the node's own level is known: only the other
// end of each edge is looked up.
void GRHNode::setEdgeDrawingOrder()
{
    GRNode* node = pNode();
    GRDigraph* digraph = node ? node->pDigraph() : nullptr;
    if (!digraph)
        return;
    GRDList edges;
    for (GRDListOb* cell = node->pInEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (!pointsDown(edge, levelOf(edge->pFromNode()), level_))
            addRightEdgeToDrawingList(&edges, edge, 0);
    }
    for (GRDListOb* cell = node->pOutEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        // A self-loop never points down, yet its path leaves the node as well
        // as coming back: without this its first piece would not be drawn.
        if (pointsDown(edge, level_, levelOf(edge->pToNode())) || edge->isReflexive())
            addRightEdgeToDrawingList(&edges, edge, 1);
    }
    GRFanDrawQSDList().qsortDList(&edges);
    for (GRDListOb* cell = edges.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        digraph->appendToDrawEdgeDList(static_cast<GREdge*>(cell->pObject()));
}

// ---- Staggering ----

namespace {

// Every second edge's far node, in the order of edge midpoints, moves by dy
// when it hangs on this node alone and is a visible, ordinary node.
void staggerEnds(GRDList* edges, bool sources, long dy)
{
    GRFanDrawQSDList().qsortDList(edges);
    long index = 0;
    for (GRDListOb* cell = edges->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        if (++index % 2)
            continue;
        auto* edge = static_cast<GREdge*>(cell->pObject());
        GRNode* end = sources ? edge->pFromNode() : edge->pToNode();
        if (!viewOf(end)->invertible() && end->isVisible() && end->degree() == 1)
            end->move(0, dy);
    }
}

} // namespace

void GRHNode::staggerAround(GRHLevel* previous, GRHLevel* next)
{
    GRNode* node = pNode();
    GRHTailor* tailor = pHTailor();
    if (!node || !tailor || !invertible())
        return;
    const long by = tailor->staggerEndNodesBy();
    if (previous)
        staggerEnds(node->pInEdgeDList(), true, -by);
    if (next)
        staggerEnds(node->pOutEdgeDList(), false, by);
}

// ---- Clumps ----

GRHClump::GRHClump()
    : GRHNode(nullptr)
{
}

GRHClump::GRHClump(GRHClump& other)
    : GRHNode(other)
{
    GRHClumpmemberCopy(other);
}

GRHClump& GRHClump::operator=(GRHClump& other)
{
    GRHNode::operator=(other);
    GRHClumpmemberCopy(other);
    return *this;
}

GRHClump::~GRHClump()
{
    nodes_.deleteAllFromDList();
}

void GRHClump::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRHClump::GRHClumpmemberCopy(GRHClump& other)
{
    if (&other == this)
        return;
    nodes_.GRDListmemberCopy(other.nodes_);
    massCenter_ = other.massCenter_;
    sumMasses_ = other.sumMasses_;
    rank_ = other.rank_;
}

void GRHClump::position(int d)
{
    long x = barycenter(d) - massCenter_;
    for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
        GRHNode* view = viewOf(node);
        GRRect* frame = view->pFrame();
        frame->x(x + lowHalf(frame->width()));
        view->positionWithinFrame();
        x = frame->right();
    }
}
