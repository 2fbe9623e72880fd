#pragma once

#include "gr/GRSharedView.h"

// The shared view of a path digraph: its style path digraphs.
class GRSharedPathDigraph : public GRSharedBDigraph {
public:
    explicit GRSharedPathDigraph(GRObject* subject);
    GR_COPY_PROTOCOL(GRSharedPathDigraph);
    ~GRSharedPathDigraph() override;

    GRStyleView* newStyleView(int style) override;
};
