#pragma once

#include "gr/GRNode.h"
#include "gr/GRStyleView.h"

#include <memory>

class GRBinPackMgr;
class GRConstraint;
class GRDList;
class GRSharedNode;
class GRTransform;

// What one layout style attaches to a node: its position constraint, its part
// of the run's resets, the weights and bin-pack managers of tree expansion,
// and hooks around moving and resizing for styles that keep their own sizes
// and positions. The saved edge lists, the gateway edges and the bin-pack
// managers live in the node's shared view, so every style sees the same ones.
class GRStyleNode : public GRStyleView {
public:
    explicit GRStyleNode(GRSharedView* sharedView);
    // Both this and the other get a constraint; the other's is copied.
    GR_COPY_PROTOCOL_FROM(GRStyleNode, GRStyleNode&);
    // Deletes the constraint.
    ~GRStyleNode() override;

    // Inline: the sweeps ask it for every node they pass.
    GRNode* pNode() const { return static_cast<GRNode*>(pSubject()); }
    GRSharedNode* pSharedNode() const;
    // Made on first use through newConstraint.
    GRConstraint* pConstraint();
    GRConstraint* pQueryConstraint() const { return constraint_.get(); }

    virtual GRConstraint* newConstraint();
    virtual void sortInEdgesByWeight(GRDList* edges);
    virtual void sortOutEdgesByWeight(GRDList* edges);
    // The node's area plus the weights of the managers upstream (downstream),
    // doubled in an undirected layout that took edges away from the node.
    virtual void calculateIEWeight();
    virtual void calculateOEWeight();
    virtual void newBinPackManagers();
    virtual void newIEBinPackManager();
    virtual void newOEBinPackManager();
    virtual void deleteBinPackManagers();
    virtual void deleteIEBinPackManager();
    virtual void deleteOEBinPackManager();
    // Saves the edge lists; the post reset puts back the caller's order. A
    // run nested in another keeps the enclosing run's saved order.
    virtual void preLayoutReset();
    virtual void postLayoutReset();
    // Moves the node to the centre of this view's node.
    virtual void justifyWithin(GRNode* node);
    virtual void scale(GRTransform* transform);
    virtual void resize(long width, long height);
    // May change the offsets.
    virtual void move(long& dx, long& dy);
    virtual void preMoveAndResizeReset();
    virtual void postMoveAndResizeReset();
    virtual void recordOriginalSize(long width, long height);
    virtual void setOccludeState();
    virtual long sizeOf();

    GRDList* pSaveInEdgeDList() const;
    GRDList* pSaveOutEdgeDList() const;
    GRDList* pGatewayEdgeDList() const;
    GRBinPackMgr* pIEBinPackMgr() const;
    GRBinPackMgr* pIEBinPackMgr(GRBinPackMgr* manager);
    GRBinPackMgr* pOEBinPackMgr() const;
    GRBinPackMgr* pOEBinPackMgr(GRBinPackMgr* manager);

private:
    std::unique_ptr<GRConstraint> constraint_;
    // Resets of runs nested in an enclosing run of the same nodes (a piece
    // laid out inside its digraph's run): they leave the enclosing run's
    // saved edge order alone.
    int nestedResets_ = 0;
};
