#pragma once

#include "gr/GRDList.h"

class GRDigraph;
class GREarDecomp;
class GREdge;
class GRNode;

// Turns the ears of a block into an orientation.
class GRABOCalculator : public GRObject {
public:
    explicit GRABOCalculator(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GRABOCalculator);

    virtual void buildBiconnectedABO(GRNode* s, GRNode* t);
    virtual void buildABOFromEarDecomp(GREarDecomp* decomp);

    GRDigraph* pDigraph() const { return digraph_; }

private:
    GRDigraph* digraph_ = nullptr;
};

// Orients the ears one after the other, each from the end that comes first in
// the order built so far, then the edges that no ear holds.
class GRABOwEarDecomp : public GRABOCalculator {
public:
    explicit GRABOwEarDecomp(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GRABOwEarDecomp);

    // A null decomposition means the one given before.
    void buildABOFromEarDecomp(GREarDecomp* decomp) override;

    virtual void preConversion();
    virtual void postConversion();
    virtual void preEarOrientation(GRDList* ear);
    virtual void postEarOrientation(GRDList* ear);
    virtual void preEdgeEarOrientation(GREdge* edge);
    virtual void postEdgeEarOrientation(GREdge* edge);
    // The one of the two nodes that comes first, or null when unknown.
    virtual GRNode* pSmallerNode(GRNode* a, GRNode* b);
    virtual void reverseEdgesOfEar(GRDList* ear);
    virtual void findEdgesWithinEar(GRDList* ear, GRDList* result);
    virtual void processEdgesNotInEar();
    virtual int notInEar(GREdge* edge);

    GREarDecomp* pEarDecomp() const { return earDecomp_; }

private:
    GREarDecomp* earDecomp_ = nullptr;
};
