/*
 * Keeps the settings of the circular layout and puts them into their starting state. The setters
 * that return a value also serve as getters: an accepted argument goes through assignWithUpdate,
 * while a refused one changes nothing and the current setting comes back. The two cluster size
 * setters check against each other's bound, so minimum <= maximum holds after each call.
 */
#include "gr/circular/GRCTailor.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"

GRCTailor::GRCTailor(GRDigraph* digraph)
    : GRTailor(digraph)
{
    init();
}

GR_COPY_DEFINE(GRCTailor, GRTailor(nullptr));

GRCTailor::~GRCTailor() = default;

void GRCTailor::GRCTailormemberCopy(const GRCTailor& other)
{
    if (&other == this)
        return;
    GRTailor::operator=(other);
    settings_ = other.settings_;
}

void GRCTailor::init()
{
    // A null digraph is allowed: the settings are still reset, and only the hold on recalculation
    // is skipped.
    GRDigraph* digraph = pDigraph();
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    settings_ = Settings();
    undirected(1);
    // Puts back the value read at the start instead of 0, so a hold that was already in place
    // stays in place.
    if (digraph)
        digraph->disableNeedsRecalculation(disabled);
}

double GRCTailor::nodeSpacingMultiplier(double multiplier)
{
    return multiplier > 0.0 ? assignWithUpdate(settings_.nodeSpacingMultiplier, multiplier)
                            : settings_.nodeSpacingMultiplier;
}

long GRCTailor::edgeDegree(long degree)
{
    return degree >= 0 ? assignWithUpdate(settings_.edgeDegree, degree) : settings_.edgeDegree;
}

long GRCTailor::minimumNodesInCluster(long count)
{
    return count >= 1 && count <= settings_.maximumNodesInCluster
        ? assignWithUpdate(settings_.minimumNodesInCluster, count)
        : settings_.minimumNodesInCluster;
}

long GRCTailor::maximumNodesInCluster(long count)
{
    return count >= settings_.minimumNodesInCluster ? assignWithUpdate(settings_.maximumNodesInCluster, count)
                                                    : settings_.maximumNodesInCluster;
}

void GRCTailor::nodesInClusterRange(long minimum, long maximum)
{
    // Both bounds are checked before either is stored, so a bad pair changes nothing. Going from
    // 4..20 to 30..40 works here in one call, whereas minimumNodesInCluster(30) alone is refused
    // while the maximum is 20.
    if (minimum < 1 || maximum < minimum)
        return;
    assignWithUpdate(settings_.minimumNodesInCluster, minimum);
    assignWithUpdate(settings_.maximumNodesInCluster, maximum);
}
