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
    GR_COPY_PROTOCOL(GROTailor);
    ~GROTailor() override;

    // Stores the defaults without marking the digraph.
    void init();

    int upwardDrawing() const { return settings_.upwardDrawing; }
    int upwardDrawing(int on) { return settings_.upwardDrawing = on; }
    int updateOriginalSpacings() const { return settings_.updateOriginalSpacings; }
    int updateOriginalSpacings(int on) { return settings_.updateOriginalSpacings = on; }
    long rowSpacing() const { return settings_.rowSpacing; }
    // Values below 1 are ignored.
    long rowSpacing(long spacing);
    long columnSpacing() const { return settings_.columnSpacing; }
    long columnSpacing(long spacing);
    long originalRowSpacing() const { return settings_.originalRowSpacing; }
    long originalRowSpacing(long spacing) { return settings_.originalRowSpacing = spacing; }
    long originalColumnSpacing() const { return settings_.originalColumnSpacing; }
    long originalColumnSpacing(long spacing) { return settings_.originalColumnSpacing = spacing; }
    int minOverlapPercent() const { return settings_.minOverlapPercent; }
    // Accepted from 0 to 99.
    int minOverlapPercent(int percent);
    int keepNodeSizes() const { return settings_.keepNodeSizes; }
    int keepNodeSizes(int on) { return assignWithUpdate(settings_.keepNodeSizes, on); }
    int numberOfCompressions() const { return settings_.numberOfCompressions; }
    // Accepted from 0 up.
    int numberOfCompressions(int count);
    int computeSlideMode() const { return settings_.computeSlideMode; }
    int computeSlideMode(int on) { return settings_.computeSlideMode = on; }

    long minRowOverlap() const { return settings_.minOverlapPercent * settings_.rowSpacing / 100; }
    long minColumnOverlap() const { return settings_.minOverlapPercent * settings_.columnSpacing / 100; }
    void swapRowAndColumnSpacings();

private:
    long setSpacing(long& current, long& original, long value);

    // Every setting, with its default; a copy takes them whole.
    struct Settings {
        int upwardDrawing = 0;
        int updateOriginalSpacings = 1;
        long rowSpacing = 20;
        long columnSpacing = 20;
        long originalRowSpacing = 20;
        long originalColumnSpacing = 20;
        int minOverlapPercent = 25;
        int keepNodeSizes = 0;
        int numberOfCompressions = 1;
        int computeSlideMode = 1;
    };
    Settings settings_;
};
