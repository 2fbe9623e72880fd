/*
 * Keeps the tree of views and the geometry that follows from it. A superview holds references to
 * its subviews, while the pointers back to the superview and window are plain, so insertSubview
 * and removeFromSuperview have to keep both directions in step. m_subviews runs from back to
 * front, which is why hit testing and key equivalents walk it from the end. A size change in
 * setFrame passes down through the autoresizing methods, which call setFrame on the subviews in
 * turn. Bounds are computed from the frame, m_scale and m_boundsOrigin.
 */
#include "NamedMethods.h"

#include <algorithm>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/InterfaceLoader.h>
#include <pf/ScrollView.h>
#include <pf/View.h>
#include <pf/Window.h>

namespace pf {

Class& View::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define("View", &Responder::classObject(), [] { return Ref<Object>(make<View>()); });
        detail::addNamedMethod<View>(
            c, "setFrame:", [](View& view, Object* value) { view.setFrame(interface::rectValue(value)); });
        detail::addNamedMethod<View>(c, "setAutoresizingMask:", [](View& view, Object* value) {
            view.setAutoresizingMask(static_cast<unsigned>(interface::intValue(value)));
        });
        detail::addNamedMethod<View>(c, "setAutoresizesSubviews:", [](View& view, Object* value) {
            view.setAutoresizesSubviews(interface::boolValue(value));
        });
        detail::addNamedMethod<View>(c, "addSubview:", [](View& view, Object* value) {
            auto* subview = dynamic_cast<View*>(value);
            if (!subview)
                raise(InvalidArgumentException, "A subview must be a view, not %s",
                    value ? value->className() : std::string("nothing"));
            view.addSubview(*subview);
        });
        return c;
    }();
    return defined;
}

View::View() = default;

View::View(const Rect& frame)
    : m_frame(frame)
{
}

View::~View()
{
    // Subviews can outlive this view if something else holds a reference, so their pointers to it
    // are cleared before it goes.
    for (auto& subview : m_subviews) {
        subview->m_superview = nullptr;
        subview->setNextResponder(nullptr);
        subview->m_window = nullptr;
    }
}

// Hierarchy

void View::addSubview(View& view)
{
    addSubview(view, WindowOrderingMode::Above, nullptr);
}

void View::addSubview(View& view, WindowOrderingMode place, View* relativeTo)
{
    // Either case would close a loop in the tree, and walks up m_superview would not end.
    if (&view == this || isDescendantOf(view))
        raise(InvalidArgumentException, "A view cannot be a subview of itself or of its own subview");
    // Leaving the old superview drops its reference, which may have been the last.
    Ref<View> added{view};
    Ref<View> protect{*this};
    // Removal precedes the search so that the index fits the list without the view: moving A above
    // C in A, B, C leaves B, C, finds C at 1 and inserts at 2, giving B, C, A.
    added->removeFromSuperview();
    auto relative = std::find_if(
        m_subviews.begin(), m_subviews.end(), [&](const Ref<View>& v) { return v.get() == relativeTo; });
    // With relativeTo null or not found, Below puts the view at the back and other modes put it at
    // the front.
    std::size_t index;
    if (place == WindowOrderingMode::Below)
        index = relative == m_subviews.end() ? 0 : static_cast<std::size_t>(relative - m_subviews.begin());
    else
        index = relative == m_subviews.end() ? m_subviews.size()
                                             : static_cast<std::size_t>(relative - m_subviews.begin()) + 1;
    insertSubview(*added, index);
}

void View::insertSubview(View& view, std::size_t index)
{
    // The view must have no superview by now. These two calls run before the list changes, and the
    // index is clamped in case they shortened it.
    view.viewWillMoveToSuperview(this);
    view.setWindow(m_window);
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_subviews.size())),
        Ref<View>(view));
    view.m_superview = this;
    view.setNextResponder(this);
}

void View::removeFromSuperview()
{
    View* superview = m_superview;
    if (!superview)
        return;
    // Erasing the entry may release the last reference, and members are still written after it.
    Ref<View> protect{*this};
    viewWillMoveToSuperview(nullptr);
    setWindow(nullptr);
    std::erase_if(superview->m_subviews, [&](const Ref<View>& v) { return v.get() == this; });
    m_superview = nullptr;
    setNextResponder(nullptr);
}

void View::replaceSubview(View& old, View& replacement)
{
    if (old.m_superview != this || &old == &replacement)
        return;
    Ref<View> protect{*this};
    Ref<View> added{replacement};
    auto at = std::find_if(
        m_subviews.begin(), m_subviews.end(), [&](const Ref<View>& v) { return v.get() == &old; });
    std::size_t index = static_cast<std::size_t>(at - m_subviews.begin());
    // The index has to fit the list once both views are out. Replacing C with A in A, B, C finds C
    // at 2, lowers that to 1 because A stood before it, and inserts after B, giving B, A.
    if (added->m_superview == this) {
        auto other = std::find_if(m_subviews.begin(), m_subviews.end(),
            [&](const Ref<View>& v) { return v.get() == &replacement; });
        if (static_cast<std::size_t>(other - m_subviews.begin()) < index)
            --index;
    }
    old.removeFromSuperview();
    added->removeFromSuperview();
    insertSubview(*added, index);
}

bool View::isDescendantOf(const View& view) const
{
    // Starts at the view itself, so a view counts as its own descendant; displayIfNeeded relies on
    // that.
    for (const View* v = this; v; v = v->m_superview) {
        if (v == &view)
            return true;
    }
    return false;
}

View* View::viewWithTag(int tag)
{
    if (this->tag() == tag)
        return this;
    for (auto& subview : m_subviews) {
        if (View* found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::setWindow(Window* window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->viewWillLeaveWindow(*this);
    struct Move {
        static void to(View& view, Window* window)
        {
            // Called before m_window changes, so the view can still reach the window it is
            // leaving.
            view.viewWillMoveToWindow(window);
            view.m_window = window;
            for (auto& subview : view.m_subviews)
                to(*subview, window);
        }
    };
    Move::to(*this, window);
    // An area marked while there was no window was not reported, since markWindowNeedsDisplay does
    // nothing then, so the new window is told now.
    if (window && needsDisplay())
        markWindowNeedsDisplay();
}

// Geometry

void View::setFrame(const Rect& frame)
{
    Rect old = m_frame;
    // Stored before the resize passes down, because subviews read the new size through bounds().
    m_frame = frame;
    if (old.size != frame.size)
        frameSizeChanged(old.size);
    // A document that shrinks or moves under its clip view must not leave it showing past its edges.
    if (auto* clip = dynamic_cast<ClipView*>(m_superview);
        clip && clip->documentView() == this && !equalRects(old, frame))
        clip->scrollToPoint(clip->bounds().origin);
}

void View::setFrameOrigin(Point origin)
{
    setFrame({origin, m_frame.size});
}

void View::setFrameSize(Size size)
{
    setFrame({m_frame.origin, size});
}

void View::frameSizeChanged(Size oldSize)
{
    resizeSubviewsWithOldSize(oldSize);
}

Rect View::bounds() const
{
    // m_scale is frame units per bounds unit: a frame 200 wide at scale 2 has bounds 100 wide. It
    // must not be zero, so setBoundsSize and scaleUnitSquareToSize ignore sizes that are not above
    // zero.
    return {m_boundsOrigin, {m_frame.size.width / m_scale.width, m_frame.size.height / m_scale.height}};
}

void View::setBounds(const Rect& bounds)
{
    setBoundsOrigin(bounds.origin);
    setBoundsSize(bounds.size);
}

void View::setBoundsOrigin(Point origin)
{
    m_boundsOrigin = origin;
}

void View::setBoundsSize(Size size)
{
    // A bounds size says how the frame is scaled; with no frame or no size there is no scale to set.
    if (!(size.width > 0) || !(size.height > 0) || !(m_frame.size.width > 0) || !(m_frame.size.height > 0))
        return;
    m_scale = {m_frame.size.width / size.width, m_frame.size.height / size.height};
}

void View::scaleUnitSquareToSize(Size size)
{
    if (!(size.width > 0) || !(size.height > 0))
        return;
    m_scale = {m_scale.width * size.width, m_scale.height * size.height};
    // Dividing keeps the origin at the same spot: 10 units at scale 1 become 5 units at scale 2.
    m_boundsOrigin = {m_boundsOrigin.x / size.width, m_boundsOrigin.y / size.height};
}

void View::translateOriginToPoint(Point point)
{
    m_boundsOrigin = {m_boundsOrigin.x - point.x, m_boundsOrigin.y - point.y};
}

bool View::isRotatedOrScaledFromBase() const
{
    for (const View* v = this; v; v = v->m_superview) {
        if (v->m_scale.width != 1 || v->m_scale.height != 1)
            return true;
    }
    return false;
}

// Autoresizing

void View::resizeSubviewsWithOldSize(Size oldSize)
{
    if (!m_autoresizesSubviews)
        return;
    // A copy, because resizing may change the list; it also keeps the subviews alive during the
    // loop.
    auto subviews = m_subviews;
    for (auto& subview : subviews)
        subview->resizeWithOldSuperviewSize(oldSize);
}

void View::resizeWithOldSuperviewSize(Size oldSize)
{
    if (!m_superview || m_autoresizingMask == autoresize::NotSizable)
        return;
    // oldSize is a frame size, so it is divided by the superview's scale to compare with bounds.
    // At scale 2, a superview going from 100 to 160 wide changes by 30 in bounds; with MinXMargin
    // and WidthSizable set, origin and width gain 15 each.
    Size scale = m_superview->m_scale;
    Size newBounds = m_superview->bounds().size;
    Rect frame = m_frame;
    // Each flexible part of an axis takes an equal share of the change.
    auto follow = [](float& origin, float& length, float change, bool minFlexible, bool lengthFlexible,
                      bool maxFlexible) {
        int parts = int(minFlexible) + int(lengthFlexible) + int(maxFlexible);
        if (!parts || change == 0)
            return;
        float share = change / static_cast<float>(parts);
        if (minFlexible)
            origin += share;
        if (lengthFlexible)
            length = std::max(0.0f, length + share);
    };
    unsigned mask = m_autoresizingMask;
    follow(frame.origin.x, frame.size.width, newBounds.width - oldSize.width / scale.width,
        mask & autoresize::MinXMargin, mask & autoresize::WidthSizable, mask & autoresize::MaxXMargin);
    follow(frame.origin.y, frame.size.height, newBounds.height - oldSize.height / scale.height,
        mask & autoresize::MinYMargin, mask & autoresize::HeightSizable, mask & autoresize::MaxYMargin);
    setFrame(frame);
}

// Hit testing

View* View::hitTest(Point point)
{
    // The point is in the superview's coordinates, as m_frame is. A miss ends the search here, so
    // subview parts outside this frame are not hit.
    bool superFlipped = m_superview && m_superview->isFlipped();
    if (!pf::mouseInRect(point, m_frame, superFlipped))
        return nullptr;
    Point local = convertPoint(point, m_superview);
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        if (View* hit = (*it)->hitTest(local))
            return hit;
    }
    return this;
}

bool View::performKeyEquivalent(Event& event)
{
    // Copied since a handler may change the subviews while they are being asked.
    auto subviews = m_subviews;
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if ((*it)->performKeyEquivalent(event))
            return true;
    }
    return false;
}

bool View::mouseInRect(Point point, const Rect& rect) const
{
    return pf::mouseInRect(point, rect, isFlipped());
}

// Cursor rectangles

void View::addCursorRect(const Rect& rect, Cursor& cursor)
{
    // Converted to window coordinates at the time of the call; without a window the request is
    // dropped.
    if (m_window)
        m_window->addCursorRect(*this, convertRectToView(rect, nullptr), cursor);
}

void View::discardCursorRects()
{
    if (m_window)
        m_window->removeCursorRects(*this);
}

} // namespace pf
