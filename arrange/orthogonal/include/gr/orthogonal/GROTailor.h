#pragma once

#include "gr/GRTailor.h"

// The orthogonal style's parameters: grid spacings, how far a node reaches past
// its outer grid lines, compression passes and the node-size policy. The
// stored ("original") spacings are what every run starts from; a run changes
// the working spacings with updateOriginalSpacings off, so its changes are
// forgotten by the next run.
class GROTailor : public GRTailor {
public:
    explicit GROTailor(GRDigraph* digraph);
    GROTailor(const GROTailor& other);
    GROTailor& operator=(const GROTailor& other);
    ~GROTailor() override;
    void vCopy(GRObject* other) override;
    void GROTailormemberCopy(const GROTailor& other);

    // Stores the defaults without marking the digraph.
    void init();

    int upwardDrawing() const { return upwardDrawing_; }
    int upwardDrawing(int on) { return upwardDrawing_ = on; }
    int updateOriginalSpacings() const { return updateOriginalSpacings_; }
    int updateOriginalSpacings(int on) { return updateOriginalSpacings_ = on; }
    long rowSpacing() const { return rowSpacing_; }
    // Values below 1 are ignored.
    long rowSpacing(long spacing);
    long columnSpacing() const { return columnSpacing_; }
    long columnSpacing(long spacing);
    long originalRowSpacing() const { return originalRowSpacing_; }
    long originalRowSpacing(long spacing) { return originalRowSpacing_ = spacing; }
    long originalColumnSpacing() const { return originalColumnSpacing_; }
    long originalColumnSpacing(long spacing) { return originalColumnSpacing_ = spacing; }
    int minOverlapPercent() const { return minOverlapPercent_; }
    // Accepted from 0 to 99.
    int minOverlapPercent(int percent);
    int keepNodeSizes() const { return keepNodeSizes_; }
    int keepNodeSizes(int on) { return assignWithUpdate(keepNodeSizes_, on); }
    int numberOfCompressions() const { return numberOfCompressions_; }
    // Accepted from 0 up.
    int numberOfCompressions(int count);
    int computeSlideMode() const { return computeSlideMode_; }
    int computeSlideMode(int on) { return computeSlideMode_ = on; }

    long minRowOverlap() const { return minOverlapPercent_ * rowSpacing_ / 100; }
    long minColumnOverlap() const { return minOverlapPercent_ * columnSpacing_ / 100; }
    void swapRowAndColumnSpacings();

private:
    int upwardDrawing_ = 0;
    int updateOriginalSpacings_ = 1;
    long rowSpacing_ = 20;
    long columnSpacing_ = 20;
    long originalRowSpacing_ = 20;
    long originalColumnSpacing_ = 20;
    int minOverlapPercent_ = 25;
    int keepNodeSizes_ = 0;
    int numberOfCompressions_ = 1;
    int computeSlideMode_ = 1;
};
