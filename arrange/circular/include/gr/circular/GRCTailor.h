#pragma once

#include "gr/GRTailor.h"

// The circular style's layout parameters. Setters store through
// assignWithUpdate (a change marks the digraph) and answer the value in force;
// values outside their accepted range are ignored.
class GRCTailor : public GRTailor {
public:
    explicit GRCTailor(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GRCTailor);
    ~GRCTailor() override;

    // Stores the defaults (and an undirected run) without marking the digraph.
    void init();

    // Greater than 0.
    double nodeSpacingMultiplier() const { return settings_.nodeSpacingMultiplier; }
    double nodeSpacingMultiplier(double multiplier);
    int clusterByGroupID() const { return settings_.clusterByGroupID; }
    int clusterByGroupID(int on) { return assignWithUpdate(settings_.clusterByGroupID, on); }
    int clusterByIPAddress() const { return settings_.clusterByIPAddress; }
    int clusterByIPAddress(int on) { return assignWithUpdate(settings_.clusterByIPAddress, on); }
    // 0 or more.
    long edgeDegree() const { return settings_.edgeDegree; }
    long edgeDegree(long degree);
    int automateGroupIDs() const { return settings_.automateGroupIDs; }
    int automateGroupIDs(int on) { return assignWithUpdate(settings_.automateGroupIDs, on); }
    int clusterPositioning() const { return settings_.clusterPositioning; }
    int clusterPositioning(int value) { return assignWithUpdate(settings_.clusterPositioning, value); }
    // From 1 up to the maximum, and at least the minimum.
    long minimumNodesInCluster() const { return settings_.minimumNodesInCluster; }
    long minimumNodesInCluster(long count);
    long maximumNodesInCluster() const { return settings_.maximumNodesInCluster; }
    long maximumNodesInCluster(long count);
    // Both limits at once, checked against each other only (a file may give
    // them in either order).
    void nodesInClusterRange(long minimum, long maximum);
    int disableMinimumNodesInCluster() const { return settings_.disableMinimumNodesInCluster; }
    int disableMinimumNodesInCluster(int on)
    {
        return assignWithUpdate(settings_.disableMinimumNodesInCluster, on);
    }
    int disableMaximumNodesInCluster() const { return settings_.disableMaximumNodesInCluster; }
    int disableMaximumNodesInCluster(int on)
    {
        return assignWithUpdate(settings_.disableMaximumNodesInCluster, on);
    }
    int clusterByBiconnectivity() const { return settings_.clusterByBiconnectivity; }
    int clusterByBiconnectivity(int on) { return assignWithUpdate(settings_.clusterByBiconnectivity, on); }

private:
    // Every setting, with its default; a copy takes them whole.
    struct Settings {
        double nodeSpacingMultiplier = 1.5;
        int clusterByGroupID = 1;
        int clusterByIPAddress = 1;
        long edgeDegree = 5;
        int automateGroupIDs = 0;
        int clusterPositioning = 1;
        long minimumNodesInCluster = 4;
        long maximumNodesInCluster = 20;
        int disableMinimumNodesInCluster = 0;
        int disableMaximumNodesInCluster = 0;
        int clusterByBiconnectivity = 1;
    };
    Settings settings_;
};
