#pragma once

#include "gr/GRExpert.h"

// Node orders of the embedding.
enum : int {
    GR_NODE_ORDER_WITH_ST = 0,
    GR_NODE_ORDER_WITH_BFS = 1,
    GR_NODE_ORDER_AS_GIVEN = 2,
};

// The orthogonal style's switches for experts; all stored plainly.
class GROExpert : public GRExpert {
public:
    explicit GROExpert(GRDigraph* digraph);
    GROExpert(const GROExpert& other);
    GROExpert& operator=(const GROExpert& other);
    ~GROExpert() override;
    void vCopy(GRObject* other) override;
    void GROExpertmemberCopy(const GROExpert& other);

    int discardGrid() const { return discardGrid_; }
    int discardGrid(int on) { return discardGrid_ = on; }
    int nodeOrderType() const { return nodeOrderType_; }
    int nodeOrderType(int type) { return nodeOrderType_ = type; }
    int applyRotation() const { return applyRotation_; }
    int applyRotation(int on) { return applyRotation_ = on; }
    int testInvariants() const { return testInvariants_; }
    int testInvariants(int on) { return testInvariants_ = on; }
    int preferredLeaveSideForced() const { return preferredLeaveSideForced_; }
    int preferredLeaveSideForced(int on) { return preferredLeaveSideForced_ = on; }
    int addNewSlotsOnTop() const { return addNewSlotsOnTop_; }
    int addNewSlotsOnTop(int on) { return addNewSlotsOnTop_ = on; }

private:
    int discardGrid_ = 1;
    int nodeOrderType_ = GR_NODE_ORDER_WITH_ST;
    int applyRotation_ = 1;
    int testInvariants_ = 0;
    int preferredLeaveSideForced_ = 0;
    int addNewSlotsOnTop_ = 0;
};
