#pragma once

#include "gr/GRStyleView.h"

class GRConstraint;
class GRNode;
class GRTransform;

// What one layout style attaches to a node: its position constraint and the
// hooks around moving and resizing, which styles that keep their own sizes
// and positions override.
class GRStyleNode : public GRStyleView {
public:
    explicit GRStyleNode(GRSharedView* sharedView);
    // Both this and the other get a constraint; the other's is copied.
    GRStyleNode(GRStyleNode& other);
    GRStyleNode& operator=(GRStyleNode& other);
    ~GRStyleNode() override;
    void vCopy(GRObject* other) override;
    void GRStyleNodememberCopy(GRStyleNode& other);

    GRNode* pNode() const;
    // Made on first use through newConstraint.
    GRConstraint* pConstraint();
    GRConstraint* pQueryConstraint() const { return constraint_; }

    virtual GRConstraint* newConstraint();
    virtual void scale(GRTransform* transform);
    virtual void resize(long width, long height);
    // May change the offsets.
    virtual void move(long& dx, long& dy);
    virtual void preMoveAndResizeReset();
    virtual void postMoveAndResizeReset();
    virtual void recordOriginalSize(long width, long height);
    virtual void setOccludeState();
    virtual long sizeOf();

private:
    GRConstraint* constraint_ = nullptr;
};
