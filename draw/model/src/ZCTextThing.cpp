/*
 * Holds a text's model (characters, runs, cached RTF, box and height) and lays it out, formats,
 * searches, draws and edits it. Layout work loads the model into one text object shared by all
 * texts and usually reads the result back. Editing in place loads the window's field editor
 * instead, and closing the editor copies its contents back. Changes to a text on a canvas run
 * inside shown, which redraws the area before and after. The flags m_fitting and m_held keep the
 * editor's resize messages from disturbing the model.
 */
#include "FiniteNumbers.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCDrawCell.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicStyle.h>
#include <ZeltDraw/ZCTextThing.h>
#include <ZeltShell/TextSearch.h>
#include <algorithm>
#include <cmath>
#include <editledger/CMChangeScope.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMLedgerLocator.h>
#include <memory>
#include <pf/Application.h>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/Event.h>
#include <pf/Font.h>
#include <pf/GraphicsContext.h>
#include <pf/Log.h>
#include <pf/PS.h>
#include <pf/RTF.h>
#include <pf/SpellChecker.h>
#include <pf/String.h>
#include <pf/Window.h>
#include <proseedit/TCProseEdit.h>
#include <utility>

namespace {

// The height limit given to the text object while a text may grow, so that its own box does not
// cut it off.
constexpr float MaximumTextHeight = 10000;
// Used as the end of a selection, or as a caret position, that should reach the end of the text
// whatever its length.
constexpr long WholeText = 2147483647;

ZCTextOwner* ownerOf(ZCGraphic* graphic)
{
    return dynamic_cast<ZCTextOwner*>(graphic);
}

pf::View* platformView(ZCCanvasDisplayer* view)
{
    // Null when there is no displayer or its object is not a platform view; callers then treat the
    // text as one that cannot be edited in place.
    return view ? dynamic_cast<pf::View*>(&view->displayerObject()) : nullptr;
}

// The rich text's runs laid over other characters: each character keeps the attributes it had at
// its position, characters past the old end take the last ones.
pf::RichText coverCharacters(const pf::RichText& runs, const std::u32string& characters)
{
    if (runs.characters() == characters)
        return runs;
    // Handled apart because the code below takes the last attribute run, which an empty text does
    // not have.
    if (runs.length() == 0)
        return pf::RichText(characters, {}, runs.rulerAt(0));
    const auto& attributeRuns = runs.attributes().runs();
    // The last run's attributes go everywhere first, then each run is laid over its old place.
    // Three bold and two plain characters laid over seven give three bold and four plain; over
    // four characters the second run is cut to one.
    pf::RichText covered(characters, attributeRuns.back().value, runs.rulerAt(0));
    std::size_t at = 0;
    for (const auto& run : attributeRuns) {
        if (at >= characters.size())
            break;
        std::size_t length = std::min(run.length, characters.size() - at);
        covered.updateAttributes(at, length, [&](pf::TextAttributes& a) { a = run.value; });
        at += run.length;
    }
    return covered;
}

bool keeps(const pf::Object* cell)
{
    auto* token = dynamic_cast<const ZCDrawCell*>(cell);
    // Cells of another class, and those that answer false, do not survive loading or archiving.
    return token && token->zeltDrawCell();
}

// The runs as a load would leave them, without the cells it drops; a copy only when there are such.
const pf::RichText& withKeptCells(const pf::RichText& runs, std::optional<pf::RichText>& copy)
{
    const auto& all = runs.attributes().runs();
    // The result refers either to the runs passed in or to the caller's copy, so both must outlive
    // its use.
    if (std::none_of(all.begin(), all.end(),
            [](const auto& run) { return run.value.cell && !keeps(run.value.cell.get()); }))
        return runs;
    copy = runs;
    copy->updateAttributes(0, copy->length(), [](pf::TextAttributes& a) {
        if (!keeps(a.cell.get()))
            a.cell = nullptr;
    });
    return *copy;
}

} // namespace

// Font and colour are set from the start because loadInto dereferences both without a test.
ZCTextThing::ZCTextThing()
    : m_defaultFont(&pf::Text::defaultFont())
    , m_defaultColor(&pf::Color::black())
{
}

ZCTextThing::~ZCTextThing() = default;

// A text that grew or shrank covers another area than before: both are redrawn. A text not on a
// canvas (being read, or a change's snapshot) has nothing to show.
template <class Change> void ZCTextThing::shown(Change&& change)
{
    // Graphic and canvas are held for the whole call, since the change can reach the owner, which
    // might let go of them.
    pf::Ref<ZCGraphic> graphic(delegate());
    pf::Ref<ZCCanvas> canvas(graphic ? graphic->canvas() : nullptr);
    if (!canvas) {
        change();
        return;
    }
    graphic->setCalcExtendedBound(true);
    graphic->invalidateExtendedBounds();
    change();
    graphic->setCalcExtendedBound(true);
    graphic->invalidateExtendedBounds();
    canvas->drawInvalid();
}

pf::Class& ZCTextThing::classObject()
{
    // The canvas view's text commands reach a graphic's text by message.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCTextThing>("ZCTextThing", ZGObject::classObject());
        c.addMethod("changeFont:", &ZCTextThing::changeFont);
        c.addMethod("alignLeft:", &ZCTextThing::alignLeft);
        c.addMethod("alignCenter:", &ZCTextThing::alignCenter);
        c.addMethod("alignRight:", &ZCTextThing::alignRight);
        c.addMethod("superscript:", &ZCTextThing::superscript);
        c.addMethod("subscript:", &ZCTextThing::subscript);
        c.addMethod("unscript:", &ZCTextThing::unscript);
        c.addMethod("underline:", &ZCTextThing::underline);
        // The font manager sends itself; its "color" is the colour to take.
        c.addMethod("changeFontColor:", [](pf::Object& receiver, pf::Object* sender, pf::Object*) {
            static const pf::Selector color("color");
            if (sender && sender->respondsTo(color)) {
                pf::Ref<pf::Object> answer = sender->perform(color);
                if (auto* value = dynamic_cast<pf::Color*>(answer.get()))
                    static_cast<ZCTextThing&>(receiver).changeFontColor(*value);
            }
            return pf::Ref<pf::Object>();
        });
        return c;
    }();
    return defined;
}

pf::Text& ZCTextThing::drawText()
{
    // One object serves all texts, so what it holds is good only until the next load. Callers load
    // it, work on it and copy back what they need before another text can use it.
    static pf::Ref<pf::Text> text = [] {
        pf::Ref<pf::Text> made = pf::Text::make({{0, 0}, {48, 48}});
        made->setRichText(true);
        made->setSelectable(false);
        made->setHorizontallyResizable(false);
        made->setVerticallyResizable(true);
        made->setDrawsBackground(false);
        return made;
    }();
    return *text;
}

// Archive.

void ZCTextThing::initDefaultFont(pf::Font* font, pf::Color* color, pf::TextAlignment alignment,
    const pf::Dictionary& d, const pf::Dictionary& defaults)
{
    // The dictionary wins, then the defaults, then the value written here.
    m_resizable = boolForKey(d, "resizable", boolForKey(defaults, "resizable", true));
    m_placement = static_cast<Placement>(
        enumForKey(d, "placement", placementNames, enumForKey(defaults, "placement", placementNames, Top)));
    m_bounds = zc::finiteRectForKey(d, "bounds", rectForKey(defaults, "bounds"));
    auto* text = dynamic_cast<pf::String*>(objectForKey(d, "text", nullptr));
    m_string = text ? text->str() : std::string();
    m_runs.reset();
    // Font, colour and alignment must be in place before the RTF is read, because reading it loads
    // the text object with them. The box and placement are read above for the same reason.
    setDefaultFont(font);
    setDefaultColor(color);
    m_defaultAlignment = alignment;
    // RTF takes precedence: reading it replaces the plain string stored above. With no RTF the
    // text stays plain, without runs.
    if (auto* rtf = dynamic_cast<pf::String*>(objectForKey(d, "RTF", nullptr)))
        readRichTextString(rtf->str());
    else
        m_rtf.clear(), m_validRTF = false;
}

void ZCTextThing::initWithDictionary(const pf::Dictionary& d)
{
    initDefaultFont(
        &pf::Text::defaultFont(), &pf::Color::black(), pf::TextAlignment::Center, d, nilDictionary());
}

pf::Ref<pf::MutableDictionary> ZCTextThing::archiveDictionary() const
{
    return archiveDictionaryWithDefaults(nilDictionary());
}

pf::Ref<pf::MutableDictionary> ZCTextThing::archiveDictionaryWithDefaults(
    const pf::Dictionary& defaults) const
{
    auto d = pf::MutableDictionary::make();
    setBool(*d, m_resizable, "resizable", boolForKey(defaults, "resizable", true));
    setEnum(
        *d, m_placement, "placement", placementNames, enumForKey(defaults, "placement", placementNames, Top));
    setRect(*d, m_bounds, "bounds", rectForKey(defaults, "bounds"));
    std::optional<pf::RichText> kept;
    // A text is written as RTF when it has runs and otherwise as a plain string, so the two keys
    // do not appear together.
    if (m_runs)
        setRTF(*d, withKeptCells(*m_runs, kept), "RTF");
    else if (!m_string.empty())
        setObject(*d, pf::String::make(m_string).get(), "text", nullptr);
    return d;
}

bool ZCTextThing::isUnique(const pf::Dictionary& defaults) const
{
    // A text with any characters must be written; an empty one only if its resizing, placement or
    // box differs from the defaults.
    return !isEmpty() || m_resizable != boolForKey(defaults, "resizable", true)
        || m_placement != enumForKey(defaults, "placement", placementNames, Top)
        || m_bounds != rectForKey(defaults, "bounds");
}

void ZCTextThing::encodeWithCoder(pf::Coder& coder) const
{
    // Plain text is written as RTF too, because rtf() lays it out to get its default attributes.
    // The size goes ahead of the data, and an empty text writes no string, which is what
    // initWithCoder expects.
    std::string data = rtf();
    coder.encodeInt(m_resizable);
    coder.encodeInt(m_placement);
    coder.encodeRect(m_bounds);
    coder.encodeInt(static_cast<std::int64_t>(data.size()));
    if (!data.empty())
        coder.encodeString(data);
}

void ZCTextThing::initWithCoder(pf::Coder& coder)
{
    m_resizable = coder.decodeInt() & 0xFF;
    auto placement = coder.decodeInt();
    // A stored placement outside the known range becomes Top.
    m_placement = placement >= Top && placement <= Bottom ? static_cast<Placement>(placement) : Top;
    m_bounds = coder.decodeRect();
    std::string data = coder.decodeInt() ? coder.decodeString() : std::string();
    // Null asks for the fallback font. Both defaults must be settled before the RTF is read, since
    // they fill in for attributes it does not give.
    setDefaultFont(nullptr);
    setDefaultColor(nullptr);
    if (!data.empty())
        readRichTextString(data);
}

// Accessors.

void ZCTextThing::setDelegate(ZCGraphic* graphic)
{
    m_delegate = graphic;
}

std::size_t ZCTextThing::length() const
{
    // Counts characters and not bytes: an accented letter that takes two bytes in UTF-8 counts as
    // one.
    return m_runs ? m_runs->length() : pf::decodeUTF8(m_string).size();
}

void ZCTextThing::setRunData(std::optional<pf::RichText> runs)
{
    shown([&] {
        // Passing no runs empties the text as well, since the string is always derived from the
        // runs here. The box and the measured height are left as they are.
        m_runs = std::move(runs);
        m_string = m_runs ? m_runs->utf8() : std::string();
        m_validRTF = false;
    });
}

void ZCTextThing::takeCharacters(const pf::RichText& text)
{
    // Runs and string change together, and the cached RTF stops counting, so the three forms
    // cannot disagree.
    m_runs = text;
    m_string = text.utf8();
    m_validRTF = false;
}

void ZCTextThing::setDefaultFont(pf::Font* font)
{
    if (font) {
        m_defaultFont = font;
        return;
    }
    ZCGraphic* graphic = delegate();
    // Without a graphic there is no canvas to ask, so a font already set stays. With one, the
    // canvas's font is used, or the general default if the canvas has none.
    if (!graphic && m_defaultFont)
        return;
    pf::Font* canvasFont = graphic && graphic->canvas() ? graphic->canvas()->defaultFont() : nullptr;
    m_defaultFont = canvasFont ? canvasFont : &pf::Text::defaultFont();
}

void ZCTextThing::setDefaultColor(pf::Color* color)
{
    m_defaultColor = color ? color : &pf::Color::black();
}

std::string ZCTextThing::rtf() const
{
    if (m_validRTF)
        return m_rtf;
    if (isEditing())
        return pf::writeRTF(m_fieldEditor->contents());
    std::optional<pf::RichText> kept;
    if (m_runs)
        return m_runs->length() ? pf::writeRTF(withKeptCells(*m_runs, kept)) : std::string();
    if (m_string.empty())
        return {};
    // Loading the text object can update the measured height and the runs, which is why constness
    // is cast away here.
    auto& self = const_cast<ZCTextThing&>(*this);
    return pf::writeRTF(self.loadedDrawText().contents());
}

void ZCTextThing::setRichTextString(std::string_view rtf)
{
    shown([&] { readRichTextString(rtf); });
}

void ZCTextThing::readRichTextString(std::string_view rtf)
{
    pf::Text& t = drawText();
    // Loaded without contents: the RTF needs only the text's width, font, colour and ruler to be
    // set up.
    loadInto(t, false);
    t.setContents(pf::readRTF(rtf, {m_defaultFont, m_defaultColor}, t.defaultRuler()).text);
    getTextFromTextObject(t);
    // Must follow getTextFromTextObject, which marks the cached RTF as out of date. From here
    // until the next change rtf() returns this very string.
    m_rtf = rtf;
    m_validRTF = true;
}

void ZCTextThing::setString(std::string_view utf8)
{
    shown([&] {
        pf::Text& t = loadedDrawText();
        t.setString(utf8);
        t.sizeToFit();
        getTextFromTextObject(t);
    });
}

// The first run.

pf::Font& ZCTextThing::firstFont() const
{
    // While the text is edited the editor's first run counts, because the model does not yet have
    // what was typed. After that come the model's runs and, for plain or empty text, the default
    // font.
    if (isEditing() && m_fieldEditor->textLength())
        return *m_fieldEditor->contents().attributes().runs().front().value.font;
    if (m_runs && m_runs->length() && m_runs->attributes().runs().front().value.font)
        return *m_runs->attributes().runs().front().value.font;
    return *m_defaultFont;
}

pf::Color& ZCTextThing::firstColor() const
{
    if (isEditing() && m_fieldEditor->textLength())
        return *m_fieldEditor->contents().attributes().runs().front().value.color;
    if (m_runs && m_runs->length() && m_runs->attributes().runs().front().value.color)
        return *m_runs->attributes().runs().front().value.color;
    return *m_defaultColor;
}

pf::TextAlignment ZCTextThing::firstAlignment() const
{
    return m_runs ? m_runs->rulerAt(0).alignment : m_defaultAlignment;
}

bool ZCTextThing::firstUnderline() const
{
    return m_runs && m_runs->length() && m_runs->attributes().runs().front().value.underline;
}

// Layout.

pf::Rect ZCTextThing::actualBounds()
{
    pf::Rect r = m_bounds;
    // An empty text that was never measured gets the height of one line, so that it can be placed
    // in the middle or at the bottom like any other.
    if (m_textHeight == 0 && isEmpty() && m_defaultFont)
        m_textHeight = m_defaultFont->lineHeight();
    // Moves the box to where the text really sits. In a box 100 high, text of 40 leaves 60: Middle
    // moves the origin down by 30 and Bottom by 60, and the height becomes 40. Text as tall as the
    // box or taller keeps the whole box.
    if (m_textHeight < r.size.height && m_placement != Top) {
        float room = r.size.height - m_textHeight;
        r.origin.y += m_placement == Middle ? room * 0.5f : room;
        r.size.height = m_textHeight;
    }
    return r;
}

void ZCTextThing::loadInto(pf::Text& t, bool withContents)
{
    pf::Size box = m_bounds.size;
    pf::Size minimum = box;
    pf::Size maximum = box;
    bool vertical = m_resizable;
    // A resizable text may take any height up to the maximum. A fixed one placed at the middle or
    // bottom shrinks to its lines but not beyond its box, so that actualBounds can place it. Text
    // fixed at the top keeps the box height as both limits.
    if (m_resizable) {
        maximum.height = MaximumTextHeight;
        minimum.height = 0;
    } else if (m_placement != Top) {
        minimum.height = 0;
        vertical = true;
    }
    pf::Rect frame = actualBounds();
    // Without a delegate, the resizing that loading causes is not reported to a text.
    // prepareFieldEditor sets itself as delegate again after loading.
    t.setDelegate(nullptr);
    t.setMaxSize(maximum);
    t.setMinSize(minimum);
    t.setVerticallyResizable(vertical);
    t.setHorizontallyResizable(false);
    t.setFrame(frame);
    t.setAlignment(m_defaultAlignment);
    t.setFont(*m_defaultFont);
    t.setTextColor(*m_defaultColor);
    if (withContents && m_runs)
        takeOutCells();
    if (!withContents)
        t.setString("");
    else if (m_runs)
        t.setContents(*m_runs);
    else
        t.setString(m_string);
    // The list holds cells only if takeOutCells has just put them there, so plain text and empty
    // loads skip this.
    if (!tokens().empty())
        putBackCells(t);
    t.selectNull();
}

std::vector<pf::Ref<ZCDrawCell>>& ZCTextThing::tokens()
{
    // Shared like the text object: takeOutCells fills the list and putBackCells empties it within
    // the same load.
    static std::vector<pf::Ref<ZCDrawCell>> collected;
    return collected;
}

// A text object takes characters and runs but not the cells in them, so the cells come out of the
// text's own copy first; the text's own cells note their place and look from their runs.
void ZCTextThing::takeOutCells()
{
    // The place of a cell is the sum of the run lengths before it: with runs of 3, 1 and 4 and a
    // cell in the second, the offset is 3.
    std::size_t offset = 0;
    bool held = false;
    for (const auto& run : m_runs->attributes().runs()) {
        if (const pf::Object* cell = run.value.cell.get()) {
            held = true;
            auto* token = dynamic_cast<ZCDrawCell*>(const_cast<pf::Object*>(cell));
            if (token && token->zeltDrawCell()) {
                token->setOffset(static_cast<long>(offset));
                token->setFont(run.value.font.get());
                token->setFontColor(run.value.color.get());
                token->setUnderline(run.value.underline);
                tokens().push_back(token);
            }
        }
        offset += run.length;
    }
    // Foreign cells are removed here as well, and since they were not collected above they do not
    // come back.
    if (held)
        m_runs->updateAttributes(0, m_runs->length(), [](pf::TextAttributes& a) { a.cell = nullptr; });
}

// Each cell goes back in at its place, with its own font, colour and underlining.
void ZCTextThing::putBackCells(pf::Text& t)
{
    // The shared list is emptied before anything is inserted, so a load that happens meanwhile
    // does not find these cells in it.
    std::vector<pf::Ref<ZCDrawCell>> cells = std::move(tokens());
    tokens().clear();
    // Fixed while the cells go in; restored even when a failure's handler raises.
    struct Sizing {
        pf::Text& t;
        bool vertical{t.isVerticallyResizable()};
        bool horizontal{t.isHorizontallyResizable()};
        ~Sizing()
        {
            t.setVerticallyResizable(vertical);
            t.setHorizontallyResizable(horizontal);
        }
    };
    std::unique_ptr<Sizing> sizing(new Sizing{t});
    // Kept in a local because the guard that holds it is destroyed before the value is needed.
    bool vertical = sizing->vertical;
    t.setVerticallyResizable(false);
    t.setHorizontallyResizable(false);
    for (const pf::Ref<ZCDrawCell>& cell : cells) {
        long o = cell->offset();
        if (o < 0 || static_cast<std::size_t>(o) >= t.textLength()) {
            failedToGetRun();
            continue;
        }
        // One character gives way to one cell, so the offsets of the cells still to come stay
        // right.
        t.setSelection(o, o + 1);
        t.replaceSelWithCell(*cell);
        if (!cell->font())
            continue;
        // The cell is looked up again after going in, so the attributes land where the text object
        // actually put it.
        std::optional<std::size_t> at = t.offsetOfCell(*cell);
        if (!at) {
            failedToGetRun();
            continue;
        }
        // Set directly: the text object's format actions would tell its observers of an edit.
        pf::Ref<pf::Font> font = cell->font();
        pf::Ref<pf::Color> color = cell->fontColor();
        bool underline = cell->underline();
        t.changeAttributes(*at, *at + 1, [&](pf::TextAttributes& a) {
            a.font = font;
            a.underline = underline;
            if (color)
                a.color = color;
        });
    }
    // The object's own resizing must be back before the lines are laid out and the size fitted.
    sizing.reset();
    t.calcLine();
    if (vertical) {
        pf::Rect before = t.frame();
        t.sizeToFit();
        // Cells can make the text taller or shorter than it was at loading. The new height can
        // also move a text placed at the middle or bottom, so its frame is worked out again.
        if (t.frame().size.height != before.size.height) {
            m_textHeight = t.frame().size.height;
            pf::Rect placed = actualBounds();
            t.setFrame({placed.origin, {placed.size.width, m_textHeight}});
        }
    }
    t.setNeedsDisplay(true);
    // takeOutCells stripped the cells from the model's runs; reading the contents back returns
    // them to it.
    m_runs = t.contents();
}

void ZCTextThing::failedToGetRun()
{
    pf::assertion(false, "a re-inserted cell's run is missing");
    // The log ends the line.
    pf::log("ZCTextThing: Failed to get aRun for a token");
}

void ZCTextThing::loadTextObject(pf::Text& t)
{
    loadInto(t, true);
}

pf::Text& ZCTextThing::loadedDrawText()
{
    pf::Text& t = drawText();
    loadInto(t, true);
    return t;
}

void ZCTextThing::getTextFromTextObject(pf::Text& t)
{
    // A resizable text takes its width from the object. A fixed one keeps its box, and the object
    // is let shrink to its lines so that the true text height can be read. This changes the
    // object's limits, which the next load sets again.
    if (m_resizable) {
        m_bounds.size.width = t.frame().size.width;
    } else {
        t.setVerticallyResizable(true);
        t.setMinSize({0, 0});
        t.calcLine();
        t.sizeToFit();
    }
    m_textHeight = t.frame().size.height;
    takeCharacters(t.contents());
}

void ZCTextThing::setBounds(const pf::Rect& r)
{
    // The box is kept on whole units, rounding down: an origin of 10.7 and a width of 99.9 become
    // 10 and 99.
    pf::Rect whole{{std::floor(r.origin.x), std::floor(r.origin.y)},
        {std::floor(r.size.width), std::floor(r.size.height)}};
    bool widthChanged = whole.size.width != m_bounds.size.width;
    m_bounds = whole;
    // Lines break again only when the width changes, so a new height or origin alone needs no
    // measuring. While editing, the fitting always runs, since it is also what moves the editor to
    // the new box.
    if ((widthChanged && !isEmpty()) || isEditing())
        sizeToFitVertically();
}

void ZCTextThing::sizeToFitVertically()
{
    pf::Text* t = nullptr;
    // textDidResize ignores resizes while this is set, so a fitting does not answer itself. The
    // earlier value is put back afterwards, which keeps the guard up when this runs inside another
    // guarded step.
    bool wasFitting = std::exchange(m_fitting, true);
    if (isEditing()) {
        t = m_fieldEditor.get();
        t->setMinSize({m_bounds.size.width, 0});
        t->setFrame(m_bounds);
    } else {
        t = &loadedDrawText();
        t->setVerticallyResizable(true);
        t->setHorizontallyResizable(false);
    }
    t->calcLine();
    t->sizeToFit();
    m_fitting = wasFitting;
    // After an undo during editing the model must keep its restored values; the editor has been
    // fitted, but its height is not taken over.
    if (m_held && isEditing())
        return;
    float height = t->frame().size.height;
    if (m_resizable)
        m_bounds.size.height = height;
    // Kept for fixed texts too, whose box does not change: actualBounds needs it to place them.
    m_textHeight = height;
}

void ZCTextThing::setTextPlacement(int placement)
{
    m_placement = placement >= Top && placement <= Bottom ? static_cast<Placement>(placement) : Top;
    // Without an editor nothing needs moving now, because the next load applies the placement.
    if (!isEditing())
        return;
    bool wasFitting = std::exchange(m_fitting, true);
    m_textHeight = m_fieldEditor->frame().size.height;
    m_fieldEditor->setFrame(actualBounds());
    // At the top the editor covers at least the whole box. At the middle or bottom it may shrink
    // to its lines, so that its frame is the placed one.
    if (m_placement == Top) {
        m_fieldEditor->setMinSize(m_bounds.size);
    } else {
        m_fieldEditor->setMinSize({m_bounds.size.width, 0});
        m_fieldEditor->setVerticallyResizable(true);
    }
    m_fitting = wasFitting;
}

// Formatting.

void ZCTextThing::performTextMethod(void (pf::Text::*method)(pf::Object*), pf::Object* sender)
{
    // With no characters there is nothing to format, and no redraw is started.
    if (isEmpty())
        return;
    shown([&] {
        pf::Text& t = loadedDrawText();
        t.setSelection(0, WholeText);
        // The object must not change its height while the font panel's change is applied. The text
        // is measured afterwards by getTextFromTextObject.
        if (method == &pf::Text::changeFont) {
            bool vertical = t.isVerticallyResizable();
            t.setVerticallyResizable(false);
            (t.*method)(sender);
            t.setVerticallyResizable(vertical);
        } else {
            (t.*method)(sender);
        }
        getTextFromTextObject(t);
        // The graphic fits itself to the new text height while still inside shown, so that the
        // second redraw covers its new frame.
        if (ZCGraphic* graphic = delegate())
            graphic->update();
    });
}

void ZCTextThing::changeFont(pf::Object* sender)
{
    performTextMethod(&pf::Text::changeFont, sender);
}
void ZCTextThing::alignLeft(pf::Object* sender)
{
    performTextMethod(&pf::Text::alignLeft, sender);
}
void ZCTextThing::alignCenter(pf::Object* sender)
{
    performTextMethod(&pf::Text::alignCenter, sender);
}
void ZCTextThing::alignRight(pf::Object* sender)
{
    performTextMethod(&pf::Text::alignRight, sender);
}
void ZCTextThing::superscript(pf::Object* sender)
{
    performTextMethod(&pf::Text::superscript, sender);
}
void ZCTextThing::subscript(pf::Object* sender)
{
    performTextMethod(&pf::Text::subscript, sender);
}
void ZCTextThing::unscript(pf::Object* sender)
{
    performTextMethod(&pf::Text::unscript, sender);
}
void ZCTextThing::underline(pf::Object* sender)
{
    performTextMethod(&pf::Text::underline, sender);
}

void ZCTextThing::changeFontColor(pf::Color& color)
{
    // Takes the same path as performTextMethod, which does not fit here because the call needs a
    // colour and not a sender.
    shown([&] {
        pf::Text& t = loadedDrawText();
        t.setSelection(0, WholeText);
        t.setSelColor(color);
        getTextFromTextObject(t);
        if (ZCGraphic* graphic = delegate())
            graphic->update();
    });
}

// Drawing.

bool ZCTextThing::shouldUseDraft()
{
    return ZCGraphicStyle::shouldUseDraft();
}

namespace {

// The text object draws itself at its frame, into the current (flipped) canvas drawing.
void display(pf::Text& t)
{
    pf::ps::gsave();
    // The object draws in its own coordinates, so the origin moves to its frame first; the saved
    // state keeps that move from reaching later drawing.
    pf::ps::translate(t.frame().origin.x, t.frame().origin.y);
    t.drawRect(t.bounds());
    pf::ps::grestore();
}

bool drawingToScreen()
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    // Having no current context counts as the screen.
    return !context || context->isDrawingToScreen();
}

} // namespace

void ZCTextThing::draw()
{
    // The field editor shows the text on the screen while it is edited.
    if (isEditing() && drawingToScreen())
        return;
    pf::Text& t = loadedDrawText();
    // Draft drawing turns the text black in the shared object only. Nothing is read back, so the
    // model keeps its colours.
    if (shouldUseDraft()) {
        t.setSelection(0, WholeText);
        t.setSelColor(pf::Color::black());
        t.selectNull();
    }
    display(t);
}

void ZCTextThing::drawShadow(pf::Color& color, pf::Point offset)
{
    if (isEditing()) {
        if (drawingToScreen())
            return;
        // When printing during an edit, the typed text is first copied to the model, because the
        // shadow is drawn from the model.
        getTextFromTextObject(*m_fieldEditor);
    }
    if (isEmpty())
        return;
    pf::Text& t = loadedDrawText();
    pf::Rect frame = t.frame();
    // The offset goes into the object's frame and not into the text's box, and the next load sets
    // the frame afresh.
    frame.origin.x += offset.x;
    frame.origin.y += offset.y;
    t.setFrame(frame);
    t.setSelection(0, WholeText);
    t.setSelColor(shouldUseDraft() ? pf::Color::darkGray() : color);
    t.selectNull();
    display(t);
}

// Undo.

void ZCTextThing::copyValuesFrom(const pf::Object& source)
{
    // Throws std::bad_cast if the source is not a ZCTextThing.
    const auto& other = dynamic_cast<const ZCTextThing&>(source);
    shown([&] {
        // A source without runs takes only the formatting away, and the characters here stay. If
        // both sides have text, the source's attributes are laid over the present characters. An
        // empty text takes characters and runs together.
        if (!other.m_runs) {
            m_runs.reset();
        } else if (m_runs || !m_string.empty()) {
            // Runs restored over characters that changed since (a replace that was not recorded)
            // are laid over the characters the text has now.
            std::u32string characters = m_runs ? m_runs->characters() : pf::decodeUTF8(m_string);
            m_runs = coverCharacters(*other.m_runs, characters);
        } else {
            m_runs = other.m_runs;
            m_string = m_runs->utf8();
        }
        m_validRTF = false;
        // Goes through the setter so that an open field editor is moved as well.
        setTextPlacement(other.m_placement);
    });
}

std::string ZCTextThing::undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const
{
    // A change of placement decides the name, even if the text differs too.
    bool placement = dynamic_cast<const ZCTextThing&>(before).m_placement
        != dynamic_cast<const ZCTextThing&>(after).m_placement;
    return pf::localized(placement ? "Undo Text Placement Change" : "Undo Text Change");
}

std::string ZCTextThing::redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const
{
    bool placement = dynamic_cast<const ZCTextThing&>(before).m_placement
        != dynamic_cast<const ZCTextThing&>(after).m_placement;
    return pf::localized(placement ? "Redo Text Placement Change" : "Redo Text Change");
}

// Find.

bool ZCTextCheckSpelling(
    pf::Text& t, bool spell, std::string_view pattern, bool ignoreCase, bool regex, std::int32_t flags)
{
    if (spell) {
        pf::SpellChecker& checker = pf::SpellChecker::shared();
        // The spelling search starts at the beginning of the text each time, whatever is selected.
        auto [location, length] = checker.checkSpellingOfString(t.characters(), 0);
        if (location == pf::NotFound || length == 0)
            return false;
        t.setSelection(static_cast<long>(location), static_cast<long>(location + length));
        checker.updateSpellingPanelWithMisspelledWord(t.contents().utf8(location, length));
        return true;
    }
    constexpr std::int32_t ahead = 2;
    constexpr std::int32_t behind = 4;
    // Searching both parts is done as two searches, ahead first and behind only if that finds
    // nothing. Flags of 7 become 3 and then 5, and the selection that divides the parts is
    // unchanged after a failed search.
    if ((flags & ahead) && (flags & behind))
        return ZCTextCheckSpelling(t, false, pattern, ignoreCase, regex, flags & ~behind)
            || ZCTextCheckSpelling(t, false, pattern, ignoreCase, regex, flags & ~ahead);
    auto [location, length] = t.selectedRange();
    if (location == pf::NotFound)
        location = 0, length = 0;
    // With neither direction flag the whole text is searched. With 5 to 8 selected in a text of
    // 20, going forward the part ahead is 8 to 20 and the part behind is 0 to 5; going backward
    // the two are exchanged.
    int start = 0;
    int end = static_cast<int>(t.textLength());
    int selectionStart = static_cast<int>(location);
    int selectionEnd = static_cast<int>(location + length);
    bool forward = flags & 1;
    // The part ahead lies after the selection going forward and before it going backward.
    if (forward) {
        if (flags & ahead)
            start = selectionEnd;
        if (flags & behind)
            end = selectionStart;
    } else {
        if (flags & behind)
            start = selectionEnd;
        if (flags & ahead)
            end = selectionStart;
    }
    std::string text = t.string();
    // The search functions take C strings, and a string view need not end in a zero byte.
    std::string pat(pattern);
    int foundStart = -1;
    int foundEnd = -1;
    bool found = forward ? (regex ? findForwardRegex : findForwardText)(
                     pat.c_str(), text.c_str(), start, end, ignoreCase, &foundStart, &foundEnd)
                         : (regex ? findBackwardRegex : findBackwardText)(
                             pat.c_str(), text.c_str(), start, end, ignoreCase, &foundStart, &foundEnd);
    if (found) {
        t.setSelection(foundStart, foundEnd);
        t.scrollSelToVisible();
    }
    return found;
}

bool ZCTextReplaceAll(pf::Text& t, std::string_view pattern, std::string_view replacement, bool ignoreCase)
{
    // An empty pattern would match forever at the same place.
    if (pattern.empty())
        return false;
    std::string text = t.string();
    std::string pat(pattern);
    std::size_t patternLength = pf::decodeUTF8(pattern).size();
    int n = static_cast<int>(text.size());
    bool replaced = false;
    // Matches are taken from the end towards the start, in a copy made before the first
    // replacement. In "aXbX" the match at 3 goes first and then the one at 1, whose place the
    // first replacement did not move. Inserted text is never searched, so a replacement that
    // contains the pattern does not repeat.
    while (const char* match = reverse_match(pat.c_str(), text.c_str(), n, ignoreCase)) {
        auto offset = static_cast<std::size_t>(match - text.c_str());
        // The match is a byte offset while selections count characters: after one accented letter
        // of two bytes, byte 2 is position 1.
        auto position = static_cast<long>(pf::decodeUTF8(std::string_view(text).substr(0, offset)).size());
        t.setSelection(position, position + static_cast<long>(patternLength));
        t.replaceSel(replacement);
        replaced = true;
        // The next search ends where this match began, so matches do not overlap and the loop
        // comes to an end.
        n = static_cast<int>(offset);
    }
    return replaced;
}

bool ZCTextThing::checkSpelling(
    bool spell, std::string_view pattern, bool ignoreCase, bool regex, std::int32_t flags)
{
    bool editing = isEditing();
    pf::Text* t = m_fieldEditor.get();
    if (!editing) {
        t = &loadedDrawText();
        // The caret starts at the end the search leaves from, so that the part ahead is the whole
        // text.
        long at = (flags & 1) ? 0 : WholeText;
        t->setSelection(at, at);
    }
    bool found = ZCTextCheckSpelling(*t, spell, pattern, ignoreCase, regex, flags);
    if (found && !editing)
        if (ZCTextOwner* owner = ownerOf(delegate())) {
            // The selection is read before the owner is told, because the shared object may be
            // loaded anew while the owner selects the text.
            auto [start, end] = t->selection();
            owner->selectText(start, end);
        }
    return found;
}

bool ZCTextThing::replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase,
    bool /*regex*/, bool /*onlySelected*/)
{
    // During editing the replacement goes into the field editor, and the model gets it when the
    // editor's contents are next copied back.
    if (isEditing())
        return ZCTextReplaceAll(*m_fieldEditor, pattern, replacement, ignoreCase);
    bool replaced = false;
    shown([&] {
        pf::Text& t = loadedDrawText();
        replaced = ZCTextReplaceAll(t, pattern, replacement, ignoreCase);
        // Leaves the model as it was, so its cached RTF stays valid when nothing matched.
        if (!replaced)
            return;
        getTextFromTextObject(t);
        if (ZCTextOwner* owner = ownerOf(delegate()))
            owner->textDidEnd();
    });
    return replaced;
}

// Editing in place.

ZCCanvasDisplayer* ZCTextThing::graphicView() const
{
    ZCGraphic* graphic = delegate();
    return graphic ? graphic->view() : nullptr;
}

pf::View* ZCTextThing::graphicPlatformView() const
{
    return platformView(graphicView());
}

ZCCanvasDisplayer* ZCTextThing::editingView() const
{
    // The displayer pointer counts only while the object kept beside it is still set.
    return m_editingViewObject ? m_editingView : nullptr;
}

bool ZCTextThing::editingInView(const ZCCanvasDisplayer* view) const
{
    return view && view == editingView();
}

bool ZCTextThing::isEditing() const
{
    // Having an editor is not enough: the graphic must still be shown in the view where the
    // editing began.
    return m_fieldEditor && editingInView(graphicView());
}

void ZCTextThing::sendChangeAction(std::string_view action)
{
    pf::Application::shared().sendAction(pf::Selector(action), nullptr, this);
}

bool ZCTextThing::edit(pf::Event* event)
{
    ZCCanvasDisplayer* view = graphicView();
    pf::View* platform = platformView(view);
    // An edit already open in this view, or a graphic not shown in a window, also answers true,
    // and the event is not processed.
    if (editingInView(view) || !platform || !platform->window())
        return true;
    // Focus goes to the canvas view before the start marker opens, so that another text being
    // edited gives it up outside this change.
    platform->window()->makeFirstResponder(platform);
    pf::Ref marker = pf::make<ZCStartEditingChange>(*this);
    CMChangeScope scope(*marker);
    prepareFieldEditor();
    processEditEvent(event);
    scope.end();
    return true;
}

namespace {

// What editing changes in a text's model: its content in the form it has (no runs is not the same
// as runs of no characters), its box and height, and what its graphic fitted to it.
struct EditedState {
    std::optional<pf::RichText> runs;
    std::string characters;
    std::string rtf;
    bool validRTF;
    pf::Rect bounds;
    float textHeight;
    std::any fit;
};

} // namespace

std::any ZCTextThing::editedState() const
{
    ZCTextOwner* owner = ownerOf(delegate());
    return EditedState{m_runs, m_string, m_rtf, m_validRTF, m_bounds, m_textHeight,
        owner ? owner->fittedState() : std::any()};
}

void ZCTextThing::restoreEditedState(const std::any& state)
{
    // A state of another type, or an empty one, is ignored.
    const auto* kept = std::any_cast<EditedState>(&state);
    if (!kept)
        return;
    shown([&] {
        // The graphic's frame goes back first and the text's own fields after it, so they end with
        // the saved values whatever the owner's step did to the text.
        if (ZCTextOwner* owner = ownerOf(delegate()); owner && kept->fit.has_value())
            owner->restoreFittedState(kept->fit);
        m_runs = kept->runs;
        m_string = kept->characters;
        m_rtf = kept->rtf;
        m_validRTF = kept->validRTF;
        m_bounds = kept->bounds;
        m_textHeight = kept->textHeight;
    });
    // While the field editor stays open the model holds what it held when the editor opened, and
    // the editor's resizing leaves it so until editing ends.
    if (isEditing()) {
        m_openedWith = state;
        m_held = true;
    }
}

void ZCTextThing::prepareFieldEditor()
{
    ZCCanvasDisplayer* view = graphicView();
    pf::View* platform = platformView(view);
    pf::Window* window = platform ? platform->window() : nullptr;
    if (!window)
        return;
    // Taken before the editor is loaded, since loading may already change the runs and the
    // measured height. textDidEndEditing returns to this state if nothing was typed.
    m_openedWith = editedState();
    m_held = false;
    // Ending another edit or moving the focus can run the owner's code, so the text holds on to
    // itself until it returns.
    pf::Ref protect{*this};
    // Disabled while the previous edit is closed and the editor loaded. The early return below has
    // to enable changes again too.
    sendChangeAction("disableChanges:");
    window->endEditingFor(this);
    auto* editor = dynamic_cast<pf::Text*>(window->fieldEditor(true, this));
    if (!editor) {
        sendChangeAction("enableChanges:");
        return;
    }
    // The model's first colour: the field editor still holds whatever it edited last.
    pf::Ref<pf::Color> white = firstColor().usingColorSpace(pf::ColorSpace::CalibratedWhite);
    // Text lighter than 0.8 would vanish on white, so it gets a grey background: a brightness of
    // 0.9 is pale, exactly 0.8 is not. A colour that cannot be converted to grey counts as dark.
    bool pale = white && white->whiteAlpha().white > 0.8f;
    // These three fields together make isEditing true, and the steps below already run in that
    // state.
    m_fieldEditor = editor;
    m_editingViewObject = &view->displayerObject();
    m_editingView = view;
    editor->setCharacterFilter(ZCEditorFilter);
    editor->setUsesFontPanel(true);
    ZCTextOwner* owner = ownerOf(delegate());
    std::optional<bool> rich = owner ? owner->isRichText() : std::nullopt;
    // An owner may insist on plain or rich text; without an answer the editor is rich.
    editor->setRichText(rich.value_or(true));
    editor->setDrawsBackground(true);
    editor->setBackgroundColor(pale ? *pf::Color::calibratedWhite(2.0f / 3.0f, 1) : pf::Color::white());
    platform->addSubview(*editor);
    loadTextObject(*editor);
    // Has to come after loadTextObject, which clears the delegate.
    editor->setDelegate(this);
    window->makeFirstResponder(editor);
    sendChangeAction("enableChanges:");
    editor->setSelection(0, 0);
    view->textDidBecomeFirstResponder(*editor);
    if (ZCGraphic* graphic = delegate()) {
        graphic->invalidateExtendedBounds();
        view->invalidateRect(pf::insetRect(editor->frame(), -2, -2));
        view->drawInvalid();
    }
}

void ZCTextThing::processEditEvent(pf::Event* event)
{
    pf::Text* editor = m_fieldEditor.get();
    if (!editor)
        return;
    // A click inside the editor is passed on and sets the selection itself, while one outside puts
    // the caret at the start. A key is typed at the start. With any other event, or none, the
    // whole text is selected.
    if (event && event->type() == pf::EventType::LeftMouseDown) {
        pf::Point p = editor->superview()
            ? editor->superview()->convertPoint(event->locationInWindow(), nullptr)
            : event->locationInWindow();
        if (editor->hitTest(p)) {
            editor->selectNull();
            editor->mouseDown(*event);
        } else {
            editor->setSelection(0, 0);
        }
    } else if (event && event->type() == pf::EventType::KeyDown) {
        editor->setSelection(0, 0);
        editor->keyDown(*event);
    } else {
        editor->selectAll(this);
    }
}

void ZCTextThing::resignFieldEditor()
{
    // This reference keeps the editor alive after the member is cleared.
    pf::Ref<pf::Text> editor = m_fieldEditor;
    if (!editor)
        return;
    pf::Ref protect{*this};
    ZCCanvasDisplayer* view = editingView();
    // Cleared before anyone is told, so that isEditing is already false when the owner's methods
    // run. The view is read beforehand because this is where it is lost.
    m_editingViewObject = nullptr;
    m_editingView = nullptr;
    m_fieldEditor = nullptr;
    m_held = false;
    if (auto* superview = dynamic_cast<ZCCanvasDisplayer*>(editor->superview()))
        superview->textDidResignFirstResponder(*editor);
    // Reading the text back can resize the editor, and without a delegate that does not reach
    // textDidResize.
    editor->setDelegate(nullptr);
    getTextFromTextObject(*editor);
    editor->removeFromSuperview();
    ZCGraphic* graphic = delegate();
    ZCTextOwner* owner = ownerOf(graphic);
    // The owner hears that the text is empty before it hears that editing has ended; a text
    // without an owner skips both.
    if (isEmpty() && owner)
        owner->textIsEmpty(*this);
    if (graphic) {
        if (owner)
            owner->textDidEnd();
        if (view) {
            view->invalidateRect(pf::insetRect(m_bounds, -1, -1));
            graphic->invalidateExtendedBounds();
            view->drawInvalid();
        }
    }
}

void ZCTextThing::selectText(long start, long end)
{
    if (!isEditing())
        return;
    m_fieldEditor->setSelection(start, end);
    m_fieldEditor->scrollSelToVisible();
}

void ZCTextThing::saveEditingChanges()
{
    // Copies what was typed into the model while the editor stays open.
    if (isEditing())
        getTextFromTextObject(*m_fieldEditor);
}

void ZCTextThing::saveAnyChanges()
{
    saveEditingChanges();
}

std::optional<bool> ZCTextThing::textShouldEndEditing(pf::Text& sender)
{
    ZCTextOwner* owner = ownerOf(delegate());
    std::optional<bool> answer = owner ? owner->textShouldEndEditing(sender) : std::nullopt;
    // Without an owner, or if it has no opinion, editing may end.
    return answer.value_or(true);
}

// An editing that undo or redo opened, or whose typing was all undone, holds nothing of its own
// while steps are left to redo: recording its end would end those steps, and undoing it would only
// open the text again.
bool ZCTextThing::endsWithNothingOfItsOwnDone() const
{
    CMEditLedger* ledger = CMLedgerLocator::ledgerFor(nullptr);
    // With nothing to redo, or while the ledger is in a change or has changes disabled, the end is
    // handled in the ordinary way.
    if (!ledger || !ledger->canRedo() || ledger->isChangeOpen() || ledger->areChangesDisabled())
        return false;
    auto* latest = dynamic_cast<TCProseEdit*>(ledger->latestDoneChange());
    // If the latest step done is typing in this very text, the edit has something of its own to
    // record.
    return !latest || latest->editedFor() != this;
}

void ZCTextThing::textDidEndEditing(pf::Notification&)
{
    pf::Ref protect{*this};
    // Read now because closing the editor clears it, and it is still needed below for drawing and
    // focus.
    ZCCanvasDisplayer* view = editingView();
    pf::View* platform = platformView(view);
    pf::Window* window = platform ? platform->window() : nullptr;
    if (endsWithNothingOfItsOwnDone()) {
        // The model goes back to what it held when the field editor opened, exactly as undoing an
        // end marker would leave it.
        std::any opened = m_openedWith;
        resignFieldEditor();
        // Must follow the closing, which copies the editor's contents into the model; this puts
        // the opening state over them.
        restoreEditedState(opened);
        if (view)
            view->drawInvalid();
    } else {
        pf::Ref marker = pf::make<ZCEndEditingChange>(*this);
        marker->doChange();
    }
    // Focus goes back to the canvas unless editing moved on to another text.
    if (window && window->firstResponder() != platform
        && !dynamic_cast<pf::Text*>(window->firstResponder())) {
        if (view)
            view->takeFirstResponder();
        // If the displayer gave the focus to something else or declined it, the window is asked
        // directly.
        if (window->firstResponder() != platform)
            window->makeFirstResponder(platform);
    }
}

void ZCTextThing::textDidResize(pf::Text& t, const pf::Rect&)
{
    // A resize caused by this class's own fitting is dealt with where it was started.
    if (m_fitting)
        return;
    pf::Window* window = t.window();
    // Nothing is shown until the frame, the model and the owner's redraw agree, which avoids a
    // half-updated picture. The disabling must be matched by the enabling at the end.
    if (window)
        window->disableFlushWindow();
    pf::Rect f = t.frame();
    // A model held as it was before the editing stays so; the editor alone shows the change.
    if (!m_held)
        m_textHeight = f.size.height;
    if (m_resizable) {
        // A resizable text's box is simply the editor's frame.
        if (!m_held)
            m_bounds = f;
        if (t.superview())
            t.superview()->setNeedsDisplayInRect(f);
    } else if (m_placement != Top) {
        if (t.superview())
            t.superview()->setNeedsDisplayInRect(f);
        // The new height moves a text placed at the middle or bottom. In a box 100 high, Middle
        // text growing from 40 to 60 has its top move from 30 to 20 below the box's top. This
        // relies on the height stored above.
        if (!m_held)
            t.setFrame(actualBounds());
    }
    if (ZCTextOwner* owner = ownerOf(delegate()))
        owner->textDidResize();
    if (window) {
        window->enableFlushWindow();
        window->flushWindowIfNeeded();
    }
}

char32_t ZCEditorFilter(char32_t character, unsigned modifierFlags, unsigned encoding)
{
    // Character 3 is turned into the same movement as Return.
    if (character == 3)
        return pf::textmovement::Return;
    // With Alternate held a tab is returned as a plain character, so it can be typed into the text
    // and does not act as a movement. Anything else follows the standard editor filter.
    if ((modifierFlags & pf::modifier::Alternate) && character == 9)
        return 9;
    return pf::editorFilter(character, modifierFlags, encoding);
}
