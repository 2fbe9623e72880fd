/*
 * Keeps a digraph's expert settings; copying carries over settings_ alone, not the tie to a
 * digraph.
 */
#include "gr/GRExpert.h"

#include "gr/GRCopy.h"

GRExpert::GRExpert(GRDigraph* digraph)
    : GRUpdateOwner(digraph)
{
}

GR_COPY_DEFINE(GRExpert, GRUpdateOwner(nullptr));

GRExpert::~GRExpert() = default;

void GRExpert::GRExpertmemberCopy(const GRExpert& other)
{
    if (&other == this)
        return;
    settings_ = other.settings_;
}
