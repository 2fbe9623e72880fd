#include "gr/GRSharedView.h"
#include "gr/GRCopy.h"

#include "gr/GRStyleView.h"

GRSharedView::GRSharedView(GRObject* subject)
    : subject_(subject)
{
}

GRSharedView::GRSharedView(const GRSharedView& other)
    : GRObject()
{
    GRSharedViewmemberCopy(other);
}

GRSharedView& GRSharedView::operator=(const GRSharedView& other)
{
    GRSharedViewmemberCopy(other);
    return *this;
}

GRSharedView::~GRSharedView()
{
    for (GRStyleView*& view : styleViews_) {
        delete view;
        view = nullptr;
    }
}

void GRSharedView::vCopy(GRObject* other)
{
    assignFrom(*this, other);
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
    return styleViews_[std::size_t(style)] = newStyleView(style);
}

GRSharedBDigraph::GRSharedBDigraph(GRObject* subject)
    : GRSharedView(subject)
{
}

GRSharedBDigraph::GRSharedBDigraph(const GRSharedBDigraph& other)
    : GRSharedView(nullptr)
{
    GRSharedBDigraphmemberCopy(other);
}

GRSharedBDigraph& GRSharedBDigraph::operator=(const GRSharedBDigraph& other)
{
    GRSharedBDigraphmemberCopy(other);
    return *this;
}

GRSharedBDigraph::~GRSharedBDigraph() = default;

void GRSharedBDigraph::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRSharedBDigraph::GRSharedBDigraphmemberCopy(const GRSharedBDigraph& other)
{
    GRSharedView::operator=(other);
}
