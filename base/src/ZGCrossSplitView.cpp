/*
 * A view split into up to four panes by two crossing bars that can be dragged separately, or
 * together at the crossing. The two bar rectangles hold the positions, and adjustSubviews() limits
 * them and derives the pane frames from them. Drawing installs the panes when their number is not
 * the expected one. A drag moves only darkened bar images over the saved screen and lays out the
 * panes once, at the end. The top and bottom form is the same view with its right panes disabled.
 */
#include <ZeltBase/ZGCrossSplitView.h>
#include <cmath>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/GraphicsContext.h>
#include <pf/Image.h>
#include <pf/PS.h>
#include <pf/Window.h>

namespace {

constexpr float PaleGray = 2.0f / 3.0f;
constexpr pf::Rect DimplePart{{3, 5}, {8, 7}};

// The screen under a bar while it is dragged, one image per direction, shared by every split view.
pf::Ref<pf::Image>& dragCache(bool horizontal)
{
    // Sharing works because a drag runs in its own event loop from start to end. The two
    // directions need separate images, as both bars are saved at once when the crossing is
    // dragged.
    static pf::Ref<pf::Image> caches[2];
    return caches[horizontal ? 1 : 0];
}

template <class T> void addPaneOutlet(pf::Class& c, pf::Selector selector, void (T::*setter)(pf::View*))
{
    c.addMethod(selector, setter);
}

} // namespace

pf::Ref<ZGCrossSplitView> ZGCrossSplitView::make(const pf::Rect& frame)
{
    return pf::make<ZGCrossSplitView>(frame);
}

ZGCrossSplitView::ZGCrossSplitView()
    : ZGCrossSplitView(pf::Rect{})
{
}

ZGCrossSplitView::ZGCrossSplitView(const pf::Rect& frame)
    : View(frame)
{
    setAutoresizesSubviews(true);
    // The names give the direction of travel: the horizontal divider is an upright bar that moves
    // along x, and the vertical divider is a level bar that moves along y. Both start at the
    // origin of the bounds.
    m_horizontalDividerRect = bounds();
    m_horizontalDividerRect.size.width = CVDividerWidth;
    m_verticalDividerRect = bounds();
    m_verticalDividerRect.size.height = CVDividerWidth;
}

pf::Class& ZGCrossSplitView::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZGCrossSplitView", &View::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZGCrossSplitView>()); });
        addPaneOutlet(c, "setTopLeftView:", &ZGCrossSplitView::setTopLeftView);
        addPaneOutlet(c, "setTopRightView:", &ZGCrossSplitView::setTopRightView);
        addPaneOutlet(c, "setBottomLeftView:", &ZGCrossSplitView::setBottomLeftView);
        addPaneOutlet(c, "setBottomRightView:", &ZGCrossSplitView::setBottomRightView);
        return c;
    }();
    return defined;
}

pf::Image* ZGCrossSplitView::dimple()
{
    // Looked up once; a null result is kept too, and drawDimple() then draws nothing.
    static pf::Ref<pf::Image> image = pf::Image::named("NXscrollKnob");
    return image.get();
}

// Panes

void ZGCrossSplitView::setPane(pf::Ref<pf::View>& pane, pf::View* view)
{
    // A new pane takes the old one's place among the subviews at once. Where there was no old
    // pane, the new one is only remembered, and initViews() or place() adds it later.
    if (pane && view)
        replaceSubview(*pane, *view);
    pane = view;
}

void ZGCrossSplitView::setTopLeftView(pf::View* view)
{
    setPane(m_topLeftView, view);
}

void ZGCrossSplitView::setTopRightView(pf::View* view)
{
    setPane(m_topRightView, view);
}

void ZGCrossSplitView::setBottomLeftView(pf::View* view)
{
    setPane(m_bottomLeftView, view);
}

void ZGCrossSplitView::setBottomRightView(pf::View* view)
{
    setPane(m_bottomRightView, view);
}

bool ZGCrossSplitView::hasPanesInstalled() const
{
    // The top left pane is always counted and the bottom right needs both sides enabled. That
    // makes 4 with everything on, 2 with one side off and 1 with both off.
    std::size_t inUse = 1 + !m_rightViewsDisabled + !m_bottomViewsDisabled
        + (!m_rightViewsDisabled && !m_bottomViewsDisabled);
    return subviews().size() == inUse;
}

void ZGCrossSplitView::initViews()
{
    // Panes already attached are skipped, so this method can be called again without moving them
    // in the subview order.
    auto install = [this](pf::View* pane) {
        if (pane && pane->superview() != this)
            addSubview(*pane);
    };
    install(m_topLeftView.get());
    if (!m_rightViewsDisabled)
        install(m_topRightView.get());
    if (!m_bottomViewsDisabled)
        install(m_bottomLeftView.get());
    if (!m_rightViewsDisabled && !m_bottomViewsDisabled)
        install(m_bottomRightView.get());
    adjustSubviews();
}

void ZGCrossSplitView::enableBottomViews(bool flag)
{
    if (flag == !m_bottomViewsDisabled)
        return;
    // The flag changes before the loop, but the frames do not: the remaining panes keep theirs
    // until adjustSubviews() runs.
    m_bottomViewsDisabled = !flag;
    for (pf::View* pane : {m_bottomLeftView.get(), m_bottomRightView.get()}) {
        if (!pane)
            continue;
        // The bottom right pane belongs to both switches. It leaves when either goes off and
        // returns only when both are on.
        if (!flag)
            pane->removeFromSuperview();
        else if (pane != m_bottomRightView.get() || !m_rightViewsDisabled)
            addSubview(*pane);
    }
}

void ZGCrossSplitView::enableRightViews(bool flag)
{
    if (flag == !m_rightViewsDisabled)
        return;
    m_rightViewsDisabled = !flag;
    for (pf::View* pane : {m_topRightView.get(), m_bottomRightView.get()}) {
        if (!pane)
            continue;
        if (!flag)
            pane->removeFromSuperview();
        else if (pane != m_bottomRightView.get() || !m_bottomViewsDisabled)
            addSubview(*pane);
    }
}

// Positions and limits

void ZGCrossSplitView::setHorizontalDividerPosition(float position)
{
    setDividerPositions({position, m_verticalDividerRect.origin.y});
}

void ZGCrossSplitView::setVerticalDividerPosition(float position)
{
    setDividerPositions({m_horizontalDividerRect.origin.x, position});
}

void ZGCrossSplitView::setDividerPositions(pf::Point positions)
{
    // Positions are rounded to whole units but not limited here. adjustSubviews() applies the
    // minimum sizes, so a position read back before then may still be out of range.
    m_horizontalDividerRect.origin.x = std::rint(positions.x);
    m_verticalDividerRect.origin.y = std::rint(positions.y);
}

pf::Point ZGCrossSplitView::dividerPositions() const
{
    return {m_horizontalDividerRect.origin.x, m_verticalDividerRect.origin.y};
}

void ZGCrossSplitView::setLeftMin(float value)
{
    m_leftMin = std::rint(value);
}

void ZGCrossSplitView::setRightMin(float value)
{
    m_rightMin = std::rint(value);
}

float ZGCrossSplitView::constraintPoint(float p, bool vertical) const
{
    pf::Rect b = bounds();
    // The low side is the left or the bottom, since y grows upwards, and the high side is the
    // right or the top.
    float lowMin = vertical ? m_bottomMin : m_leftMin;
    float highMin = vertical ? m_topMin : m_rightMin;
    bool lowHides = vertical ? m_allowBottomHidden : m_allowLeftHidden;
    bool highHides = vertical ? m_allowTopHidden : m_allowRightHidden;
    float limit
        = vertical ? b.origin.y + b.size.height - CVDividerWidth : b.origin.x + b.size.width - CVDividerWidth;
    // A side that may hide snaps shut past half its minimum. With a left minimum of 100, 40
    // becomes 0 and 60 becomes 100. With a limit of 390 and a right minimum of 80, 360 becomes 390
    // and 340 becomes 310. The halfway tests must come before the plain minimum tests, which would
    // otherwise catch those positions first.
    if (lowHides && p < lowMin / 2)
        p = 0;
    else if (p < lowMin)
        p = lowMin;
    else if (highHides && p > limit - highMin / 2)
        p = limit;
    else if (p > limit - highMin)
        p = limit - highMin;
    return std::floor(p);
}

// Layout

void ZGCrossSplitView::place(pf::View* pane, const pf::Rect& frame)
{
    if (!pane)
        return;
    // A pane squeezed to nothing is detached rather than given an empty frame. It comes back
    // through the other branch as soon as its frame has an area.
    if (frame.size.width == 0 || frame.size.height == 0) {
        pane->removeFromSuperview();
    } else {
        if (pane->superview() != this)
            addSubview(*pane);
        pane->setFrame(frame);
    }
    if (pf::Window* window = this->window())
        window->invalidateCursorRectsForView(*pane);
}

void ZGCrossSplitView::adjustSubviews()
{
    pf::Rect b = bounds();
    // These are references, so the limited positions and the new lengths go straight into the
    // members that drawing and dragging use.
    pf::Rect& h = m_horizontalDividerRect;
    pf::Rect& v = m_verticalDividerRect;
    // Both positions are limited before any frame is worked out, because each pane depends on
    // them.
    h.origin.x = constraintPoint(h.origin.x, false);
    v.origin.y = constraintPoint(v.origin.y, true);
    float right = b.origin.x + b.size.width;
    float top = b.origin.y + b.size.height;
    // A disabled side gives its room to the other: without right panes the left ones take the full
    // width, and without bottom panes the top ones start at the lower edge of the bounds.
    float leftWidth = m_rightViewsDisabled ? b.size.width : h.origin.x - b.origin.x;
    float rightX = h.origin.x + h.size.width;
    if (!m_bottomViewsDisabled)
        place(m_bottomLeftView.get(), {b.origin, {leftWidth, v.origin.y - b.origin.y}});
    // With bounds of 400 by 300, bars 10 thick and positions 150 and 100, the bottom left pane is
    // 150 by 100 and the bottom right one starts at x 160 and is 240 wide. The top panes start at
    // y 110 and are 190 high.
    if (!m_bottomViewsDisabled && !m_rightViewsDisabled)
        place(m_bottomRightView.get(), {{rightX, b.origin.y}, {right - rightX, v.origin.y - b.origin.y}});
    float topY = m_bottomViewsDisabled ? b.origin.y : v.origin.y + v.size.height;
    place(m_topLeftView.get(), {{b.origin.x, topY}, {leftWidth, top - topY}});
    if (!m_rightViewsDisabled)
        place(m_topRightView.get(), {{rightX, topY}, {right - rightX, top - topY}});
    // The bars are stretched over the full bounds, so they follow a resize and overlap at the
    // crossing.
    h.origin.y = b.origin.y;
    h.size.height = b.size.height;
    v.origin.x = b.origin.x;
    v.size.width = b.size.width;
}

void ZGCrossSplitView::resizeSubviewsWithOldSize(pf::Size oldSize)
{
    // Whatever frames the base class gives the enabled panes, adjustSubviews() sets them again at
    // the end.
    View::resizeSubviewsWithOldSize(oldSize);
    pf::Size size = frame().size;
    // A view that had no size has no proportion to keep: its bars stay where they were.
    if (oldSize.width != 0)
        m_horizontalDividerRect.origin.x
            = std::trunc(m_horizontalDividerRect.origin.x * size.width / oldSize.width);
    if (oldSize.height != 0)
        m_verticalDividerRect.origin.y
            = std::trunc(m_verticalDividerRect.origin.y * size.height / oldSize.height);
    adjustSubviews();
}

// Drawing

void ZGCrossSplitView::drawRect(const pf::Rect&)
{
    // Panes have to be in place before the background is filled, since initViews() also settles
    // the bar positions that the dimple depends on.
    if (!hasPanesInstalled())
        initViews();
    pf::ps::setgray(PaleGray);
    pf::ps::rectfill(bounds());
    drawDimple();
}

pf::Point ZGCrossSplitView::drawDimplePoint() const
{
    pf::Rect b = bounds();
    const pf::Rect& h = m_horizontalDividerRect;
    const pf::Rect& v = m_verticalDividerRect;
    // Without right panes there is no upright bar to follow, so the dimple is centred across the
    // view. A width of 405 with a bar of 10 gives 197.5, floored to 197.
    float x = m_rightViewsDisabled ? std::floor((b.size.width - h.size.width) / 2)
                                   : (h.size.width - CVDividerWidth) / 2 + h.origin.x;
    float y = m_bottomViewsDisabled ? std::floor((b.size.height - v.size.height) / 2)
                                    : (v.size.height - CVDividerWidth) / 2 + v.origin.y;
    return {x, y};
}

void ZGCrossSplitView::drawDimple()
{
    if (pf::Image* image = dimple())
        image->compositeToPoint(drawDimplePoint(), DimplePart, pf::CompositingOperation::Copy);
}

// Dragging

void ZGCrossSplitView::copyScreenToCache(const pf::Rect& bar, bool horizontal)
{
    // The view must be in a window, which mouseDown() checks before it starts a drag.
    pf::Window* window = this->window();
    // The pixels are read from the window's graphics context, so the bar has to be given in window
    // coordinates.
    pf::Rect inWindow = convertRectToView(bar, nullptr);
    pf::Ref<pf::Image>& cache = dragCache(horizontal);
    if (!cache)
        cache = pf::Image::make(inWindow.size);
    else if (cache->size() != inWindow.size)
        cache->setSize(inWindow.size);
    cache->lockFocus();
    pf::ps::composite(inWindow, window->graphicsContext(), {0, 0}, pf::CompositingOperation::Copy);
    cache->unlockFocus();
}

void ZGCrossSplitView::copyCacheToScreen(const pf::Rect& bar, bool horizontal)
{
    // Draws at the bar's origin in this view's coordinates, so the focus must be locked on the
    // view, as it is during a drag.
    if (pf::Image* cache = dragCache(horizontal).get())
        cache->compositeToPoint(bar.origin, pf::CompositingOperation::Copy);
}

void ZGCrossSplitView::mouseDown(pf::Event& event)
{
    pf::Point p = convertPoint(event.locationInWindow(), nullptr);
    // Each bar is tested on its own, so a press at the crossing drags both. The bar of a disabled
    // side cannot be grabbed.
    bool dragsH = !m_rightViewsDisabled && pf::mouseInRect(p, m_horizontalDividerRect, false);
    bool dragsV = !m_bottomViewsDisabled && pf::mouseInRect(p, m_verticalDividerRect, false);
    pf::Window* window = this->window();
    if ((!dragsH && !dragsV) || !window)
        return;
    // Events are handled inside this method, and the view or its window could be released
    // meanwhile. These references keep both until the last line.
    pf::Ref<ZGCrossSplitView> protect{*this};
    pf::Ref<pf::Window> keep{*window};
    bool acceptedMoves = window->acceptsMouseMovedEvents();
    window->setAcceptsMouseMovedEvents(true);
    lockFocus();
    // Black at one third opacity is the state that each compositerect() in darken() relies on.
    pf::ps::setgray(0);
    pf::ps::setalpha(0.3333f);
    // Bars are saved in order and put back in reverse, so that the crossing comes back right.
    auto darken = [&] {
        if (dragsH) {
            copyScreenToCache(m_horizontalDividerRect, true);
            pf::ps::compositerect(m_horizontalDividerRect, pf::CompositingOperation::SourceOver);
        }
        if (dragsV) {
            copyScreenToCache(m_verticalDividerRect, false);
            pf::ps::compositerect(m_verticalDividerRect, pf::CompositingOperation::SourceOver);
        }
        window->flushWindow();
    };
    darken();
    // The distance from the bar's origin to the grabbed point is kept, so the bar does not jump
    // under the mouse. Grabbed at 153 with the bar at 150, the offset is 3, and a mouse at 203
    // puts the bar at 200.
    float offsetH = p.x - m_horizontalDividerRect.origin.x;
    float offsetV = p.y - m_verticalDividerRect.origin.y;
    while (pf::Ref<pf::Event> next = window->nextEvent(pf::LeftMouseUpMask | pf::LeftMouseDraggedMask)) {
        pf::Point q = convertPoint(next->locationInWindow(), nullptr);
        float h = dragsH ? constraintPoint(q.x - offsetH, false) : m_horizontalDividerRect.origin.x;
        float v = dragsV ? constraintPoint(q.y - offsetV, true) : m_verticalDividerRect.origin.y;
        // Nothing is redrawn while the limits hold the bars still, which avoids needless flushing.
        if (h != m_horizontalDividerRect.origin.x || v != m_verticalDividerRect.origin.y) {
            // The screen is restored while the rectangles still hold the old positions. Assigning
            // the new ones first would put the saved pixels in the wrong place.
            if (dragsV)
                copyCacheToScreen(m_verticalDividerRect, false);
            if (dragsH)
                copyCacheToScreen(m_horizontalDividerRect, true);
            m_horizontalDividerRect.origin.x = h;
            m_verticalDividerRect.origin.y = v;
            darken();
        }
        // Tested after the move, so the position of the mouse-up event counts as well.
        if (next->type() == pf::EventType::LeftMouseUp)
            break;
    }
    unlockFocus();
    // Flushing is held back while the panes are laid out and redrawn, so the result appears in one
    // step.
    window->disableFlushWindow();
    adjustSubviews();
    display();
    window->setAcceptsMouseMovedEvents(acceptedMoves);
    window->enableFlushWindow();
    window->flushWindow();
}

// The top and bottom form

pf::Ref<ZGTopBottomSplitView> ZGTopBottomSplitView::make(const pf::Rect& frame)
{
    return pf::make<ZGTopBottomSplitView>(frame);
}

ZGTopBottomSplitView::ZGTopBottomSplitView()
    : ZGTopBottomSplitView(pf::Rect{})
{
}

ZGTopBottomSplitView::ZGTopBottomSplitView(const pf::Rect& frame)
    : ZGCrossSplitView(frame)
{
    // No panes exist yet at this point, so this only sets the flag that the layout and the mouse
    // handling read.
    enableRightViews(false);
}

pf::Class& ZGTopBottomSplitView::classObject()
{
    static pf::Class& defined = pf::Class::define("ZGTopBottomSplitView", &ZGCrossSplitView::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZGTopBottomSplitView>()); });
    return defined;
}

void ZGTopBottomSplitView::initViews()
{
    // Only before the first install does the top pane's own frame set the split; later calls keep
    // the bar where it is. With bounds 300 high and a top pane of 120, the bar goes to y 180. This
    // has to precede the base call, which lays out the panes and overwrites that frame.
    if (subviews().empty() && topLeftView()) {
        pf::Rect b = bounds();
        pf::Size top = topLeftView()->frame().size;
        setDividerPositions({b.origin.x + top.width, b.origin.y + b.size.height - top.height});
    }
    ZGCrossSplitView::initViews();
}
