#pragma once

#include "gr/GRSharedView.h"

// The shared view of a path digraph: its style path digraphs.
class GRSharedPathDigraph : public GRSharedBDigraph {
public:
    explicit GRSharedPathDigraph(GRObject* subject);
    GRSharedPathDigraph(const GRSharedPathDigraph& other);
    GRSharedPathDigraph& operator=(const GRSharedPathDigraph& other);
    ~GRSharedPathDigraph() override;
    void vCopy(GRObject* other) override;
    void GRSharedPathDigraphmemberCopy(const GRSharedPathDigraph& other);

    GRStyleView* newStyleView(int style) override;
};
