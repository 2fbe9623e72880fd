/*
 * Draws views and tracks which parts need drawing. Marked areas gather in m_invalidRect, one
 * rectangle per view, until displayIfNeeded collects the marked views and passes their areas to
 * displayRect. That climbs to an ancestor able to cover the area, and displayRectIgnoringOpacity
 * draws from there down with drawTree, superviews before subviews, then clears marks and flushes
 * the window. The stack of focused views is shared by drawTree, lockFocus and unlockFocus, so
 * pushes and pops must nest.
 */
#include <cmath>
#include <pf/AffineTransform.h>
#include <pf/Exception.h>
#include <pf/GraphicsContext.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <vector>

namespace pf {

namespace {
struct Focused {
    View* view;
    // A counted reference, so unlockFocus can restore the context even if the view has left its
    // window.
    Ref<GraphicsContext> context;
};

std::vector<Focused>& focusStack()
{
    static std::vector<Focused> stack;
    return stack;
}

// Keeps a view focused, and the context's state saved, while it draws.
class DrawingScope {
public:
    DrawingScope(GraphicsContext& context, View& view)
        : m_context(context)
    {
        m_context.gsave();
        focusStack().push_back({&view, Ref<GraphicsContext>(context)});
    }
    // Undoing this in a destructor restores the stack and the context even when drawRect raises.
    ~DrawingScope()
    {
        focusStack().pop_back();
        m_context.grestore();
    }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    GraphicsContext& m_context;
};

// The rectangle grown to the whole pixels of the window it touches, in the view's coordinates.
Rect wholePixels(const View& view, const Rect& rect)
{
    Rect base = view.convertRectToView(rect, nullptr);
    // Conversions leave a little noise on edges that lie on whole pixels.
    double left = std::floor(double(base.origin.x) + 1e-4);
    // The margin stops noise from adding a pixel: a left edge of 9.99995 goes to 10 rather than 9,
    // and a right edge of 20.00005 to 20 rather than 21.
    double bottom = std::floor(double(base.origin.y) + 1e-4);
    double right = std::ceil(double(base.origin.x) + base.size.width - 1e-4);
    double top = std::ceil(double(base.origin.y) + base.size.height - 1e-4);
    return view.convertRect(
        makeRect(float(left), float(bottom), float(right - left), float(top - bottom)), nullptr);
}

} // namespace

View* View::focusView()
{
    return focusStack().empty() ? nullptr : focusStack().back().view;
}

bool View::canDraw() const
{
    return m_window != nullptr;
}

void View::markWindowNeedsDisplay()
{
    if (m_window)
        m_window->setViewsNeedDisplay(true);
}

void View::setNeedsDisplay(bool flag)
{
    if (flag)
        setNeedsDisplayInRect(bounds());
    else
        m_invalidRect = ZeroRect;
}

void View::setNeedsDisplayInRect(const Rect& rect)
{
    if (isEmptyRect(rect))
        return;
    // One rectangle has to cover all marks: 10 by 10 squares at 0,0 and 90,90 make a 100 by 100
    // area.
    m_invalidRect = unionRect(m_invalidRect, rect);
    markWindowNeedsDisplay();
}

void View::drawTree(
    GraphicsContext& context, const AffineTransform& base, const AffineTransform& toBase, const Rect& rect)
{
    {
        DrawingScope scope(context, *this);
        // The matrix is set before the clip because rect is in this view's coordinates. The scope
        // closes ahead of the subviews, so they do not inherit this clip.
        context.setmatrix(base.after(toBase));
        context.rectclip(rect);
        drawRect(rect);
    }
    auto subviews = m_subviews;
    for (auto& subview : subviews) {
        // A subview is drawn just where it lies inside rect; with nothing there, its whole subtree
        // is skipped.
        Rect inSubview = intersectionRect(subview->convertRect(rect, this), subview->bounds());
        if (isEmptyRect(inSubview))
            continue;
        subview->drawTree(context, base, toBase.after(subview->transformToSuperview()), inSubview);
    }
}

void View::clearNeedsDisplayIn(const Rect& area)
{
    // One rectangle cannot describe what is left after a partial draw, so it is dropped when the
    // area covers its visible part and otherwise kept whole.
    Rect pending = intersectionRect(m_invalidRect, visibleRect());
    if (isEmptyRect(pending) || containsRect(area, pending))
        m_invalidRect = ZeroRect;
    for (auto& subview : m_subviews) {
        Rect inSubview = intersectionRect(subview->convertRect(area, this), subview->bounds());
        if (!isEmptyRect(inSubview))
            subview->clearNeedsDisplayIn(inSubview);
    }
}

void View::display()
{
    displayRect(visibleRect());
}

void View::displayRect(const Rect& rect)
{
    // What lies behind a view that is not opaque is drawn first. The area grows to whole pixels,
    // drawn by a view that covers them all: a pixel an edge shares with what is behind would keep,
    // faintly, what was drawn there before.
    View* view = this;
    Rect area = wholePixels(*this, rect);
    // Stops at the root at the latest, where displayRectIgnoringOpacity fills in the window
    // background if the root is not opaque.
    while (view->m_superview && (!view->isOpaque() || !containsRect(view->visibleRect(), area))) {
        area = view->convertRectToView(area, view->m_superview);
        view = view->m_superview;
    }
    view->displayRectIgnoringOpacity(area);
}

void View::displayRectIgnoringOpacity(const Rect& rect)
{
    if (!canDraw())
        return;
    // Held because drawing code may release the view or its window.
    Ref<View> protect{*this};
    Ref<Window> window{*m_window};
    Rect area = intersectionRect(rect, visibleRect());
    if (isEmptyRect(area))
        return;
    GraphicsContext& context = window->graphicsContext();
    GraphicsContext::Focus focus(context);
    AffineTransform base = context.defaultmatrix();
    AffineTransform toBase = transformToBase();
    if (!m_superview && !isOpaque()) {
        context.gsave();
        context.setmatrix(base);
        context.setgray(window->backgroundGray());
        context.rectfill(convertRectToView(area, nullptr));
        context.grestore();
    }
    drawTree(context, base, toBase, area);
    clearNeedsDisplayIn(area);
    window->m_needsFlush = true;
    window->flushWindowIfNeeded();
}

void View::displayRectIgnoringOpacity(const Rect& rect, GraphicsContext& context)
{
    Ref<View> protect{*this};
    GraphicsContext::Focus focus(context);
    // The caller's matrix stands in for the window's, so no window is needed. In a flipped view, a
    // rectangle at y 10 with height 20 maps y to 30 - y, which sends its lower edge as shown, 30,
    // to 0.
    AffineTransform base = context.currentmatrix();
    // The rectangle's lower left corner as it shows lands on the origin, upright.
    AffineTransform place = isFlipped()
        ? AffineTransform{1, 0, 0, -1, -rect.origin.x, double(rect.origin.y) + rect.size.height}
        : AffineTransform::translation(-rect.origin.x, -rect.origin.y);
    context.gsave();
    drawTree(context, base, place, rect);
    context.grestore();
}

void View::displayIfNeeded()
{
    if (!canDraw())
        return;
    Ref<View> protect{*this};
    std::vector<Ref<View>> dirty;
    struct Collect {
        static void from(View& view, std::vector<Ref<View>>& dirty)
        {
            if (view.needsDisplay())
                dirty.emplace_back(view);
            for (auto& subview : view.m_subviews)
                from(*subview, dirty);
        }
    };
    Collect::from(*this, dirty);
    for (auto& view : dirty) {
        // Superviews come first in the list, and drawing one can clear its subviews' marks;
        // drawing can also take a view out of this tree.
        if (!view->needsDisplay() || !view->isDescendantOf(*this))
            continue;
        Rect area = intersectionRect(view->m_invalidRect, view->visibleRect());
        view->m_invalidRect = ZeroRect;
        if (!isEmptyRect(area))
            view->displayRect(area);
    }
}

void View::lockFocus()
{
    if (!m_window)
        raise(InternalInconsistencyException, "A %s that is not in a window cannot lock focus", className());
    GraphicsContext& context = m_window->graphicsContext();
    GraphicsContext::pushCurrent(context);
    context.gsave();
    context.setmatrix(context.defaultmatrix().after(transformToBase()));
    context.rectclip(visibleRect());
    focusStack().push_back({this, Ref<GraphicsContext>(context)});
    ++m_focusDepth;
}

void View::unlockFocus()
{
    // DrawingScope leaves m_focusDepth alone, so a view being drawn cannot give up that focus
    // unless it took a lock of its own.
    if (!m_focusDepth || focusStack().empty() || focusStack().back().view != this)
        raise(InternalInconsistencyException, "unlockFocus sent to a %s that does not have the focus",
            className());
    --m_focusDepth;
    // Moved out so the context outlives the pop; the view's window may have changed since
    // lockFocus.
    Ref<GraphicsContext> context = std::move(focusStack().back().context);
    focusStack().pop_back();
    context->grestore();
    GraphicsContext::popCurrent();
    if (m_window)
        m_window->m_needsFlush = true;
}

} // namespace pf
