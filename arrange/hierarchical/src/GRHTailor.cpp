/*
 * Holds the settings of the layered style, its expert options and the constraints that tie nodes
 * or levels to a direction. The tailor's setters refuse values out of range and return the value
 * in force, so a caller learns from the result whether a change was taken. Constraints are bit
 * flags, and changing one marks the digraph.
 */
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

GR_COPY_DEFINE(GRHTailor, GRTailor(nullptr));

GRHTailor::~GRHTailor() = default;

void GRHTailor::GRHTailormemberCopy(const GRHTailor& other)
{
    if (&other == this)
        return;
    GRTailor::operator=(other);
    settings_ = other.settings_;
    hlevelFramePercent_ = other.hlevelFramePercent_;
    hnodeFramePercent_ = other.hnodeFramePercent_;
}

void GRHTailor::init()
{
    GRDigraph* digraph = pDigraph();
    // Filling in defaults should not request a new layout, so recalculation is switched off
    // meanwhile. The earlier setting is put back at the end, which keeps a caller's own switch-off
    // in force.
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    settings_ = Settings();
    hlevelFramePercent_.framePercent(60);
    hnodeFramePercent_.framePercent(60);
    if (digraph)
        digraph->disableNeedsRecalculation(disabled);
}

int GRHTailor::hlevelOrientation(int orientation)
{
    if (orientation != GR_TOP_TO_BOTTOM && orientation != GR_BOTTOM_TO_TOP && orientation != GR_LEFT_TO_RIGHT
        && orientation != GR_RIGHT_TO_LEFT)
        return settings_.hlevelOrientation;
    return assignWithUpdate(settings_.hlevelOrientation, orientation);
}

int GRHTailor::hlevelJustification(int justification)
{
    // The range test relies on the justification constants lying in one unbroken run from centre
    // to bottom.
    if (justification < GR_CENTER_JUSTIFIED || justification > GR_BOTTOM_JUSTIFIED)
        return settings_.hlevelJustification;
    return assignWithUpdate(settings_.hlevelJustification, justification);
}

int GRHTailor::minimumSlopePercent(int percent)
{
    // The unsigned cast turns a negative percentage into a huge number, so one comparison enforces
    // 0 to 300. An unchanged value returns early without an update.
    if (percent == settings_.minimumSlopePercent || static_cast<unsigned>(percent) > 300u)
        return settings_.minimumSlopePercent;
    return assignWithUpdate(settings_.minimumSlopePercent, percent);
}

GRHExpert::GRHExpert(GRDigraph* digraph)
    : GRExpert(digraph)
{
}

GR_COPY_DEFINE(GRHExpert, GRExpert(nullptr));

GRHExpert::~GRHExpert() = default;

void GRHExpert::GRHExpertmemberCopy(const GRHExpert& other)
{
    if (&other == this)
        return;
    GRExpert::operator=(other);
    settings_ = other.settings_;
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
    // Bits 2 and 4 are the two layered constraints, and bit 1 is set along with either. A negative
    // value is the complement of the bit to clear: -3 is ~2 and -5 is ~4. From 7, -3 leaves 5, and
    // -5 then leaves 0. The digraph is marked only if bit 2 or 4 really changes; other values go
    // to the base class.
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
            // Bit 1 may go only when the other constraint is clear too.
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
            // The same rule seen from bit 4: bit 1 stays while bit 2 is set.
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
