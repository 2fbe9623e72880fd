#pragma once

#include "gr/GRDFS.h"

// Splits a digraph into its connected components: with two or more, each moves
// (nodes with their edges) into a digraph of its own, and the digraph's digraph
// of connected digraphs gets one node per component, in traversal order. A
// connected digraph is left as it is.
class GRConn : public GRDFS {
public:
    GRConn(GRDigraph* digraph, int seedMode);
    GR_COPY_PROTOCOL(GRConn);
    ~GRConn() override;

    void preInitTopologicalSort() override;
    void postInitTopologicalSort() override;
    void vDisconnectedSubDigraph(GRNode* root) override;

private:
    void moveFinishedComponent();

    GRDListOb* lastVisitBefore_ = nullptr;
};
