
/*
 * Draws, hit-tests and archives a graphic made of a shape and a style. Drawing goes in three
 * passes, shadow, fill and frame, so that later ones cover earlier ones. The shape object is
 * shared between graphics, which is why drawing settings are lent to it for a single call and then
 * reset. Shapes know nothing of rotation or flipping: points are turned into the shape's upright
 * space before it is asked, and a crossing is turned back afterwards. Archives hold the shape by
 * name, so loading looks it up again through the shape manager.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <algorithm>
#include <cmath>
#include <editledger/CMChangeScope.h>
#include <editledger/CMObjectChange.h>
#include <numbers>
#include <pf/Archiver.h>
#include <pf/Assertion.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/GraphicsContext.h>
#include <pf/Log.h>
#include <pf/PS.h>
#include <pf/String.h>

namespace {

// A pass draws nothing into a rectangle that is not wider and higher than this.
bool largeEnough(const pf::Rect& r)
{
    return r.width() > 0.0001f && r.height() > 0.0001f;
}

void setColor(const pf::Color& color)
{
    // Raises when no graphics context is current, so the drawing passes need one.
    pf::GraphicsContext::currentOrRaise().setcolor(color);
}

pf::Rect moved(const pf::Rect& r, pf::Point by)
{
    return pf::offsetRect(r, by.x, by.y);
}

} // namespace

// Style ---------------------------------------------------------------------------------------------

PF_DEFINE_CLASS(ZCSymbolStyle, ZCGraphicStyle);

void ZCSymbolStyle::initWithDictionary(const pf::Dictionary& d)
{
    ZCGraphicStyle::initWithDictionary(d);
    // Key and default must stay the same as in archiveDictionary.
    m_framed = boolForKey(d, "framed", false);
}

pf::Ref<pf::MutableDictionary> ZCSymbolStyle::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCGraphicStyle::archiveDictionary();
    setBool(*d, m_framed, "framed", false);
    return d;
}

void ZCSymbolStyle::encodeWithCoder(pf::Coder& coder) const
{
    ZCGraphicStyle::encodeWithCoder(coder);
    // Written after the base class values; initWithCoder has to read in the same order.
    coder.encodeBool(m_framed);
}

void ZCSymbolStyle::initWithCoder(pf::Coder& coder)
{
    ZCGraphicStyle::initWithCoder(coder);
    m_framed = coder.decodeBool();
}

void ZCSymbolStyle::copyValuesFrom(const pf::Object& source)
{
    ZCGraphicStyle::copyValuesFrom(source);
    // A source of another style class supplies just the base values, and the framed flag stays as
    // it is.
    if (auto* style = dynamic_cast<const ZCSymbolStyle*>(&source))
        setFramed(style->isFramed());
}

// Graphic -------------------------------------------------------------------------------------------

PF_DEFINE_CLASS(ZCSymbolGraphic, ZCGraphic);

// Style and shape are set from the start, since the other methods use both without a null check.
ZCSymbolGraphic::ZCSymbolGraphic()
    : m_graphicStyle(pf::make<ZCSymbolStyle>())
    , m_shape(&SHRectangle::instance())
{
}

ZCSymbolGraphic::~ZCSymbolGraphic() = default;

pf::Ref<ZCSymbolGraphic> ZCSymbolGraphic::symbolGraphicWithCanvas(ZCCanvas* canvas)
{
    return symbolGraphicWithCanvas(canvas, &SHRectangle::instance(), nullptr);
}

pf::Ref<ZCSymbolGraphic> ZCSymbolGraphic::symbolGraphicWithCanvas(
    ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style)
{
    pf::Ref<ZCSymbolGraphic> symbol = pf::make<ZCSymbolGraphic>();
    symbol->initWithCanvas(canvas, shape, style, true, nilDictionary());
    return symbol;
}

void ZCSymbolGraphic::initWithCanvas(ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary)
{
    initWithCanvas(canvas, nullptr, nullptr, assignUniqueID, dictionary);
}

void ZCSymbolGraphic::initWithCanvas(ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style,
    bool assignUniqueID, const pf::Dictionary& dictionary)
{
    ZCGraphic::initWithCanvas(canvas, assignUniqueID, dictionary);
    // A null style means one is built from the dictionary, so the member is filled either way.
    m_graphicStyle = style ? pf::Ref<ZCSymbolStyle>(style) : createStyleFromDictionary(dictionary);
    if (shape) {
        setShape(*shape);
    } else {
        // A missing entry, or one that is not a string, gives the rectangle. archiveDictionary
        // relies on this when it leaves that name out.
        auto* name = dynamic_cast<pf::String*>(objectForKey(dictionary, "shape", nullptr));
        m_shape
            = &SHShapeManager::instance().findShapeNamed(name ? name->view() : std::string_view("Rectangle"));
    }
}

void ZCSymbolGraphic::initWithCanvas(ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style, pf::Image*,
    bool assignUniqueID, const pf::Dictionary& dictionary)
{
    // The image argument is ignored; the rest goes through the normal initializer.
    pf::log("image: is no longer supported in ZCSymbolGraphic. Please fix your code.");
    initWithCanvas(canvas, shape, style, assignUniqueID, dictionary);
}

pf::Ref<ZCSymbolStyle> ZCSymbolGraphic::createStyleFromDictionary(const pf::Dictionary& dictionary) const
{
    return ZCGraphicStyle::graphicStyleWithDictionary<ZCSymbolStyle>(dictionary);
}

void ZCSymbolGraphic::setGraphicStyle(ZCGraphicStyle& style)
{
    auto* symbolStyle = dynamic_cast<ZCSymbolStyle*>(&style);
    pf::assertion(symbolStyle != nullptr, "The style of a symbol must be a symbol style");
    // If the assertion returns for a style of the wrong class, the old style stays in place.
    if (symbolStyle)
        m_graphicStyle = pf::Ref<ZCSymbolStyle>(symbolStyle);
}

void ZCSymbolGraphic::setShape(SHShape& shape)
{
    m_shape = &shape;
    // Connections are told because their end points may depend on the outline.
    sendConnections("update");
}

float ZCSymbolGraphic::adjustedLineWidth() const
{
    float width = m_graphicStyle->lineWidth();
    if (!m_graphicStyle->isFramed())
        return width;
    const pf::Size& size = bounds().size;
    // A framed line is held to half the longer side: at 40 by 10 the cap is 20, so a width of 30
    // becomes 20 and a width of 8 stays. Without a frame the style's width is returned unchanged.
    float cap = size.width > size.height ? 0.5f * size.width : 0.5f * size.height;
    return std::min(width, cap);
}

pf::Ref<pf::MutableDictionary> ZCSymbolGraphic::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCGraphic::archiveDictionary();
    // The style's entries go into the same flat dictionary, from which createStyleFromDictionary
    // can read them back.
    d->addEntriesFromDictionary(*m_graphicStyle->archiveDictionary());
    if (m_shape->shapeName() != "Rectangle")
        d->setObject(pf::String::make(m_shape->shapeName()), "shape");
    return d;
}

void ZCSymbolGraphic::encodeWithCoder(pf::Coder& coder) const
{
    ZCGraphic::encodeWithCoder(coder);
    // Base values, style, shape name: initWithCoder depends on this order.
    coder.encodeObject(m_graphicStyle.get());
    coder.encodeString(m_shape->shapeName());
}

void ZCSymbolGraphic::initWithCoder(pf::Coder& coder)
{
    ZCGraphic::initWithCoder(coder);
    // When no style comes out of the archive, the one made by the constructor remains.
    if (pf::Ref<ZCSymbolStyle> style = coder.decodeObjectOf<ZCSymbolStyle>())
        m_graphicStyle = style;
    m_shape = &SHShapeManager::instance().findShapeNamed(coder.decodeString());
}

pf::Point ZCSymbolGraphic::findCrossing(float slope, pf::Point direction) const
{
    pf::Point c = centerPoint();
    if (isRotated()) {
        // The slope is turned as an angle: slope 0 with a rotation of 45 degrees becomes tan(45°)
        // = 1.
        slope = std::tan(
            std::atan(slope) + std::numbers::pi_v<float> * static_cast<float>(rotationAngle()) / 180);
        direction = convertPointFromGraphic(direction);
    }
    // Each mirroring reverses the sign of the slope, so two flips together restore it while the
    // direction is reversed on both axes.
    if (isFlippedHorizontal()) {
        direction.x = -direction.x;
        slope = -slope;
    }
    if (isFlippedVertical()) {
        direction.y = -direction.y;
        slope = -slope;
    }
    pf::Point r = m_shape->findCrossing(direction, slope, bounds());
    // The way back runs in the opposite order, flips first and rotation last. Mirroring is about
    // the center: with the center at x 50, a crossing at 70 moves to 30.
    if (isFlippedVertical())
        r.y = 2 * c.y - r.y;
    if (isFlippedHorizontal())
        r.x = 2 * c.x - r.x;
    if (isRotated()) {
        // The conversion turns about zero, so the center is taken off before and added again
        // after.
        pf::Point turned = convertPointToGraphic({r.x - c.x, r.y - c.y});
        r = {c.x + turned.x, c.y + turned.y};
    }
    return r;
}

pf::Point ZCSymbolGraphic::pointForPosition(float position) const
{
    return m_shape->pointForPosition(position, bounds());
}

pf::Rect ZCSymbolGraphic::computeExtendedBounds() const
{
    pf::Rect e = ZCGraphic::computeExtendedBounds();
    if (m_graphicStyle->isShadowed()) {
        pf::Point s = m_graphicStyle->shadowVector();
        // The rectangle grows toward the shadow by its offset less 3. An offset of 8 adds 5 to the
        // width; an offset of -8 moves the origin by -5 and also adds 5, so the far edge stays
        // put.
        if (s.x >= 0) {
            e.size.width += s.x - 3;
        } else {
            e.origin.x += s.x + 3;
            e.size.width -= s.x + 3;
        }
        if (s.y >= 0) {
            e.size.height += s.y - 3;
        } else {
            e.origin.y += s.y + 3;
            e.size.height -= s.y + 3;
        }
    }
    // Gives a whole number larger than the size itself: 40 and 40.5 both become 41.
    return {e.origin, {std::floor(e.size.width + 1), std::floor(e.size.height + 1)}};
}

pf::Rect ZCSymbolGraphic::drawBounds() const
{
    pf::Rect r = ZCGraphic::drawBounds();
    // The shadow falls outside the base rectangle, so its area is joined in here.
    if (m_graphicStyle->isShadowed())
        r = pf::unionRect(r, moved(bounds(), m_graphicStyle->shadowVector()));
    return r;
}

void ZCSymbolGraphic::setHorizontalFlip(bool flag)
{
    // Setting the same value again returns early and sends the connections no needless update.
    if (flag == isFlippedHorizontal())
        return;
    ZCGraphic::setHorizontalFlip(flag);
    sendConnections("update");
}

void ZCSymbolGraphic::setVerticalFlip(bool flag)
{
    if (flag == isFlippedVertical())
        return;
    ZCGraphic::setVerticalFlip(flag);
    sendConnections("update");
}

void ZCSymbolGraphic::sizeToNaturalAspectRatio()
{
    // Called on both sides of the resize so that the old area is cleared as well as the new one
    // drawn.
    invalidateExtendedBounds();
    constrainCorner(ZCKnob::MaxXMaxY, naturalAspectRatio());
    invalidateExtendedBounds();
}

void ZCSymbolGraphic::dropColor(pf::Color& color)
{
    ZCCanvasDisplayer* displayer = view();
    // The scope is opened on the style before it is altered, so the earlier values can be
    // recorded. Both setters run inside it and count as one change.
    CMChangeScope change(*CMObjectChange::objectChangeWithObject(*m_graphicStyle),
        displayer ? &displayer->displayerObject() : nullptr);
    // An unfilled symbol would not show the dropped color.
    m_graphicStyle->setFilled(true);
    m_graphicStyle->setFillColor(color);
    change.end();
}

// Drawing ---------------------------------------------------------------------------------------------

void ZCSymbolGraphic::drawShape(const pf::Rect& r, int mode, float inset, bool inside) const
{
    m_shape->setInset(inset);
    m_shape->setInside(inside);
    m_shape->draw(r, this, mode);
    // Other graphics use the same shape object, and an inset left behind would shrink their next
    // drawing.
    m_shape->setInset(0);
    m_shape->setInside(false);
}

pf::Point ZCSymbolGraphic::transformedShadowVector() const
{
    // Rotation and flips are undone on the vector because the shape is drawn in coordinates that
    // turn with the graphic. The shadow thus keeps its direction on the canvas: with a horizontal
    // flip, (5, 5) is passed on as (-5, 5).
    pf::Point v = m_graphicStyle->shadowVector();
    if (isRotated())
        v = convertPointFromGraphic(v);
    if (isFlippedHorizontal())
        v.x = -v.x;
    if (isFlippedVertical())
        v.y = -v.y;
    return v;
}

void ZCSymbolGraphic::drawGraphic()
{
    const pf::Rect& b = bounds();
    // The passes take the rectangle for the frame first and the one for the fill second; here both
    // are the bounds.
    drawShadowInRect(b, b);
    drawFillInRect(b, b);
    drawFrameInRect(b, b);
}

void ZCSymbolGraphic::drawShadowInRect(const pf::Rect& r, const pf::Rect& f)
{
    const ZCSymbolStyle& style = *m_graphicStyle;
    if (!style.isShadowed() || !largeEnough(r))
        return;
    float width = adjustedLineWidth();
    // A stroke is centered on its path, so an inset of half the width keeps it inside the outline:
    // width 4 strokes at 2 and the fill begins at 4. Width 0 still paints a hairline and is
    // treated as 1 wide.
    float hairlineInset = width == 0 ? 0.5f : width / 2;
    float fullInset = width == 0 ? 1 : width;
    pf::Point offset = transformedShadowVector();
    // Set ahead of gsave, so this color is current again for the fill after grestore has dropped
    // the clip and line settings.
    setColor(style.shadowColor());
    if (style.isFramed()) {
        pf::ps::gsave();
        style.prepareLineType();
        setColor(style.shadowColor());
        // The clip follows the outline moved by the shadow offset, cutting off whatever the stroke
        // would paint beyond it.
        drawShape(moved(bounds(), offset), SHMode::Clip, 0);
        pf::ps::setlinewidth(width);
        drawShape(moved(r, offset), SHMode::Stroke, hairlineInset);
        pf::ps::grestore();
        if (style.isFilled())
            drawShape(moved(f, offset), SHMode::Fill, fullInset, true);
    } else if (style.isFilled()) {
        drawShape(moved(f, offset), SHMode::Fill, fullInset);
    }
}

void ZCSymbolGraphic::drawFillInRect(const pf::Rect&, const pf::Rect& f)
{
    const ZCSymbolStyle& style = *m_graphicStyle;
    if (!style.isFilled() || !largeEnough(f))
        return;
    float width = adjustedLineWidth();
    // With a frame the fill starts at the inner edge of the line; without one it reaches the
    // outline.
    float inset = style.isFramed() ? (width == 0 ? 1 : width) : 0;
    setColor(style.fillColor());
    drawShape(f, SHMode::Fill, inset, true);
}

void ZCSymbolGraphic::drawFrameInRect(const pf::Rect& r, const pf::Rect&)
{
    const ZCSymbolStyle& style = *m_graphicStyle;
    if (style.isFramed()) {
        float width = adjustedLineWidth();
        // Clip, width and line type apply to this frame alone and must not leak into later
        // drawing.
        pf::ps::gsave();
        if (largeEnough(bounds()))
            drawShape(bounds(), SHMode::Clip, 0);
        setColor(style.frameColor());
        pf::ps::setlinewidth(width);
        style.prepareLineType();
        if (largeEnough(r))
            drawShape(r, SHMode::Stroke, width == 0 ? 0.5f : width / 2);
        pf::ps::grestore();
    } else if ((isResizing() || isMoving() || isRotating()) && largeEnough(r)) {
        // An outline nobody sees is followed during the gesture.
        pf::ps::setgray(pf::gray::LightGray);
        // In PostScript a width of 0 is the thinnest line the device can draw, whatever the scale.
        pf::ps::setlinewidth(0);
        drawShape(r, SHMode::Stroke, 0);
    }
}

void ZCSymbolGraphic::drawKnobs(const pf::Rect& damaged)
{
    if (isLocked() && largeEnough(bounds())) {
        float width = adjustedLineWidth();
        pf::ps::setgray(pf::gray::LightGray);
        pf::ps::setlinewidth(0);
        // Runs along the middle of where the frame line lies, marking a locked symbol before the
        // base class draws its knobs.
        drawShape(bounds(), SHMode::Stroke, width == 0 ? 0.5f : width / 2);
    }
    ZCGraphic::drawKnobs(damaged);
}

bool ZCSymbolGraphic::hit(pf::Point p) const
{
    // The base test comes first, so the shape is asked only about points that pass it.
    if (!ZCGraphic::hit(p))
        return false;
    pf::Point c = centerPoint();
    pf::Point q = p;
    if (isRotated()) {
        // Rotation is undone before the flips, the same order findCrossing uses; swapping them
        // would test a different point when both apply.
        pf::Point turned = convertPointFromGraphic({p.x - c.x, p.y - c.y});
        q = {c.x + turned.x, c.y + turned.y};
    }
    if (isFlippedHorizontal())
        q.x = 2 * c.x - q.x;
    if (isFlippedVertical())
        q.y = 2 * c.y - q.y;
    return m_shape->hit(q, bounds(), this);
}

// Undo ------------------------------------------------------------------------------------------------

void ZCSymbolGraphic::copyValuesFrom(const pf::Object& source)
{
    ZCGraphic::copyValuesFrom(source);
    // Going through setShape also updates the connections when undo puts an old shape back.
    if (auto* symbol = dynamic_cast<const ZCSymbolGraphic*>(&source))
        setShape(symbol->shape());
}

std::string ZCSymbolGraphic::undoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    auto* b = dynamic_cast<const ZCSymbolGraphic*>(&before);
    auto* a = dynamic_cast<const ZCSymbolGraphic*>(&after);
    // Shapes are compared by address, which works because graphics refer to shared shape objects.
    // A changed shape takes precedence over whatever name the base class would choose.
    if (b && a && &b->shape() != &a->shape())
        return pf::localized("Undo Shape Change");
    return ZCGraphic::undoChangeNameForChangeFrom(before, after);
}

std::string ZCSymbolGraphic::redoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    auto* b = dynamic_cast<const ZCSymbolGraphic*>(&before);
    auto* a = dynamic_cast<const ZCSymbolGraphic*>(&after);
    // Must test the same condition as the undo name, or the two menu texts would disagree about
    // one change.
    if (b && a && &b->shape() != &a->shape())
        return pf::localized("Redo Shape Change");
    return ZCGraphic::redoChangeNameForChangeFrom(before, after);
}
