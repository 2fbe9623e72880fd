#pragma once

#include "gr/GRConstraint.h"
#include "gr/GRExpert.h"
#include "gr/GRTailor.h"

// Directions of the flow.
enum : int {
    GR_TOP_TO_BOTTOM = 0x1,
    GR_BOTTOM_TO_TOP = 0x10,
    GR_LEFT_TO_RIGHT = 0x100,
    GR_RIGHT_TO_LEFT = 0x1000,
};

// Where nodes sit within the thickness of their level.
enum : int {
    GR_CENTER_JUSTIFIED = 0,
    GR_TOP_JUSTIFIED = 1,
    GR_BOTTOM_JUSTIFIED = 2,
};

// The layered style's own layout parameters. Setters store through
// assignWithUpdate (a change marks the digraph) and answer the value in force;
// values outside their accepted range are ignored.
class GRHTailor : public GRTailor {
public:
    explicit GRHTailor(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GRHTailor);
    ~GRHTailor() override;

    // Stores the defaults without marking the digraph.
    void init();

    int discardHLevels() const { return settings_.discardHLevels; }
    int discardHLevels(int on) { return assignWithUpdate(settings_.discardHLevels, on); }
    int saveDiscardHLevels() const { return settings_.saveDiscardHLevels; }
    int saveDiscardHLevels(int on) { return assignWithUpdate(settings_.saveDiscardHLevels, on); }
    int hlevelOrientation() const { return settings_.hlevelOrientation; }
    int hlevelOrientation(int orientation);
    int hlevelJustification() const { return settings_.hlevelJustification; }
    int hlevelJustification(int justification);
    int disableMinimumSlopePercent() const { return settings_.disableMinimumSlopePercent; }
    int disableMinimumSlopePercent(int on)
    {
        return assignWithUpdate(settings_.disableMinimumSlopePercent, on);
    }
    int minimumSlopePercent() const { return settings_.minimumSlopePercent; }
    int minimumSlopePercent(int percent);
    int occludeToCenters() const { return settings_.occludeToCenters; }
    int occludeToCenters(int on) { return assignWithUpdate(settings_.occludeToCenters, on); }
    int properHierarchy() const { return settings_.properHierarchy; }
    int properHierarchy(int on) { return assignWithUpdate(settings_.properHierarchy, on); }
    // Always 1.
    int classHierarchy() const { return 1; }
    int classHierarchy(int) { return 1; }
    int usePorts() const { return settings_.usePorts; }
    int usePorts(int on) { return assignWithUpdate(settings_.usePorts, on); }
    long stretchableSize() const { return settings_.stretchableSize; }
    long stretchableSize(long size) { return assignWithUpdate(settings_.stretchableSize, size); }
    int staggerEndNodes() const { return settings_.staggerEndNodes; }
    int staggerEndNodes(int on) { return assignWithUpdate(settings_.staggerEndNodes, on); }
    long staggerEndNodesBy() const { return settings_.staggerEndNodesBy; }
    long staggerEndNodesBy(long by) { return assignWithUpdate(settings_.staggerEndNodesBy, by); }
    int reduceCrossingsOnIncremental() const { return settings_.reduceCrossingsOnIncremental; }
    int reduceCrossingsOnIncremental(int on)
    {
        return assignWithUpdate(settings_.reduceCrossingsOnIncremental, on);
    }
    long hlevelSpacing() const { return settings_.hlevelSpacing; }
    long hlevelSpacing(long spacing) { return assignWithUpdate(settings_.hlevelSpacing, spacing); }
    long hnodeSpacing() const { return settings_.hnodeSpacing; }
    long hnodeSpacing(long spacing) { return assignWithUpdate(settings_.hnodeSpacing, spacing); }
    GRFramePercent* pHLevelFramePercent() { return &hlevelFramePercent_; }
    GRFramePercent* pHNodeFramePercent() { return &hnodeFramePercent_; }

private:
    // Every setting, with its default; a copy takes them whole.
    struct Settings {
        int discardHLevels = 1;
        int saveDiscardHLevels = 1;
        int hlevelOrientation = GR_TOP_TO_BOTTOM;
        int hlevelJustification = GR_CENTER_JUSTIFIED;
        int disableMinimumSlopePercent = 0;
        int minimumSlopePercent = 20;
        int occludeToCenters = 1;
        int properHierarchy = 1;
        int usePorts = 0;
        long stretchableSize = 40;
        int staggerEndNodes = 0;
        long staggerEndNodesBy = 12;
        int reduceCrossingsOnIncremental = 1;
        long hlevelSpacing = 24;
        long hnodeSpacing = 24;
    };
    Settings settings_;
    GRFramePercent hlevelFramePercent_;
    GRFramePercent hnodeFramePercent_;
};

// The layered style's algorithm choices.
class GRHExpert : public GRExpert {
public:
    explicit GRHExpert(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GRHExpert);
    ~GRHExpert() override;

    // Scratch slots of a run, stored plainly.
    int saveGeneratePaths() const { return saveGeneratePaths_; }
    int saveGeneratePaths(int value) { return saveGeneratePaths_ = value; }
    int saveDetectTrees() const { return settings_.saveDetectTrees; }
    int saveDetectTrees(int value) { return settings_.saveDetectTrees = value; }

    int softEdges() const { return settings_.softEdges; }
    int softEdges(int on) { return assignWithUpdate(settings_.softEdges, on); }
    int hasStrongEdges() const { return settings_.hasStrongEdges; }
    int hasStrongEdges(int on) { return assignWithUpdate(settings_.hasStrongEdges, on); }
    int hasLessStrongEdges() const { return settings_.hasLessStrongEdges; }
    int hasLessStrongEdges(int on) { return assignWithUpdate(settings_.hasLessStrongEdges, on); }
    int averagedLevelAssignment() const { return settings_.averagedLevelAssignment; }
    int averagedLevelAssignment(int on) { return assignWithUpdate(settings_.averagedLevelAssignment, on); }
    int resizeStretchableNodes() const { return settings_.resizeStretchableNodes; }
    int resizeStretchableNodes(int on) { return assignWithUpdate(settings_.resizeStretchableNodes, on); }

private:
    // Every setting, with its default; a copy takes them whole.
    struct Settings {
        int saveDetectTrees = 1;
        int softEdges = 0;
        int hasStrongEdges = 0;
        int hasLessStrongEdges = 0;
        int averagedLevelAssignment = 0;
        int resizeStretchableNodes = 1;
    };
    Settings settings_;
    // A run's own scratch slot; a copy keeps its own.
    int saveGeneratePaths_ = 0;
};

// Bit 0 constrained; bit 1 the node keeps its place along the flow (its
// level position); bit 2 it keeps its place within the level.
class GRHConstraint : public GRConstraint {
public:
    explicit GRHConstraint(GRDigraph* digraph);
    GRHConstraint(const GRHConstraint& other) = default;
    GRHConstraint& operator=(const GRHConstraint& other) = default;
    ~GRHConstraint() override;
    void vCopy(GRObject* other) override;

    // 2 and 4 set bit 1 or 2 (and bit 0); their complements -3 and -5 clear
    // them, bit 0 staying while the other axis is held; other values as the
    // base constraint.
    int setConstrained(int value) override;
    int parallelToFlowConstrained() const { return (flags() & 2u) ? 1 : 0; }
    int perpendicularToFlowConstrained() const { return (flags() & 4u) ? 1 : 0; }
};
