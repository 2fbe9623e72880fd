#include "gr/circular/GRCTailor.h"
#include "gr/GRCopy.h"

#include "gr/GRDigraph.h"

GRCTailor::GRCTailor(GRDigraph* digraph)
    : GRTailor(digraph)
{
    init();
}

GRCTailor::GRCTailor(const GRCTailor& other)
    : GRTailor(other)
{
    GRCTailormemberCopy(other);
}

GRCTailor& GRCTailor::operator=(const GRCTailor& other)
{
    GRTailor::operator=(other);
    GRCTailormemberCopy(other);
    return *this;
}

GRCTailor::~GRCTailor() = default;

void GRCTailor::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRCTailor::GRCTailormemberCopy(const GRCTailor& other)
{
    if (&other == this)
        return;
    nodeSpacingMultiplier_ = other.nodeSpacingMultiplier_;
    clusterByGroupID_ = other.clusterByGroupID_;
    clusterByIPAddress_ = other.clusterByIPAddress_;
    edgeDegree_ = other.edgeDegree_;
    automateGroupIDs_ = other.automateGroupIDs_;
    clusterPositioning_ = other.clusterPositioning_;
    minimumNodesInCluster_ = other.minimumNodesInCluster_;
    maximumNodesInCluster_ = other.maximumNodesInCluster_;
    disableMinimumNodesInCluster_ = other.disableMinimumNodesInCluster_;
    disableMaximumNodesInCluster_ = other.disableMaximumNodesInCluster_;
    clusterByBiconnectivity_ = other.clusterByBiconnectivity_;
}

void GRCTailor::init()
{
    GRDigraph* digraph = pDigraph();
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    nodeSpacingMultiplier_ = 1.5;
    clusterByGroupID_ = 1;
    clusterByIPAddress_ = 1;
    edgeDegree_ = 5;
    automateGroupIDs_ = 0;
    clusterPositioning_ = 1;
    minimumNodesInCluster_ = 4;
    maximumNodesInCluster_ = 20;
    disableMinimumNodesInCluster_ = 0;
    disableMaximumNodesInCluster_ = 0;
    clusterByBiconnectivity_ = 1;
    undirected(1);
    if (digraph)
        digraph->disableNeedsRecalculation(disabled);
}

double GRCTailor::nodeSpacingMultiplier(double multiplier)
{
    return multiplier > 0.0 ? assignWithUpdate(nodeSpacingMultiplier_, multiplier) : nodeSpacingMultiplier_;
}

long GRCTailor::edgeDegree(long degree)
{
    return degree >= 0 ? assignWithUpdate(edgeDegree_, degree) : edgeDegree_;
}

long GRCTailor::minimumNodesInCluster(long count)
{
    return count >= 1 && count <= maximumNodesInCluster_ ? assignWithUpdate(minimumNodesInCluster_, count)
                                                         : minimumNodesInCluster_;
}

long GRCTailor::maximumNodesInCluster(long count)
{
    return count >= minimumNodesInCluster_ ? assignWithUpdate(maximumNodesInCluster_, count)
                                           : maximumNodesInCluster_;
}

void GRCTailor::nodesInClusterRange(long minimum, long maximum)
{
    if (minimum < 1 || maximum < minimum)
        return;
    assignWithUpdate(minimumNodesInCluster_, minimum);
    assignWithUpdate(maximumNodesInCluster_, maximum);
}
