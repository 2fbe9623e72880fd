#include "gr/GRStyleView.h"
#include "gr/GRCopy.h"

#include "gr/GRSharedView.h"

GRStyleView::GRStyleView(GRSharedView* sharedView)
    : sharedView_(sharedView)
{
}

GRStyleView::GRStyleView(const GRStyleView& other)
    : GRObject()
{
    GRStyleViewmemberCopy(other);
}

GRStyleView& GRStyleView::operator=(const GRStyleView& other)
{
    GRStyleViewmemberCopy(other);
    return *this;
}

GRStyleView::~GRStyleView() = default;

void GRStyleView::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRStyleView::GRStyleViewmemberCopy(const GRStyleView&)
{
}
