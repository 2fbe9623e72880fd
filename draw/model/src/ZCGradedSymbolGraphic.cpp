/*
 * Adds a second colour and an optional gradient to symbol styles, and draws symbols with them. The
 * style owns the fill and is its delegate, so the fill reads its colours from the style that holds
 * it; setFill keeps that link. The graphic paints a flat colour when there is no fill, and
 * otherwise either paints the gradient directly or goes through an image for which it is the
 * delegate. Drawing changes the inset of the shape temporarily and puts it back afterwards.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <pf/Archiver.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/GraphicsContext.h>
#include <pf/PS.h>

namespace {

// Rejects empty, negative and not-a-number sizes too, since each of them fails the comparison.
bool largeEnough(const pf::Rect& r)
{
    return r.size.width > 0.0001f && r.size.height > 0.0001f;
}

// Holds a function and not the class itself, so the table can be constexpr and the class object is
// fetched on use.
struct FillKind {
    const pf::Class& (*kind)();
    int center;
};

const pf::Class& rectangleKind()
{
    return ZCGFRectangle::classObject();
}
const pf::Class& arcKind()
{
    return ZCGFArc::classObject();
}
const pf::Class& concentricKind()
{
    return ZCGFConcentric::classObject();
}

// Fill types 2 to 19; the others are plain.
constexpr FillKind fillKinds[] = {{rectangleKind, 7}, {rectangleKind, 1}, {rectangleKind, 13},
    {rectangleKind, 4}, {rectangleKind, 12}, {rectangleKind, 15}, {rectangleKind, 16}, {rectangleKind, 3},
    {arcKind, 16}, {arcKind, 1}, {arcKind, 3}, {arcKind, 7}, {arcKind, 15}, {arcKind, 13}, {arcKind, 12},
    {arcKind, 4}, {arcKind, 5}, {concentricKind, 5}};

} // namespace

// The style.

ZCGradedSymbolStyle::ZCGradedSymbolStyle()
    : m_endFillColor(&pf::Color::black())
{
}

PF_DEFINE_CLASS(ZCGradedSymbolStyle, ZCSymbolStyle);

void ZCGradedSymbolStyle::initWithDictionary(const pf::Dictionary& d)
{
    ZCSymbolStyle::initWithDictionary(d);
    m_endFillColor = colorForKey(d, "endFillColor", &pf::Color::black());
    auto* fill = dynamic_cast<pf::Dictionary*>(objectForKey(d, "fill", nullptr));
    // Goes through setFill so that the fill gets its delegate. The temporary reference lasts until
    // the call returns, by which time m_fill holds its own.
    setFill(fill ? ZCGradedFill::gradedFillWithDictionary(*fill).get() : nullptr);
}

pf::Ref<pf::MutableDictionary> ZCGradedSymbolStyle::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCSymbolStyle::archiveDictionary();
    setColor(*d, m_endFillColor.get(), "endFillColor", &pf::Color::black());
    // No entry is written for a plain style, and initWithDictionary takes a missing one as no
    // fill.
    if (m_fill)
        d->setObject(m_fill->archiveDictionary(), "fill");
    return d;
}

void ZCGradedSymbolStyle::encodeWithCoder(pf::Coder& coder) const
{
    ZCSymbolStyle::encodeWithCoder(coder);
    // initWithCoder must decode in this same order: the inherited values, the fill, the end
    // colour.
    coder.encodeObject(m_fill.get());
    coder.encodeObject(m_endFillColor.get());
}

void ZCGradedSymbolStyle::initWithCoder(pf::Coder& coder)
{
    ZCSymbolStyle::initWithCoder(coder);
    // The fill is the style's: it takes its colours from it.
    setFill(coder.decodeObjectOf<ZCGradedFill>().get());
    // A null colour in the archive keeps the one already set, so m_endFillColor does not become
    // null here.
    if (pf::Ref<pf::Color> color = coder.decodeObjectOf<pf::Color>())
        m_endFillColor = color;
}

void ZCGradedSymbolStyle::copyValuesFrom(const pf::Object& source)
{
    ZCSymbolStyle::copyValuesFrom(source);
    if (auto* other = dynamic_cast<const ZCGradedSymbolStyle*>(&source)) {
        setEndFillColor(other->endFillColor());
        ZCGradedFill* fill = other->fill();
        // The fill is copied because it has one delegate: sharing it would make the source's fill
        // take its colours from this style.
        setFill(fill ? fill->copy().get() : nullptr);
    }
}

// Makes a fill for a type number without installing it; the caller hands it to setFill. Type 5
// reads entry 3, a rectangle fill with centre 4, for which ZCGFRectangle::fillType answers 5
// again. Types outside 2 to 19 give null, meaning plain.
pf::Ref<ZCGradedFill> ZCGradedSymbolStyle::fillForFillType(int type)
{
    if (type < 2 || type > 19)
        return nullptr;
    const FillKind& kind = fillKinds[type - 2];
    auto fill = pf::Ref<ZCGradedFill>(dynamic_cast<ZCGradedFill*>(kind.kind().instantiate().get()));
    if (!fill)
        return nullptr;
    fill->setFillCenter(kind.center);
    fill->setDelegate(this);
    return fill;
}

// Draft mode hides the fill, so drawing falls back to the flat colour. The centre accessors and
// swapFillColors use m_fill and keep working in draft mode.
ZCGradedFill* ZCGradedSymbolStyle::fill() const
{
    return shouldUseDraft() ? nullptr : m_fill.get();
}

void ZCGradedSymbolStyle::setFill(ZCGradedFill* fill)
{
    m_fill = fill;
    if (m_fill)
        m_fill->setDelegate(this);
}

int ZCGradedSymbolStyle::fillCenter() const
{
    return m_fill ? m_fill->fillCenter() : 0;
}

void ZCGradedSymbolStyle::setFillCenter(int code)
{
    if (m_fill)
        m_fill->setFillCenter(code);
}

void ZCGradedSymbolStyle::swapFillColors()
{
    if (!m_fill)
        return;
    // Both colours are held before either is set; otherwise the first setter would replace the
    // start colour before it could be moved.
    pf::Ref<pf::Color> start(&fillColor());
    pf::Ref<pf::Color> end = m_endFillColor;
    setFillColor(*end);
    setEndFillColor(*start);
}

// The graphic.

PF_DEFINE_CLASS(ZCGradedSymbolGraphic, ZCFlexTextGraphic);

pf::Ref<ZCSymbolStyle> ZCGradedSymbolGraphic::createStyleFromDictionary(const pf::Dictionary& d) const
{
    return ZCGraphicStyle::graphicStyleWithDictionary<ZCGradedSymbolStyle>(d);
}

void ZCGradedSymbolGraphic::setGraphicStyle(ZCGraphicStyle& style)
{
    bool graded = dynamic_cast<ZCGradedSymbolStyle*>(&style) != nullptr;
    pf::assertion(graded, "The style of a graded symbol must be a graded symbol style");
    // Tested again so that a wrong style is not installed even if the assertion lets execution
    // continue. gradedStyle() relies on the style being of this kind.
    if (graded)
        ZCFlexTextGraphic::setGraphicStyle(style);
}

void ZCGradedSymbolGraphic::dirtyTransformCache()
{
    // The image is made on the first draw that needs it, so there may be none yet.
    if (m_fillImage && gradedStyle().fill())
        m_fillImage->dirtyTransformCache();
}

void ZCGradedSymbolGraphic::setHorizontalFlip(bool flag)
{
    if (flag == isFlippedHorizontal())
        return;
    ZCFlexTextGraphic::setHorizontalFlip(flag);
    dirtyTransformCache();
}

void ZCGradedSymbolGraphic::setVerticalFlip(bool flag)
{
    if (flag == isFlippedVertical())
        return;
    ZCFlexTextGraphic::setVerticalFlip(flag);
    dirtyTransformCache();
}

void ZCGradedSymbolGraphic::setRotationAngle(int degrees)
{
    int before = rotationAngle();
    ZCFlexTextGraphic::setRotationAngle(degrees);
    // Compares the stored angles and not the argument, so a value the inherited setter turns into
    // the same angle leaves the cache alone.
    if (rotationAngle() != before)
        dirtyTransformCache();
}

void ZCGradedSymbolGraphic::updateImage()
{
    if (!m_fillImage) {
        m_fillImage = ZCImage::imageWithImage(nullptr);
        m_fillImage->setDelegate(this);
    }
    m_fillImage->dirtyCache();
    m_fillImage->dirtyTransformCache();
}

void ZCGradedSymbolGraphic::drawFillInRect(const pf::Rect& r, const pf::Rect&)
{
    const ZCGradedSymbolStyle& style = gradedStyle();
    if (!style.isFilled() || !largeEnough(r))
        return;
    float width = adjustedLineWidth();
    pf::Rect inner = r;
    SHShape& outline = shape();
    // These settings belong to the shape object, which other graphics may use as well, so they are
    // reset at the end on every path that gets this far.
    outline.setInside(true);
    if (style.isFramed()) {
        // A line width of 0 still insets by 1, leaving room for the frame.
        float inset = width == 0 ? 1 : width;
        outline.setInset(inset);
        inner = pf::insetRect(r, inset, inset);
    }
    ZCGradedFill* fill = style.fill();
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    // Without a current context the drawing counts as being for the screen.
    bool screen = !context || context->isDrawingToScreen();
    auto paintDirectly = [&](int steps) {
        pf::ps::gsave();
        outline.draw(r, this, SHMode::Clip);
        fill->fill(r, steps);
        pf::ps::grestore();
    };
    if (!fill) {
        style.fillColor().set();
        outline.draw(r, this, SHMode::Fill);
    } else if (!screen) {
        // Away from the screen the gradient is painted straight into the output in 100 steps.
        // While resizing or rotating, 9 steps keep the redraw quick.
        paintDirectly(100);
    } else if (isResizing() || isRotating()) {
        if (largeEnough(inner))
            paintDirectly(9);
    } else {
        // Creates the image if necessary, so it has to come before drawForGraphic.
        updateImage();
        // True means that a graphics state was saved, which the grestore below has to balance.
        bool saved = removeTransformationsInRect(bounds());
        m_fillImage->drawForGraphic(*this);
        if (saved)
            pf::ps::grestore();
    }
    outline.setInside(false);
    outline.setInset(0);
}

void ZCGradedSymbolGraphic::drawInRect(const pf::Rect& r)
{
    // Clears the whole area first so that whatever lies outside the shape stays transparent, then
    // puts alpha back to 1 for the fill.
    pf::Color::clear().set();
    pf::ps::rectfill(r);
    pf::ps::setalpha(1);
    const ZCGradedSymbolStyle& style = gradedStyle();
    pf::Rect inner = r;
    if (style.isFramed()) {
        // The rectangle is in zoomed units, so the line width is scaled as well: a width of 3 at
        // zoom 2 insets by 6.
        float inset = zoom() * adjustedLineWidth();
        inner = pf::insetRect(r, inset, inset);
    }
    inner = pf::integralRect(inner);
    ZCGradedFill* fill = style.fill();
    // Returns before the shape is touched, so there is nothing to restore on this path.
    if (!fill || !style.isFilled() || !largeEnough(inner))
        return;
    SHShape& outline = shape();
    // inner already leaves out the frame, so the shape's own inset would count it twice. The old
    // value is restored because drawFillInRect may have set it for its own drawing.
    float inset = outline.inset();
    outline.setInset(0);
    pf::ps::gsave();
    outline.draw(inner, this, SHMode::Clip);
    fill->fill(inner, 100);
    pf::ps::grestore();
    outline.setInset(inset);
}
