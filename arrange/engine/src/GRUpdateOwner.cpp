/*
 * Gives settings a way to mark their digraph for recalculation when a value really changes, and
 * builds a range-checked frame percent on it. Without a digraph, values change but nothing is
 * marked. Copying does not carry the digraph over, so a copy keeps reporting to its own.
 */
#include "gr/GRUpdateOwner.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"

GRUpdateOwner::GRUpdateOwner(GRDigraph* digraph)
    : digraph_(digraph)
{
}

GR_COPY_DEFINE(GRUpdateOwner, GRObject());

GRUpdateOwner::~GRUpdateOwner() = default;

void GRUpdateOwner::GRUpdateOwnermemberCopy(const GRUpdateOwner&)
{
}

void GRUpdateOwner::markDigraph()
{
    if (digraph_)
        digraph_->needsRecalculation(1);
}

int GRUpdateOwner::assignWithUpdate(int& field, int value)
{
    // Assigning the value already held does not mark the digraph.
    if (field != value) {
        field = value;
        markDigraph();
    }
    return field;
}

long GRUpdateOwner::assignWithUpdate(long& field, long value)
{
    if (field != value) {
        field = value;
        markDigraph();
    }
    return field;
}

double GRUpdateOwner::assignWithUpdate(double& field, double value)
{
    if (field != value) {
        field = value;
        markDigraph();
    }
    return field;
}

GRFramePercent::GRFramePercent(GRDigraph* digraph)
    : GRUpdateOwner(digraph)
{
    init();
}

GRFramePercent::GRFramePercent(const GRFramePercent& other)
    : GRUpdateOwner(nullptr)
{
    init();
    GRFramePercentmemberCopy(other);
}

GR_ASSIGN_DEFINE(GRFramePercent);

GRFramePercent::~GRFramePercent() = default;

void GRFramePercent::init()
{
    framePercent_ = 60;
    minFramePercent_ = 0;
    maxFramePercent_ = 500;
}

void GRFramePercent::GRFramePercentmemberCopy(const GRFramePercent& other)
{
    if (&other == this)
        return;
    GRUpdateOwner::operator=(other);
    // The limits must come before the value, which is checked against them: 800 from a range up to
    // 1000 would be refused under a limit of 500.
    minFramePercent(other.minFramePercent_);
    maxFramePercent(other.maxFramePercent_);
    framePercent(other.framePercent_);
}

int GRFramePercent::framePercent(int value)
{
    // A value outside the range is ignored, not clamped: with the defaults, 501 leaves 60 in
    // place.
    if (value >= minFramePercent_ && value <= maxFramePercent_)
        assignWithUpdate(framePercent_, value);
    return framePercent_;
}
