#pragma once

#include "gr/framework/GRStylePathDigraph.h"

// The symmetric style's view of a bent edge's path: a self-loop is bent
// twice, and a parallel edge once, so the bends can take part in the springs.
class GRSPathDigraph : public GRStylePathDigraph {
public:
    explicit GRSPathDigraph(GRSharedView* sharedView);
    GRSPathDigraph(const GRSPathDigraph& other);
    GRSPathDigraph& operator=(const GRSPathDigraph& other);
    ~GRSPathDigraph() override;
    void vCopy(GRObject* other) override;

    // A self-loop's path grows to three segments; with `multi` set, the path
    // of an edge that stands for parallel edges grows to two.
    int spanEdgeContinueTest(GREdge* edge, int multi) override;
    // Between two nodes the bend goes to their midpoint; on a self-loop it is
    // shifted at random by up to its own size.
    int position(GRNode* from, GRNode* to, GRNode* node, int type) override;
};
