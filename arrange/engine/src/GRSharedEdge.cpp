#include "gr/GRSharedEdge.h"
#include "gr/GRCopy.h"

#include "gr/GRSharedPathDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/framework/GRStyleEdge.h"
#include "gr/framework/GRStylePathDigraph.h"

GRSharedEdge::GRSharedEdge(GRObject* subject)
    : GRSharedView(subject)
{
}

GRSharedEdge::GRSharedEdge(const GRSharedEdge& other)
    : GRSharedView(nullptr)
{
    GRSharedEdgememberCopy(other);
}

GRSharedEdge& GRSharedEdge::operator=(const GRSharedEdge& other)
{
    GRSharedEdgememberCopy(other);
    return *this;
}

GRSharedEdge::~GRSharedEdge() = default;

void GRSharedEdge::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRSharedEdge::GRSharedEdgememberCopy(const GRSharedEdge& other)
{
    GRSharedView::operator=(other);
}

GRStyleView* GRSharedEdge::newStyleView(int style)
{
    return newStyleEdge(this, style);
}

GRSharedPathDigraph::GRSharedPathDigraph(GRObject* subject)
    : GRSharedBDigraph(subject)
{
}

GRSharedPathDigraph::GRSharedPathDigraph(const GRSharedPathDigraph& other)
    : GRSharedBDigraph(nullptr)
{
    GRSharedPathDigraphmemberCopy(other);
}

GRSharedPathDigraph& GRSharedPathDigraph::operator=(const GRSharedPathDigraph& other)
{
    GRSharedPathDigraphmemberCopy(other);
    return *this;
}

GRSharedPathDigraph::~GRSharedPathDigraph() = default;

void GRSharedPathDigraph::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRSharedPathDigraph::GRSharedPathDigraphmemberCopy(const GRSharedPathDigraph& other)
{
    GRSharedBDigraph::operator=(other);
}

GRStyleView* GRSharedPathDigraph::newStyleView(int style)
{
    return newStylePathDigraph(this, style);
}
