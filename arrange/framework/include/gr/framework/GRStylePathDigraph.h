#pragma once

#include "gr/GRStyleBDigraph.h"

class GRPathDigraph;

// What one layout style attaches to the path of a bent edge: how a long edge
// is cut into a chain of bend nodes, where the bends go, and the path's
// drawing lists, which follow the tailor of its digraph's style. The generic
// view never cuts: every path is one segment.
class GRStylePathDigraph : public GRStyleBDigraph {
public:
    explicit GRStylePathDigraph(GRSharedView* sharedView);
    GR_COPY_PROTOCOL(GRStylePathDigraph);
    ~GRStylePathDigraph() override;

    GRPathDigraph* pPathDigraph() const;

    void setNodeDrawingOrder() override;
    GRNode* insertNodeIntoDrawingList(GRNode* node) override;
    GREdge* insertEdgeIntoDrawingList(GREdge* edge) override;

    virtual void xSpaceForMultiEdges(long width);
    virtual void ySpaceForMultiEdges(long height);
    // Cuts the edge at a new bend node while spanEdgeContinueTest allows;
    // answers the first new bend node, or null.
    virtual GRNode* convertLongSpanEdge(GREdge* edge, int mode);
    virtual int spanEdgeContinueTest(GREdge* edge, int mode);
    // Type 1 puts the node on a's centre, 2 on b's; answers the type.
    virtual int position(GRNode* a, GRNode* b, GRNode* node, int type);
    // 1 cuts at the target end, 2 at the source end.
    virtual int disconnectWhichEnd(GREdge* edge);
    virtual void sizeDummyRepAggregateMultiEdge(GRNode* node);
    virtual void disconnectFromSource();
    virtual void disconnectFromTarget();
    virtual GREdge* pSourceEdge();
    virtual GREdge* pTargetEdge();
};
