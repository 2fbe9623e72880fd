#pragma once

#include "gr/GRTailor.h"

// The spring embedder's parameters. Setters store through assignWithUpdate
// (a change marks the digraph) and answer the value in force.
class GRSTailor : public GRTailor {
public:
    explicit GRSTailor(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GRSTailor);
    ~GRSTailor() override;

    // Stores the defaults without marking the digraph; the style treats every
    // digraph as undirected and keeps its previous drawing.
    void init();

    double springConstant() const { return settings_.springConstant; }
    double springConstant(double k) { return assignWithUpdate(settings_.springConstant, k); }
    double epsilon() const { return settings_.epsilon; }
    double epsilon(double e) { return assignWithUpdate(settings_.epsilon, e); }
    int maxNodeIterations() const { return settings_.maxNodeIterations; }
    int maxNodeIterations(int n) { return assignWithUpdate(settings_.maxNodeIterations, n); }
    int maxMoveIterations() const { return settings_.maxMoveIterations; }
    int maxMoveIterations(int n) { return assignWithUpdate(settings_.maxMoveIterations, n); }
    int maxNodesMovedMultiplier() const { return settings_.maxNodesMovedMultiplier; }
    int maxNodesMovedMultiplier(int n) { return assignWithUpdate(settings_.maxNodesMovedMultiplier, n); }
    int shrinkagePercent() const { return settings_.shrinkagePercent; }
    int shrinkagePercent(int percent) { return assignWithUpdate(settings_.shrinkagePercent, percent); }
    int regularNodeFramePercent() const { return settings_.regularNodeFramePercent; }
    int regularNodeFramePercent(int percent)
    {
        return assignWithUpdate(settings_.regularNodeFramePercent, percent);
    }
    int dummyNodeFramePercent() const { return settings_.dummyNodeFramePercent; }
    int dummyNodeFramePercent(int percent)
    {
        return assignWithUpdate(settings_.dummyNodeFramePercent, percent);
    }
    int randomSeed() const { return settings_.randomSeed; }
    int randomSeed(int seed) { return assignWithUpdate(settings_.randomSeed, seed); }
    // The shared incremental-layout setting under the style's own name.
    int saveCoordinates() const { return incrementalLayout(); }
    int saveCoordinates(int on) { return incrementalLayout(on); }

private:
    // Every setting, with its default; a copy takes them whole.
    struct Settings {
        double springConstant = 1.0;
        double epsilon = 1.0;
        int maxNodeIterations = 20;
        int maxMoveIterations = 10;
        int maxNodesMovedMultiplier = 20;
        int shrinkagePercent = 0;
        int regularNodeFramePercent = 50;
        int dummyNodeFramePercent = 25;
        int randomSeed = 1;
    };
    Settings settings_;
};
