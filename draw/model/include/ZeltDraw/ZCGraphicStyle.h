#pragma once

#include <ZeltBase/ZGObject.h>
#include <editledger/CMObjectChangeProtocol.h>
#include <pf/Color.h>
#include <pf/Geometry.h>

// How a graphic is stroked, filled and shadowed. Shared by the graphics that use it; the symbol,
// graded symbol and line styles add their own settings. While a draft print is made the colours
// answer plain black, white and dark gray.
class ZCGraphicStyle : public ZGObject, public CMObjectChangeProtocol {
public:
    ZCGraphicStyle();
    PF_CLASS();

    template <class T = ZCGraphicStyle> static pf::Ref<T> graphicStyleWithDictionary(const pf::Dictionary& d)
    {
        return fromDictionary<T>(d);
    }

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width) { m_lineWidth = width; }
    int lineType() const { return m_lineType; }
    // Types outside 0 to 3 are refused.
    void setLineType(int type);
    bool isFilled() const { return m_filled; }
    void setFilled(bool filled) { m_filled = filled; }
    bool isShadowed() const { return m_shadowed; }
    void setShadowed(bool shadowed) { m_shadowed = shadowed; }
    pf::Point shadowVector() const { return m_shadowVector; }
    void setShadowVector(pf::Point vector) { m_shadowVector = vector; }
    pf::Color& frameColor() const;
    pf::Color& fillColor() const;
    pf::Color& shadowColor() const;
    void setFrameColor(pf::Color& color) { m_frameColor = pf::Ref<pf::Color>(&color); }
    void setFillColor(pf::Color& color) { m_fillColor = pf::Ref<pf::Color>(&color); }
    void setShadowColor(pf::Color& color) { m_shadowColor = pf::Ref<pf::Color>(&color); }

    // True while a print on paper is made whose print information asks for a draft.
    static bool shouldUseDraft();
    // Sets the dash pattern of the current graphics state for the line type.
    void prepareLineType() const;

    // A new style of the receiver's class with its values, as its getters answer them.
    pf::Ref<ZCGraphicStyle> copy() const;
    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const override;

private:
    float m_lineWidth{1.0f};
    int m_lineType{0};
    pf::Ref<pf::Color> m_fillColor;
    pf::Ref<pf::Color> m_frameColor;
    bool m_filled{false};
    pf::Ref<pf::Color> m_shadowColor;
    bool m_shadowed{false};
    pf::Point m_shadowVector{4.0f, 4.0f};
};
