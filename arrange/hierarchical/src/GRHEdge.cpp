#include "gr/hierarchical/GRHEdge.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"

namespace {

void markDigraphOf(GREdge* edge)
{
    if (edge && edge->pDigraph())
        edge->pDigraph()->needsRecalculation(1);
}

} // namespace

GRHEdge::GRHEdge(GRSharedView* sharedView)
    : GRStyleEdge(sharedView)
{
}

GRHEdge::GRHEdge(const GRHEdge& other)
    : GRStyleEdge(other)
{
    GRHEdgememberCopy(other);
}

GRHEdge& GRHEdge::operator=(const GRHEdge& other)
{
    GRStyleEdge::operator=(other);
    GRHEdgememberCopy(other);
    return *this;
}

GRHEdge::~GRHEdge() = default;

void GRHEdge::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRHEdge*>(other);
}

void GRHEdge::GRHEdgememberCopy(const GRHEdge& other)
{
    if (&other == this)
        return;
    fromPortNumber_ = other.fromPortNumber_;
    toPortNumber_ = other.toPortNumber_;
    strength_ = other.strength_;
}

int GRHEdge::fromPortNumber(int port)
{
    if (port != fromPortNumber_) {
        fromPortNumber_ = port;
        markDigraphOf(pEdge());
    }
    return fromPortNumber_;
}

int GRHEdge::toPortNumber(int port)
{
    if (port != toPortNumber_) {
        toPortNumber_ = port;
        markDigraphOf(pEdge());
    }
    return toPortNumber_;
}

int GRHEdge::strength(int value)
{
    if (value != strength_) {
        strength_ = value;
        markDigraphOf(pEdge());
    }
    return strength_;
}
