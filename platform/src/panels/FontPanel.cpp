/*
 * Lets the user pick a family, typeface and size, and hands the choice to the font manager. The
 * panel keeps the font it was given, m_font, apart from what was chosen since, m_chosenFont and
 * m_chosenSize; showFont() and updateButtons() follow each change of these. Set goes through
 * FontManager::modifyFontViaPanel(), which turns the choice into a pending FontChange and then
 * sends changeFont:. Revert, or a new font from setPanelFont(), drops the choice. The font manager
 * creates the single panel on demand, through a factory if one was set.
 */
#include "../controls/ControlSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <pf/Application.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/FontPanel.h>
#include <pf/PopUp.h>
#include <pf/TextField.h>
#include <pf/TextRuns.h>

namespace pf {

namespace {

constexpr float PanelWidth = 300;
constexpr float ButtonRow = 44;
// The sample and the rows of family, typeface and size at the top.
constexpr float ChooserHeight = 136;
// The height with no accessory view: 44 + 136 = 180.
constexpr float PlainHeight = ButtonRow + ChooserHeight;
constexpr float DefaultSize = 12;

struct Face {
    const char* title;
    FontTraitMask traits;
};
// The order matters: makeChooser() fills the typeface pop-up from this array, and
// takeFamilyOrFace() uses the selected index to look up the traits here.
constexpr std::array<Face, 4> faces{{{"Regular", 0}, {"Bold", BoldFontMask}, {"Italic", ItalicFontMask},
    {"Bold Italic", BoldFontMask | ItalicFontMask}}};

// Looks at bold and italic only, so a bold font with some further trait still shows as Bold.
int faceIndex(FontTraitMask traits)
{
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i].traits == (traits & (BoldFontMask | ItalicFontMask)))
            return static_cast<int>(i);
    }
    return 0;
}

// %g leaves out needless zeros: 12 gives "12" and 12.5 gives "12.5".
std::string sizeText(float size)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(size));
    return text;
}

std::function<Ref<FontPanel>()>& panelFactory()
{
    static std::function<Ref<FontPanel>()> factory;
    return factory;
}

Ref<FontPanel>*& sharedPanel()
{
    // Kept for the life of the process, as the font manager is.
    static Ref<FontPanel>* panel = nullptr;
    return panel;
}

} // namespace

// The font manager's part

FontPanel* FontManager::fontPanel(bool create)
{
    auto*& panel = sharedPanel();
    if (!panel && create) {
        Ref<FontPanel> made = panelFactory() ? panelFactory()() : FontPanel::make();
        if (!made)
            raise(InternalInconsistencyException, "The font panel factory made no panel");
        // Stored before it is filled in, so a call to fontPanel() made from the setters finds this
        // panel. The font and the enabled state set on the manager earlier are then passed on,
        // since no panel was there to take them.
        panel = new Ref<FontPanel>(std::move(made));
        (*panel)->setPanelFont(m_selectedFont.get(), m_isMultiple);
        (*panel)->setEnabled(m_isEnabled);
    }
    return panel ? panel->get() : nullptr;
}

// Must be called before the first use of the panel, as a panel already made would not be replaced.
// An empty factory brings back FontPanel::make().
void FontManager::setFontPanelFactory(std::function<Ref<FontPanel>()> factory)
{
    if (sharedPanel())
        raise(GenericException, "the font panel exists already");
    panelFactory() = std::move(factory);
}

void FontManager::orderFrontFontPanel(Object*)
{
    fontPanel(true)->orderFront(nullptr);
}

// Works out what Set means. A chosen typeface replaces the font, in the chosen size if there is
// one: Bold at 12 with size 18 gives Bold at 18. A size alone changes just the size, so no font is
// named. With nothing chosen, a single panel font is applied as it stands; for several fonts, or
// no panel, the change stays as default-constructed.
void FontManager::modifyFontViaPanel(Object*)
{
    Ref<FontManager> keep{*this};
    FontChange change;
    if (FontPanel* panel = fontPanel(false)) {
        if (Font* chosen = panel->chosenFont()) {
            change.kind = FontChange::Kind::Replace;
            change.font
                = panel->chosenSize() ? convertFontToSize(*chosen, *panel->chosenSize()) : Ref<Font>(chosen);
        } else if (panel->chosenSize()) {
            change.kind = FontChange::Kind::Size;
            change.size = *panel->chosenSize();
        } else if (panel->panelFont() && !panel->isMultiple()) {
            change.kind = FontChange::Kind::Replace;
            change.font = panel->panelFont();
        }
    }
    // Has to come before sendAction(), so that whoever handles changeFont: meets the new change
    // and not the previous one.
    setPendingChange(std::move(change));
    sendAction();
}

bool FontManager::sendAction()
{
    Ref<FontManager> keep{*this};
    return Application::shared().sendAction("changeFont:", nullptr, this);
}

// The panel

FontPanel& FontPanel::shared()
{
    return *FontManager::shared().fontPanel(true);
}

Ref<FontPanel> FontPanel::make()
{
    return pf::make<FontPanel>();
}

Class& FontPanel::classObject()
{
    // The selectors given to the buttons, pop-ups and size field below must match these names.
    static Class& defined = []() -> Class& {
        Class& c = Class::define("FontPanel", &Panel::classObject());
        c.addMethod("set:", &FontPanel::set);
        c.addMethod("_revert:", &FontPanel::revert);
        c.addMethod("takeFamilyOrFace:", &FontPanel::takeFamilyOrFace);
        c.addMethod("takeSize:", &FontPanel::takeSize);
        return c;
    }();
    return defined;
}

FontPanel::FontPanel() = default;
FontPanel::~FontPanel() = default;

// The window has to be set up before views are added to its content view, and the chooser made
// before layOut() can place it.
void FontPanel::didInit()
{
    Panel::didInit();
    initialize(makeRect(0, 0, PanelWidth, PlainHeight), windowstyle::Titled | windowstyle::Closable,
        BackingStoreType::Buffered, true);
    setTitle("Font Panel");
    m_revertButton = Button::make(makeRect(PanelWidth - 170, 10, 70, 24));
    m_revertButton->setTitle("Revert");
    m_revertButton->setTag(FontPanelRevertButtonTag);
    m_revertButton->setTarget(this);
    m_revertButton->setAction(Selector("_revert:"));
    m_setButton = Button::make(makeRect(PanelWidth - 90, 10, 70, 24));
    m_setButton->setTitle("Set");
    m_setButton->setTag(FontPanelSetButtonTag);
    m_setButton->setTarget(this);
    m_setButton->setAction(Selector("set:"));
    contentView()->addSubview(*m_revertButton);
    contentView()->addSubview(*m_setButton);
    makeChooser();
    layOut();
    updateButtons();
}

// m_chooser is set first, yet showFont() and updateButtons() take it as the sign that the pop-ups,
// sample and size field exist too. Neither may be called before the end of this method.
void FontPanel::makeChooser()
{
    m_chooser = pf::make<View>(makeRect(0, 0, PanelWidth, ChooserHeight));
    View& chooser = *m_chooser;
    m_sample = TextField::make(makeRect(10, ChooserHeight - 44, PanelWidth - 20, 34));
    m_sample->setEditable(false);
    m_sample->setSelectable(false);
    m_sample->setAlignment(TextAlignment::Center);
    chooser.addSubview(*m_sample);
    const float controlsLeft = 84;
    m_family = PopUpButton::make(makeRect(controlsLeft, 62, PanelWidth - controlsLeft - 10, 22));
    m_family->addItemsWithTitles(FontManager::shared().availableFontFamilies());
    m_face = PopUpButton::make(makeRect(controlsLeft, 34, PanelWidth - controlsLeft - 10, 22));
    for (const Face& face : faces)
        m_face->addItemWithTitle(face.title);
    for (PopUpButton* popUp : {m_family.get(), m_face.get()}) {
        popUp->setTarget(this);
        popUp->setAction(Selector("takeFamilyOrFace:"));
        chooser.addSubview(*popUp);
    }
    m_size = TextField::make(makeRect(controlsLeft, 6, 60, 22));
    m_size->setTarget(this);
    m_size->setAction(Selector("takeSize:"));
    chooser.addSubview(*m_size);
    // The y values repeat those of the three controls above, so a row that moves needs both
    // changed.
    for (auto [title, y] : {std::pair{"Family", 62.0f}, {"Typeface", 34.0f}, {"Size", 6.0f}})
        chooser.addSubview(
            *detail::label(makeRect(10, y + 1, controlsLeft - 14, 20), title, TextAlignment::Left));
    contentView()->addSubview(chooser);
    showFont();
}

// Starts afresh from a new selection: a choice not yet applied is lost. A null font shows as "No
// font", or as "Several fonts" if isMultiple is set.
void FontPanel::setPanelFont(Font* font, bool isMultiple)
{
    m_font = font;
    m_isMultiple = isMultiple;
    m_chosenFont = nullptr;
    m_chosenSize.reset();
    showFont();
    updateButtons();
}

// Applies the choice to one font without changing the panel. A chosen typeface takes the place of
// the font passed in; a chosen size alone keeps its typeface, so a 12 point font with size 18
// chosen comes back at 18. With no choice the same font is returned.
Ref<Font> FontPanel::panelConvertFont(Font& font) const
{
    FontManager& manager = FontManager::shared();
    if (m_chosenFont)
        return m_chosenSize ? manager.convertFontToSize(*m_chosenFont, *m_chosenSize) : m_chosenFont;
    if (m_chosenSize)
        return manager.convertFontToSize(font, *m_chosenSize);
    return Ref<Font>(font);
}

void FontPanel::setEnabled(bool flag)
{
    m_enabled = flag;
    updateButtons();
}

void FontPanel::setAccessoryView(View* view)
{
    if (m_accessory == view)
        return;
    // The old view goes before m_accessory is overwritten, as the panel keeps no other reference
    // to it here.
    if (m_accessory)
        m_accessory->removeFromSuperview();
    m_accessory = view;
    if (view)
        contentView()->addSubview(*view);
    layOut();
}

// Stacks the button row, the accessory view and the chooser from the bottom up and fits the window
// to them. An accessory of 400 by 50 puts the chooser at 44 + 50 + 10 = 104 and makes the content
// 420 by 240; without one it is 300 by 180.
void FontPanel::layOut()
{
    Size accessory = m_accessory ? m_accessory->frame().size : Size{};
    if (m_accessory)
        m_accessory->setFrameOrigin({10, ButtonRow});
    const float below = m_accessory ? ButtonRow + accessory.height + 10 : ButtonRow;
    setContentSize({std::max(PanelWidth, accessory.width + 20), below + ChooserHeight});
    if (m_chooser)
        m_chooser->setFrameOrigin({0, below});
}

// Leaves m_chosenSize alone, and where both are set that size wins over the font's own.
void FontPanel::chooseFont(Font& font)
{
    m_chosenFont = font;
    showFont();
    updateButtons();
}

void FontPanel::chooseSize(float size)
{
    // Written as a negation so that NaN is turned away along with zero and negative sizes; size <=
    // 0 would let it through.
    if (!(size > 0))
        return;
    m_chosenSize = size;
    showFont();
    updateButtons();
}

void FontPanel::set(Object*)
{
    if (!m_enabled)
        return;
    // The changeFont: handler may release the panel, which must last until this method is done.
    Ref<FontPanel> keep{*this};
    // A size still being typed is part of what Set applies.
    if (m_size && m_size->currentEditor()) {
        // Brings the typed text into the field's value, which takeSize() then reads.
        m_size->validateEditing();
        takeSize(m_size.get());
    }
    FontManager::shared().modifyFontViaPanel(this);
}

// Only the choice is dropped; m_font and its size show again. Changes already applied with Set are
// not undone.
void FontPanel::revert(Object*)
{
    m_chosenFont = nullptr;
    m_chosenSize.reset();
    showFont();
    updateButtons();
}

void FontPanel::takeFamilyOrFace(Object*)
{
    // A negative index is taken as 0, Regular.
    const Face& face = faces.at(static_cast<std::size_t>(std::max(m_face->indexOfSelectedItem(), 0)));
    // The size chosen in the panel comes first, then that of the panel's font, then 12.
    float size = m_chosenSize ? *m_chosenSize : m_font ? m_font->pointSize() : DefaultSize;
    Ref<Font> font
        = FontManager::shared().fontWithFamily(m_family->titleOfSelectedItem(), face.traits, 5, size);
    // If the family has no such typeface, showFont() sets the pop-ups back to the font in use.
    if (font)
        chooseFont(*font);
    else
        showFont();
}

void FontPanel::takeSize(Object*)
{
    chooseSize(m_size->floatValue());
    // A size that is no size shows what was there.
    showFont();
}

// Shows the chosen font, or else the panel's font, in the chosen size if there is one. It may run
// at any time, as it changes only the controls and not the choice.
void FontPanel::showFont()
{
    if (!m_chooser)
        return;
    Ref<Font> shown = m_chosenFont ? m_chosenFont : m_font;
    if (shown && m_chosenSize)
        shown = FontManager::shared().convertFontToSize(*shown, *m_chosenSize);
    // The pop-up lists show the first font of several, since a typeface chosen there takes the
    // family they show.
    if (shown) {
        m_family->selectItemWithTitle(shown->familyName());
        m_face->selectItemAtIndex(faceIndex(shown->traits()));
    }
    // Several fonts have no common sample until something is chosen; from then on the sample shows
    // that choice.
    if (!shown || (m_isMultiple && !hasChoice())) {
        m_sample->setStringValue(m_isMultiple ? "Several fonts" : "No font");
        m_sample->setFont(Font::userFont(DefaultSize).get());
        showSize(m_chosenSize ? sizeText(*m_chosenSize) : "");
        return;
    }
    m_sample->setFont(shown.get());
    m_sample->setStringValue(shown->displayName() + " " + sizeText(shown->pointSize()));
    showSize(sizeText(shown->pointSize()));
}

// A size being typed stays as typed until it is entered: a new look at the selection (each time the
// panel or a document window becomes key) would end the typing.
void FontPanel::showSize(const std::string& text)
{
    if (!m_size->currentEditor())
        m_size->setStringValue(text);
}

// Needed after each change to the choice or to m_enabled. The chooser's controls depend on
// m_enabled alone, while Set and Revert also need a choice to act on.
void FontPanel::updateButtons()
{
    if (m_chooser) {
        m_family->setEnabled(m_enabled);
        m_face->setEnabled(m_enabled);
        m_size->setEnabled(m_enabled);
    }
    if (m_setButton)
        m_setButton->setEnabled(m_enabled && hasChoice());
    if (m_revertButton)
        m_revertButton->setEnabled(m_enabled && hasChoice());
}

} // namespace pf
