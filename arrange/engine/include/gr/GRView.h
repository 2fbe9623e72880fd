#pragma once

#include "gr/GRText.h"

#include <cstdint>
#include <memory>

class GRBDigraph;
class GRDigraph;
class GRFromNavigator;
class GRNavigator;
class GRSharedView;
class GRSubjectView;

// Common base of the elements of a digraph (nodes and edges): name, visibility,
// owning digraph, two fields for outside data, the per-style shared view and,
// made on demand, the from-navigator and the subject view.
class GRView : public GRObject {
public:
    explicit GRView(GRDigraph* digraph = nullptr);
    // Built as a view of no digraph, then member-copied.
    // Copies name (as "Copy Of " the other's), outside fields, visibility, the
    // shared view's style data and copy dependence; digraph links are not copied.
    GR_COPY_PROTOCOL_FROM(GRView, GRView&);
    ~GRView() override;

    GRSubjectView* pSubjectView() override;
    GRNavigator* pNavigator() override;
    // The answer of the view's digraph, from construction on; 0 without one.
    int isCopyDependent() override;

    virtual GRDigraph* pDigraph();
    virtual int visible(int on);
    virtual int isVisible() const;
    // Made on first use.
    virtual GRFromNavigator* pFromNavigator();
    virtual GRBDigraph* pParentBDigraph();
    virtual GRDigraph* setpDigraph(GRDigraph* digraph);
    // The base makes none; nodes and edges make theirs.
    virtual GRSharedView* newSharedView(GRView* view);
    // The other's navigate-to digraphs become this view's too, through the
    // navigation manager of the digraph that holds this view.
    virtual void shallowCopyNavigationRelationships(GRView* other);

    GRFromNavigator* pQueryFromNavigator() const { return fromNavigator_; }
    // Every view whose digraph field names the digraph lets go of it: the
    // digraph is going, and a view that left it may outlive it.
    static void forgetDigraph(GRDigraph* digraph);
    // The digraph, while a digraph (or a path digraph of it) holds the view. A
    // view that left its digraph still names it, so nesting asks this.
    GRDigraph* pLiveDigraph() { return parent_ ? pDigraph() : nullptr; }

    // Set by the basic digraph whose lists hold the element.
    GRBDigraph* setpParentBDigraph(GRBDigraph* parent) { return parent_ = parent; }

    void* pUserField() const { return userField_; }
    void* pUserField(void* value) { return userField_ = value; }
    void* pIUserField() const { return iUserField_; }
    void* pIUserField(void* value) { return iUserField_ = value; }

    GRText* pNameText() { return &name_; }

    // The shared view is a GRSharedView, owned. It is held through its root, so
    // this header needs no definition of it: the accessors are instantiated
    // where the shared view's class is known.
    template <class Shared = GRSharedView> Shared* pSharedView() const
    {
        return static_cast<Shared*>(sharedView_.get());
    }
    // Stores a new shared view; the one held before is deleted.
    void pSharedView(GRObject* shared);

protected:
    static constexpr std::uint32_t kVisible = 1u << 0;

    // Discards the view's navigation relationships; nodes and edges do it first
    // thing in their destructors, while they are still whole.
    void deleteFromNavigator();

    bool flag(std::uint32_t mask) const { return (flags_ & mask) != 0; }
    void flag(std::uint32_t mask, bool on) { flags_ = on ? flags_ | mask : flags_ & ~mask; }

private:
    void GRViewinit(GRDigraph* digraph);
    // Stores the digraph field, moving the view from the old digraph's list
    // of naming views to the new one's.
    void nameDigraph(GRDigraph* digraph);

    std::uint32_t flags_ = 0;
    std::unique_ptr<GRObject> sharedView_;
    GRText name_;
    GRDigraph* digraph_ = nullptr;
    // Neighbours in the digraph's list of the views that name it.
    GRView* previousNaming_ = nullptr;
    GRView* nextNaming_ = nullptr;
    GRBDigraph* parent_ = nullptr;
    void* userField_ = nullptr;
    void* iUserField_ = nullptr;
    GRFromNavigator* fromNavigator_ = nullptr;
    GRSubjectView* subjectView_ = nullptr;
};
