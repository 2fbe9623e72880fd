/*
 * Holds a word of constraint flags for a digraph and asks for recalculation when the flags are set
 * or copied.
 */
#include "gr/GRConstraint.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"

GRConstraint::GRConstraint(GRDigraph* digraph)
    : GRUpdateOwner(digraph)
{
}

GR_COPY_DEFINE(GRConstraint, GRUpdateOwner(nullptr));

GRConstraint::~GRConstraint() = default;

void GRConstraint::GRConstraintmemberCopy(const GRConstraint& other)
{
    if (&other == this)
        return;
    flags_ = other.flags_;
    markDigraph();
}

void GRConstraint::markDigraph()
{
    if (GRDigraph* digraph = pDigraph())
        digraph->needsRecalculation(1);
}

int GRConstraint::unconstrained() const
{
    return flags_ == 0;
}

int GRConstraint::constrained() const
{
    return flags_ != 0;
}

// Changes only the lowest bit: flags 6 become 7 for value 1 and 6 again for 0, which still counts
// as constrained. Other values change nothing and do not mark the digraph.
int GRConstraint::setConstrained(int value)
{
    if (value != 0 && value != 1)
        return static_cast<int>(flags_);
    markDigraph();
    flags_ = value ? flags_ | 1u : flags_ & ~1u;
    return static_cast<int>(flags_);
}
