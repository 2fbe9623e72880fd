/*
 * Gives a line graphic a text label that stays centred on a point of the path. A position from 0
 * to 1 becomes a segment and a place within it, the path answers the point and normal there, and
 * setTextBounds moves the text's box to match. Changes to the path, the text or its width reach
 * that method through resetBounds, textDidResize and setTextWidth. Whether the label shows is a
 * flag apart from the text object, so a hidden label keeps its words and its box. The box is held
 * in the line's unrotated frame; drawing and hit testing turn it or the point when the line is
 * rotated.
 */
#include "FiniteNumbers.h"
#include "TextSelection.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLinePath.h>
#include <algorithm>
#include <cmath>
#include <pf/Archiver.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/Event.h>
#include <pf/Font.h>
#include <pf/PS.h>

ZCLabeledLineGraphic::ZCLabeledLineGraphic() = default;
ZCLabeledLineGraphic::~ZCLabeledLineGraphic() = default;

pf::Class& ZCLabeledLineGraphic::classObject()
{
    // The initializer of a function static runs once, on the first call, so the class and its
    // named method are registered a single time.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c
            = pf::Class::define<ZCLabeledLineGraphic>("ZCLabeledLineGraphic", ZCLineGraphic::classObject());
        c.addMethod("setTextBounds", &ZCLabeledLineGraphic::setTextBounds);
        return c;
    }();
    return defined;
}

// Takes over the text and makes this line its delegate. A null text is accepted and leaves the
// line with none.
void ZCLabeledLineGraphic::adoptText(pf::Ref<ZCTextThing> text)
{
    m_text = std::move(text);
    if (m_text)
        m_text->setDelegate(this);
}

void ZCLabeledLineGraphic::initWithCanvas(ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& d)
{
    ZCLineGraphic::initWithCanvas(canvas, assignUniqueID, d);
    m_labeled = boolForKey(d, "labeled", false);
    m_labelPosition = zc::finiteFloatForKey(d, "position", 0.5f);
    m_labelOffset = zc::finiteFloatForKey(d, "offset", 0);
    // A missing entry, or one that is not a dictionary, leaves no text even when "labeled" was
    // read as true. For this reason much of the code tests both m_labeled and m_text before using
    // the label.
    if (auto* text = dynamic_cast<pf::Dictionary*>(objectForKey(d, "text", nullptr)))
        adoptText(ZGObject::fromDictionary<ZCTextThing>(*text));
    else
        m_text = nullptr;
}

// The defaults passed here have to stay equal to those initWithCanvas reads with, or a value equal
// to one of them could come back changed.
pf::Ref<pf::MutableDictionary> ZCLabeledLineGraphic::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCLineGraphic::archiveDictionary();
    setBool(*d, m_labeled, "labeled", false);
    setFloat(*d, m_labelPosition, "position", 0.5f);
    setFloat(*d, m_labelOffset, "offset", 0);
    if (m_text)
        d->setObject(m_text->archiveDictionary(), "text");
    return d;
}

// The order of these calls is the format: initWithCoder reads back in the same order. The text has
// its place in the stream even when it is null.
void ZCLabeledLineGraphic::encodeWithCoder(pf::Coder& coder) const
{
    ZCLineGraphic::encodeWithCoder(coder);
    coder.encodeBool(m_labeled);
    coder.encodeFloat(m_labelPosition);
    coder.encodeFloat(m_labelOffset);
    coder.encodeObject(m_text.get());
}

void ZCLabeledLineGraphic::initWithCoder(pf::Coder& coder)
{
    ZCLineGraphic::initWithCoder(coder);
    m_labeled = coder.decodeBool();
    m_labelPosition = coder.decodeFloat();
    m_labelOffset = coder.decodeFloat();
    adoptText(coder.decodeObjectOf<ZCTextThing>());
}

// Stores the value and marks the extended bounds for recomputing, but does not move the box. That
// happens at the next setTextBounds.
void ZCLabeledLineGraphic::setLabelPosition(float position)
{
    m_labelPosition = position;
    setCalcExtendedBound(true);
}

void ZCLabeledLineGraphic::setLabelOffset(float offset)
{
    m_labelOffset = offset;
    setCalcExtendedBound(true);
}

// Hiding clears the flag and keeps m_text, so showing the label again brings back the same words.
// Only a line that has no text yet gets the default one, through setLabel.
void ZCLabeledLineGraphic::setLabeled(bool flag)
{
    if (flag == m_labeled)
        return;
    if (!flag)
        m_labeled = false;
    else if (!m_text)
        setLabel(pf::localized("Label"));
    else
        m_labeled = true;
    setCalcExtendedBound(true);
    setTextBounds();
}

// The state is expected to hold a bool; an empty or differently typed one is ignored, as is one
// equal to the present flag. The area is invalidated before and after because the bounds differ
// with and without the label.
void ZCLabeledLineGraphic::restoreFittedState(const std::any& state)
{
    if (const bool* labeled = std::any_cast<bool>(&state); labeled && *labeled != m_labeled) {
        invalidateExtendedBounds();
        setLabeled(*labeled);
        invalidateExtendedBounds();
    }
}

// On an unlabeled line this makes a new text object, replacing a hidden one if there is any; on a
// labeled line it changes the string of the present text.
void ZCLabeledLineGraphic::setLabel(std::string_view s)
{
    pf::Font* font = canvas() ? canvas()->defaultFont() : nullptr;
    if (!m_labeled) {
        m_labeled = true;
        pf::Ref<ZCTextThing> text = pf::make<ZCTextThing>();
        text->initDefaultFont(
            font, &pf::Color::black(), pf::TextAlignment::Center, nilDictionary(), nilDictionary());
        adoptText(text);
    }
    // Without a canvas font the text's own default font does the measuring, so this has to follow
    // the creation of the text above.
    pf::Font& measure = font ? *font : m_text->defaultFont();
    // The width has slack: a string 50 wide gets a box of 5 + 1.2 * 50 = 65. The origin is
    // provisional, since update leads through resetBounds to setTextBounds, which places the box.
    m_text->setBounds({{0, 0}, {5 + 1.2f * measure.widthOfString(s), measure.lineHeight()}});
    m_text->setString(s);
    update();
}

// Splits a position into a segment, counted from 1, and a fraction of it. Every segment gets an
// equal share whatever its length: with four corners, position 0.5 gives t = 1.5, so segment 2 and
// u = 0.5.
void ZCLabeledLineGraphic::getUAndSegmentForPosition(float position, float& u, int& segment) const
{
    auto n = static_cast<float>(cornerCount());
    // The far end needs its own case. With four corners the general formula would give t = 3 and
    // segment 4, where the last one is 3.
    if (position == 1.0f) {
        segment = static_cast<int>(n) - 1;
        u = 1;
        return;
    }
    float t = position * (n - 1);
    segment = static_cast<int>(std::floor(t)) + 1;
    u = t - std::floor(t);
}

float ZCLabeledLineGraphic::positionForU(float u, int segment) const
{
    return (u + static_cast<float>(segment) - 1) / (static_cast<float>(cornerCount()) - 1);
}

// Moves the text's box to the label's place on the path, for hidden labels too. Without a canvas,
// a path, a text or two corners there is nowhere to put it, and the box stays as it is.
void ZCLabeledLineGraphic::setTextBounds()
{
    if (!canvas() || cornerCount() < 2 || !m_text || !line())
        return;
    // Covers the place the box is leaving. The new place is not invalidated here; update and
    // textDidResize do that after the move.
    invalidateExtendedBounds();
    float u = 0;
    int segment = 1;
    // Positions outside the line name segments it does not have.
    float position = std::isnan(m_labelPosition) ? 0.5f : std::clamp(m_labelPosition, 0.0f, 1.0f);
    getUAndSegmentForPosition(position, u, segment);
    pf::Point p = line()->pointForU(u, segment);
    // Centred on the whole-point size the box is about to get, so that placing it again moves it no more.
    pf::Size size{std::floor(m_text->bounds().size.width), std::floor(m_text->bounds().size.height)};
    // A box of 40.6 by 12.3 becomes 40 by 12, so on the point (100, 50) its origin is (80, 44).
    float x = p.x - size.width / 2;
    float y = p.y - size.height / 2;
    // The offset runs against the normal: 10 with a normal of (0, 1) lowers y by 10.
    if (m_labelOffset != 0) {
        pf::Point normal = line()->normalForU(u, segment);
        x -= m_labelOffset * normal.x;
        y -= m_labelOffset * normal.y;
    }
    m_text->setBounds({{x, y}, size});
    setCalcExtendedBound(true);
}

// A hidden label answers 0. A shown one without a text object, as a snapshot can be, answers the
// width stored by setTextWidth.
float ZCLabeledLineGraphic::textWidth() const
{
    if (!m_labeled)
        return 0;
    return m_text ? m_text->bounds().size.width : m_textWidth;
}

// Without a text object the width is just remembered for textWidth to answer. With one, the box
// first grows or shrinks from its origin, and setTextBounds then centres it on the line again and
// cuts the width to whole points, so 33.7 ends as 33.
void ZCLabeledLineGraphic::setTextWidth(float width)
{
    if (!m_text) {
        m_textWidth = width;
        return;
    }
    invalidateExtendedBounds();
    pf::Rect box = m_text->bounds();
    box.size.width = width;
    m_text->setBounds(box);
    invalidateExtendedBounds();
    setTextBounds();
}

void ZCLabeledLineGraphic::changeFont(pf::Object* sender)
{
    if (ZCTextThing* t = text())
        t->changeFont(sender);
}

void ZCLabeledLineGraphic::setTextGray(float white)
{
    if (ZCTextThing* t = text())
        t->changeFontColor(*pf::Color::calibratedWhite(white, 1));
}

// A hidden label's box follows the line too: the graphic edits place it again after every undo,
// from the path as it then is, and a box left behind would be wherever the last of them found it.
void ZCLabeledLineGraphic::resetBounds()
{
    // The base recomputes the path first, because setTextBounds asks that path for its point and
    // normal.
    ZCLineGraphic::resetBounds();
    setTextBounds();
}

void ZCLabeledLineGraphic::setCanvas(ZCCanvas* c)
{
    // The base call comes before the text is given its font; a line taken off its canvas passes
    // null on to the text.
    ZCLineGraphic::setCanvas(c);
    if (m_text)
        m_text->setDefaultFont(c ? c->defaultFont() : nullptr);
}

// Editing.

void ZCLabeledLineGraphic::editText(pf::Object* object)
{
    if (!m_labeled) {
        createNewLabel();
        if (m_text)
            m_text->edit(nullptr);
        return;
    }
    m_text->edit(dynamic_cast<pf::Event*>(object));
}

// Runs setLabeled inside a graphic edit, so that making the label is recorded as a change. The
// edit is given a null displayer when the line has no view.
void ZCLabeledLineGraphic::createNewLabel()
{
    ZCCanvasDisplayer* v = view();
    ZCGraphicEdit edit(v ? &v->displayerObject() : nullptr, {pf::Ref<ZCGraphic>(this)});
    edit.record(*this, [&] { setLabeled(true); });
    edit.end();
}

void ZCLabeledLineGraphic::selectText(long start, long end)
{
    if (m_labeled && m_text)
        selectOwnedText(*this, *m_text, start, end);
}

// Invalidates the line's area both before and after the box is placed, so that the old and the new
// place are redrawn.
void ZCLabeledLineGraphic::textDidResize()
{
    invalidateExtendedBounds();
    setTextBounds();
    setCalcExtendedBound(true);
    invalidateExtendedBounds();
    if (ZCCanvas* c = canvas())
        c->drawInvalid();
}

void ZCLabeledLineGraphic::textDidEnd()
{
    // The editor fits the height to fractions of a point; placed now, inside the edit, the label is
    // in whole points, so that no later placement shrinks it without that being recorded.
    if (m_labeled)
        textDidResize();
}

// Geometry.

pf::Rect ZCLabeledLineGraphic::insetByKnobsAndFrame(const pf::Rect& r) const
{
    float margin = 4;
    if (canvas() && zoom() < 1)
        margin = 4 / zoom();
    return pf::insetRect(r, -margin, -margin);
}

pf::Rect ZCLabeledLineGraphic::labelBounds() const
{
    pf::Rect r = insetByKnobsAndFrame(m_text ? m_text->bounds() : pf::ZeroRect);
    return isRotated() ? convertRectFromGraphic(r) : r;
}

// A shown label takes over the knob area, as the knobs for its width sit on its box. The result is
// in the unrotated frame, which is why knobHit compares it with the turned point.
pf::Rect ZCLabeledLineGraphic::knobBounds() const
{
    return m_labeled && m_text ? insetByKnobsAndFrame(m_text->bounds()) : ZCLineGraphic::knobBounds();
}

pf::Rect ZCLabeledLineGraphic::drawBounds() const
{
    pf::Rect r = ZCLineGraphic::drawBounds();
    return m_labeled && m_text ? pf::unionRect(r, labelBounds()) : r;
}

void ZCLabeledLineGraphic::invalidateLabelBounds()
{
    if (m_labeled && canvas())
        canvas()->invalidateRect(labelBounds());
}

// Answers the middle of the label's box, also while the label is hidden, and the point (0, 0) when
// there is no text.
pf::Point ZCLabeledLineGraphic::center() const
{
    pf::Rect box = m_text ? m_text->bounds() : pf::ZeroRect;
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

bool ZCLabeledLineGraphic::hit(pf::Point p) const
{
    if (m_labeled && m_text && pf::mouseInRect(p, convertRectFromGraphic(m_text->bounds()), false))
        return true;
    return ZCLineGraphic::hit(p);
}

// Answers -1 for a miss, 0 for the body, or the knob on the left or right side of the label. The
// point q is p taken into the unrotated frame, where the box lies; the extended bounds are in
// canvas coordinates and are compared with p itself.
int ZCLabeledLineGraphic::knobHit(pf::Point p, bool selected) const
{
    pf::Point q = pointIntoFrame(p);
    if (!pf::pointInRect(q, knobBounds()) && !pf::pointInRect(p, computeExtendedBounds()))
        return -1;
    if (!selected || isLocked() || !m_labeled || !m_text)
        return 0;
    // Knobs keep their size on the screen: 6 points is 3 canvas units at zoom 2.
    float s = 6 / zoom();
    const pf::Rect& box = m_text->bounds();
    float middle = box.origin.y + box.size.height / 2;
    auto square = [&](float x) { return pf::Rect{{x - s / 2, middle - s / 2}, {s, s}}; };
    if (pf::pointInRect(q, square(box.origin.x)))
        return ZCKnob::MinXMidY;
    if (pf::pointInRect(q, square(box.origin.x + box.size.width)))
        return ZCKnob::MaxXMidY;
    return 0;
}

// The label stays centred, so its new width is twice the distance from the centre to the pointer:
// a centre at x = 100 and a pointer at 130 give 60. Dragging across the centre swaps the knob, and
// the returned value tells the caller which side is now held.
int ZCLabeledLineGraphic::moveCorner(int knob, pf::Point p, bool)
{
    pf::Point c = centerPoint();
    if (isRotated())
        p.x = c.x + convertPointFromGraphic({p.x - c.x, p.y - c.y}).x;
    if (knob == ZCKnob::MinXMidY && p.x > c.x)
        knob = ZCKnob::MaxXMidY;
    else if (knob == ZCKnob::MaxXMidY && p.x < c.x)
        knob = ZCKnob::MinXMidY;
    setTextWidth(2 * std::abs(p.x - c.x));
    setCalcExtendedBound(true);
    return knob;
}

// Drawing.

bool ZCLabeledLineGraphic::applyTransformationsInRect(const pf::Rect&, const pf::Rect&)
{
    if (!isRotated())
        return false;
    pf::ps::gsave();
    rotateAbout(centerPoint(), -static_cast<float>(rotationAngle()));
    return true;
}

// Turns the opposite way on top of the current state and does not pop the save made by
// applyTransformationsInRect. A true answer therefore owes a grestore of its own.
bool ZCLabeledLineGraphic::removeTransformationsInRect(const pf::Rect&, const pf::Rect&)
{
    if (!isRotated())
        return false;
    pf::ps::gsave();
    rotateAbout(centerPoint(), static_cast<float>(rotationAngle()));
    return true;
}

void ZCLabeledLineGraphic::drawGraphic()
{
    // The line goes first, so that the label and its fill cover the stretch beneath them.
    ZCLineGraphic::drawGraphic();
    if (!m_labeled || !m_text)
        return;
    const pf::Rect& box = m_text->bounds();
    bool saved = applyTransformationsInRect(box);
    if (!m_text->isEditing() && graphicStyle().isFilled()) {
        graphicStyle().fillColor().set();
        pf::ps::rectfill(box);
    }
    if (isResizing()) {
        pf::ps::setgray(2.0f / 3.0f);
        pf::ps::setlinewidth(1);
        // The half-point inset keeps the one-point stroke inside the box.
        pf::ps::rectstroke(pf::insetRect(box, 0.5f, 0.5f));
    }
    m_text->draw();
    if (saved)
        pf::ps::grestore();
}

void ZCLabeledLineGraphic::drawKnobs(const pf::Rect& damaged)
{
    ZCLineGraphic::drawKnobs(damaged);
    if (isResizing() || isMoving() || isRotating() || !m_labeled || !m_text
        || !pf::intersectsRect(extendedBounds(), damaged))
        return;
    // Half a knob in canvas units. Each origin below is a knob's corner, at the left and at the
    // larger y: at zoom 1, a knob centred on (10, 20) has the origin (7, 23).
    float k = 6 / zoom() / 2;
    const pf::Rect& box = m_text->bounds();
    float y = box.origin.y + k + box.size.height / 2;
    pf::Point origins[2] = {{box.origin.x - k, y}, {box.origin.x - k + box.size.width, y}};
    if (isRotated()) {
        pf::Point c = centerPoint();
        for (pf::Point& o : origins) {
            // The turn applies to the knob's centre, so the half size is taken off before it and
            // put back after it. Turning the corner itself would shift the upright knob.
            pf::Point turned = convertPointToGraphic({o.x + k - c.x, o.y - k - c.y});
            o = {c.x + turned.x - k, c.y + turned.y + k};
        }
    }
    ZCCompositeTwoKnobs(knobGState(), 6, origins[0], origins[1]);
}

// Find.

bool ZCLabeledLineGraphic::checkSpelling(
    bool spell, pf::Object* pattern, bool ignoreCase, bool regex, int flags)
{
    ZCTextThing* t = text();
    return t
        && t->checkSpelling(
            spell, pattern ? pattern->description() : std::string(), ignoreCase, regex, flags);
}

bool ZCLabeledLineGraphic::replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase,
    bool regex, bool onlySearchSelected)
{
    ZCTextThing* t = text();
    return t && t->replaceAll(pattern, replacement, ignoreCase, regex, onlySearchSelected);
}

// Undo.

void ZCLabeledLineGraphic::copyValuesFrom(const pf::Object& source)
{
    const auto& other = dynamic_cast<const ZCLabeledLineGraphic&>(source);
    ZCLineGraphic::copyValuesFrom(source);
    setLabelPosition(other.m_labelPosition);
    setLabelOffset(other.m_labelOffset);
    // Assigned directly, since setLabeled would create a default text when this object has none,
    // as a snapshot does.
    m_labeled = other.m_labeled;
    // Which text object the line has goes with its snapshots (its content does not: the text records
    // its own changes), so undoing the making of a label leaves no text behind. A snapshot holds it
    // aside, never as its own text.
    if (other.m_text)
        m_heldText = other.m_text;
    else if (m_text != other.m_heldText)
        m_text = other.m_heldText;
    // A hidden label answers no width; it keeps the one it has.
    if (other.m_labeled)
        setTextWidth(other.textWidth());
}

// The first difference found names the change, in the order shown, offset, position, width. An
// edit that alters both offset and position is therefore called a label offset. Without any of
// these the base class picks the name.
std::string ZCLabeledLineGraphic::changeName(const pf::Object& b, const pf::Object& a, bool undo) const
{
    const auto& before = dynamic_cast<const ZCLabeledLineGraphic&>(b);
    const auto& after = dynamic_cast<const ZCLabeledLineGraphic&>(a);
    const char* name = nullptr;
    if (before.m_labeled != after.m_labeled)
        name = undo ? "Undo Style Change" : "Redo Style Change";
    else if (before.m_labelOffset != after.m_labelOffset)
        name = undo ? "Undo Label Offset" : "Redo Label Offset";
    else if (before.m_labelPosition != after.m_labelPosition)
        name = undo ? "Undo Label Move" : "Redo Label Move";
    else if (before.textWidth() != after.textWidth())
        name = undo ? "Undo Resize" : "Redo Resize";
    if (name)
        return pf::localized(name);
    return undo ? ZCLineGraphic::undoChangeNameForChangeFrom(b, a)
                : ZCLineGraphic::redoChangeNameForChangeFrom(b, a);
}

std::string ZCLabeledLineGraphic::undoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    return changeName(before, after, true);
}

std::string ZCLabeledLineGraphic::redoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    return changeName(before, after, false);
}
