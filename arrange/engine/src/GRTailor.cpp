/*
 * Holds the layout settings of a digraph and a frame percent for each of its four sides. Changes
 * mark the digraph for recalculation through the GRUpdateOwner base, while init holds that marking
 * back as it fills in the defaults.
 */
#include "gr/GRTailor.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"

GRTailor::GRTailor(GRDigraph* digraph)
    : GRUpdateOwner(digraph)
    , leftFramePercent_(digraph)
    , rightFramePercent_(digraph)
    , bottomFramePercent_(digraph)
    , topFramePercent_(digraph)
{
    init();
}

GR_COPY_DEFINE(GRTailor, GRUpdateOwner(nullptr));

GRTailor::~GRTailor() = default;

void GRTailor::init()
{
    GRDigraph* digraph = pDigraph();
    // The earlier state is saved and put back at the end, so a digraph that already had marking
    // disabled stays that way.
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    settings_ = Settings();
    GRFramePercent five;
    // A new frame percent starts at 60; 5 lies within its default range of 0 to 500 and is
    // therefore accepted.
    five.framePercent(5);
    pDigraphFramePercent(&five);
    if (digraph)
        digraph->disableNeedsRecalculation(disabled);
}

void GRTailor::GRTailormemberCopy(const GRTailor& other)
{
    if (&other == this)
        return;
    // A changed setting marks the digraph, as its setter would; forceRecalculation,
    // magnifiedSpacing and the four spacings are taken without marking.
    Settings taken = other.settings_;
    taken.forceRecalculation = settings_.forceRecalculation;
    taken.magnifiedSpacing = settings_.magnifiedSpacing;
    taken.digraphLeftSpacing = settings_.digraphLeftSpacing;
    taken.digraphRightSpacing = settings_.digraphRightSpacing;
    taken.digraphBottomSpacing = settings_.digraphBottomSpacing;
    taken.digraphTopSpacing = settings_.digraphTopSpacing;
    if (!(taken == settings_))
        markDigraph();
    // The comparison has to come first: this assignment takes over all settings, including the six
    // left out of it.
    settings_ = other.settings_;
    leftFramePercent_ = other.leftFramePercent_;
    rightFramePercent_ = other.rightFramePercent_;
    bottomFramePercent_ = other.bottomFramePercent_;
    topFramePercent_ = other.topFramePercent_;
}

void GRTailor::digraphSpacing(long spacing)
{
    digraphLeftSpacing(spacing);
    digraphRightSpacing(spacing);
    digraphBottomSpacing(spacing);
    digraphTopSpacing(spacing);
}

void GRTailor::pDigraphFramePercent(GRFramePercent* percent)
{
    // A null percent leaves all four sides as they are.
    if (!percent)
        return;
    leftFramePercent_.vCopy(percent);
    rightFramePercent_.vCopy(percent);
    bottomFramePercent_.vCopy(percent);
    topFramePercent_.vCopy(percent);
}
