#pragma once

#include "gr/GRABOCalculator.h"

// Grows a partial order in a second digraph: each ear, oriented from its end
// that comes first (s first, t last), moves into it; the edges left over at
// the end are oriented by reachability in it.
class GRABOwPO : public GRABOwEarDecomp {
public:
    explicit GRABOwPO(GRDigraph* digraph);
    // A copy takes the digraph; it has no partial-order digraph.
    GR_COPY_PROTOCOL(GRABOwPO);
    ~GRABOwPO() override;

    void preConversion() override;
    void postConversion() override;
    void postEdgeEarOrientation(GREdge* edge) override;
    GRNode* pSmallerNode(GRNode* a, GRNode* b) override;
    void findEdgesWithinEar(GRDList* ear, GRDList* result) override;
    int notInEar(GREdge* edge) override;

    GRDigraph* pPODigraph() const { return poDigraph_; }
    GRDigraph* pPODigraph(GRDigraph* digraph) { return poDigraph_ = digraph; }

private:
    GRDigraph* poDigraph_ = nullptr;
};
