/*
 * A view that can fold away its content and give the room to a neighbour, then take it back. The
 * autoresizing mask tells which side of the neighbour it is on, and that side decides which edges
 * move. There is no separate collapsed flag: the view counts as collapsed while its content is
 * detached from it. The check box calls toggleCollapsed(), which goes through setIsCollapsed() to
 * collapse() or to expand() and tile(), and the box is then brought in line with the result.
 */
#include <ZeltBase/ZGCollapsableView.h>
#include <pf/Button.h>
#include <pf/Class.h>

namespace {

enum class Side { None, Above, LeftOf, RightOf, Below };

// Where the collapsible view sits against its neighbour, from its autoresizing mask.
Side sideOf(unsigned mask)
{
    // The first match wins, so a mask with both MinYMargin and MaxXMargin gives Above.
    if (mask & pf::autoresize::MinYMargin)
        return Side::Above;
    if (mask & pf::autoresize::MaxXMargin)
        return Side::LeftOf;
    if (mask & pf::autoresize::MinXMargin)
        return Side::RightOf;
    if (mask & pf::autoresize::MaxYMargin)
        return Side::Below;
    return Side::None;
}

} // namespace

pf::Ref<ZGCollapsableView> ZGCollapsableView::make(const pf::Rect& frame)
{
    return pf::make<ZGCollapsableView>(frame);
}

pf::Class& ZGCollapsableView::classObject()
{
    // The class is defined on the first call only; later calls return the same object.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZGCollapsableView", &View::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZGCollapsableView>()); });
        c.addMethod("setContentView:", &ZGCollapsableView::setContentView);
        c.addMethod("setNeighborView:", &ZGCollapsableView::setNeighborView);
        c.addMethod("setCheckBox:", &ZGCollapsableView::setCheckBox);
        c.addMethod("toggleCollapsed:", &ZGCollapsableView::toggleCollapsed);
        return c;
    }();
    return defined;
}

void ZGCollapsableView::setContentView(pf::View* view)
{
    // Setting the same view again must do nothing, since it would otherwise be attached again and
    // so expand a collapsed view.
    if (view == m_contentView.get())
        return;
    if (m_contentView && m_contentView->superview() == this)
        m_contentView->removeFromSuperview();
    m_contentView = view;
    if (m_contentView)
        installContentView();
    updateCheckBox();
}

void ZGCollapsableView::installContentView()
{
    // Only the first content's size is recorded, and later installs leave it alone. It has to be
    // read before the next line changes the frame.
    if (m_origSize == pf::Size{})
        m_origSize = m_contentView->frame().size;
    m_contentView->setFrame({{0, 0}, frame().size});
    addSubview(*m_contentView);
    setAutoresizesSubviews(true);
}

void ZGCollapsableView::setNeighborView(pf::View* view)
{
    // A collapsed view is not moved now; setIsCollapsed() tiles it against the new neighbour once
    // it expands.
    m_neighborView = view;
    if (!isCollapsed())
        tile();
}

pf::Button* ZGCollapsableView::checkBox() const
{
    return m_checkBox.get();
}

void ZGCollapsableView::setCheckBox(pf::Button* button)
{
    m_checkBox = button;
    if (!button)
        return;
    button->setTarget(this);
    // This name must match the one registered in classObject().
    button->setAction(pf::Selector("toggleCollapsed:"));
    updateCheckBox();
}

void ZGCollapsableView::updateCheckBox()
{
    pf::Button* button = m_checkBox.get();
    int state = isCollapsed() ? 1 : 0;
    if (button && button->state() != state)
        button->setState(state);
}

bool ZGCollapsableView::isCollapsed() const
{
    // With no content the view counts as expanded, whatever its frame.
    return m_contentView && m_contentView->superview() != this;
}

void ZGCollapsableView::setIsCollapsed(bool flag)
{
    if (flag == isCollapsed())
        return;
    if (flag) {
        collapse();
    } else {
        expand();
        tile();
    }
    // This also runs when collapse() did nothing for lack of content, and so resets a box that the
    // user's click has already switched on.
    updateCheckBox();
}

void ZGCollapsableView::toggleCollapsed(pf::Object*)
{
    setIsCollapsed(!isCollapsed());
    if (!isCollapsed())
        setNeedsDisplay(true);
    if (pf::View* neighbor = m_neighborView.get())
        neighbor->setNeedsDisplay(true);
}

// Moves this view to touch its neighbour and matches the shared edge's length, leaving the
// neighbour alone. Placed Above a neighbour with y 0 and height 100, it goes to y 100 and takes
// the neighbour's width.
void ZGCollapsableView::tile()
{
    pf::View* neighbor = m_neighborView.get();
    if (!neighbor)
        return;
    const pf::Rect& n = neighbor->frame();
    pf::Rect own = frame();
    switch (sideOf(autoresizingMask())) {
    case Side::Above:
        own.origin = {n.origin.x, n.origin.y + n.size.height};
        own.size.width = n.size.width;
        break;
    case Side::LeftOf:
        own.origin = {n.origin.x - own.size.width, n.origin.y};
        own.size.height = n.size.height;
        break;
    case Side::RightOf:
        own.origin = {n.origin.x + n.size.width, n.origin.y};
        own.size.height = n.size.height;
        break;
    case Side::Below:
        own.origin = {n.origin.x, n.origin.y - own.size.height};
        own.size.width = n.size.width;
        break;
    case Side::None:
        return;
    }
    setFrame(own);
}

void ZGCollapsableView::collapse()
{
    // Without content there is nothing to hide, and a view shrunk with nothing hidden could never be
    // expanded again: nothing moves.
    if (!m_contentView)
        return;
    pf::Ref<pf::View> neighbor = m_neighborView.get();
    pf::Rect n = neighbor ? neighbor->frame() : pf::Rect{};
    pf::Rect own = frame();
    // The content is detached before this view shrinks, so its frame keeps the full size that
    // expand() reads back.
    m_contentView->removeFromSuperview();
    float w = own.size.width;
    float h = own.size.height;
    switch (sideOf(autoresizingMask())) {
    case Side::Above:
        // With this view at y 100, height 40, above a neighbour at y 0, height 100, this view ends
        // at y 140 with height 0 and the neighbour grows to 140.
        own.origin.y += h;
        own.size.height = 0;
        n.size.height += h;
        break;
    case Side::LeftOf:
        own.size.width = 0;
        n.origin.x -= w;
        n.size.width += w;
        break;
    case Side::RightOf:
        own.origin.x += w;
        own.size.width = 0;
        n.size.width += w;
        break;
    case Side::Below:
        own.size.height = 0;
        n.origin.y -= h;
        n.size.height += h;
        break;
    case Side::None:
        return;
    }
    if (neighbor)
        neighbor->setFrame(n);
    setFrame(own);
}

void ZGCollapsableView::expand()
{
    pf::Ref<pf::View> neighbor = m_neighborView.get();
    pf::Rect n = neighbor ? neighbor->frame() : pf::Rect{};
    pf::Rect own = frame();
    // The room to take back comes from the detached content, as this view's own frame has lost one
    // dimension. In the example in collapse(), 40 brings this view back to y 100 and the neighbour
    // to height 100.
    pf::Size content = m_contentView->frame().size;
    switch (sideOf(autoresizingMask())) {
    case Side::Above:
        own.origin.y -= content.height;
        own.size.height = content.height;
        n.size.height -= content.height;
        break;
    case Side::LeftOf:
        own.size.width = content.width;
        n.origin.x += content.width;
        n.size.width -= content.width;
        break;
    case Side::RightOf:
        own.origin.x -= content.width;
        own.size.width = content.width;
        n.size.width -= content.width;
        break;
    case Side::Below:
        own.size.height = content.height;
        n.origin.y += content.height;
        n.size.height -= content.height;
        break;
    case Side::None:
        break;
    }
    if (neighbor)
        neighbor->setFrame(n);
    setFrame(own);
    // This comes after setFrame(), because the content is fitted to the current frame of this
    // view.
    installContentView();
}
