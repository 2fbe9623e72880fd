#pragma once

#include "gr/GRObject.h"
#include "gr/GRSharedView.h"

// What one layout style attaches to one core object. A style view belongs to
// the shared view that made it; its subject is that shared view's subject.
class GRStyleView : public GRObject {
public:
    explicit GRStyleView(GRSharedView* sharedView);
    // A copy belongs to no shared view; copying copies nothing of its own.
    GR_COPY_PROTOCOL(GRStyleView);
    ~GRStyleView() override;

    GRSharedView* pSharedView() const { return sharedView_; }
    GRObject* pSubject() const { return subject_; }

private:
    GRSharedView* sharedView_ = nullptr;
    // The shared view's subject, which never changes: the sweeps go from a
    // view to its node for every edge they follow.
    GRObject* subject_ = nullptr;
};
