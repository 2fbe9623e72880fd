/*
 * Records which objects depend on which other object because they were copied from it. Both sides
 * know the link: the source lists the dependent in dependents_, and the dependent's own subject
 * view remembers the source, the listing view and the cell. Attaching and detaching change both
 * sides together, and destroying a source discards everything still listed under it.
 */
#include "gr/GRSubjectView.h"

#include "gr/GRCopy.h"

GRSubjectView::GRSubjectView(GRObject* object)
    : object_(object)
{
}

GRSubjectView::GRSubjectView(GRSubjectView& other)
    : GRObject()
    , object_(nullptr)
{
    // object_ is still null here, so attachViewToSubject returns at once and a copy-constructed
    // view starts without any dependency.
    GRSubjectViewmemberCopy(other);
}

GR_ASSIGN_DEFINE_FROM(GRSubjectView, GRSubjectView&);

GRSubjectView::~GRSubjectView()
{
    if (dependentOn_) {
        if (GRSubjectView* source = dependentOn_->pSubjectView())
            source->detachViewFromSubject(object_);
    }
    // Each pass takes one cell off the list, which ends the loop. A dependent is detached before
    // it is discarded, so its links no longer point at this view by then.
    while (GRDListOb* first = dependents_.pFirstDListOb()) {
        GRObject* dependent = first->pObject();
        if (!dependent) {
            delete dependents_.removeFromDList(first);
            continue;
        }
        detachViewFromSubject(dependent);
        dependent->discardDependentObject();
    }
}

void GRSubjectView::GRSubjectViewmemberCopy(GRSubjectView& other)
{
    if (&other != this && other.object_ && other.object_->isCopyDependent())
        other.attachViewToSubject(object_);
}

GRObject* GRSubjectView::pDependentOnObject(GRObject* object)
{
    // Set by hand, the link no longer names a listing of ours.
    listedIn_ = nullptr;
    listedCell_ = nullptr;
    return dependentOn_ = object;
}

void GRSubjectView::attachViewToSubject(GRObject* object)
{
    if (!object)
        return;
    GRSubjectView* dependent = object->pSubjectView();
    if (dependent && dependent->listedIn_ == this)
        return;
    // An object depends on one object only; a second copy into it moves it,
    // so that the first source does not keep it listed and discard it later.
    if (dependent && dependent->listedIn_)
        dependent->listedIn_->detachViewFromSubject(object);
    GRDListOb* cell = dependents_.addIntoDList(dependents_.pLastDListOb(), object);
    if (dependent) {
        dependent->dependentOn_ = object_;
        dependent->listedIn_ = this;
        dependent->listedCell_ = cell;
    }
}

void GRSubjectView::detachViewFromSubject(GRObject* object)
{
    if (!object)
        return;
    GRSubjectView* dependent = object->pSubjectView();
    // The remembered cell saves a search, but counts only if this view made the listing; a link
    // set through pDependentOnObject has to be searched for.
    GRDListOb* cell = dependent && dependent->listedIn_ == this ? dependent->listedCell_
                                                                : dependents_.searchDList(object);
    if (!cell)
        return;
    delete dependents_.removeFromDList(cell);
    if (dependent) {
        dependent->dependentOn_ = nullptr;
        dependent->listedIn_ = nullptr;
        dependent->listedCell_ = nullptr;
    }
}
