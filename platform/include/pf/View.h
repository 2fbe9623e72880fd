#pragma once

#include <pf/Geometry.h>
#include <pf/Responder.h>
#include <pf/WindowTypes.h>
#include <vector>

namespace pf {

class ClipView;
class Cursor;
class GraphicsContext;
class ScrollView;
class Window;
struct AffineTransform;

// How a view follows when its superview changes size. A margin or size that is flexible takes an
// equal share of the change along its axis; Min and Max are the sides at the superview's smaller and
// larger coordinates.
namespace autoresize {
inline constexpr unsigned NotSizable = 0;
inline constexpr unsigned MinXMargin = 1;
inline constexpr unsigned WidthSizable = 2;
inline constexpr unsigned MaxXMargin = 4;
inline constexpr unsigned MinYMargin = 8;
inline constexpr unsigned HeightSizable = 16;
inline constexpr unsigned MaxYMargin = 32;
} // namespace autoresize

// A rectangle of a window that draws itself and takes events. The frame is in the superview's
// coordinates (the window's base coordinates for a content view); the bounds are the view's own: an
// origin and a scale, so that the bounds size is the frame size divided by the scale. A flipped view
// has y growing downward from its top edge.
class View : public Responder {
public:
    PF_CLASS();

    // Hierarchy. A superview owns its subviews; a view's next responder is its superview.
    View* superview() const { return m_superview; }
    Window* window() const { return m_window; }
    const std::vector<Ref<View>>& subviews() const { return m_subviews; }
    // Adds the view last, in front of the others; a view already elsewhere leaves its superview first.
    void addSubview(View&);
    void addSubview(View&, WindowOrderingMode, View* relativeTo);
    void removeFromSuperview();
    // Puts `replacement` where `old` was among the subviews; nothing when `old` is not a subview.
    void replaceSubview(View& old, View& replacement);
    bool isDescendantOf(const View&) const;
    // This view or the first descendant, depth first, whose tag is the tag.
    View* viewWithTag(int tag);
    virtual int tag() const { return -1; }
    virtual void viewWillMoveToWindow(Window*) { }
    virtual void viewWillMoveToSuperview(View*) { }

    // Geometry.
    const Rect& frame() const { return m_frame; }
    virtual void setFrame(const Rect&);
    void setFrameOrigin(Point);
    void setFrameSize(Size);
    Rect bounds() const;
    void setBounds(const Rect&);
    void setBoundsOrigin(Point);
    void setBoundsSize(Size);
    // Scales the coordinate system so that a unit square becomes the size; the bounds origin scales
    // with it.
    void scaleUnitSquareToSize(Size);
    // Moves the coordinate system's origin to the point (in current bounds coordinates).
    void translateOriginToPoint(Point);
    virtual bool isFlipped() const { return false; }
    // Whether this view or an ancestor draws scaled.
    bool isRotatedOrScaledFromBase() const;

    // Conversion between views of one window; a null view means the window's base coordinates (the
    // root view's superview coordinates outside a window). Sizes come out as magnitudes.
    Point convertPoint(Point, const View* from) const;
    Point convertPointToView(Point, const View* to) const;
    Size convertSize(Size, const View* from) const;
    Size convertSizeToView(Size, const View* to) const;
    Rect convertRect(const Rect&, const View* from) const;
    Rect convertRectToView(const Rect&, const View* to) const;
    // The transform from this view's coordinates to the base coordinates.
    AffineTransform transformToBase() const;

    // Autoresizing.
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool flag) { m_autoresizesSubviews = flag; }
    // Sent after the frame size changed: resizes each subview when the view autoresizes them.
    virtual void resizeSubviewsWithOldSize(Size oldSize);
    // Applies the autoresizing mask after the superview changed from the old size.
    virtual void resizeWithOldSuperviewSize(Size oldSize);

    // Display. drawRect draws the part of the view in the rectangle (bounds coordinates) into the
    // current context, whose coordinates are the view's and whose clip is the rectangle.
    virtual void drawRect(const Rect&) { }
    virtual bool isOpaque() const { return false; }
    // Draws at once: the whole view, a rectangle of it, or what needs display. A view that is not
    // opaque is drawn from its nearest opaque ancestor (or the content view, over the window's
    // background) so that what lies behind it shows.
    void display();
    void displayRect(const Rect&);
    void displayRectIgnoringOpacity(const Rect&);
    void displayIfNeeded();
    // Draws a rectangle of the view and its subviews into any context (printing, EPS): the
    // rectangle's lower left corner, as it shows, lands on the context's origin, upright, clipped to
    // the rectangle. Nothing is flushed.
    void displayRectIgnoringOpacity(const Rect&, GraphicsContext&);
    // The rectangle to draw at the next display pass; marks merge into their bounding rectangle.
    void setNeedsDisplay(bool);
    void setNeedsDisplayInRect(const Rect&);
    bool needsDisplay() const { return !isEmptyRect(m_invalidRect); }
    const Rect& rectNeedingDisplay() const { return m_invalidRect; }
    // The part of the bounds that no ancestor clips away.
    virtual Rect visibleRect() const;
    bool canDraw() const;
    // Headless views keep no graphics state of their own; these are hints that change nothing.
    void allocateGState() { }
    void releaseGState() { }
    // Makes the window's context current, set up with this view's coordinates and clipped to its
    // visible rectangle. Raises the internal-inconsistency exception outside a window.
    void lockFocus();
    void unlockFocus();
    // The view whose coordinates the current context has, while one is focused or drawing.
    static View* focusView();

    // Events.
    // The deepest view under the point, given in the superview's coordinates; null outside.
    virtual View* hitTest(Point);
    // The edge rule of hit testing in this view's coordinates (flipped or not).
    bool mouseInRect(Point, const Rect&) const;
    // Offers the key equivalent to each subview, front to back.
    bool performKeyEquivalent(Event&) override;
    virtual bool acceptsFirstMouse(Event*) { return false; }
    virtual bool shouldDelayWindowOrderingForEvent(Event&) { return false; }
    virtual bool needsPanelToBecomeKey() const { return false; }

    // Scrolling, through the nearest enclosing clip view. scrollRectToVisible scrolls as little as
    // it can and answers whether it scrolled.
    bool scrollRectToVisible(const Rect&);
    void scrollPoint(Point);
    ScrollView* enclosingScrollView() const;

    // Cursor rectangles: the window asks resetCursorRects when the view's rectangles are invalid.
    virtual void resetCursorRects() { }
    void addCursorRect(const Rect&, Cursor&);
    void discardCursorRects();

    ~View() override;

protected:
    View();
    explicit View(const Rect& frame);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);
    friend class Window;

    void setWindow(Window*);
    void setSuperview(View*);
    void insertSubview(View&, std::size_t index);
    void frameSizeChanged(Size oldSize);
    AffineTransform transformToSuperview() const;
    void drawTree(GraphicsContext&, const AffineTransform& base, const AffineTransform& toBase, const Rect&);
    void clearNeedsDisplayIn(const Rect&);
    void displayDirtyViews();
    void markWindowNeedsDisplay();

    View* m_superview{nullptr};
    Window* m_window{nullptr};
    std::vector<Ref<View>> m_subviews;
    Rect m_frame;
    Point m_boundsOrigin;
    Size m_scale{1, 1};
    unsigned m_autoresizingMask{autoresize::NotSizable};
    bool m_autoresizesSubviews{false};
    Rect m_invalidRect;
    int m_focusDepth{0};
};

} // namespace pf
