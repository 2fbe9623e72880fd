/*
 * Scrolls a document view by moving the bounds origin of the clip view around it. The View methods
 * here find the nearest enclosing clip view and convert their coordinates to it, then call
 * scrollToPoint, which holds the origin within the document's frame. A scroll view keeps one clip
 * view as its content and lays it out inside the border with tile, which has to run again whenever
 * the border or the size changes.
 */
#include "NamedMethods.h"

#include <algorithm>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/GraphicsContext.h>
#include <pf/InterfaceLoader.h>
#include <pf/ScrollView.h>

namespace pf {

namespace {

// The search begins at the superview, so a clip view asked to scroll looks for one further out,
// not itself.
ClipView* enclosingClipView(const View& view)
{
    for (View* v = view.superview(); v; v = v->superview()) {
        if (auto* clip = dynamic_cast<ClipView*>(v))
            return clip;
    }
    return nullptr;
}

float constrained(float position, float visible, float documentMin, float documentLength)
{
    // A document that fits stays at its near edge. Without this case the upper limit would fall
    // below the lower one, which std::clamp does not allow. With a document from 0 to 100 and 30
    // visible, position 90 becomes 70 and -5 becomes 0.
    if (documentLength <= visible)
        return documentMin;
    return std::clamp(position, documentMin, documentMin + documentLength - visible);
}
} // namespace

// Scrolling of any view

bool View::scrollRectToVisible(const Rect& rect)
{
    ClipView* clip = enclosingClipView(*this);
    if (!clip)
        return false;
    Rect target = convertRectToView(rect, clip);
    Rect visible = clip->bounds();
    // The least movement that shows the rectangle; its near edge wins when it is the larger.
    auto shift = [](float targetMin, float targetMax, float visibleMin, float visibleMax) -> float {
        if (targetMin < visibleMin)
            return targetMin - visibleMin;
        // With 0 to 100 visible, a target from 120 to 150 moves by 50, just enough to show its far
        // edge. A target from 120 to 300 would need 200, so the smaller 120 brings its near edge
        // into place instead.
        if (targetMax > visibleMax)
            return std::min(targetMax - visibleMax, targetMin - visibleMin);
        return 0;
    };
    float dx = shift(target.minX(), target.maxX(), visible.minX(), visible.maxX());
    float dy = shift(target.minY(), target.maxY(), visible.minY(), visible.maxY());
    if (dx == 0 && dy == 0)
        return false;
    Point before = visible.origin;
    clip->scrollToPoint({before.x + dx, before.y + dy});
    // The constraint may cancel part or all of the movement, so the answer comes from where the
    // origin ended up, not from the shift asked for.
    return clip->bounds().origin != before;
}

void View::scrollPoint(Point point)
{
    if (ClipView* clip = enclosingClipView(*this))
        clip->scrollToPoint(convertPointToView(point, clip));
}

ScrollView* View::enclosingScrollView() const
{
    for (View* v = m_superview; v; v = v->m_superview) {
        if (auto* scrollView = dynamic_cast<ScrollView*>(v))
            return scrollView;
    }
    return nullptr;
}

// ClipView

Class& ClipView::classObject()
{
    static Class& defined
        = Class::define("ClipView", &View::classObject(), [] { return Ref<Object>(make<ClipView>()); });
    return defined;
}

View* ClipView::documentView() const
{
    return subviews().empty() ? nullptr : subviews().front().get();
}

void ClipView::setDocumentView(View* view)
{
    if (view == documentView())
        return;
    // Removing the subviews may release the last outside reference to this clip view.
    Ref<ClipView> protect{*this};
    // The document is by definition the first subview, so the old ones must all go before the new
    // one is added. The temporary reference keeps a subview alive while it is being removed.
    while (!subviews().empty())
        Ref<View>(subviews().back())->removeFromSuperview();
    if (view) {
        addSubview(*view);
        Rect document = view->frame();
        // A document's frame need not begin at zero: one placed at (10, 20) is first shown with
        // the bounds origin at (10, 20).
        setBoundsOrigin(document.origin);
        scrollToPoint(document.origin);
    }
    setNeedsDisplay(true);
}

Rect ClipView::documentRect() const
{
    View* document = documentView();
    // With no document the bounds stand in for it. They are exactly as large as the visible part,
    // so constrainScrollPoint gives back the current origin and scrolling has no effect.
    return document ? document->frame() : bounds();
}

Point ClipView::constrainScrollPoint(Point point) const
{
    Rect document = documentRect();
    Size visible = bounds().size;
    return {constrained(point.x, visible.width, document.minX(), document.width()),
        constrained(point.y, visible.height, document.minY(), document.height())};
}

void ClipView::scrollToPoint(Point point)
{
    Point origin = constrainScrollPoint(point);
    // An unchanged origin costs no redraw, for instance when a scroll runs on against the
    // document's edge.
    if (origin == bounds().origin)
        return;
    setBoundsOrigin(origin);
    setNeedsDisplay(true);
}

Rect ClipView::documentVisibleRect() const
{
    View* document = documentView();
    if (!document)
        return ZeroRect;
    // The clip view may be larger than its document, so the visible part is cut to the document's
    // bounds, in the document's own coordinates.
    return intersectionRect(document->bounds(), document->convertRect(visibleRect(), this));
}

// Takes the document's orientation, so that y runs the same way in both and a scroll position
// means the same in each.
bool ClipView::isFlipped() const
{
    View* document = documentView();
    return document && document->isFlipped();
}

void ClipView::drawRect(const Rect& rect)
{
    if (!m_drawsBackground)
        return;
    GraphicsContext& context = GraphicsContext::currentOrRaise();
    context.setgray(m_backgroundGray);
    context.rectfill(rect);
}

// ScrollView

Class& ScrollView::classObject()
{
    // The function that initialises the static runs once, so the named methods are added once and
    // are in place before a caller sees the class.
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "ScrollView", &View::classObject(), [] { return Ref<Object>(make<ScrollView>()); });
        detail::addNamedMethod<ScrollView>(c, "setDocumentView:", [](ScrollView& scrollView, Object* value) {
            // A null value passes the check and clears the document; only an object that is not a
            // view is refused.
            auto* view = dynamic_cast<View*>(value);
            if (value && !view)
                raise(InvalidArgumentException, "A document view must be a view, not %s", value->className());
            scrollView.setDocumentView(view);
        });
        detail::addNamedMethod<ScrollView>(c, "setBorderType:", [](ScrollView& scrollView, Object* value) {
            int type = interface::intValue(value);
            // The range is checked before the cast, so no number outside 0 to 3 becomes a
            // BorderType.
            if (type < 0 || type > 3)
                raise(InvalidArgumentException, "There is no border type %d", type);
            scrollView.setBorderType(static_cast<BorderType>(type));
        });
        detail::addNamedMethod<ScrollView>(
            c, "setHasVerticalScroller:", [](ScrollView& scrollView, Object* value) {
                scrollView.setHasVerticalScroller(interface::boolValue(value));
            });
        detail::addNamedMethod<ScrollView>(
            c, "setHasHorizontalScroller:", [](ScrollView& scrollView, Object* value) {
                scrollView.setHasHorizontalScroller(interface::boolValue(value));
            });
        return c;
    }();
    return defined;
}

ScrollView::ScrollView()
    : m_contentView(make<ClipView>())
{
    addSubview(*m_contentView);
}

ScrollView::ScrollView(const Rect& frame)
    : View(frame)
    , m_contentView(make<ClipView>())
{
    addSubview(*m_contentView);
    tile();
}

void ScrollView::setBorderType(BorderType type)
{
    m_borderType = type;
    tile();
}

void ScrollView::tile()
{
    // The inset is taken from both sides: a line border leaves 98 by 48 of a 100 by 50 view.
    float inset = m_borderType == BorderType::None ? 0 : m_borderType == BorderType::Line ? 1 : 2;
    Rect interior = insetRect(bounds(), inset, inset);
    // A view narrower than its two borders, such as 3 wide with an inset of 2, must not give its
    // content a negative size.
    interior.size = {std::max(0.0f, interior.size.width), std::max(0.0f, interior.size.height)};
    Point scroll = m_contentView->bounds().origin;
    m_contentView->setFrame(interior);
    // A larger frame may leave the old origin beyond the new limit, so it is constrained again. In
    // a document 100 long, growing the visible part from 30 to 50 moves origin 70 back to 50.
    m_contentView->scrollToPoint(scroll);
}

void ScrollView::resizeSubviewsWithOldSize(Size)
{
    tile();
}

} // namespace pf
