/*
 * Keeps one settings record and four frame percents for a digraph's layout. Each parameter has an
 * overloaded pair: the call without an argument reads the record, the call with one writes it and
 * answers an int or long. Apart from forceRecalculation, the one-argument setters written out here
 * hand a reference to their field to assignWithUpdate from the base class, so storing and marking
 * happen in one place. Frame percents are reached by pointer instead.
 */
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

    int incrementalLayout() const { return settings_.incrementalLayout; }
    // Passing the field by reference lets one helper compare, store and mark. On a new tailor
    // incrementalLayout(0) changes nothing and so marks nothing, while incrementalLayout(1) does.
    int incrementalLayout(int on) { return assignWithUpdate(settings_.incrementalLayout, on); }
    // Incremental layout suspended for one run because the style changed.
    int tempIncrementalLayoutDisabled() const { return settings_.tempIncrementalLayoutDisabled; }
    // Kept apart from incrementalLayout so that suspending it for a run leaves the chosen setting
    // intact. Going from 0 to 1 and back to 0 is two changes, and each counts as one for marking.
    int tempIncrementalLayoutDisabled(int on)
    {
        return assignWithUpdate(settings_.tempIncrementalLayoutDisabled, on);
    }
    int undirected() const { return settings_.undirected; }
    int undirected(int on) { return assignWithUpdate(settings_.undirected, on); }
    int randomize() const { return settings_.randomize; }
    int randomize(int on) { return assignWithUpdate(settings_.randomize, on); }
    int occlude() const { return settings_.occlude; }
    int occlude(int on) { return assignWithUpdate(settings_.occlude, on); }
    int forceRecalculation() const { return settings_.forceRecalculation; }
    // Bypasses assignWithUpdate, so turning it on does not by itself set the digraph's
    // needs-recalculation flag. The value is kept as given: 2 is stored and answered as 2.
    int forceRecalculation(int on) { return settings_.forceRecalculation = on; }
    int tileDisconnectedNodesByName() const { return settings_.tileDisconnectedNodesByName; }
    int tileDisconnectedNodesByName(int on)
    {
        return assignWithUpdate(settings_.tileDisconnectedNodesByName, on);
    }
    int tileDisconnectedNodesToGrid() const { return settings_.tileDisconnectedNodesToGrid; }
    int tileDisconnectedNodesToGrid(int on)
    {
        return assignWithUpdate(settings_.tileDisconnectedNodesToGrid, on);
    }
    int staggerDisconnectedNodes() const { return settings_.staggerDisconnectedNodes; }
    int staggerDisconnectedNodes(int on) { return assignWithUpdate(settings_.staggerDisconnectedNodes, on); }
    long staggerDisconnectedNodesBy() const { return settings_.staggerDisconnectedNodesBy; }
    // Independent of the on/off flag: changing 12 to 20 while staggering is off is still a change
    // of value.
    long staggerDisconnectedNodesBy(long by)
    {
        return assignWithUpdate(settings_.staggerDisconnectedNodesBy, by);
    }
    int generateDrawingLists() const { return settings_.generateDrawingLists; }
    int generateDrawingLists(int on) { return assignWithUpdate(settings_.generateDrawingLists, on); }
    int generatePathNodeDrawingLists() const { return settings_.generatePathNodeDrawingLists; }
    int generatePathNodeDrawingLists(int on)
    {
        return assignWithUpdate(settings_.generatePathNodeDrawingLists, on);
    }
    int magnifiedSpacing() const { return settings_.magnifiedSpacing; }
    int magnifiedSpacing(int on) { return assignWithUpdate(settings_.magnifiedSpacing, on); }
    long digraphLeftSpacing() const { return settings_.digraphLeftSpacing; }
    long digraphLeftSpacing(long spacing) { return assignWithUpdate(settings_.digraphLeftSpacing, spacing); }
    long digraphRightSpacing() const { return settings_.digraphRightSpacing; }
    long digraphRightSpacing(long spacing)
    {
        return assignWithUpdate(settings_.digraphRightSpacing, spacing);
    }
    long digraphBottomSpacing() const { return settings_.digraphBottomSpacing; }
    long digraphBottomSpacing(long spacing)
    {
        return assignWithUpdate(settings_.digraphBottomSpacing, spacing);
    }
    long digraphTopSpacing() const { return settings_.digraphTopSpacing; }
    long digraphTopSpacing(long spacing) { return assignWithUpdate(settings_.digraphTopSpacing, spacing); }
    // Left, right, bottom, top.
    void digraphSpacing(long spacing);

    // Answers the address of a member, valid only as long as the tailor and not to be deleted by
    // the caller. Changes made through it do not pass through this class's setters.
    GRFramePercent* pDigraphLeftFramePercent() { return &leftFramePercent_; }
    GRFramePercent* pDigraphRightFramePercent() { return &rightFramePercent_; }
    GRFramePercent* pDigraphBottomFramePercent() { return &bottomFramePercent_; }
    GRFramePercent* pDigraphTopFramePercent() { return &topFramePercent_; }
    // Copies the given percent, with its range, into all four sides.
    void pDigraphFramePercent(GRFramePercent* percent);

private:
    // Every setting, with its default; a copy takes them whole.
    struct Settings {
        // These initializers are the state of a freshly constructed record; a field added without
        // one would start indeterminate.
        int incrementalLayout = 0;
        int tempIncrementalLayoutDisabled = 0;
        int undirected = 0;
        int randomize = 0;
        int occlude = 1;
        int forceRecalculation = 0;
        int tileDisconnectedNodesByName = 1;
        int tileDisconnectedNodesToGrid = 1;
        int staggerDisconnectedNodes = 0;
        long staggerDisconnectedNodesBy = 12;
        int generateDrawingLists = 1;
        int generatePathNodeDrawingLists = 0;
        int magnifiedSpacing = 0;
        long digraphLeftSpacing = 40;
        long digraphRightSpacing = 40;
        long digraphBottomSpacing = 40;
        long digraphTopSpacing = 40;
        // Defaulted, so it compares every field and a new one joins in without further code.
        bool operator==(const Settings&) const = default;
    };
    Settings settings_;
    // Held outside Settings, so copying or comparing that record does not cover the four percents;
    // they need handling of their own.
    GRFramePercent leftFramePercent_;
    GRFramePercent rightFramePercent_;
    GRFramePercent bottomFramePercent_;
    GRFramePercent topFramePercent_;
};
