#pragma once

#include "gr/GRStyleView.h"

class GRBDigraph;
class GREdge;
class GRNode;
class GRRect;
class GRTransform;

// The style view of a digraph or path digraph as a plain graph: what one
// layout style does with its subject's node, edge and drawing lists.
class GRStyleBDigraph : public GRStyleView {
public:
    explicit GRStyleBDigraph(GRSharedView* sharedView);
    GR_COPY_PROTOCOL(GRStyleBDigraph);
    ~GRStyleBDigraph() override;

    GRBDigraph* pBDigraph() const;

    // Each edge's style edge places its pads (or clips them), in edge order.
    virtual void positionPads();
    virtual void occlude();
    virtual void setDrawingOrder();
    // The drawing list becomes a copy of the node (edge) list, in its order.
    virtual void setNodeDrawingOrder();
    virtual void setEdgeDrawingOrder();
    // Hooks: a node or edge entered or left the subject.
    virtual GRNode* insertNode(GRNode* node);
    virtual GREdge* insertEdge(GREdge* edge);
    virtual GRNode* removeNode(GRNode* node);
    virtual GREdge* removeEdge(GREdge* edge);
    virtual GREdge* removeEdgeFromDrawingList(GREdge* edge);
    virtual GRNode* insertNodeIntoDrawingList(GRNode* node);
    // A bent edge is drawn through its path and is not appended.
    virtual GREdge* insertEdgeIntoDrawingList(GREdge* edge);
    virtual void reverseReversedEdges();
    virtual void reverseAllEdges();
    virtual void emptyTopology();
    virtual void scaleNodes(GRTransform* transform);
    virtual void scaleEdges(GRTransform* transform);

    // Turns every node about (x, y) by the angle, in radians.
    void rotateAboutXY(double angle, long x, long y);
    // Scatters the unconstrained nodes over the rectangle, setting their
    // centres directly; pads are placed later in the run.
    void randomizeNodes(const GRRect* rect);
};
