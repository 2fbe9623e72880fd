#include "gr/hierarchical/GRHTailor.h"
#include "gr/GRCopy.h"

#include "gr/GRDigraph.h"

GRHTailor::GRHTailor(GRDigraph* digraph)
    : GRTailor(digraph)
    , hlevelFramePercent_(digraph)
    , hnodeFramePercent_(digraph)
{
    init();
}

GRHTailor::GRHTailor(const GRHTailor& other)
    : GRTailor(other)
{
    GRHTailormemberCopy(other);
}

GRHTailor& GRHTailor::operator=(const GRHTailor& other)
{
    GRTailor::operator=(other);
    GRHTailormemberCopy(other);
    return *this;
}

GRHTailor::~GRHTailor() = default;

void GRHTailor::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRHTailor::GRHTailormemberCopy(const GRHTailor& other)
{
    if (&other == this)
        return;
    discardHLevels_ = other.discardHLevels_;
    saveDiscardHLevels_ = other.saveDiscardHLevels_;
    hlevelOrientation_ = other.hlevelOrientation_;
    hlevelJustification_ = other.hlevelJustification_;
    disableMinimumSlopePercent_ = other.disableMinimumSlopePercent_;
    minimumSlopePercent_ = other.minimumSlopePercent_;
    occludeToCenters_ = other.occludeToCenters_;
    properHierarchy_ = other.properHierarchy_;
    usePorts_ = other.usePorts_;
    stretchableSize_ = other.stretchableSize_;
    staggerEndNodes_ = other.staggerEndNodes_;
    staggerEndNodesBy_ = other.staggerEndNodesBy_;
    reduceCrossingsOnIncremental_ = other.reduceCrossingsOnIncremental_;
    hlevelSpacing_ = other.hlevelSpacing_;
    hnodeSpacing_ = other.hnodeSpacing_;
    hlevelFramePercent_ = other.hlevelFramePercent_;
    hnodeFramePercent_ = other.hnodeFramePercent_;
}

void GRHTailor::init()
{
    GRDigraph* digraph = pDigraph();
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    discardHLevels_ = 1;
    saveDiscardHLevels_ = 1;
    hlevelOrientation_ = GR_TOP_TO_BOTTOM;
    hlevelJustification_ = GR_CENTER_JUSTIFIED;
    disableMinimumSlopePercent_ = 0;
    minimumSlopePercent_ = 20;
    occludeToCenters_ = 1;
    properHierarchy_ = 1;
    usePorts_ = 0;
    stretchableSize_ = 40;
    staggerEndNodes_ = 0;
    staggerEndNodesBy_ = 12;
    reduceCrossingsOnIncremental_ = 1;
    hlevelSpacing_ = 24;
    hnodeSpacing_ = 24;
    hlevelFramePercent_.framePercent(60);
    hnodeFramePercent_.framePercent(60);
    if (digraph)
        digraph->disableNeedsRecalculation(disabled);
}

int GRHTailor::hlevelOrientation(int orientation)
{
    if (orientation != GR_TOP_TO_BOTTOM && orientation != GR_BOTTOM_TO_TOP && orientation != GR_LEFT_TO_RIGHT
        && orientation != GR_RIGHT_TO_LEFT)
        return hlevelOrientation_;
    return assignWithUpdate(hlevelOrientation_, orientation);
}

int GRHTailor::hlevelJustification(int justification)
{
    if (justification < GR_CENTER_JUSTIFIED || justification > GR_BOTTOM_JUSTIFIED)
        return hlevelJustification_;
    return assignWithUpdate(hlevelJustification_, justification);
}

int GRHTailor::minimumSlopePercent(int percent)
{
    if (percent == minimumSlopePercent_ || static_cast<unsigned>(percent) > 300u)
        return minimumSlopePercent_;
    return assignWithUpdate(minimumSlopePercent_, percent);
}

GRHExpert::GRHExpert(GRDigraph* digraph)
    : GRExpert(digraph)
{
}

GRHExpert::GRHExpert(const GRHExpert& other)
    : GRExpert(other)
{
    GRHExpertmemberCopy(other);
}

GRHExpert& GRHExpert::operator=(const GRHExpert& other)
{
    GRExpert::operator=(other);
    GRHExpertmemberCopy(other);
    return *this;
}

GRHExpert::~GRHExpert() = default;

void GRHExpert::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRHExpert::GRHExpertmemberCopy(const GRHExpert& other)
{
    if (&other == this)
        return;
    softEdges_ = other.softEdges_;
    hasStrongEdges_ = other.hasStrongEdges_;
    hasLessStrongEdges_ = other.hasLessStrongEdges_;
    averagedLevelAssignment_ = other.averagedLevelAssignment_;
    resizeStretchableNodes_ = other.resizeStretchableNodes_;
    saveDetectTrees_ = other.saveDetectTrees_;
}

GRHConstraint::GRHConstraint(GRDigraph* digraph)
    : GRConstraint(digraph)
{
}

GRHConstraint::~GRHConstraint() = default;

void GRHConstraint::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

int GRHConstraint::setConstrained(int value)
{
    std::uint32_t bits = flags();
    switch (value) {
    case 2:
        if (!(bits & 2u))
            markDigraph();
        bits |= 3u;
        break;
    case -3:
        if (bits & 2u) {
            markDigraph();
            bits &= ~2u;
            if (!(bits & 4u))
                bits &= ~1u;
        }
        break;
    case 4:
        if (!(bits & 4u))
            markDigraph();
        bits |= 5u;
        break;
    case -5:
        if (bits & 4u) {
            markDigraph();
            bits &= ~4u;
            if (!(bits & 2u))
                bits &= ~1u;
        }
        break;
    default:
        return GRConstraint::setConstrained(value);
    }
    flags(bits);
    return static_cast<int>(bits);
}
