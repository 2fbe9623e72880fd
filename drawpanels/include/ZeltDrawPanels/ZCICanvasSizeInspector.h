#pragma once

#include <ZeltDraw/ZCGrid.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZITriTextField.h>
#include <optional>
#include <pf/Button.h>
#include <pf/Selector.h>
#include <pf/View.h>

namespace pf {
class Event;
} // namespace pf

// A miniature of the canvas in which each 15-point cell stands for one page; a press or a drag sets
// the page counts and sends the action at every change of count.
class ZCICanvasSizeView : public pf::View {
public:
    static constexpr float CellSize = 15;

    PF_CLASS();

    bool isFlipped() const override { return true; }
    bool acceptsFirstMouse(pf::Event*) override { return true; }

    int horizontalPages() const { return m_horizontalPages; }
    int verticalPages() const { return m_verticalPages; }
    void setHorizontalPages(int);
    void setVerticalPages(int);
    int maxHorizontalPages() const;
    int maxVerticalPages() const;
    // Takes the page size and the bounding box of the graphics of the view's canvas.
    void updateForCanvasView(ZCCanvasView*);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    pf::Object* target() const { return m_target.get(); }
    void setTarget(pf::Object* target) { m_target = pf::Ref<pf::Object>(target); }
    const std::optional<pf::Selector>& action() const { return m_action; }
    void setAction(std::optional<pf::Selector> action) { m_action = action; }

    // The counts under a point in the window's coordinates, each at least 1; a change is stored,
    // redisplayed and sent.
    void computePages(pf::Point windowPoint);
    void mouseDown(pf::Event&) override;
    void drawRect(const pf::Rect&) override;

    pf::Rect graphicsBounds() const { return m_graphicsBounds; }

protected:
    ZCICanvasSizeView();

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZCGrid> m_grid;
    pf::Ref<pf::Object> m_target;
    std::optional<pf::Selector> m_action;
    bool m_enabled{true};
    int m_horizontalPages{1};
    int m_verticalPages{1};
    pf::Size m_pageSize{};
    pf::Rect m_graphicsBounds{};
};

// Edits how many pages the canvas spans, by its two fields or the page view. It applies whenever a
// canvas view is the target of "inspectableObjects:".
class ZCICanvasSizeInspector : public ZCICanvasInspector {
public:
    PF_CLASS();

    ZCICanvasSizeView* canvasSizeView() const { return m_canvasSizeView.get(); }
    ZITriTextField* horizontalPagesField() const { return m_horizontalPagesField.get(); }
    ZITriTextField* verticalPagesField() const { return m_verticalPagesField.get(); }
    pf::Button* rightArrowButton() const { return m_rightArrowButton.get(); }
    pf::Button* bottomArrowButton() const { return m_bottomArrowButton.get(); }

    void awakeFromNib();
    bool screenFromEnumerator(
        const std::vector<pf::Ref<pf::Object>>&, std::vector<pf::Ref<pf::Object>>&) override;
    void inspect() override;
    void endInspection() override;
    void pickedCanvasSize(pf::Object* sender);

protected:
    ZCICanvasSizeInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZCICanvasSizeView> m_canvasSizeView;
    pf::Ref<ZITriTextField> m_horizontalPagesField;
    pf::Ref<ZITriTextField> m_verticalPagesField;
    pf::Ref<pf::Button> m_rightArrowButton;
    pf::Ref<pf::Button> m_bottomArrowButton;
};
