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
    GRHTailor(const GRHTailor& other);
    GRHTailor& operator=(const GRHTailor& other);
    ~GRHTailor() override;
    void vCopy(GRObject* other) override;
    void GRHTailormemberCopy(const GRHTailor& other);

    // Stores the defaults without marking the digraph.
    void init();

    int discardHLevels() const { return discardHLevels_; }
    int discardHLevels(int on) { return assignWithUpdate(discardHLevels_, on); }
    int saveDiscardHLevels() const { return saveDiscardHLevels_; }
    int saveDiscardHLevels(int on) { return assignWithUpdate(saveDiscardHLevels_, on); }
    int hlevelOrientation() const { return hlevelOrientation_; }
    int hlevelOrientation(int orientation);
    int hlevelJustification() const { return hlevelJustification_; }
    int hlevelJustification(int justification);
    int disableMinimumSlopePercent() const { return disableMinimumSlopePercent_; }
    int disableMinimumSlopePercent(int on) { return assignWithUpdate(disableMinimumSlopePercent_, on); }
    int minimumSlopePercent() const { return minimumSlopePercent_; }
    int minimumSlopePercent(int percent);
    int occludeToCenters() const { return occludeToCenters_; }
    int occludeToCenters(int on) { return assignWithUpdate(occludeToCenters_, on); }
    int properHierarchy() const { return properHierarchy_; }
    int properHierarchy(int on) { return assignWithUpdate(properHierarchy_, on); }
    // Always 1.
    int classHierarchy() const { return 1; }
    int classHierarchy(int) { return 1; }
    int usePorts() const { return usePorts_; }
    int usePorts(int on) { return assignWithUpdate(usePorts_, on); }
    long stretchableSize() const { return stretchableSize_; }
    long stretchableSize(long size) { return assignWithUpdate(stretchableSize_, size); }
    int staggerEndNodes() const { return staggerEndNodes_; }
    int staggerEndNodes(int on) { return assignWithUpdate(staggerEndNodes_, on); }
    long staggerEndNodesBy() const { return staggerEndNodesBy_; }
    long staggerEndNodesBy(long by) { return assignWithUpdate(staggerEndNodesBy_, by); }
    int reduceCrossingsOnIncremental() const { return reduceCrossingsOnIncremental_; }
    int reduceCrossingsOnIncremental(int on) { return assignWithUpdate(reduceCrossingsOnIncremental_, on); }
    long hlevelSpacing() const { return hlevelSpacing_; }
    long hlevelSpacing(long spacing) { return assignWithUpdate(hlevelSpacing_, spacing); }
    long hnodeSpacing() const { return hnodeSpacing_; }
    long hnodeSpacing(long spacing) { return assignWithUpdate(hnodeSpacing_, spacing); }
    GRFramePercent* pHLevelFramePercent() { return &hlevelFramePercent_; }
    GRFramePercent* pHNodeFramePercent() { return &hnodeFramePercent_; }

private:
    int discardHLevels_ = 1;
    int saveDiscardHLevels_ = 1;
    int hlevelOrientation_ = GR_TOP_TO_BOTTOM;
    int hlevelJustification_ = GR_CENTER_JUSTIFIED;
    int disableMinimumSlopePercent_ = 0;
    int minimumSlopePercent_ = 20;
    int occludeToCenters_ = 1;
    int properHierarchy_ = 1;
    int usePorts_ = 0;
    long stretchableSize_ = 40;
    int staggerEndNodes_ = 0;
    long staggerEndNodesBy_ = 12;
    int reduceCrossingsOnIncremental_ = 1;
    long hlevelSpacing_ = 24;
    GRFramePercent hlevelFramePercent_;
    long hnodeSpacing_ = 24;
    GRFramePercent hnodeFramePercent_;
};

// The layered style's algorithm choices.
class GRHExpert : public GRExpert {
public:
    explicit GRHExpert(GRDigraph* digraph);
    GRHExpert(const GRHExpert& other);
    GRHExpert& operator=(const GRHExpert& other);
    ~GRHExpert() override;
    void vCopy(GRObject* other) override;
    void GRHExpertmemberCopy(const GRHExpert& other);

    // Scratch slots of a run, stored plainly.
    int saveGeneratePaths() const { return saveGeneratePaths_; }
    int saveGeneratePaths(int value) { return saveGeneratePaths_ = value; }
    int saveDetectTrees() const { return saveDetectTrees_; }
    int saveDetectTrees(int value) { return saveDetectTrees_ = value; }

    int softEdges() const { return softEdges_; }
    int softEdges(int on) { return assignWithUpdate(softEdges_, on); }
    int hasStrongEdges() const { return hasStrongEdges_; }
    int hasStrongEdges(int on) { return assignWithUpdate(hasStrongEdges_, on); }
    int hasLessStrongEdges() const { return hasLessStrongEdges_; }
    int hasLessStrongEdges(int on) { return assignWithUpdate(hasLessStrongEdges_, on); }
    int averagedLevelAssignment() const { return averagedLevelAssignment_; }
    int averagedLevelAssignment(int on) { return assignWithUpdate(averagedLevelAssignment_, on); }
    int resizeStretchableNodes() const { return resizeStretchableNodes_; }
    int resizeStretchableNodes(int on) { return assignWithUpdate(resizeStretchableNodes_, on); }

private:
    int saveGeneratePaths_ = 0;
    int saveDetectTrees_ = 1;
    int softEdges_ = 0;
    int hasStrongEdges_ = 0;
    int hasLessStrongEdges_ = 0;
    int averagedLevelAssignment_ = 0;
    int resizeStretchableNodes_ = 1;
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
