#pragma once

#include "gr/GRTailor.h"

// The spring embedder's parameters. Setters store through assignWithUpdate
// (a change marks the digraph) and answer the value in force.
class GRSTailor : public GRTailor {
public:
    explicit GRSTailor(GRDigraph* digraph);
    GRSTailor(const GRSTailor& other);
    GRSTailor& operator=(const GRSTailor& other);
    ~GRSTailor() override;
    void vCopy(GRObject* other) override;
    void GRSTailormemberCopy(const GRSTailor& other);

    // Stores the defaults without marking the digraph; the style treats every
    // digraph as undirected and keeps its previous drawing.
    void init();

    double springConstant() const { return springConstant_; }
    double springConstant(double k) { return assignWithUpdate(springConstant_, k); }
    double epsilon() const { return epsilon_; }
    double epsilon(double e) { return assignWithUpdate(epsilon_, e); }
    int maxNodeIterations() const { return maxNodeIterations_; }
    int maxNodeIterations(int n) { return assignWithUpdate(maxNodeIterations_, n); }
    int maxMoveIterations() const { return maxMoveIterations_; }
    int maxMoveIterations(int n) { return assignWithUpdate(maxMoveIterations_, n); }
    int maxNodesMovedMultiplier() const { return maxNodesMovedMultiplier_; }
    int maxNodesMovedMultiplier(int n) { return assignWithUpdate(maxNodesMovedMultiplier_, n); }
    int shrinkagePercent() const { return shrinkagePercent_; }
    int shrinkagePercent(int percent) { return assignWithUpdate(shrinkagePercent_, percent); }
    int regularNodeFramePercent() const { return regularNodeFramePercent_; }
    int regularNodeFramePercent(int percent) { return assignWithUpdate(regularNodeFramePercent_, percent); }
    int dummyNodeFramePercent() const { return dummyNodeFramePercent_; }
    int dummyNodeFramePercent(int percent) { return assignWithUpdate(dummyNodeFramePercent_, percent); }
    int randomSeed() const { return randomSeed_; }
    int randomSeed(int seed) { return assignWithUpdate(randomSeed_, seed); }
    // The shared incremental-layout setting under the style's own name.
    int saveCoordinates() const { return incrementalLayout(); }
    int saveCoordinates(int on) { return incrementalLayout(on); }

private:
    double springConstant_ = 1.0;
    double epsilon_ = 1.0;
    int maxNodeIterations_ = 20;
    int maxMoveIterations_ = 10;
    int maxNodesMovedMultiplier_ = 20;
    int shrinkagePercent_ = 0;
    int regularNodeFramePercent_ = 50;
    int dummyNodeFramePercent_ = 25;
    int randomSeed_ = 1;
};
