#pragma once

#include "gr/GRSharedView.h"

// The shared view of an edge: its style edges.
class GRSharedEdge : public GRSharedView {
public:
    explicit GRSharedEdge(GRObject* subject);
    GRSharedEdge(const GRSharedEdge& other);
    GRSharedEdge& operator=(const GRSharedEdge& other);
    ~GRSharedEdge() override;
    void vCopy(GRObject* other) override;
    void GRSharedEdgememberCopy(const GRSharedEdge& other);

    GRStyleView* newStyleView(int style) override;
};
