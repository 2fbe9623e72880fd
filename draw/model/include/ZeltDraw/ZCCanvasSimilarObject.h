#pragma once

#include <ZeltBase/ZGObject.h>
#include <editledger/CMObjectChangeProtocol.h>
#include <pf/Font.h>
#include <pf/Geometry.h>

class ZCGraphicsList;

// A snapshot of a canvas's own state (default font, stacking order, page size and counts), kept
// before and after an edit by an object change of the canvas. It owns its list, so the graphics it
// names stay alive while it lives.
class ZCCanvasSimilarObject : public ZGObject, public CMObjectChangeProtocol {
public:
    static pf::Ref<ZCCanvasSimilarObject> canvasSimilarObject() { return pf::make<ZCCanvasSimilarObject>(); }
    ZCCanvasSimilarObject();
    ~ZCCanvasSimilarObject() override;

    PF_CLASS();

    // From a canvas or another snapshot.
    void copyValuesFrom(const pf::Object& source) override;

    pf::Font* defaultFont() const { return m_defaultFont.get(); }
    void setDefaultFont(pf::Font* font) { m_defaultFont = font; }
    // Null until the first copy.
    ZCGraphicsList* graphicsList() const { return m_graphics.get(); }
    pf::Size pageSize() const { return m_pageSize; }
    int horizontalPages() const { return m_horizontalPages; }
    int verticalPages() const { return m_verticalPages; }

private:
    pf::Ref<ZCGraphicsList> m_graphics;
    pf::Ref<pf::Font> m_defaultFont;
    pf::Size m_pageSize;
    int m_verticalPages{0};
    int m_horizontalPages{0};
};
