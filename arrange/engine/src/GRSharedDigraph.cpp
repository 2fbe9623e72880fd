/*
 * Creates a digraph's per-style views through the style registry and keeps one hidden dummy node
 * for them to share.
 */
#include "gr/GRSharedDigraph.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRStyleRegistry.h"
#include "gr/framework/GRStyleDigraph.h"

GRSharedDigraph::GRSharedDigraph(GRObject* subject)
    : GRSharedBDigraph(subject)
{
}

GR_COPY_DEFINE(GRSharedDigraph, GRSharedBDigraph(nullptr));

GRSharedDigraph::~GRSharedDigraph() = default;

void GRSharedDigraph::GRSharedDigraphmemberCopy(const GRSharedDigraph& other)
{
    GRSharedBDigraph::operator=(other);
}

GRStyleView* GRSharedDigraph::newStyleView(int style)
{
    return newStyleDigraph(this, style);
}

GRNode* GRSharedDigraph::pDummyNode()
{
    // The node is made on first use from the subject digraph; without a subject the result is null
    // and the next call tries again.
    if (!dummyNode_) {
        auto* digraph = static_cast<GRDigraph*>(pSubject());
        dummyNode_.reset(digraph ? digraph->newNode() : nullptr);
        if (dummyNode_)
            dummyNode_->visible(0);
    }
    return dummyNode_.get();
}
