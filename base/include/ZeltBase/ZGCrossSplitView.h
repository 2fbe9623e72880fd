#pragma once

#include <pf/View.h>

namespace pf {
class Image;
}

// Four panes divided by two bars that cross: a vertical bar dragged left and right and a horizontal
// bar dragged up and down. Either the right pair or the bottom pair of panes can be switched off. A
// pane shrunk to nothing leaves the view, and a bar dropped near an edge snaps to it when hiding
// is allowed there. Coordinates are not flipped: the top panes lie above the horizontal bar.
class ZGCrossSplitView : public pf::View {
public:
    static pf::Ref<ZGCrossSplitView> make(const pf::Rect& frame);

    PF_CLASS();

    // The standard width of a bar; the constraints keep this much room at the far edges whatever the
    // bars' own widths.
    static constexpr float CVDividerWidth = 8.0f;
    // The image the dimple at the crossing is cut from ("NXscrollKnob"); null when there is none.
    static pf::Image* dimple();

    // Makes each pane in use a subview and lays them out.
    virtual void initViews();
    void adjustSubviews();
    // The inherited resizing, then each bar's position scaled with the view's size in its direction
    // (cut to a whole number), then the layout. A direction whose old size was 0 keeps its bar.
    void resizeSubviewsWithOldSize(pf::Size oldSize) override;
    void drawRect(const pf::Rect&) override;
    void drawDimple();
    pf::Point drawDimplePoint() const;

    // Drags the bar or bars under the mouse until the button goes up; the panes follow once, at the end.
    void mouseDown(pf::Event&) override;
    bool acceptsFirstMouse(pf::Event*) override { return true; }

    // A position limited by the minimums of the panes on either side, snapped to the edge when it lies
    // within half a minimum of an edge where hiding is allowed; floored.
    float constraintPoint(float position, bool vertical) const;

    // Positions: x of the vertical bar, y of the horizontal bar, stored as the nearest whole numbers.
    // None of these lays the panes out.
    void setHorizontalDividerPosition(float);
    void setVerticalDividerPosition(float);
    void setDividerPositions(pf::Point);
    pf::Point dividerPositions() const;

    // The vertical bar (its x is the horizontal position) and the horizontal bar.
    const pf::Rect& horizontalDividerRect() const { return m_horizontalDividerRect; }
    const pf::Rect& verticalDividerRect() const { return m_verticalDividerRect; }
    float dividerWidth() const { return m_horizontalDividerRect.size.width; }
    void setDividerWidth(float width) { m_horizontalDividerRect.size.width = width; }
    float dividerThickness() const { return m_verticalDividerRect.size.height; }
    void setDividerHeight(float height) { m_verticalDividerRect.size.height = height; }

    // The left and right minimums are stored as whole numbers.
    float leftMin() const { return m_leftMin; }
    float rightMin() const { return m_rightMin; }
    float topMin() const { return m_topMin; }
    float bottomMin() const { return m_bottomMin; }
    void setLeftMin(float);
    void setRightMin(float);
    void setTopMin(float value) { m_topMin = value; }
    void setBottomMin(float value) { m_bottomMin = value; }

    bool allowLeftHidden() const { return m_allowLeftHidden; }
    bool allowRightHidden() const { return m_allowRightHidden; }
    bool allowTopHidden() const { return m_allowTopHidden; }
    bool allowBottomHidden() const { return m_allowBottomHidden; }
    void setAllowLeftHidden(bool flag) { m_allowLeftHidden = flag; }
    void setAllowRightHidden(bool flag) { m_allowRightHidden = flag; }
    void setAllowTopHidden(bool flag) { m_allowTopHidden = flag; }
    void setAllowBottomHidden(bool flag) { m_allowBottomHidden = flag; }

    // Switching a pair off takes its panes out of the view; switching it on puts those in use back.
    void enableBottomViews(bool);
    void enableRightViews(bool);
    bool areBottomViewsDisabled() const { return m_bottomViewsDisabled; }
    bool areRightViewsDisabled() const { return m_rightViewsDisabled; }

    // A new pane takes the old one's place among the subviews.
    pf::View* topLeftView() const { return m_topLeftView.get(); }
    pf::View* topRightView() const { return m_topRightView.get(); }
    pf::View* bottomLeftView() const { return m_bottomLeftView.get(); }
    pf::View* bottomRightView() const { return m_bottomRightView.get(); }
    void setTopLeftView(pf::View*);
    void setTopRightView(pf::View*);
    void setBottomLeftView(pf::View*);
    void setBottomRightView(pf::View*);

protected:
    ZGCrossSplitView();
    explicit ZGCrossSplitView(const pf::Rect& frame);

    bool hasPanesInstalled() const;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    void setPane(pf::Ref<pf::View>& pane, pf::View*);
    void place(pf::View* pane, const pf::Rect& frame);
    void copyScreenToCache(const pf::Rect& bar, bool horizontal);
    void copyCacheToScreen(const pf::Rect& bar, bool horizontal);

    pf::Rect m_horizontalDividerRect;
    pf::Rect m_verticalDividerRect;
    pf::Ref<pf::View> m_topLeftView;
    pf::Ref<pf::View> m_topRightView;
    pf::Ref<pf::View> m_bottomLeftView;
    pf::Ref<pf::View> m_bottomRightView;
    float m_leftMin{0};
    float m_rightMin{0};
    float m_topMin{0};
    float m_bottomMin{0};
    bool m_allowLeftHidden{true};
    bool m_allowRightHidden{true};
    bool m_allowTopHidden{true};
    bool m_allowBottomHidden{true};
    bool m_bottomViewsDisabled{false};
    bool m_rightViewsDisabled{false};
};

// The two-pane form, top and bottom, with the right pair off. Its first layout takes the divider
// position from the top pane's size as the interface file gave it.
class ZGTopBottomSplitView : public ZGCrossSplitView {
public:
    static pf::Ref<ZGTopBottomSplitView> make(const pf::Rect& frame);

    PF_CLASS();

    void initViews() override;

protected:
    ZGTopBottomSplitView();
    explicit ZGTopBottomSplitView(const pf::Rect& frame);

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
};
