#pragma once

#include "gr/GRDList.h"
#include "gr/GRSharedView.h"

class GRBinPackMgr;
class GRRect;

// The shared view of a node: the style nodes, the lists a layout run saves
// and restores, the bin-pack managers of tree expansion (made and deleted by
// the style node) and the size the node had before a layout changed it.
class GRSharedNode : public GRSharedView {
public:
    explicit GRSharedNode(GRObject* subject);
    // Copies the style views and the original size, when the other has one.
    GR_COPY_PROTOCOL(GRSharedNode);
    ~GRSharedNode() override;

    GRStyleView* newStyleView(int style) override;
    // Storage of the node's layout data: this and every existing style node.
    virtual long sizeOf();

    GRDList* pSaveInEdgeDList() { return &saveInEdges_; }
    GRDList* pSaveOutEdgeDList() { return &saveOutEdges_; }
    GRDList* pGatewayEdgeDList() { return &gatewayEdges_; }
    GRBinPackMgr* pIEBinPackMgr() const { return inEdgeBinPack_; }
    GRBinPackMgr* pIEBinPackMgr(GRBinPackMgr* manager) { return inEdgeBinPack_ = manager; }
    GRBinPackMgr* pOEBinPackMgr() const { return outEdgeBinPack_; }
    GRBinPackMgr* pOEBinPackMgr(GRBinPackMgr* manager) { return outEdgeBinPack_ = manager; }

    // 40 when no original size is recorded.
    long originalWidth() const;
    long originalHeight() const;
    // Record one component, making a 40 by 40 original size first if needed.
    long originalWidth(long width);
    long originalHeight(long height);
    int originalRectExists() const { return originalRect_ != nullptr; }
    void removeOriginalRect();

    // Points the constraints of the existing style nodes at the node's
    // present digraph.
    void setpDigraphOfConstraints();

private:
    GRDList saveInEdges_;
    GRDList saveOutEdges_;
    GRDList gatewayEdges_;
    GRBinPackMgr* inEdgeBinPack_ = nullptr;
    GRBinPackMgr* outEdgeBinPack_ = nullptr;
    GRRect* originalRect_ = nullptr;
};
