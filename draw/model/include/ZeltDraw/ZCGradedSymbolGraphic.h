#pragma once

#include <ZeltDraw/ZCGradedFill.h>
#include <ZeltDraw/ZCImage.h>
#include <ZeltDraw/ZCTextGraphic.h>

// A symbol style with a gradient: the fill runs from the fill colour to the end colour, painted by
// the graded fill. Without a graded fill (and in a draft print) the fill is plain.
class ZCGradedSymbolStyle : public ZCSymbolStyle, public ZCGradedFillColors {
public:
    ZCGradedSymbolStyle();
    PF_CLASS();

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;
    void copyValuesFrom(const pf::Object& source) override;

    // Fill types 2 to 9 are strips, 10 to 18 wedges, 19 rings; other types are plain.
    pf::Ref<ZCGradedFill> fillForFillType(int type);
    void setNewFillType(int type) { setFill(fillForFillType(type).get()); }
    // Null for a plain fill, and in a draft print.
    ZCGradedFill* fill() const;
    void setFill(ZCGradedFill*);
    pf::Color& endFillColor() const { return *m_endFillColor; }
    void setEndFillColor(pf::Color& color) { m_endFillColor = pf::Ref<pf::Color>(&color); }
    pf::Color& startColor() const override { return fillColor(); }
    pf::Color& endColor() const override { return endFillColor(); }
    // 0 without a graded fill.
    int fillCenter() const;
    void setFillCenter(int code);
    // Exchanges the fill and end colours; nothing without a graded fill.
    void swapFillColors();

private:
    pf::Ref<pf::Color> m_endFillColor;
    pf::Ref<ZCGradedFill> m_fill;
};

// A free-text symbol whose fill may be a gradient. On the screen the gradient is rendered into an
// offscreen image and drawn turned with the graphic; while it is resized or rotated a coarse
// gradient is painted directly, and printing paints a fine one.
class ZCGradedSymbolGraphic : public ZCFlexTextGraphic, public ZCImageSource {
public:
    PF_CLASS();

    pf::Ref<ZCSymbolStyle> createStyleFromDictionary(const pf::Dictionary&) const override;
    ZCGradedSymbolStyle& gradedStyle() const { return static_cast<ZCGradedSymbolStyle&>(graphicStyle()); }
    // The style must be a graded symbol style.
    void setGraphicStyle(ZCGraphicStyle&) override;
    bool freeTextDefault() const override { return false; }

    void setHorizontalFlip(bool) override;
    void setVerticalFlip(bool) override;
    void setRotationAngle(int degrees) override;

    void drawFillInRect(const pf::Rect& r, const pf::Rect& f) override;
    // Paints the unrotated gradient into the fill image's cache.
    void drawInRect(const pf::Rect&) override;
    // Makes the fill image when there is none and marks its caches dirty.
    void updateImage();
    ZCImage* fillImage() const { return m_fillImage.get(); }

private:
    void dirtyTransformCache();

    pf::Ref<ZCImage> m_fillImage;
};
