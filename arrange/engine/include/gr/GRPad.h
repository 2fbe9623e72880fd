#pragma once

#include "gr/GRGeometry.h"

class GREdge;
class GRNode;

// One end of an edge: the point where the drawn edge touches its node, the
// node, and whether the end is connected (listed in the node's edge lists).
// A disconnected end still remembers its node so the edge can reattach.
class GRPad : public GRObject {
public:
    GRPad() = default;
    // A copy is at the other's point, with no node, not connected.
    // Copies the point only.
    GR_COPY_PROTOCOL(GRPad);
    ~GRPad() override;

    GRPoint* pPoint() { return &point_; }
    const GRPoint* pPoint() const { return &point_; }
    GRNode* pNode() const { return node_; }
    GRNode* pNode(GRNode* node);
    int connected() const { return connected_; }
    int connected(int value);
    // The point mapped through the node's collapsed transform.
    long x() const;
    long y() const;

    // Puts the point on the node's centre.
    void position();
    // Moves the point along the edge, towards the edge's other pad, onto the
    // border of the node, when the node allows occlusion and is visible.
    void occlude(GREdge* edge);

private:
    friend class GRBDigraph;
    friend class GREdge;
    friend class GRNode;

    // Keeps the pad on its node's list of waiting pads exactly while it
    // remembers the node without being connected to it.
    void updateWaiting();

    GRPoint point_;
    GRNode* node_ = nullptr;
    int connected_ = 0;
    GREdge* edge_ = nullptr;
    GRNode* waitingOn_ = nullptr;
    GRPad* waitingPrevious_ = nullptr;
    GRPad* waitingNext_ = nullptr;
};
