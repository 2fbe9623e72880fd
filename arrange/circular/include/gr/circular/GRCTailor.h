#pragma once

#include "gr/GRTailor.h"

// The circular style's layout parameters. Setters store through
// assignWithUpdate (a change marks the digraph) and answer the value in force;
// values outside their accepted range are ignored.
class GRCTailor : public GRTailor {
public:
    explicit GRCTailor(GRDigraph* digraph);
    GRCTailor(const GRCTailor& other);
    GRCTailor& operator=(const GRCTailor& other);
    ~GRCTailor() override;
    void vCopy(GRObject* other) override;
    void GRCTailormemberCopy(const GRCTailor& other);

    // Stores the defaults (and an undirected run) without marking the digraph.
    void init();

    // Greater than 0.
    double nodeSpacingMultiplier() const { return nodeSpacingMultiplier_; }
    double nodeSpacingMultiplier(double multiplier);
    int clusterByGroupID() const { return clusterByGroupID_; }
    int clusterByGroupID(int on) { return assignWithUpdate(clusterByGroupID_, on); }
    int clusterByIPAddress() const { return clusterByIPAddress_; }
    int clusterByIPAddress(int on) { return assignWithUpdate(clusterByIPAddress_, on); }
    // 0 or more.
    long edgeDegree() const { return edgeDegree_; }
    long edgeDegree(long degree);
    int automateGroupIDs() const { return automateGroupIDs_; }
    int automateGroupIDs(int on) { return assignWithUpdate(automateGroupIDs_, on); }
    int clusterPositioning() const { return clusterPositioning_; }
    int clusterPositioning(int value) { return assignWithUpdate(clusterPositioning_, value); }
    // From 1 up to the maximum, and at least the minimum.
    long minimumNodesInCluster() const { return minimumNodesInCluster_; }
    long minimumNodesInCluster(long count);
    long maximumNodesInCluster() const { return maximumNodesInCluster_; }
    long maximumNodesInCluster(long count);
    // Both limits at once, checked against each other only (a file may give
    // them in either order).
    void nodesInClusterRange(long minimum, long maximum);
    int disableMinimumNodesInCluster() const { return disableMinimumNodesInCluster_; }
    int disableMinimumNodesInCluster(int on) { return assignWithUpdate(disableMinimumNodesInCluster_, on); }
    int disableMaximumNodesInCluster() const { return disableMaximumNodesInCluster_; }
    int disableMaximumNodesInCluster(int on) { return assignWithUpdate(disableMaximumNodesInCluster_, on); }
    int clusterByBiconnectivity() const { return clusterByBiconnectivity_; }
    int clusterByBiconnectivity(int on) { return assignWithUpdate(clusterByBiconnectivity_, on); }

private:
    double nodeSpacingMultiplier_ = 1.5;
    int clusterByGroupID_ = 1;
    int clusterByIPAddress_ = 1;
    long edgeDegree_ = 5;
    int automateGroupIDs_ = 0;
    int clusterPositioning_ = 1;
    long minimumNodesInCluster_ = 4;
    long maximumNodesInCluster_ = 20;
    int disableMinimumNodesInCluster_ = 0;
    int disableMaximumNodesInCluster_ = 0;
    int clusterByBiconnectivity_ = 1;
};
