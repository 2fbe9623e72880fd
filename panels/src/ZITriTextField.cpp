/*
 * Text fields that can stand for several objects at once: a plain one, one for lengths with units
 * and one for fonts. Between beginReset and endReset the value and enabled setters gather votes;
 * endReset shows the common value, or empty text if the values differ or none came, and lets an
 * edit that was under way go on. The unit field takes and returns points and converts them to and
 * from text. The font field gathers a set of fonts beside the text and passes it to the font
 * manager while it has the focus.
 */
#include <ZeltPanels/ZITriTextField.h>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <pf/Archiver.h>
#include <pf/Class.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/Format.h>
#include <pf/PageLayout.h>
#include <pf/Set.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <pf/Window.h>

// ZITriTextField

pf::Ref<ZITriTextField> ZITriTextField::make(const pf::Rect& frame)
{
    return pf::make<ZITriTextField>(frame);
}

pf::Class& ZITriTextField::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZITriTextField", &pf::TextField::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZITriTextField>()); });
        c.addMethod("slidingDidEnd:", &ZITriTextField::slidingDidEnd);
        return c;
    }();
    return defined;
}

void ZITriTextField::setIntValue(int value)
{
    if (!m_votes.resetting()) {
        pf::TextField::setIntValue(value);
        return;
    }
    // The first vote is stored and later ones are compared with it: 3, 3 stays Int, while 3, 4
    // becomes Differing and a further 3 does not bring it back. Int, float and string votes are
    // compared with separate stores, so one reset has to use one kind of value.
    if (m_resetState == Voted::Nothing) {
        m_desiredValue = value;
        m_resetState = Voted::Int;
    } else if (value != m_desiredValue) {
        m_resetState = Voted::Differing;
    }
}

void ZITriTextField::setFloatValue(float value)
{
    if (!m_votes.resetting()) {
        pf::TextField::setFloatValue(value);
        return;
    }
    // The comparison is exact, so two floats that would show the same text can still differ.
    if (m_resetState == Voted::Nothing) {
        m_desiredFloatValue = value;
        m_resetState = Voted::Float;
    } else if (value != m_desiredFloatValue) {
        m_resetState = Voted::Differing;
    }
}

void ZITriTextField::setStringValue(std::string value)
{
    if (!m_votes.resetting()) {
        pf::TextField::setStringValue(std::move(value));
        return;
    }
    // Unlike the numbers, the first string goes straight into the field, and later votes are
    // compared with the field's text.
    if (m_resetState == Voted::Nothing) {
        m_resetState = Voted::String;
        // The text being typed is the value already: the typing goes on undisturbed.
        if (!currentEditor() || value != stringValue())
            pf::TextField::setStringValue(std::move(value));
    } else if (value != stringValue()) {
        m_resetState = Voted::Differing;
    }
}

void ZITriTextField::setEnabled(bool enabled)
{
    if (m_votes.resetting())
        m_votes.vote(enabled);
    else
        pf::TextField::setEnabled(enabled);
}

bool ZITriTextField::forgetDisabledVotes(bool enabled)
{
    // True tells the caller to go on with the value and the enabled state. Outside a reset there
    // are no votes to weigh.
    if (!m_votes.resetting())
        return true;
    switch (m_votes.combined(enabled)) {
    case ZITriEnabledVotes::Combined::Ignore:
        return false;
    case ZITriEnabledVotes::Combined::Forget:
        // The value votes so far are dropped, so the value that follows counts as the first.
        m_resetState = Voted::Nothing;
        break;
    case ZITriEnabledVotes::Combined::Vote:
        break;
    }
    return true;
}

void ZITriTextField::setEnabledIntValue(bool enabled, int value)
{
    if (!forgetDisabledVotes(enabled))
        return;
    setIntValue(value);
    setEnabled(enabled);
}

void ZITriTextField::setEnabledFloatValue(bool enabled, float value)
{
    if (!forgetDisabledVotes(enabled))
        return;
    setFloatValue(value);
    setEnabled(enabled);
}

void ZITriTextField::beginReset()
{
    m_votes.begin();
    m_resetState = Voted::Nothing;
    // Noted now because the edit may end during the reset; endReset then selects the text again.
    m_wasEditing = currentEditor() != nullptr;
}

void ZITriTextField::endReset()
{
    m_votes.end();
    bool redisplay = false;
    // Applied before the editor is looked up below, as disabling the field may end the edit.
    if (isEnabled() != m_votes.shouldBeEnabled()) {
        pf::TextField::setEnabled(m_votes.shouldBeEnabled());
        redisplay = true;
    }
    // A value the text being typed already reads as (a save took it as entered) leaves the typing
    // as it is, its insertion point and selection kept.
    bool typing = m_wasEditing && currentEditor();
    bool keepsTyping = false;
    switch (m_resetState) {
    case Voted::Nothing:
    case Voted::Differing:
        pf::TextField::setStringValue({});
        redisplay = true;
        break;
    case Voted::Int:
        // The text is read back as a number. In a unit field 6 picas reads as 72, so a vote of 72
        // leaves the text as typed.
        keepsTyping = typing && floatValue() == static_cast<float>(m_desiredValue);
        if (!keepsTyping)
            setIntValue(m_desiredValue);
        redisplay = true;
        break;
    case Voted::Float:
        keepsTyping = typing && floatValue() == m_desiredFloatValue;
        if (!keepsTyping)
            setFloatValue(m_desiredFloatValue);
        redisplay = true;
        break;
    case Voted::String:
        // setStringValue put the text in during the vote, so there is no value left to apply.
        keepsTyping = typing;
        break;
    }
    if (redisplay)
        setNeedsDisplay(true);
    // The user goes on typing where the inspection interrupted.
    if (m_wasEditing && !keepsTyping)
        selectText(this);
}

void ZITriTextField::slidingDidEnd(pf::Object*)
{
    sendAction(action(), target());
}

// ZITriUnitField

namespace {

// suffix is what setFloatValue appends to the number, with any leading space; abbreviation is what
// closestMatch compares a typed word with. The two factors of a row must be inverses of each
// other.
struct UnitConversion {
    double toPoints;
    double fromPoints;
    const char* suffix;
    const char* abbreviation;
};

// The position in the table is the unit code that setUnit, the user default and archives use, so
// the rows must keep their order. The centimetre factor is 72 / 2.54.
constexpr std::array<UnitConversion, 4> Units{{
    {72, 1.0 / 72, "\"", "\""},
    {28.346456692913385, 0.035277777777777776, " cm", "cm"},
    {1, 1, " pts", "pts"},
    {12, 1.0 / 12, " picas", "picas"},
}};

const UnitConversion* conversionOf(int unit)
{
    // A code outside the table gives null; the callers then show and read plain points without a
    // suffix.
    return unit >= 0 && unit < static_cast<int>(Units.size()) ? &Units[static_cast<std::size_t>(unit)]
                                                              : nullptr;
}

// Whether the text's number is written in hexadecimal, which the unit field does not read.
bool isHexadecimal(std::string_view text)
{
    // sscanf would read 0x10 as 16. Leading blanks and one sign are skipped first, so -0x10 is
    // caught too.
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    return text.size() > at + 1 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
}

} // namespace

pf::Ref<ZITriUnitField> ZITriUnitField::make(const pf::Rect& frame)
{
    return pf::make<ZITriUnitField>(frame);
}

pf::Class& ZITriUnitField::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZITriUnitField", &ZITriTextField::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZITriUnitField>()); });
        c.addMethod("awakeFromNib", &ZITriUnitField::awakeFromNib);
        return c;
    }();
    return defined;
}

void ZITriUnitField::setUnit(int unit)
{
    m_unit = unit;
    m_unitHasBeenSet = true;
}

int ZITriUnitField::unit() const
{
    // Until setUnit is called the user default is read afresh, so a changed preference counts from
    // the next call on.
    if (m_unitHasBeenSet)
        return m_unit;
    pf::Ref<pf::String> name = pf::UserDefaults::standard().stringForKey(pf::DefaultsKey::MeasurementUnit);
    return static_cast<int>(pf::measurementUnitNamed(name ? name->view() : std::string_view()));
}

void ZITriUnitField::setFloatValue(float points)
{
    // Votes stay in points, so comparing them depends on neither the unit nor the rounding of the
    // text.
    if (isResetting()) {
        ZITriTextField::setFloatValue(points);
        return;
    }
    const UnitConversion* conversion = conversionOf(unit());
    double value = conversion ? points * conversion->fromPoints : points;
    std::array<char, 1024> text{};
    // Three significant digits are shown: 36 points in inches become 0.5", and 100 points in
    // centimetres become 3.53 cm. Reading 3.53 cm back gives about 100.06 points, so the text
    // holds a rounded value.
    std::snprintf(text.data(), text.size(), m_displayLeadingSign ? "%+.3g%s" : "%.3g%s", value,
        conversion ? conversion->suffix : "");
    pf::TextField::setStringValue(text.data());
}

void ZITriUnitField::setIntValue(int points)
{
    if (isResetting())
        ZITriTextField::setIntValue(points);
    else
        setFloatValue(static_cast<float>(points));
}

float ZITriUnitField::floatValue() const
{
    std::string text = stringValue();
    // Longer text counts as 0. No word can then outgrow the buffer below, which holds 32
    // characters and the closing null.
    if (text.size() > 32 || isHexadecimal(text))
        return 0;
    float number = 0;
    std::array<char, 33> word{};
    // A result of 1 is a number alone, taken in the current unit; 2 means that a word follows,
    // with or without a space. 2.5cm gives 2.5 and cm, about 70.87 points.
    int read = std::sscanf(text.c_str(), "%f%32s", &number, word.data());
    // Text without a number counts as 0, and so do inf and nan, which %f accepts.
    if (read < 1 || !std::isfinite(number))
        return 0;
    int in = read == 2 ? closestMatch(word.data()) : unit();
    const UnitConversion* conversion = conversionOf(in);
    return conversion ? static_cast<float>(number * conversion->toPoints) : number;
}

std::size_t ZITriUnitField::compare(std::string_view a, std::string_view b)
{
    // The shorter word has to begin the longer one: p against pts gives 1, cms against cm gives 2,
    // and cm against pts gives 0. Upper and lower case are told apart.
    std::string_view shorter = a.size() < b.size() ? a : b;
    std::string_view longer = a.size() < b.size() ? b : a;
    return longer.starts_with(shorter) ? shorter.size() : 0;
}

int ZITriUnitField::closestMatch(std::string_view word) const
{
    if (word.empty())
        return unit();
    // The first matching row wins, so p means pts and it takes pi to reach picas. A word such as
    // inch matches no row and falls back to the current unit.
    for (int code = 0; code < static_cast<int>(Units.size()); ++code) {
        if (compare(word, Units[static_cast<std::size_t>(code)].abbreviation))
            return code;
    }
    return unit();
}

void ZITriUnitField::awakeFromNib()
{
    if (pf::Cell* shown = cell())
        shown->setWraps(false);
}

void ZITriUnitField::encodeWithCoder(pf::Coder& coder) const
{
    // The base part comes first and the unit after it, the order in which initWithCoder reads
    // them. What is written is m_unit itself, not the user default that unit() may return.
    ZITriTextField::encodeWithCoder(coder);
    coder.encodeInt(m_unit);
}

void ZITriUnitField::initWithCoder(pf::Coder& coder)
{
    ZITriTextField::initWithCoder(coder);
    // Read back, the field follows the user default until a unit is set.
    m_unit = coder.decodeInt32();
    m_unitHasBeenSet = false;
}

// ZITriFontField

ZITriFontField::ZITriFontField()
    : m_fonts(pf::MutableSet::make())
{
}

ZITriFontField::ZITriFontField(const pf::Rect& frame)
    : ZITriTextField(frame)
    , m_fonts(pf::MutableSet::make())
{
}

pf::Ref<ZITriFontField> ZITriFontField::make(const pf::Rect& frame)
{
    return pf::make<ZITriFontField>(frame);
}

pf::Class& ZITriFontField::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZITriFontField", &ZITriTextField::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZITriFontField>()); });
        c.addMethod("changeFont:", &ZITriFontField::changeFont);
        return c;
    }();
    return defined;
}

pf::Font* ZITriFontField::fontValue() const
{
    // With several fonts in the set this is an arbitrary one of them; with none it is null.
    return dynamic_cast<pf::Font*>(m_fonts->anyObject());
}

std::size_t ZITriFontField::fontCount() const
{
    return m_fonts->count();
}

void ZITriFontField::setFontValue(pf::Font* font)
{
    if (!font)
        return;
    // The font may be one that the set alone holds, such as the one fontValue returns, and
    // emptying the set below would release it.
    pf::Ref<pf::Font> keep(font);
    // In a reset the text is a vote as well. It has one decimal, so sizes 12.01 and 12.04 read
    // alike although they are two fonts in the set.
    if (m_showFontValue)
        setStringValue(pf::format("%s %.1f pt.", font->displayName(), font->pointSize()));
    if (isResetting()) {
        m_fonts->addObject(keep);
    } else {
        m_fonts->removeAllObjects();
        m_fonts->addObject(keep);
        updateFM();
    }
}

void ZITriFontField::setFont(pf::Font* font)
{
    if (isResetting()) {
        // The first font voted decides the field's own look, whatever follows; a null uses up that
        // first turn too.
        if (!m_fontWasSet) {
            ZITriTextField::setFont(font);
            m_fontWasSet = true;
        }
        if (m_useFontValue && font)
            m_fonts->addObject(pf::Ref<pf::Object>(font));
        return;
    }
    ZITriTextField::setFont(font);
    if (m_useFontValue && font) {
        m_fonts->removeAllObjects();
        m_fonts->addObject(pf::Ref<pf::Object>(font));
        updateFM();
    }
}

void ZITriFontField::beginReset()
{
    ZITriTextField::beginReset();
    // Emptied so that fontCount counts the fonts of this reset alone.
    m_fonts->removeAllObjects();
    m_fontWasSet = false;
}

void ZITriFontField::endReset()
{
    ZITriTextField::endReset();
    // The set is complete now, and the manager has to hear of it even if the base class did not
    // select the text again.
    updateFM();
}

void ZITriFontField::selectText(pf::Object* sender)
{
    ZITriTextField::selectText(sender);
    // Selecting the text can make the field or its editor first responder, which updateFM
    // requires.
    updateFM();
}

void ZITriFontField::performClick(pf::Object*)
{
    if (!m_showFontValue || !isEnabled())
        return;
    // The font panel comes up first and the field's window is made key after it, because updateFM
    // does nothing unless that window is key.
    pf::FontManager::shared().orderFrontFontPanel(this);
    if (pf::Window* shown = window())
        shown->makeKeyAndOrderFront(this);
    selectText(this);
}

void ZITriFontField::mouseDown(pf::Event& event)
{
    ZITriTextField::mouseDown(event);
    performClick(this);
}

void ZITriFontField::changeFont(pf::Object*)
{
    if (!m_useFontValue && !m_showFontValue)
        return;
    pf::FontManager& manager = pf::FontManager::shared();
    // One font is the starting point even if the set holds several; the converted font then
    // replaces them all.
    pf::Font* base = fontCount() ? fontValue() : manager.selectedFont();
    // With no font to convert there is nothing to change.
    if (!base)
        return;
    pf::Ref<pf::Font> converted = manager.convertFont(*base);
    if (!converted)
        return;
    // updateFM returns early while this is set, so the manager is not told of a change that came
    // from it.
    m_amChangingFont = true;
    if (m_useFontValue)
        setFont(converted.get());
    setFontValue(converted.get());
    selectText(this);
    m_amChangingFont = false;
    // Sent after the flag is down, so that a reset set off by the action can update the font
    // manager again.
    sendAction(action(), target());
}

bool ZITriFontField::updateFM()
{
    if (m_amChangingFont)
        return false;
    pf::Window* shown = window();
    if (!shown || !shown->isKeyWindow())
        return false;
    // The focus is on either the field or its editor. Without it the manager is left alone, since
    // its selected font then belongs to something else.
    pf::Responder* first = shown->firstResponder();
    if (first != static_cast<pf::Responder*>(currentEditor()) && first != this)
        return false;
    pf::FontManager& manager = pf::FontManager::shared();
    // With no fonts the user font is selected, so the manager does not keep one from an earlier
    // selection.
    if (m_fonts->isEmpty()) {
        manager.setSelectedFont(pf::Font::userFont(0).get(), false);
    } else {
        // With two or more fonts, the call for each one tells the manager that there are several.
        bool several = m_fonts->count() > 1;
        for (const auto& font : *m_fonts)
            manager.setSelectedFont(static_cast<pf::Font*>(font.get()), several);
    }
    return true;
}

void ZITriFontField::encodeWithCoder(pf::Coder& coder) const
{
    ZITriTextField::encodeWithCoder(coder);
    coder.encodeBool(m_showFontValue);
    coder.encodeBool(m_useFontValue);
}

void ZITriFontField::initWithCoder(pf::Coder& coder)
{
    ZITriTextField::initWithCoder(coder);
    m_showFontValue = coder.decodeInt() != 0;
    m_useFontValue = coder.decodeInt() != 0;
    // Fonts are not archived, so the set starts empty. The two flags above are read in the order
    // encodeWithCoder writes them.
    m_fonts = pf::MutableSet::make();
    m_amChangingFont = false;
}
