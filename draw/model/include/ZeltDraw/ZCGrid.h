#pragma once

#include <ZeltBase/ZGObject.h>
#include <cstdint>
#include <editledger/CMObjectChangeProtocol.h>
#include <pf/Color.h>
#include <pf/Geometry.h>
#include <pf/GraphicsTypes.h>
#include <pf/Weak.h>
#include <vector>

// Told when an undo or redo restored the grid (the canvas, or the view data owning the grid).
class ZCGridDelegate {
public:
    virtual void gridDidChange(class ZCGrid&) = 0;

protected:
    ~ZCGridDelegate() = default;
};

// A canvas grid: a spacing, a snapping switch, a colour and an in-front flag. It snaps points,
// sizes and rectangles to multiples of the spacing or half of it, and archives its settings at the
// top level of its owner's dictionary.
class ZCGrid : public ZGObject, public CMObjectChangeProtocol {
public:
    ZCGrid();
    PF_CLASS();

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    ZCGridDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZCGridDelegate* delegate) { m_delegate = delegate; }
    bool isGridEnabled() const { return m_enabled; }
    void setGridEnabled(bool enabled) { m_enabled = enabled; }
    bool isInFront() const { return m_inFront; }
    void setInFront(bool inFront) { m_inFront = inFront; }
    pf::Color& gridColor() const { return *m_color; }
    void setGridColor(pf::Color& color) { m_color = pf::Ref<pf::Color>(&color); }
    float gridSpacing() const { return m_spacing; }
    float halfGridSpacing() const { return m_spacing / 2; }
    // Clamped to [4, 100].
    void setGridSpacing(float spacing);

    pf::Point grid(pf::Point) const;
    pf::Point gridPoint(pf::Point) const;
    pf::Size gridSize(pf::Size) const;
    pf::Rect gridRect(const pf::Rect&) const;
    pf::Point halfGrid(pf::Point) const;
    pf::Point halfGridPoint(pf::Point) const;
    pf::Size halfGridSize(pf::Size) const;
    pf::Rect halfGridRect(const pf::Rect&) const;

    // Strokes the lines crossing the rectangle (in the focused view's coordinates), one user path
    // of whole-point coordinates per direction, clipped to the rectangle. No line runs along x = 0
    // or y = 0.
    void drawGrid(const pf::Rect&);
    void drawHorizontalGrid(const pf::Rect&);
    void drawVerticalGrid(const pf::Rect&);

    // Old per-grid visibility, read from old archives.
    bool gridHVisibleFlag() const { return m_hVisible; }
    bool gridVVisibleFlag() const { return m_vVisible; }
    // Visibility belongs to each view's display data now: these log that, then act on the flags.
    bool isGridVisible() const;
    bool isGridHVisible() const;
    bool isGridVVisible() const;
    void setGridVisible(bool);
    void setGridHVisible(bool);
    void setGridVVisible(bool);
    // Only logs.
    void setGridBounds(const pf::Rect&);

    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const override;

private:
    void drawLines(const pf::Rect&, bool horizontal);

    ZCGridDelegate* m_delegate{nullptr};
    bool m_enabled{true};
    float m_spacing{9.0f};
    pf::Ref<pf::Color> m_color;
    bool m_hVisible{false};
    bool m_vVisible{false};
    bool m_inFront{false};
    // Reused from one drawing to the next.
    std::vector<std::int16_t> m_pathCoords;
    std::vector<pf::UserPathOp> m_pathOps;
};
