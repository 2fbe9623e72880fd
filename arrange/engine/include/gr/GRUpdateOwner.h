#pragma once

#include "gr/GRObject.h"

class GRDigraph;

// Base of every settings object: it remembers the digraph whose layout it
// governs and marks that digraph as needing recalculation whenever a setting
// really changes.
class GRUpdateOwner : public GRObject {
public:
    explicit GRUpdateOwner(GRDigraph* digraph = nullptr);
    // Copying copies nothing: a copy has no digraph, an assignment keeps it.
    GR_COPY_PROTOCOL(GRUpdateOwner);
    ~GRUpdateOwner() override;

    GRDigraph* pDigraph() const { return digraph_; }
    GRDigraph* pDigraph(GRDigraph* digraph) { return digraph_ = digraph; }

    // Stores a different value and marks the digraph; answers the field.
    int assignWithUpdate(int& field, int value);
    long assignWithUpdate(long& field, long value);
    double assignWithUpdate(double& field, double value);

protected:
    // Marks the owning digraph as needing recalculation.
    void markDigraph();

private:
    GRDigraph* digraph_ = nullptr;
};

// One percentage setting with its accepted range (both ends included).
class GRFramePercent : public GRUpdateOwner {
public:
    explicit GRFramePercent(GRDigraph* digraph = nullptr);
    // The range first, then the value through its setter.
    GR_COPY_PROTOCOL(GRFramePercent);
    ~GRFramePercent() override;

    void init();
    // A value outside the range is ignored; answers the value in force.
    int framePercent(int value);
    int framePercent() const { return framePercent_; }
    int minFramePercent(int value) { return assignWithUpdate(minFramePercent_, value); }
    int minFramePercent() const { return minFramePercent_; }
    int maxFramePercent(int value) { return assignWithUpdate(maxFramePercent_, value); }
    int maxFramePercent() const { return maxFramePercent_; }

private:
    int framePercent_ = 60;
    int minFramePercent_ = 0;
    int maxFramePercent_ = 500;
};
