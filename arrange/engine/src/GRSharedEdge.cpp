/*
 * Connects edges and path digraphs to the style registry: each shared object asks it for the view
 * that matches a style number. The views themselves are held, copied and deleted by the
 * GRSharedView base.
 */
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

GR_COPY_DEFINE(GRSharedEdge, GRSharedView(nullptr));

GRSharedEdge::~GRSharedEdge() = default;

void GRSharedEdge::GRSharedEdgememberCopy(const GRSharedEdge& other)
{
    GRSharedView::operator=(other);
}

GRStyleView* GRSharedEdge::newStyleView(int style)
{
    // A style outside the registry's range gives null, which leaves the slot filled by
    // makeStyleView() empty.
    return newStyleEdge(this, style);
}

GRSharedPathDigraph::GRSharedPathDigraph(GRObject* subject)
    : GRSharedBDigraph(subject)
{
}

GR_COPY_DEFINE(GRSharedPathDigraph, GRSharedBDigraph(nullptr));

GRSharedPathDigraph::~GRSharedPathDigraph() = default;

void GRSharedPathDigraph::GRSharedPathDigraphmemberCopy(const GRSharedPathDigraph& other)
{
    GRSharedBDigraph::operator=(other);
}

GRStyleView* GRSharedPathDigraph::newStyleView(int style)
{
    return newStylePathDigraph(this, style);
}
