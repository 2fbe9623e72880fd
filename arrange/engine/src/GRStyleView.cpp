/*
 * Keeps a shared view together with the subject it reports at construction, null when no view is
 * given.
 */
#include "gr/GRStyleView.h"

#include "gr/GRCopy.h"
#include "gr/GRSharedView.h"

GRStyleView::GRStyleView(GRSharedView* sharedView)
    : sharedView_(sharedView)
    , subject_(sharedView ? sharedView->pSubject() : nullptr)
{
}

GR_COPY_DEFINE(GRStyleView, GRObject());

GRStyleView::~GRStyleView() = default;

void GRStyleView::GRStyleViewmemberCopy(const GRStyleView&)
{
}
