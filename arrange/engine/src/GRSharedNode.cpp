/*
 * Holds what a node's style views have in common: an optional original size, two bin-pack managers
 * and, through the base class, the views themselves. The size lives in originalRect_, which is
 * created by the first setter call and whose absence means 40 by 40. Work over the styles goes
 * through pQueryStyleView() and passes over styles that have no view.
 */
#include "gr/GRSharedNode.h"

#include "gr/GRConstraint.h"
#include "gr/GRCopy.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"
#include "gr/GRStyleRegistry.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/framework/GRStyleNode.h"

GRSharedNode::GRSharedNode(GRObject* subject)
    : GRSharedView(subject)
{
}

GR_COPY_DEFINE(GRSharedNode, GRSharedView(nullptr));

GRSharedNode::~GRSharedNode()
{
    // A run frees the managers and clears them here; a node deleted in the
    // middle of one still holds its own.
    delete inEdgeBinPack_;
    delete outEdgeBinPack_;
    delete originalRect_;
    originalRect_ = nullptr;
}

void GRSharedNode::GRSharedNodememberCopy(const GRSharedNode& other)
{
    if (&other == this)
        return;
    GRSharedView::operator=(other);
    if (other.originalRect_) {
        originalWidth(other.originalRect_->width());
        originalHeight(other.originalRect_->height());
    } else {
        // The source has no recorded size, so an old one here must go or this node would not fall
        // back to 40.
        removeOriginalRect();
    }
}

GRStyleView* GRSharedNode::newStyleView(int style)
{
    return newStyleNode(this, style);
}

// Counts this object plus its existing style views; the original rectangle and the managers are
// not added.
long GRSharedNode::sizeOf()
{
    long size = long(sizeof(GRSharedNode));
    for (int style = 0; style < styleCount; ++style) {
        if (!IsLayoutStyleInstalled(style))
            continue;
        if (auto* view = static_cast<GRStyleNode*>(pQueryStyleView(style)))
            size += view->sizeOf();
    }
    return size;
}

long GRSharedNode::originalWidth() const
{
    return originalRect_ ? originalRect_->width() : 40;
}

long GRSharedNode::originalHeight() const
{
    return originalRect_ ? originalRect_->height() : 40;
}

long GRSharedNode::originalWidth(long width)
{
    // Once the rectangle exists both getters read it, so setting the width alone also ends the
    // default of 40 for the height.
    if (!originalRect_)
        originalRect_ = new GRRect;
    return originalRect_->width(width);
}

long GRSharedNode::originalHeight(long height)
{
    if (!originalRect_)
        originalRect_ = new GRRect;
    return originalRect_->height(height);
}

void GRSharedNode::removeOriginalRect()
{
    delete originalRect_;
    originalRect_ = nullptr;
}

void GRSharedNode::setpDigraphOfConstraints()
{
    auto* node = static_cast<GRNode*>(pSubject());
    if (!node)
        return;
    for (int style = 0; style < styleCount; ++style) {
        if (!IsLayoutStyleInstalled(style))
            continue;
        auto* view = static_cast<GRStyleNode*>(pQueryStyleView(style));
        // A constraint holds its own digraph pointer, so it has to be set again when the node's
        // digraph changes.
        if (view && view->pQueryConstraint())
            view->pQueryConstraint()->pDigraph(node->pDigraph());
    }
}
