/*
 * Gives expert settings their copying: the base part first, then the settings block, with
 * self-assignment leaving everything untouched.
 */
#include "gr/orthogonal/GROExpert.h"

#include "gr/GRCopy.h"

GROExpert::GROExpert(GRDigraph* digraph)
    : GRExpert(digraph)
{
}

GR_COPY_DEFINE(GROExpert, GRExpert(nullptr));

GROExpert::~GROExpert() = default;

void GROExpert::GROExpertmemberCopy(const GROExpert& other)
{
    if (&other == this)
        return;
    GRExpert::operator=(other);
    settings_ = other.settings_;
}
