#pragma once

#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicStyle.h>

class SHShape;
namespace pf {
class Image;
}

// The graphic style of a symbol: the shared style and whether the outline is stroked.
class ZCSymbolStyle : public ZCGraphicStyle {
public:
    PF_CLASS();

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;
    void copyValuesFrom(const pf::Object& source) override;

    bool isFramed() const { return m_framed; }
    void setFramed(bool framed) { m_framed = framed; }

private:
    bool m_framed{false};
};

// A graphic that shows one of the outline shapes in its bounds, painted with a symbol style: a
// shadow, a fill, then a frame. Everything that depends on the outline is the shape's work; the
// symbol carries its rotation and flips into the shape's unrotated frame and back, and drives the
// shape through the painting passes with the right inset.
class ZCSymbolGraphic : public ZCGraphic {
public:
    ZCSymbolGraphic();
    ~ZCSymbolGraphic() override;
    PF_CLASS();

    static pf::Ref<ZCSymbolGraphic> symbolGraphicWithCanvas(ZCCanvas* canvas);
    static pf::Ref<ZCSymbolGraphic> symbolGraphicWithCanvas(
        ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style);

    using ZCGraphic::initWithCanvas;
    // A null style is read from the dictionary; a null shape is looked up by the name under "shape".
    virtual void initWithCanvas(ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style, bool assignUniqueID,
        const pf::Dictionary& dictionary);
    void initWithCanvas(ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary) override;
    // Obsolete: logs that images are no longer supported and goes on without the image.
    void initWithCanvas(ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style, pf::Image* image,
        bool assignUniqueID, const pf::Dictionary& dictionary);
    // Subclasses answer their own style class.
    virtual pf::Ref<ZCSymbolStyle> createStyleFromDictionary(const pf::Dictionary&) const;

    ZCSymbolStyle& graphicStyle() const { return *m_graphicStyle; }
    // The style must be a symbol style.
    virtual void setGraphicStyle(ZCGraphicStyle&);
    SHShape& shape() const { return *m_shape; }
    // Attached lines follow the new outline.
    virtual void setShape(SHShape&);
    // The style's line width; a frame is capped at half the larger side.
    float adjustedLineWidth() const;

    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    bool willAcceptColorDrop() const override { return true; }
    pf::Point findCrossing(float slope, pf::Point direction) const override;
    pf::Point pointForPosition(float position) const override;
    pf::Rect computeExtendedBounds() const override;
    pf::Rect drawBounds() const override;
    void setHorizontalFlip(bool) override;
    void setVerticalFlip(bool) override;
    void sizeToNaturalAspectRatio() override;
    // The colour fills the style, as one undoable change of the style.
    void dropColor(pf::Color&) override;
    void drawKnobs(const pf::Rect& damaged) override;
    void drawGraphic() override;
    bool hit(pf::Point) const override;
    void doubleClick(pf::Object*) override { }

    // The painting passes: the outline drawn in r, the fill in f.
    virtual void drawShadowInRect(const pf::Rect& r, const pf::Rect& f);
    virtual void drawFillInRect(const pf::Rect& r, const pf::Rect& f);
    virtual void drawFrameInRect(const pf::Rect& r, const pf::Rect& f);

    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;

protected:
    // The style's shadow offset as seen inside the graphic's own rotated and flipped frame.
    pf::Point transformedShadowVector() const;
    // Draws the shape's outline of r with an inset and the inside flag, then puts both back.
    void drawShape(const pf::Rect& r, int mode, float inset, bool inside = false) const;

private:
    pf::Ref<ZCSymbolStyle> m_graphicStyle;
    SHShape* m_shape;
};
