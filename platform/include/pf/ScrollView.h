#pragma once

#include <pf/View.h>

namespace pf {

// The view that shows part of a document view: its bounds origin is the scroll position, in the
// document view's superview coordinates, and it is flipped when the document view is. Whenever the
// document view's frame changes, the scroll position is constrained again (see scrollToPoint).
class ClipView : public View {
public:
    PF_CLASS();

    View* documentView() const;
    void setDocumentView(View*);
    // Scrolls so that the point, constrained to keep the document in view, is the bounds origin.
    void scrollToPoint(Point);
    // The point moved as little as needed for the visible area to lie inside the document, along
    // each axis where the document is larger than the visible area; the document's origin along the
    // others.
    Point constrainScrollPoint(Point) const;
    Rect documentRect() const;
    // The visible part of the document view, in its coordinates.
    Rect documentVisibleRect() const;

    bool isFlipped() const override;
    bool isOpaque() const override { return m_drawsBackground; }
    void drawRect(const Rect&) override;
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool flag) { m_drawsBackground = flag; }
    float backgroundGray() const { return m_backgroundGray; }
    void setBackgroundGray(float gray) { m_backgroundGray = gray; }

protected:
    ClipView() = default;
    explicit ClipView(const Rect& frame)
        : View(frame)
    {
    }

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    bool m_drawsBackground{true};
    float m_backgroundGray{2.0f / 3.0f};
};

enum class BorderType { None = 0, Line = 1, Bezel = 2, Groove = 3 };

// A view that shows a document view through a clip view inside an optional border. Headless
// scrollers take no room: the clip view fills what the border leaves.
class ScrollView : public View {
public:
    PF_CLASS();

    ClipView* contentView() const { return m_contentView.get(); }
    View* documentView() const { return m_contentView->documentView(); }
    void setDocumentView(View* view) { m_contentView->setDocumentView(view); }
    Rect documentVisibleRect() const { return m_contentView->documentVisibleRect(); }
    Size contentSize() const { return m_contentView->frame().size; }

    bool hasVerticalScroller() const { return m_hasVerticalScroller; }
    void setHasVerticalScroller(bool flag) { m_hasVerticalScroller = flag; }
    bool hasHorizontalScroller() const { return m_hasHorizontalScroller; }
    void setHasHorizontalScroller(bool flag) { m_hasHorizontalScroller = flag; }
    BorderType borderType() const { return m_borderType; }
    void setBorderType(BorderType);

    // Lays the clip view out inside the border.
    void tile();
    void resizeSubviewsWithOldSize(Size) override;

protected:
    ScrollView();
    explicit ScrollView(const Rect& frame);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    Ref<ClipView> m_contentView;
    bool m_hasVerticalScroller{false};
    bool m_hasHorizontalScroller{false};
    BorderType m_borderType{BorderType::None};
};

} // namespace pf
