#include "gr/orthogonal/GROTailor.h"
#include "gr/GRCopy.h"

#include "gr/GRDigraph.h"

GROTailor::GROTailor(GRDigraph* digraph)
    : GRTailor(digraph)
{
    init();
}

GROTailor::GROTailor(const GROTailor& other)
    : GRTailor(other)
{
    GROTailormemberCopy(other);
}

GROTailor& GROTailor::operator=(const GROTailor& other)
{
    GRTailor::operator=(other);
    GROTailormemberCopy(other);
    return *this;
}

GROTailor::~GROTailor() = default;

void GROTailor::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GROTailor::GROTailormemberCopy(const GROTailor& other)
{
    if (&other == this)
        return;
    upwardDrawing_ = other.upwardDrawing_;
    updateOriginalSpacings_ = other.updateOriginalSpacings_;
    rowSpacing_ = other.rowSpacing_;
    columnSpacing_ = other.columnSpacing_;
    originalRowSpacing_ = other.originalRowSpacing_;
    originalColumnSpacing_ = other.originalColumnSpacing_;
    minOverlapPercent_ = other.minOverlapPercent_;
    keepNodeSizes_ = other.keepNodeSizes_;
    numberOfCompressions_ = other.numberOfCompressions_;
    computeSlideMode_ = other.computeSlideMode_;
}

void GROTailor::init()
{
    GRDigraph* digraph = pDigraph();
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    upwardDrawing(0);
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

long GROTailor::rowSpacing(long spacing)
{
    if (spacing < 1)
        return rowSpacing_;
    if (updateOriginalSpacings_)
        originalRowSpacing_ = spacing;
    return assignWithUpdate(rowSpacing_, spacing);
}

long GROTailor::columnSpacing(long spacing)
{
    if (spacing < 1)
        return columnSpacing_;
    if (updateOriginalSpacings_)
        originalColumnSpacing_ = spacing;
    return assignWithUpdate(columnSpacing_, spacing);
}

int GROTailor::minOverlapPercent(int percent)
{
    if (percent < 0 || percent > 99)
        return minOverlapPercent_;
    return assignWithUpdate(minOverlapPercent_, percent);
}

int GROTailor::numberOfCompressions(int count)
{
    if (count < 0)
        return numberOfCompressions_;
    return assignWithUpdate(numberOfCompressions_, count);
}

void GROTailor::swapRowAndColumnSpacings()
{
    const long rows = rowSpacing_;
    rowSpacing(columnSpacing_);
    columnSpacing(rows);
}
