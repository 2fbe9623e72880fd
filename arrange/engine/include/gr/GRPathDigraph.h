#pragma once

#include "gr/GRBDigraph.h"

class GRStylePathDigraph;

// The chain that draws one bent edge, its owner edge: the bend nodes and the
// segment edges from the owner's from node to its to node. The end nodes stay
// in the owning digraph; bend nodes and segments report the owning digraph as
// their digraph and this path digraph as their parent.
//
// The segment edge list is kept in chain order (splineAddIntoDList); sortNodes
// puts the bend nodes in the same order.
class GRPathDigraph : public GRBDigraph {
public:
    explicit GRPathDigraph(GRDigraph* digraph);
    // A copy starts with neither a digraph nor an owner edge.
    GR_COPY_PROTOCOL_FROM(GRPathDigraph, GRPathDigraph&);
    ~GRPathDigraph() override;

    // A bend node with the attributes of the current style's dummy node.
    GRNode* addNode() override;
    GRNode* insertNode(GRNode* node) override;
    // A segment with the owner edge's attributes; null when refused.
    GREdge* addEdge(GRNode* from, GRNode* to) override;
    GREdge* insertEdge(GREdge* edge, GRNode* from, GRNode* to) override;
    void emptyTopology() override;
    GRNode* pPrimeNode(const GRBDigraph* other, GREdge* edge, GRNode* node) override;
    GREdge* newEdge() override;
    GRNode* newNode() override;
    GRSharedView* newSharedView(GRObject* subject) override;
    void move(long dx, long dy) override;
    // The owning digraph's style, while a digraph holds the owner edge.
    int vLayoutStyle() override;

    virtual GRNode* pSourceNode();
    virtual GRNode* pTargetNode();
    virtual GREdge* pSourceEdge();
    virtual GREdge* pTargetEdge();
    virtual void disconnect();
    virtual void connect();
    virtual int validTopology();
    virtual void disconnectFromSource();
    virtual void disconnectFromTarget();
    virtual void connectToSource();
    virtual void connectToTarget();
    // Places the segment in the edge list so the list stays in chain order;
    // answers the new cell, or null when the segment does not fit the chain.
    virtual GRDListOb* splineAddIntoDList(GREdge* edge, GRNode* from, GRNode* to);
    virtual GRDigraph* setpDigraph(GRDigraph* digraph);
    virtual GRDigraph* pDigraph() const;
    virtual void sortNodes();

    GREdge* pOwnerEdge() const { return ownerEdge_; }
    GREdge* pOwnerEdge(GREdge* edge) { return ownerEdge_ = edge; }
    GRStylePathDigraph* pStylePathDigraph();
    GRStylePathDigraph* pHPathDigraph();
    GRStylePathDigraph* pSPathDigraph();
    GRStylePathDigraph* pOPathDigraph();

    // The first segment, from the front, leaving the source node; the first,
    // from the back, arriving at the target node. What the generic style view
    // answers.
    GREdge* firstSegmentFromSource();
    GREdge* lastSegmentToTarget();

private:
    friend class GRDigraph;

    void GRPathDigraphinit(GRDigraph* digraph);
    GRStylePathDigraph* pStylePathDigraph(int style);

    GRDigraph* digraph_ = nullptr;
    GREdge* ownerEdge_ = nullptr;
    // Cell in the owning digraph's path digraph list.
    GRDListOb* listCell_ = nullptr;
};
