#pragma once

#include "gr/GRDList.h"

// Records copy dependence: an object copied from a copy-dependent one depends on
// its source; the source lists its dependents and discards them when it goes.
class GRSubjectView : public GRObject {
public:
    explicit GRSubjectView(GRObject* object = nullptr);
    // When the other's object is copy-dependent, this object becomes its dependent.
    GR_COPY_PROTOCOL_FROM(GRSubjectView, GRSubjectView&);
    // Leaves the object it depends on and discards its own dependents.
    ~GRSubjectView() override;

    GRObject* pObject() const { return object_; }
    GRDList* pDependentObjectDList() { return &dependents_; }
    GRObject* pDependentOnObject() const { return dependentOn_; }
    GRObject* pDependentOnObject(GRObject* object);

    // Makes the object a dependent of this subject view's object.
    void attachViewToSubject(GRObject* object);
    void detachViewFromSubject(GRObject* object);

private:
    GRObject* object_;
    GRObject* dependentOn_ = nullptr;
    GRDList dependents_;
    // Where this object is listed among its source's dependents, so that leaving
    // the source takes constant time.
    GRSubjectView* listedIn_ = nullptr;
    GRDListOb* listedCell_ = nullptr;
};
