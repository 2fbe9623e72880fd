/*
 * Owns one view per layout style for a subject, in styleViews_ indexed by style number. Subclasses
 * supply the views by overriding newStyleView(), and copying goes slot by slot through each view's
 * vCopy().
 */
#include "gr/GRSharedView.h"

#include "gr/GRCopy.h"
#include "gr/GRStyleView.h"

GRSharedView::GRSharedView(GRObject* subject)
    : subject_(subject)
{
}

GR_COPY_DEFINE(GRSharedView, GRObject());

GRSharedView::~GRSharedView()
{
    // The derived part is already destroyed here, so a view's destructor must not reach into it.
    for (GRStyleView*& view : styleViews_) {
        delete view;
        view = nullptr;
    }
}

void GRSharedView::GRSharedViewmemberCopy(const GRSharedView& other)
{
    if (&other == this)
        return;
    for (int style = 0; style < styleCount; ++style) {
        GRStyleView* source = other.styleViews_[style];
        if (!source)
            continue;
        if (GRStyleView* own = pStyleView(style))
            own->vCopy(source);
    }
}

GRStyleView* GRSharedView::newStyleView(int)
{
    return nullptr;
}

GRStyleView* GRSharedView::makeStyleView(int style)
{
    // The slot must be empty, since a view already there would be overwritten and not deleted.
    return styleViews_[std::size_t(style)] = newStyleView(style);
}

GRSharedBDigraph::GRSharedBDigraph(GRObject* subject)
    : GRSharedView(subject)
{
}

GR_COPY_DEFINE(GRSharedBDigraph, GRSharedView(nullptr));

GRSharedBDigraph::~GRSharedBDigraph() = default;

void GRSharedBDigraph::GRSharedBDigraphmemberCopy(const GRSharedBDigraph& other)
{
    GRSharedView::operator=(other);
}
