#include "gr/orthogonal/GROExpert.h"
#include "gr/GRCopy.h"

GROExpert::GROExpert(GRDigraph* digraph)
    : GRExpert(digraph)
{
}

GROExpert::GROExpert(const GROExpert& other)
    : GRExpert(other)
{
    GROExpertmemberCopy(other);
}

GROExpert& GROExpert::operator=(const GROExpert& other)
{
    GRExpert::operator=(other);
    GROExpertmemberCopy(other);
    return *this;
}

GROExpert::~GROExpert() = default;

void GROExpert::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GROExpert::GROExpertmemberCopy(const GROExpert& other)
{
    if (&other == this)
        return;
    settings_ = other.settings_;
}
