#pragma once

#include <ZeltBase/ZGObject.h>
#include <ZeltDraw/ZCGrid.h>
#include <editledger/CMObjectChangeProtocol.h>
#include <map>
#include <pf/Geometry.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>

class ZCCanvas;
class ZCCanvasDisplayer;
class ZCGraphic;

// The per-view state of a view that shows a canvas: which grid directions it shows. The canvas
// keeps one for each registered view and reaches the view through it. It sizes its view to the
// canvas, redraws it when the grid changes, and is the object of the undoable grid-visibility
// change.
class ZCDisplayData : public ZGObject, public CMObjectChangeProtocol {
public:
    PF_CLASS();

    void initWithCanvas(ZCCanvas* canvas);
    virtual void initWithCanvas(ZCCanvas* canvas, const pf::Dictionary&);
    void initWithDictionary(const pf::Dictionary& d) override { initWithCanvas(nullptr, d); }
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    ZCCanvas* canvas() const;
    void setCanvas(ZCCanvas*);
    // Null once the view is gone.
    ZCCanvasDisplayer* displayView() const;
    virtual void setDisplayView(ZCCanvasDisplayer*);

    // None of these redraws.
    void setGridVisible(bool visible) { m_gridHVisible = m_gridVVisible = visible; }
    void setGridHVisible(bool visible) { m_gridHVisible = visible; }
    void setGridVVisible(bool visible) { m_gridVVisible = visible; }
    bool isGridVisible() const { return m_gridHVisible || m_gridVVisible; }
    bool isGridHVisible() const { return m_gridHVisible; }
    bool isGridVVisible() const { return m_gridVVisible; }

    // Sizes the view to the canvas bounds.
    virtual void updateViewSize();
    // Redraws the visible area of the view in every view of the canvas and refreshes the grid
    // inspector.
    virtual void gridDidChange(ZCGrid&);
    void gridDidChange();

    // Undo of a grid-visibility change: the flags, and a redraw when they differ.
    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const override;

private:
    pf::Weak<ZCCanvas> m_canvas;
    pf::Weak<pf::Object> m_viewObject;
    ZCCanvasDisplayer* m_view{nullptr};
    bool m_gridHVisible{false};
    bool m_gridVVisible{false};
};

// The keys of the defaults table: what the new graphics of each class are for.
namespace ZCRole {
inline constexpr std::string_view Symbol = "1";
inline constexpr std::string_view Line = "2";
inline constexpr std::string_view Group = "3";
inline constexpr std::string_view Vertex = "4";
inline constexpr std::string_view TextSymbol = "5";
} // namespace ZCRole

// The classes new graphics are made of, by role (ZCRole). An application substitutes its own
// classes for a role.
class ZCCanvasViewDefaults : public ZGObject {
public:
    ZCCanvasViewDefaults();
    PF_CLASS();

    void setDefaultValue(const pf::Class&, std::string key);
    // Null when the role has no class.
    const pf::Class* getDefaultValueForKey(std::string_view key) const;

private:
    std::map<std::string, const pf::Class*, std::less<>> m_table;
};

// The display data of the editing view: zoom, page breaks, the classes for new graphics, a grid of
// its own for canvases without one, and the three graphics whose attributes new symbols, text
// symbols and lines copy.
class ZCCanvasViewData : public ZCDisplayData, public ZCGridDelegate {
public:
    ZCCanvasViewData();
    ~ZCCanvasViewData() override;
    PF_CLASS();

    using ZCDisplayData::initWithCanvas;
    void initWithCanvas(ZCCanvas* canvas, const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    // Also brings the view to the stored zoom.
    void setDisplayView(ZCCanvasDisplayer*) override;
    void updateViewSize() override;
    void gridDidChange(ZCGrid& grid) override { ZCDisplayData::gridDidChange(grid); }

    float zoom() const { return m_zoom; }
    // Neither resizes nor redraws; the graphics' extended bounds are computed afresh.
    void setZoom(float);
    bool pageBreaks() const { return m_pageBreaks; }
    void setPageBreaks(bool pageBreaks) { m_pageBreaks = pageBreaks; }
    // The canvas's grid when it has its own, else the view data's.
    ZCGrid& grid() const;
    // Ignored when the canvas has a grid of its own.
    void setGrid(ZCGrid&);
    ZCCanvasViewDefaults& defaultsTable() const { return *m_defaultsTable; }

    ZCGraphic& defaultSymbol() const { return *m_defaultSymbol; }
    void setDefaultSymbol(ZCGraphic& g) { m_defaultSymbol = pf::Ref<ZCGraphic>(&g); }
    ZCGraphic& defaultTextSymbol() const { return *m_defaultTextSymbol; }
    void setDefaultTextSymbol(ZCGraphic& g) { m_defaultTextSymbol = pf::Ref<ZCGraphic>(&g); }
    ZCGraphic& defaultLine() const { return *m_defaultLine; }
    void setDefaultLine(ZCGraphic& g) { m_defaultLine = pf::Ref<ZCGraphic>(&g); }

private:
    float m_zoom{1.0f};
    bool m_pageBreaks{true};
    pf::Ref<ZCCanvasViewDefaults> m_defaultsTable;
    pf::Ref<ZCGrid> m_grid;
    pf::Ref<ZCGraphic> m_defaultTextSymbol;
    pf::Ref<ZCGraphic> m_defaultSymbol;
    pf::Ref<ZCGraphic> m_defaultLine;
};
