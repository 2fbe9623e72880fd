/*
 * Joins a symbol's outline to a ZCTextThing and keeps the two fitted to each other. In the plain
 * graphic the outline leads: a new frame, shape or flip recomputes the inscribed rectangle and
 * hands it to the text. In the flexible graphic the text also leads: its height is measured and
 * the frame height is searched until the inscribed rectangle holds it. The text calls back through
 * its delegate when it resizes or ends editing. Fitting waits for the ready flag, which is set
 * once the text has been loaded.
 */
#include "TextSelection.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <cmath>
#include <editledger/CMChangeScope.h>
#include <editledger/CMObjectChange.h>
#include <pf/Archiver.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Event.h>
#include <pf/Font.h>
#include <pf/PS.h>
#include <pf/String.h>
#include <pf/View.h>

namespace {

std::string patternOf(pf::Object* pattern)
{
    // No pattern object becomes an empty pattern string.
    return pattern ? pattern->description() : std::string();
}

} // namespace

// The text graphic.

ZCTextGraphic::ZCTextGraphic()
    : m_text(pf::make<ZCTextThing>())
{
    m_text->setDelegate(this);
}

ZCTextGraphic::~ZCTextGraphic() = default;

pf::Class& ZCTextGraphic::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCTextGraphic>("ZCTextGraphic", ZCSymbolGraphic::classObject());
        // Those who change the outline (a line width, a multiple change's refresh) fit the text to it.
        c.addMethod("setTextBounds", &ZCTextGraphic::setTextBounds);
        return c;
    }();
    return defined;
}

pf::Ref<pf::Dictionary> ZCTextGraphic::textDefaults(const pf::Rect& box) const
{
    pf::Ref<pf::MutableDictionary> defaults = pf::MutableDictionary::make();
    // Loading and archiving share these defaults, so a value left out when written is filled in
    // again when read.
    setRect(*defaults, box, "bounds");
    setBool(*defaults, textResizable(), "resizable");
    return defaults;
}

void ZCTextGraphic::initWithCanvas(ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style,
    bool assignUniqueID, const pf::Dictionary& dictionary)
{
    ZCSymbolGraphic::initWithCanvas(canvas, shape, style, assignUniqueID, dictionary);
    // A missing or wrongly typed "text" entry leaves the pointer null, and the text then starts
    // from the defaults alone: the frame inset by 1, black and left aligned.
    auto* textDictionary = dynamic_cast<pf::Dictionary*>(objectForKey(dictionary, "text", nullptr));
    m_text->setDelegate(this);
    m_text->initDefaultFont(canvas ? canvas->defaultFont() : nullptr, &pf::Color::black(),
        pf::TextAlignment::Left, textDictionary ? *textDictionary : nilDictionary(),
        *textDefaults(pf::insetRect(bounds(), 1, 1)));
    // Set only after the text has its font and box. Until then setTextBounds returns at once, so a
    // frame set by the superclass's setup does not touch a half-loaded text.
    m_textReady = true;
    // Named with its class so that a subclass's override does not run yet; ZCFlexTextGraphic calls
    // its own version once its flag and old heights are set.
    ZCTextGraphic::setTextBounds();
}

pf::Ref<pf::MutableDictionary> ZCTextGraphic::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCSymbolGraphic::archiveDictionary();
    if (writeText()) {
        // The text's present box serves as its own default, so the box alone never makes the text
        // worth writing. Loading works it out again from the outline.
        pf::Ref<pf::Dictionary> defaults = textDefaults(m_text->bounds());
        if (m_text->isUnique(*defaults))
            d->setObject(m_text->archiveDictionaryWithDefaults(*defaults), "text");
    }
    return d;
}

void ZCTextGraphic::encodeWithCoder(pf::Coder& coder) const
{
    ZCSymbolGraphic::encodeWithCoder(coder);
    coder.encodeObject(m_text.get());
}

void ZCTextGraphic::initWithCoder(pf::Coder& coder)
{
    ZCSymbolGraphic::initWithCoder(coder);
    // If no text can be decoded, the one made by the constructor stays. The text's coder data
    // holds no delegate, so it is set again below in either case.
    if (pf::Ref<ZCTextThing> text = coder.decodeObjectOf<ZCTextThing>())
        m_text = text;
    m_text->setDelegate(this);
    m_textReady = true;
}

void ZCTextGraphic::setBounds(const pf::Rect& r)
{
    // The frame must be stored first, because setTextBounds reads the outline and centre from it.
    // The call below is virtual, so a flexible graphic refits its height here as well.
    ZCSymbolGraphic::setBounds(r);
    setTextBounds();
}

void ZCTextGraphic::setShape(SHShape& shape)
{
    ZCSymbolGraphic::setShape(shape);
    setTextBounds();
}

void ZCTextGraphic::setHorizontalFlip(bool flag)
{
    ZCSymbolGraphic::setHorizontalFlip(flag);
    setTextBounds();
}

void ZCTextGraphic::setVerticalFlip(bool flag)
{
    ZCSymbolGraphic::setVerticalFlip(flag);
    setTextBounds();
}

void ZCTextGraphic::setCanvas(ZCCanvas* canvas)
{
    ZCSymbolGraphic::setCanvas(canvas);
    m_text->setDefaultFont(canvas ? canvas->defaultFont() : nullptr);
}

void ZCTextGraphic::setTextBounds()
{
    if (!m_textReady || pf::isEmptyRect(bounds()))
        return;
    pf::Rect r = shape().inscribedRectForSymbol(*this);
    pf::Point c = centerPoint();
    // The inscribed rectangle is mirrored about the centre to follow a flipped outline. With the
    // centre at 50, a rectangle from 10 to 40 gets the origin 100 - 10 - 30 = 60 and covers 60 to
    // 90.
    if (isFlippedHorizontal())
        r.origin.x = 2 * c.x - r.origin.x - r.size.width;
    if (isFlippedVertical())
        r.origin.y = 2 * c.y - r.origin.y - r.size.height;
    m_text->setBounds(r);
}

pf::Rect ZCTextGraphic::insetRectByLineWidth(const pf::Rect& r) const
{
    // Half the line lies inside the outline, and one more unit keeps the text off it: a line width
    // of 4 insets by 3. The limit to half the size stops a small rectangle from turning inside
    // out, so a width of 4 shrinks to 0 and not to -2.
    float amount = 1 + graphicStyle().lineWidth() / 2;
    return pf::insetRect(r, std::min(amount, r.size.width / 2), std::min(amount, r.size.height / 2));
}

void ZCTextGraphic::editText(pf::Object* event)
{
    m_text->edit(dynamic_cast<pf::Event*>(event));
}

void ZCTextGraphic::doubleClick(pf::Object* object)
{
    auto* event = dynamic_cast<pf::Event*>(object);
    ZCCanvasDisplayer* v = view();
    auto* platform = v ? dynamic_cast<pf::View*>(&v->displayerObject()) : nullptr;
    if (!event || !platform || !willSelectText())
        return;
    // The click is converted from window to view coordinates before the hit test; a double click
    // that misses the graphic does not open its text.
    if (hit(platform->convertPoint(event->locationInWindow(), nullptr)))
        m_text->edit(event);
}

void ZCTextGraphic::selectText(long start, long end)
{
    selectOwnedText(*this, *m_text, start, end);
}

void ZCTextGraphic::textDidResize()
{
    invalidateExtendedBounds();
    if (ZCCanvas* c = canvas())
        c->drawInvalid();
}

void ZCTextGraphic::drawGraphic()
{
    bool saved = applyTransformationsInRect(bounds());
    ZCSymbolGraphic::drawGraphic();
    if (!m_text->isEmpty()) {
        // The outline is drawn before this, under the transformation already applied. The flip is
        // put on the drawing here for the text, and the restore at the end takes it off with the
        // rest.
        transformFlipsInRect(bounds());
        m_text->draw();
    }
    if (saved)
        pf::ps::grestore();
}

void ZCTextGraphic::drawShadowInRect(const pf::Rect& r, const pf::Rect& f)
{
    ZCSymbolGraphic::drawShadowInRect(r, f);
    const ZCSymbolStyle& style = graphicStyle();
    // The text casts its own shadow only when the shape has no fill.
    if (style.isFilled() || !style.isShadowed())
        return;
    pf::Point v = style.shadowVector();
    // The offset is turned against the rotation, so the shadow falls in the same direction on the
    // page however the graphic is turned.
    if (isRotated())
        v = convertPointFromGraphic(v);
    transformFlipsInRect(bounds());
    m_text->drawShadow(style.shadowColor(), v);
    // A flip is its own inverse, so applying it a second time puts the coordinates back for
    // whatever is drawn next.
    transformFlipsInRect(bounds());
}

void ZCTextGraphic::drawKnobs(const pf::Rect& damaged)
{
    if (!m_text->isEditing())
        ZCSymbolGraphic::drawKnobs(damaged);
}

bool ZCTextGraphic::checkSpelling(bool spell, pf::Object* pattern, bool ignoreCase, bool regex, int flags)
{
    return m_text->checkSpelling(spell, patternOf(pattern), ignoreCase, regex, flags);
}

bool ZCTextGraphic::replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase,
    bool regex, bool onlySearchSelected)
{
    return m_text->replaceAll(pattern, replacement, ignoreCase, regex, onlySearchSelected);
}

// The free text graphic.

PF_DEFINE_CLASS(ZCFlexTextGraphic, ZCTextGraphic);

void ZCFlexTextGraphic::initWithCanvas(ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style,
    bool assignUniqueID, const pf::Dictionary& dictionary)
{
    // The superclass loads the text first; setFlexText changes the text's placement and resizing
    // and would otherwise be overwritten by that load.
    ZCTextGraphic::initWithCanvas(canvas, shape, style, assignUniqueID, dictionary);
    setFlexText(boolForKey(dictionary, "isFlexText", freeTextDefault()));
    // The first fitting starts from the text's own height.
    m_oldGraphicBounds.size.height = 0;
    m_oldTextBounds.size.height = 0;
    setTextBounds();
}

pf::Ref<pf::MutableDictionary> ZCFlexTextGraphic::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCTextGraphic::archiveDictionary();
    setBool(*d, m_isFlexText, "isFlexText", freeTextDefault());
    return d;
}

void ZCFlexTextGraphic::encodeWithCoder(pf::Coder& coder) const
{
    ZCTextGraphic::encodeWithCoder(coder);
    coder.encodeBool(m_isFlexText);
    // The last fitting is stored with the flag because the next height search starts from it. The
    // order here must match initWithCoder.
    coder.encodeRect(m_oldTextBounds);
    coder.encodeRect(m_oldGraphicBounds);
}

void ZCFlexTextGraphic::initWithCoder(pf::Coder& coder)
{
    ZCTextGraphic::initWithCoder(coder);
    m_isFlexText = coder.decodeBool();
    m_oldTextBounds = coder.decodeRect();
    m_oldGraphicBounds = coder.decodeRect();
}

void ZCFlexTextGraphic::setFlexText(bool flag)
{
    m_isFlexText = flag;
    if (!flag) {
        text().setResizable(false);
        return;
    }
    // The frame follows the text's height, so there is no spare room to place the text in: it sits
    // at the top and may grow. The update then fits the frame.
    text().setTextPlacement(ZCTextThing::Top);
    text().setResizable(true);
    update();
}

void ZCFlexTextGraphic::setBounds(const pf::Rect& r)
{
    // Must be taken before the superclass stores the new frame and fits the text. The fitting
    // derives its first height from this old one, so for flexible text the width and origin of the
    // given rectangle count, while its height gives way to the text's.
    m_oldGraphicBounds = bounds();
    ZCTextGraphic::setBounds(r);
}

void ZCFlexTextGraphic::setShape(SHShape& shape)
{
    if (m_isFlexText)
        invalidateExtendedBounds();
    ZCTextGraphic::setShape(shape);
}

void ZCFlexTextGraphic::setTextBounds()
{
    if (!isTextReady() || pf::isEmptyRect(bounds()))
        return;
    if (!m_isFlexText) {
        ZCTextGraphic::setTextBounds();
        m_oldGraphicBounds = bounds();
        m_oldTextBounds = text().bounds();
    }
    // The order matters: the text first gets the outline's width, so that its lines break and its
    // height can be measured. The frame then takes that height, and the last call moves the text
    // into the inscribed rectangle of the new frame.
    ZCTextGraphic::setTextBounds();
    text().sizeToFitVertically();
    getBoundsFromText();
    ZCTextGraphic::setTextBounds();
}

void ZCFlexTextGraphic::update()
{
    ZCTextGraphic::update();
    // Change snapshots have no text of their own to fit.
    if (!m_isFlexText || !isTextReady())
        return;
    invalidateExtendedBounds();
    text().sizeToFitVertically();
    getBoundsFromText();
    invalidateExtendedBounds();
}

void ZCFlexTextGraphic::getBoundsFromText()
{
    pf::Rect box = text().bounds();
    float textHeight = std::ceil(box.size.height);
    pf::Rect before = bounds();
    pf::Rect trial = before;
    // The first guess keeps the margin of the last fitting. A graphic of 50 around text of 40 that
    // grows to 60 tries 70, which is exact at once if the outline takes a fixed 10.
    float h = m_oldGraphicBounds.size.height + textHeight - m_oldTextBounds.size.height;
    trial.size.height = h;
    storeBounds(trial);
    float lo = 0;
    // The search keeps lo at a height found too small and hi at one taken as enough. With no
    // earlier fitting, text of 60 and an outline that takes 10, the heights tried are 60, 90, 75,
    // 68, 72 and 70, where the inscribed height is 60 and the loop stops.
    float hi = 2 * h;
    // Halving a float range closes within its bits; a huge or undefined height must not spin.
    for (int step = 0; step < 160 && std::isfinite(hi); ++step) {
        float inscribed = std::floor(shape().inscribedRectForSymbol(*this).size.height);
        if (inscribed < textHeight)
            lo = h;
        else if (inscribed == textHeight)
            break;
        else
            hi = h;
        if (lo == hi || hi - lo <= 1)
            break;
        h = std::ceil((lo + hi) / 2);
        trial.size.height = h;
        storeBounds(trial);
    }
    pf::Rect found = bounds();
    // The trial frames were stored only so that the shape could be measured. The old frame comes
    // back so that the redraw below marks the area it really covered.
    storeBounds(before);
    if (found != before) {
        // What the old frame covered is redrawn too: undo and redo fit the text without an update.
        invalidateExtendedBounds();
        // Goes straight to ZCGraphic, since this class's setBounds would fit the text again and
        // come back here.
        ZCGraphic::setBounds(found);
        setCalcExtendedBound(true);
        // The attached ends take their new points.
        if (!isMoving() && !isResizing())
            sendConnections("update");
    }
    m_oldTextBounds = box;
    m_oldTextBounds.size.height = textHeight;
    m_oldGraphicBounds = bounds();
}

namespace {

struct Fit {
    pf::Rect frame;
    pf::Rect oldTextBounds;
    pf::Rect oldGraphicBounds;
};

} // namespace

std::any ZCFlexTextGraphic::fittedState() const
{
    return Fit{bounds(), m_oldTextBounds, m_oldGraphicBounds};
}

// The height search starts from the last fitting, so fitting the same text again can land a point
// off; an undone edit puts the frame back instead, and the lines attached follow it.
void ZCFlexTextGraphic::restoreFittedState(const std::any& state)
{
    // An empty state or one of another type gives null and changes nothing.
    const auto* fit = std::any_cast<Fit>(&state);
    if (!fit)
        return;
    if (fit->frame != bounds()) {
        invalidateExtendedBounds();
        // Sets the frame without fitting; the remembered heights are put back below to match it.
        ZCGraphic::setBounds(fit->frame);
        setCalcExtendedBound(true);
        if (!isMoving() && !isResizing())
            sendConnections("update");
        invalidateExtendedBounds();
    }
    m_oldTextBounds = fit->oldTextBounds;
    m_oldGraphicBounds = fit->oldGraphicBounds;
}

int ZCFlexTextGraphic::knobHit(pf::Point p, bool selected) const
{
    if (!m_isFlexText)
        return ZCTextGraphic::knobHit(p, selected);
    pf::Point q = pointIntoFrame(p);
    // The answer is -1 outside the knob area, 0 on the graphic itself and otherwise the knob. Only
    // the two side knobs can be hit, because the height belongs to the text.
    if (!pf::pointInRect(q, knobBounds()))
        return -1;
    if (!selected || isLocked())
        return 0;
    // Dividing by the zoom keeps the knob the same size on the screen: at zoom 2 it is 3 units
    // wide.
    float s = 6 / zoom();
    const pf::Rect& b = bounds();
    float middle = b.origin.y + b.size.height / 2;
    auto square = [&](float x) { return pf::Rect{{x - s / 2, middle - s / 2}, {s, s}}; };
    if (pf::pointInRect(q, square(b.origin.x)))
        return ZCKnob::MinXMidY;
    if (pf::pointInRect(q, square(b.origin.x + b.size.width)))
        return ZCKnob::MaxXMidY;
    return 0;
}

void ZCFlexTextGraphic::drawKnobs(const pf::Rect& damaged)
{
    if (isMoving() || isResizing() || isRotating())
        return;
    if (!m_isFlexText) {
        ZCTextGraphic::drawKnobs(damaged);
        return;
    }
    if (!pf::intersectsRect(extendedBounds(), damaged))
        return;
    float k = 6 / zoom() / 2;
    const pf::Rect& b = bounds();
    float y = std::rint(b.origin.y + k + b.size.height / 2);
    pf::Point origins[2] = {{std::rint(b.origin.x - k), y}, {std::rint(b.origin.x - k + b.size.width), y}};
    if (isRotated()) {
        pf::Point c = centerPoint();
        for (pf::Point& o : origins) {
            // The middle of the knob, half a knob from its origin, is turned about the graphic's
            // centre; the origin is then found again from the turned middle.
            pf::Point turned = convertPointToGraphic({std::rint(o.x + k - c.x), std::rint(o.y - k - c.y)});
            o = {std::rint(c.x + turned.x - k), std::rint(c.y + turned.y + k)};
        }
    }
    ZCCompositeTwoKnobs(knobGState(), 6, origins[0], origins[1]);
}

float ZCFlexTextGraphic::textWidth() const
{
    // The whole string is measured in the first run's font, whatever fonts later runs have. A
    // measured 30.2 gives 31 + 14 = 45.
    return std::ceil(text().firstFont().widthOfString(text().stringValue())) + 4 + 8 + 2;
}

void ZCFlexTextGraphic::didGroup()
{
    if (!m_isFlexText)
        return;
    pf::Ref<CMObjectChange> change = CMObjectChange::objectChangeWithObject(*this);
    // Turning the flag off runs inside an object change, so that it is recorded along with the
    // grouping step.
    CMChangeScope scope(*change, nullptr);
    setFlexText(false);
    scope.end();
}

void ZCFlexTextGraphic::copyValuesFrom(const pf::Object& source)
{
    // The flag is taken first because it also sets the text's resizing. On a change's snapshot the
    // update it triggers stops early.
    setFlexText(dynamic_cast<const ZCFlexTextGraphic&>(source).m_isFlexText);
    ZCTextGraphic::copyValuesFrom(source);
}

std::string ZCFlexTextGraphic::undoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    // A differing flag decides the name; other differences are left to the superclass.
    if (dynamic_cast<const ZCFlexTextGraphic&>(before).m_isFlexText
        != dynamic_cast<const ZCFlexTextGraphic&>(after).m_isFlexText)
        return pf::localized("Undo Text Placement Change");
    return ZCTextGraphic::undoChangeNameForChangeFrom(before, after);
}

std::string ZCFlexTextGraphic::redoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    if (dynamic_cast<const ZCFlexTextGraphic&>(before).m_isFlexText
        != dynamic_cast<const ZCFlexTextGraphic&>(after).m_isFlexText)
        return pf::localized("Redo Text Placement Change");
    return ZCTextGraphic::redoChangeNameForChangeFrom(before, after);
}
