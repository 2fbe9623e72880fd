/*
 * Holds line, fill and shadow settings and moves them in and out of dictionaries, coders and other
 * styles. The colour getters put fixed draft colours in place of the stored ones while a draft is
 * printed, so their callers need no check of their own. The two archive forms are independent: one
 * goes by key and default, the other by position.
 */
#include "FiniteNumbers.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCGraphicStyle.h>
#include <pf/Archiver.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/GraphicsContext.h>
#include <pf/PS.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>

PF_DEFINE_CLASS(ZCGraphicStyle, ZGObject);

ZCGraphicStyle::ZCGraphicStyle()
    : m_fillColor(&pf::Color::white())
    , m_frameColor(&pf::Color::black())
    , m_shadowColor(&pf::Color::darkGray())
{
}

void ZCGraphicStyle::initWithDictionary(const pf::Dictionary& d)
{
    ZGObject::initWithDictionary(d);
    m_lineWidth = zc::finiteFloatForKey(d, "width", 1.0f);
    m_lineType = intForKey(d, "styleType", 0);
    m_filled = boolForKey(d, "filled", false);
    m_frameColor = colorForKey(d, "frameColor", &pf::Color::black());
    m_fillColor = colorForKey(d, "fillColor", &pf::Color::white());
    m_shadowed = boolForKey(d, "shadowed", false);
    m_shadowVector = {zc::finiteFloatForKey(d, "shadowX", 4.0f), zc::finiteFloatForKey(d, "shadowY", 4.0f)};
    m_shadowColor = colorForKey(d, "shadowColor", &pf::Color::darkGray());
}

pf::Ref<pf::MutableDictionary> ZCGraphicStyle::archiveDictionary() const
{
    // Keys and defaults must stay the same as in initWithDictionary, so that an absent key keeps
    // its meaning. Colours come from the fields, not the getters, so draft colours do not reach
    // the archive.
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::withCapacity(16);
    setFloat(*d, m_lineWidth, "width", 1.0f);
    setInt(*d, m_lineType, "styleType", 0);
    setBool(*d, m_filled, "filled", false);
    setColor(*d, m_frameColor.get(), "frameColor", &pf::Color::black());
    setColor(*d, m_fillColor.get(), "fillColor", &pf::Color::white());
    setBool(*d, m_shadowed, "shadowed", false);
    setFloat(*d, m_shadowVector.x, "shadowX", 4.0f);
    setFloat(*d, m_shadowVector.y, "shadowY", 4.0f);
    setColor(*d, m_shadowColor.get(), "shadowColor", &pf::Color::darkGray());
    return d;
}

void ZCGraphicStyle::encodeWithCoder(pf::Coder& coder) const
{
    // This form has no keys: initWithCoder must read the same values in this exact order, with the
    // three colours last.
    coder.encodeFloat(m_lineWidth);
    coder.encodeInt(m_lineType);
    coder.encodeBool(m_filled);
    coder.encodeBool(m_shadowed);
    coder.encodeFloat(m_shadowVector.x);
    coder.encodeFloat(m_shadowVector.y);
    coder.encodeObject(m_frameColor.get());
    coder.encodeObject(m_fillColor.get());
    coder.encodeObject(m_shadowColor.get());
}

void ZCGraphicStyle::initWithCoder(pf::Coder& coder)
{
    m_lineWidth = coder.decodeFloat();
    m_lineType = coder.decodeInt32();
    m_filled = coder.decodeBool();
    m_shadowed = coder.decodeBool();
    m_shadowVector.x = coder.decodeFloat();
    m_shadowVector.y = coder.decodeFloat();
    // A colour missing from the archive keeps its default.
    if (pf::Ref<pf::Color> color = coder.decodeObjectOf<pf::Color>())
        m_frameColor = color;
    if (pf::Ref<pf::Color> color = coder.decodeObjectOf<pf::Color>())
        m_fillColor = color;
    if (pf::Ref<pf::Color> color = coder.decodeObjectOf<pf::Color>())
        m_shadowColor = color;
}

void ZCGraphicStyle::setLineType(int type)
{
    // A negative type turns into a huge unsigned value, so one comparison rejects both ends. A
    // rejected type leaves the current one in place.
    if (static_cast<unsigned>(type) <= 3)
        m_lineType = type;
}

bool ZCGraphicStyle::shouldUseDraft()
{
    // Drawing to the screen wins over a running print operation, and EPS output keeps its stored
    // colours even if the print info asks for draft.
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (context && context->isDrawingToScreen())
        return false;
    pf::PrintOperation* operation = pf::PrintOperation::current();
    return operation && !operation->isEPSOperation() && operation->printInfo().printDraft();
}

pf::Color& ZCGraphicStyle::frameColor() const
{
    return shouldUseDraft() ? pf::Color::black() : *m_frameColor;
}

pf::Color& ZCGraphicStyle::fillColor() const
{
    return shouldUseDraft() ? pf::Color::white() : *m_fillColor;
}

pf::Color& ZCGraphicStyle::shadowColor() const
{
    return shouldUseDraft() ? pf::Color::darkGray() : *m_shadowColor;
}

void ZCGraphicStyle::prepareLineType() const
{
    // The pattern grows with the width. For w = 2, type 1 is 7 on, 7 off; type 2 is 2 on, 7 off;
    // type 3 is 7 on, 6 off, 2 on, 6 off. The offset w starts the line that far into the pattern,
    // so type 2 begins with its gap.
    float w = m_lineWidth;
    switch (m_lineType) {
    case 1:
        pf::ps::setdash({w + 5}, w);
        break;
    case 2:
        pf::ps::setdash({w, w + 5}, w);
        break;
    case 3:
        pf::ps::setdash({w + 5, w + 4, w, w + 4}, w);
        break;
    // Nothing is set for other types, so the dash already in the graphics state stays in force.
    default:
        break;
    }
}

pf::Ref<ZCGraphicStyle> ZCGraphicStyle::copy() const
{
    // Instantiated through objectClass() instead of by name, so that a subclass is copied as
    // itself.
    pf::Ref<ZCGraphicStyle> style = pf::dynamicCast<ZCGraphicStyle>(objectClass().instantiate());
    style->copyValuesFrom(*this);
    return style;
}

void ZCGraphicStyle::copyValuesFrom(const pf::Object& source)
{
    // Throws std::bad_cast if the source is not a ZCGraphicStyle, before any value has changed.
    const auto& s = dynamic_cast<const ZCGraphicStyle&>(source);
    setLineWidth(s.lineWidth());
    setLineType(s.lineType());
    setFillColor(s.fillColor());
    setFrameColor(s.frameColor());
    setFilled(s.isFilled());
    setShadowColor(s.shadowColor());
    setShadowed(s.isShadowed());
    m_shadowVector = s.shadowVector();
}

std::string ZCGraphicStyle::undoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return pf::localized("Undo Style Change");
}

std::string ZCGraphicStyle::redoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return pf::localized("Redo Style Change");
}
