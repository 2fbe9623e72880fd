/*
 * Forms the common base of views on a digraph: name, visibility, user fields, and the navigator,
 * subject and shared views it owns. The navigator and subject view are created on first request.
 * All views naming the same digraph are chained in a list that starts in the digraph, so
 * forgetDigraph can make them let go of it.
 */
#include "gr/GRView.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNavigator.h"
#include "gr/GRSubjectView.h"

GRView::GRView(GRDigraph* digraph)
{
    GRViewinit(digraph);
}

GRView::GRView(GRView& other)
    : GRObject()
{
    GRViewinit(nullptr);
    GRViewmemberCopy(other);
}

GR_ASSIGN_DEFINE_FROM(GRView, GRView&);

GRView::~GRView()
{
    deleteFromNavigator();
    // This detaches the view from its source and discards the objects that depend on it.
    delete subjectView_;
    sharedView_.reset();
    // Without this the digraph's list would keep a pointer to a destroyed view.
    nameDigraph(nullptr);
}

void GRView::GRViewinit(GRDigraph* digraph)
{
    flags_ = 0;
    visible(1);
    nameDigraph(digraph);
    parent_ = nullptr;
    userField_ = nullptr;
    iUserField_ = nullptr;
    fromNavigator_ = nullptr;
    subjectView_ = nullptr;
    sharedView_ = nullptr;
}

void GRView::GRViewmemberCopy(GRView& other)
{
    if (&other == this)
        return;
    name_ = other.name_;
    // An empty or missing name gets no prefix.
    if (name_.pString() && *name_.pString())
        name_.prepend("Copy Of ");
    userField_ = other.userField_;
    iUserField_ = other.iUserField_;
    visible(other.isVisible());
    // Contents are copied only when both sides have a shared view; none is created or passed on.
    // The assignment after it may list this view as a dependent of the other, which is why the
    // source is not const.
    if (sharedView_ && other.sharedView_)
        sharedView_->vCopy(other.sharedView_.get());
    *pSubjectView() = *other.pSubjectView();
}

GRSubjectView* GRView::pSubjectView()
{
    if (!subjectView_)
        subjectView_ = new GRSubjectView(this);
    return subjectView_;
}

GRDigraph* GRView::pDigraph()
{
    return digraph_;
}

int GRView::visible(int on)
{
    flag(kVisible, on != 0);
    return isVisible();
}

int GRView::isVisible() const
{
    return flag(kVisible) ? 1 : 0;
}

GRNavigator* GRView::pNavigator()
{
    return pFromNavigator();
}

int GRView::isCopyDependent()
{
    return digraph_ ? digraph_->isCopyDependent() : 0;
}

GRFromNavigator* GRView::pFromNavigator()
{
    if (!fromNavigator_)
        fromNavigator_ = new GRFromNavigator(this);
    return fromNavigator_;
}

void GRView::deleteFromNavigator()
{
    // The field stays set while the navigator goes: its node reaches it
    // through this view to let go of it.
    delete fromNavigator_;
    fromNavigator_ = nullptr;
}

GRBDigraph* GRView::pParentBDigraph()
{
    return parent_;
}

GRDigraph* GRView::setpDigraph(GRDigraph* digraph)
{
    nameDigraph(digraph);
    return digraph_;
}

void GRView::nameDigraph(GRDigraph* digraph)
{
    if (digraph == digraph_)
        return;
    // The view is taken out of the old list without a search: its predecessor, or the digraph when
    // it is first, now points at its successor.
    if (digraph_) {
        (previousNaming_ ? previousNaming_->nextNaming_ : digraph_->namingViews_) = nextNaming_;
        if (nextNaming_)
            nextNaming_->previousNaming_ = previousNaming_;
        previousNaming_ = nextNaming_ = nullptr;
    }
    digraph_ = digraph;
    if (digraph) {
        // The view goes in at the head of the new list, so the digraph always points at the latest
        // one.
        nextNaming_ = digraph->namingViews_;
        if (nextNaming_)
            nextNaming_->previousNaming_ = this;
        digraph->namingViews_ = this;
    }
}

void GRView::forgetDigraph(GRDigraph* digraph)
{
    // Each call unlinks the current head, which moves the list on until it is empty.
    while (GRView* view = digraph->namingViews_)
        view->nameDigraph(nullptr);
}

GRSharedView* GRView::newSharedView(GRView*)
{
    return nullptr;
}

void GRView::shallowCopyNavigationRelationships(GRView* other)
{
    GRFromNavigator* navigator = other ? other->pQueryFromNavigator() : nullptr;
    if (!navigator || !navigator->hasNavigateToDigraphs())
        return;
    // A view of a digraph without a manager cannot navigate anywhere.
    GRDigraph* digraph = pLiveDigraph();
    GRNavigationMgr* manager = digraph ? digraph->pNavigationMgr() : nullptr;
    if (!manager)
        return;
    GRDList digraphs;
    navigator->buildNavigateToDigraphDList(&digraphs);
    for (GRDigraph* target : GRDListObjects<GRDigraph>(digraphs))
        manager->addNavigationRelationship(this, target);
}

void GRView::pSharedView(GRObject* shared)
{
    // Resetting to the pointer already held would delete the object and keep a dangling pointer.
    // Any other object is taken into ownership and the former one is released.
    if (shared == sharedView_.get())
        return;
    sharedView_.reset(shared);
}
