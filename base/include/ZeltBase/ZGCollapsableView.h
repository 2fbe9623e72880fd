#pragma once

#include <pf/View.h>
#include <pf/Weak.h>

namespace pf {
class Button;
}

// A view holding a content view that can be collapsed away: collapsing shrinks the view to nothing
// along one edge and lets a neighbouring view grow into the space; expanding gives it back. The
// edge follows the view's own autoresizing mask, tested in this order: a flexible bottom margin
// (the view sits above the neighbour), a flexible right margin (left of it), a flexible left margin
// (right of it), a flexible top margin (below it). With none of these the frames stay as they are.
class ZGCollapsableView : public pf::View {
public:
    static pf::Ref<ZGCollapsableView> make(const pf::Rect& frame);

    PF_CLASS();

    pf::View* contentView() const { return m_contentView.get(); }
    // Installs the view, in place of the previous content, filling the collapsible view.
    void setContentView(pf::View*);
    pf::View* neighborView() const { return m_neighborView.get(); }
    // Unless collapsed, also places the collapsible view against the neighbour.
    void setNeighborView(pf::View*);

    pf::Button* checkBox() const;
    // The switch that collapses and expands: it targets the view with "toggleCollapsed:" and shows 1
    // while collapsed.
    void setCheckBox(pf::Button*);

    // The content view's size when it was first installed; (0, 0) until then.
    pf::Size origSize() const { return m_origSize; }

    // Whether there is a content view and it is not shown.
    bool isCollapsed() const;
    void setIsCollapsed(bool);
    // Flips the state; marks what changed for display.
    void toggleCollapsed(pf::Object* sender);
    // Places the view against the neighbour's frame on the side its mask gives.
    void tile();

protected:
    ZGCollapsableView() = default;
    explicit ZGCollapsableView(const pf::Rect& frame)
        : View(frame)
    {
    }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    void installContentView();
    void collapse();
    void expand();
    void updateCheckBox();

    pf::Ref<pf::View> m_contentView;
    pf::Weak<pf::View> m_neighborView;
    pf::Weak<pf::Button> m_checkBox;
    pf::Size m_origSize;
};
