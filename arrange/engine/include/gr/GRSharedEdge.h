#pragma once

#include "gr/GRSharedView.h"

// The shared view of an edge: its style edges.
class GRSharedEdge : public GRSharedView {
public:
    explicit GRSharedEdge(GRObject* subject);
    GR_COPY_PROTOCOL(GRSharedEdge);
    ~GRSharedEdge() override;

    GRStyleView* newStyleView(int style) override;
};
