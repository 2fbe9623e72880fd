#pragma once

#include "gr/GRUpdateOwner.h"

// The layout parameters every style shares. A setter that changes a value
// marks the owning digraph as needing recalculation (forceRecalculation
// alone is stored plainly); making a tailor never marks it.
class GRTailor : public GRUpdateOwner {
public:
    explicit GRTailor(GRDigraph* digraph);
    // A copy has no owning digraph and frame percents with no owner.
    GR_COPY_PROTOCOL(GRTailor);
    ~GRTailor() override;

    void init();

    int incrementalLayout() const { return incrementalLayout_; }
    int incrementalLayout(int on) { return assignWithUpdate(incrementalLayout_, on); }
    // Incremental layout suspended for one run because the style changed.
    int tempIncrementalLayoutDisabled() const { return tempIncrementalLayoutDisabled_; }
    int tempIncrementalLayoutDisabled(int on) { return assignWithUpdate(tempIncrementalLayoutDisabled_, on); }
    int undirected() const { return undirected_; }
    int undirected(int on) { return assignWithUpdate(undirected_, on); }
    int randomize() const { return randomize_; }
    int randomize(int on) { return assignWithUpdate(randomize_, on); }
    int occlude() const { return occlude_; }
    int occlude(int on) { return assignWithUpdate(occlude_, on); }
    int forceRecalculation() const { return forceRecalculation_; }
    int forceRecalculation(int on) { return forceRecalculation_ = on; }
    int tileDisconnectedNodesByName() const { return tileDisconnectedNodesByName_; }
    int tileDisconnectedNodesByName(int on) { return assignWithUpdate(tileDisconnectedNodesByName_, on); }
    int tileDisconnectedNodesToGrid() const { return tileDisconnectedNodesToGrid_; }
    int tileDisconnectedNodesToGrid(int on) { return assignWithUpdate(tileDisconnectedNodesToGrid_, on); }
    int staggerDisconnectedNodes() const { return staggerDisconnectedNodes_; }
    int staggerDisconnectedNodes(int on) { return assignWithUpdate(staggerDisconnectedNodes_, on); }
    long staggerDisconnectedNodesBy() const { return staggerDisconnectedNodesBy_; }
    long staggerDisconnectedNodesBy(long by) { return assignWithUpdate(staggerDisconnectedNodesBy_, by); }
    int generateDrawingLists() const { return generateDrawingLists_; }
    int generateDrawingLists(int on) { return assignWithUpdate(generateDrawingLists_, on); }
    int generatePathNodeDrawingLists() const { return generatePathNodeDrawingLists_; }
    int generatePathNodeDrawingLists(int on) { return assignWithUpdate(generatePathNodeDrawingLists_, on); }
    int magnifiedSpacing() const { return magnifiedSpacing_; }
    int magnifiedSpacing(int on) { return assignWithUpdate(magnifiedSpacing_, on); }
    long digraphLeftSpacing() const { return digraphLeftSpacing_; }
    long digraphLeftSpacing(long spacing) { return assignWithUpdate(digraphLeftSpacing_, spacing); }
    long digraphRightSpacing() const { return digraphRightSpacing_; }
    long digraphRightSpacing(long spacing) { return assignWithUpdate(digraphRightSpacing_, spacing); }
    long digraphBottomSpacing() const { return digraphBottomSpacing_; }
    long digraphBottomSpacing(long spacing) { return assignWithUpdate(digraphBottomSpacing_, spacing); }
    long digraphTopSpacing() const { return digraphTopSpacing_; }
    long digraphTopSpacing(long spacing) { return assignWithUpdate(digraphTopSpacing_, spacing); }
    // Left, right, bottom, top.
    void digraphSpacing(long spacing);

    GRFramePercent* pDigraphLeftFramePercent() { return &leftFramePercent_; }
    GRFramePercent* pDigraphRightFramePercent() { return &rightFramePercent_; }
    GRFramePercent* pDigraphBottomFramePercent() { return &bottomFramePercent_; }
    GRFramePercent* pDigraphTopFramePercent() { return &topFramePercent_; }
    // Copies the given percent, with its range, into all four sides.
    void pDigraphFramePercent(GRFramePercent* percent);

private:
    int incrementalLayout_ = 0;
    int tempIncrementalLayoutDisabled_ = 0;
    int undirected_ = 0;
    int randomize_ = 0;
    int occlude_ = 1;
    int forceRecalculation_ = 0;
    int tileDisconnectedNodesByName_ = 1;
    int tileDisconnectedNodesToGrid_ = 1;
    int staggerDisconnectedNodes_ = 0;
    long staggerDisconnectedNodesBy_ = 12;
    int generateDrawingLists_ = 1;
    int generatePathNodeDrawingLists_ = 0;
    int magnifiedSpacing_ = 0;
    long digraphLeftSpacing_ = 40;
    long digraphRightSpacing_ = 40;
    long digraphBottomSpacing_ = 40;
    long digraphTopSpacing_ = 40;
    GRFramePercent leftFramePercent_;
    GRFramePercent rightFramePercent_;
    GRFramePercent bottomFramePercent_;
    GRFramePercent topFramePercent_;
};
