/*
 * Holds the settings of the orthogonal layout and gives a new tailor its defaults. Setters that
 * check a range return the current value when they refuse one and otherwise store it through
 * assignWithUpdate. Row and column spacings also keep an original value, which follows the current
 * one while updateOriginalSpacings is on.
 */
#include "gr/orthogonal/GROTailor.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"

GROTailor::GROTailor(GRDigraph* digraph)
    : GRTailor(digraph)
{
    init();
}

GR_COPY_DEFINE(GROTailor, GRTailor(nullptr));

GROTailor::~GROTailor() = default;

void GROTailor::GROTailormemberCopy(const GROTailor& other)
{
    if (&other == this)
        return;
    GRTailor::operator=(other);
    settings_ = other.settings_;
}

void GROTailor::init()
{
    GRDigraph* digraph = pDigraph();
    // Recalculation is held off while the defaults go in, and the digraph's earlier setting is
    // restored at the end.
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    upwardDrawing(0);
    // Must precede the spacings, so that 20 is also recorded as their original value.
    updateOriginalSpacings(1);
    rowSpacing(20);
    columnSpacing(20);
    minOverlapPercent(25);
    keepNodeSizes(0);
    numberOfCompressions(1);
    computeSlideMode(1);
    if (digraph)
        digraph->disableNeedsRecalculation(disabled);
}

// A spacing below one is refused; a kept one may also become the original.
long GROTailor::setSpacing(long& current, long& original, long value)
{
    if (value < 1)
        return current;
    if (settings_.updateOriginalSpacings)
        original = value;
    return assignWithUpdate(current, value);
}

long GROTailor::rowSpacing(long spacing)
{
    return setSpacing(settings_.rowSpacing, settings_.originalRowSpacing, spacing);
}

long GROTailor::columnSpacing(long spacing)
{
    return setSpacing(settings_.columnSpacing, settings_.originalColumnSpacing, spacing);
}

int GROTailor::minOverlapPercent(int percent)
{
    if (percent < 0 || percent > 99)
        return settings_.minOverlapPercent;
    return assignWithUpdate(settings_.minOverlapPercent, percent);
}

int GROTailor::numberOfCompressions(int count)
{
    if (count < 0)
        return settings_.numberOfCompressions;
    return assignWithUpdate(settings_.numberOfCompressions, count);
}

void GROTailor::swapRowAndColumnSpacings()
{
    // Saved because the next call overwrites it.
    const long rows = settings_.rowSpacing;
    rowSpacing(settings_.columnSpacing);
    columnSpacing(rows);
}
