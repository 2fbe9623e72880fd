#include "gr/GRView.h"

#include "gr/GRSubjectView.h"

#include <cstring>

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

GRView& GRView::operator=(GRView& other)
{
    GRViewmemberCopy(other);
    return *this;
}

GRView::~GRView()
{
    delete subjectView_;
    delete sharedView_;
}

void GRView::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRView*>(other);
}

void GRView::GRViewinit(GRDigraph* digraph)
{
    flags_ = 0;
    visible(1);
    digraph_ = digraph;
    parent_ = nullptr;
    userField_ = nullptr;
    iUserField_ = nullptr;
    subjectView_ = nullptr;
    sharedView_ = nullptr;
}

void GRView::GRViewmemberCopy(GRView& other)
{
    if (&other == this)
        return;
    name_ = other.name_;
    if (name_.pString() && *name_.pString())
        name_.prepend("Copy Of ");
    userField_ = other.userField_;
    iUserField_ = other.iUserField_;
    visible(other.isVisible());
    if (sharedView_ && other.sharedView_)
        sharedView_->vCopy(other.sharedView_);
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

// Navigators come with the navigation manager of nested digraphs; until a view
// is given one it has none.
GRFromNavigator* GRView::pFromNavigator()
{
    return nullptr;
}

GRBDigraph* GRView::pParentBDigraph()
{
    return parent_;
}

GRDigraph* GRView::setpDigraph(GRDigraph* digraph)
{
    return digraph_ = digraph;
}

GRSharedView* GRView::newSharedView(GRView*)
{
    return nullptr;
}

// Relationships are held by from-navigators, which views get from the
// navigation manager of nested digraphs; a view without one has none to copy.
void GRView::shallowCopyNavigationRelationships(GRView*)
{
}

void GRView::pSharedView(GRObject* shared)
{
    if (shared == sharedView_)
        return;
    delete sharedView_;
    sharedView_ = shared;
}
