#pragma once

#include "gr/framework/GRStylePathDigraph.h"

// The orthogonal view of an edge's path: a chain of bend nodes and path edges.
class GROPathDigraph : public GRStylePathDigraph {
public:
    explicit GROPathDigraph(GRSharedView* sharedView);
    GROPathDigraph(const GROPathDigraph& other);
    GROPathDigraph& operator=(const GROPathDigraph& other);
    ~GROPathDigraph() override;
    void vCopy(GRObject* other) override;

    GRNode* removeNode(GRNode* node) override;
    GREdge* removeEdge(GREdge* edge) override;
    void emptyTopology() override;
    int spanEdgeContinueTest(GREdge* edge, int mode) override;
    int position(GRNode* a, GRNode* b, GRNode* node, int type) override;
    void sizeDummyRepAggregateMultiEdge(GRNode* node) override;
    virtual void setFinalDummyNodeAttributes();

    // Puts the path edges into chain order from the path's source.
    void sortEdges();
    void postprocessEdgeOrientationRotation();
    void postprocessEdgeOrientationTranslation();
    void postprocessNodeOrientationRotation();
};
