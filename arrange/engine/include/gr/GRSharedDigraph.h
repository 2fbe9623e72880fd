#pragma once

#include "gr/GRDList.h"
#include "gr/GRSharedView.h"

#include <memory>

class GRNode;

// The shared view of a digraph. Besides the style digraphs it keeps the
// working lists that every style's layout run of the digraph shares, and the
// dummy node whose size and attributes bend nodes take.
class GRSharedDigraph : public GRSharedBDigraph {
public:
    explicit GRSharedDigraph(GRObject* subject);
    // Copies the style views only; the lists and the dummy node never.
    GR_COPY_PROTOCOL(GRSharedDigraph);
    ~GRSharedDigraph() override;

    GRStyleView* newStyleView(int style) override;

    GRDList* pSaveEdgeDList() { return &saveEdges_; }
    GRDList* pSaveNodeDList() { return &saveNodes_; }
    GRDList* pReducedDigraphDList() { return &reducedDigraphs_; }
    GRDList* pReflexiveEdgeDList() { return &reflexiveEdges_; }
    GRDList* pGatewayNodeDList() { return &gatewayNodes_; }
    GRDList* pExpandNodeDList() { return &expandNodes_; }
    GRDList* pProcessedDisconnectedNodeDList() { return &processedDisconnectedNodes_; }
    GRDList* pInterGraphEdgeDList() { return &interGraphEdges_; }
    // Made on first request by the digraph's newNode, invisible.
    GRNode* pDummyNode();

private:
    GRDList saveEdges_;
    GRDList saveNodes_;
    GRDList reducedDigraphs_;
    GRDList reflexiveEdges_;
    GRDList gatewayNodes_;
    GRDList expandNodes_;
    GRDList processedDisconnectedNodes_;
    GRDList interGraphEdges_;
    std::unique_ptr<GRNode> dummyNode_;
};
