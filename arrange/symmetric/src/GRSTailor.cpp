/*
 * Gives a symmetric-layout tailor its default settings on construction, through its own setters,
 * and copies settings between tailors as one block after the base part.
 */
#include "gr/symmetric/GRSTailor.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"

GRSTailor::GRSTailor(GRDigraph* digraph)
    : GRTailor(digraph)
{
    init();
}

GR_COPY_DEFINE(GRSTailor, GRTailor(nullptr));

GRSTailor::~GRSTailor() = default;

void GRSTailor::GRSTailormemberCopy(const GRSTailor& other)
{
    if (&other == this)
        return;
    GRTailor::operator=(other);
    settings_ = other.settings_;
}

void GRSTailor::init()
{
    GRDigraph* digraph = pDigraph();
    // Remembers the digraph's flag so the end of init() restores it: if it was already 1, it stays
    // 1. Without a digraph, the defaults are still set.
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    incrementalLayout(1);
    springConstant(1.0);
    epsilon(1.0);
    maxNodeIterations(20);
    maxMoveIterations(10);
    maxNodesMovedMultiplier(20);
    shrinkagePercent(0);
    regularNodeFramePercent(50);
    dummyNodeFramePercent(25);
    randomSeed(1);
    undirected(1);
    if (digraph)
        digraph->disableNeedsRecalculation(disabled);
}
