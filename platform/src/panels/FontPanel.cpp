#include <algorithm>
#include <pf/Application.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/FontPanel.h>

namespace pf {

namespace {

constexpr float PanelWidth = 300;
constexpr float ButtonRow = 44;
constexpr float PlainHeight = 160;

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
        panel = new Ref<FontPanel>(std::move(made));
        (*panel)->setPanelFont(m_selectedFont.get(), m_isMultiple);
        (*panel)->setEnabled(m_isEnabled);
    }
    return panel ? panel->get() : nullptr;
}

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
    static Class& defined = []() -> Class& {
        Class& c = Class::define("FontPanel", &Panel::classObject());
        c.addMethod("set:", &FontPanel::set);
        c.addMethod("_revert:", &FontPanel::revert);
        return c;
    }();
    return defined;
}

const Class& FontPanel::objectClass() const
{
    return classObject();
}

FontPanel::FontPanel() = default;
FontPanel::~FontPanel() = default;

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
    updateButtons();
}

void FontPanel::setPanelFont(Font* font, bool isMultiple)
{
    m_font = font;
    m_isMultiple = isMultiple;
    m_chosenFont = nullptr;
    m_chosenSize.reset();
    updateButtons();
}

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
    if (m_accessory)
        m_accessory->removeFromSuperview();
    m_accessory = view;
    if (view)
        contentView()->addSubview(*view);
    layOut();
}

void FontPanel::layOut()
{
    Size accessory = m_accessory ? m_accessory->frame().size : Size{};
    if (m_accessory)
        m_accessory->setFrameOrigin({10, ButtonRow});
    setContentSize({std::max(PanelWidth, accessory.width + 20),
        m_accessory ? std::max(PlainHeight, ButtonRow + accessory.height + 10) : PlainHeight});
}

void FontPanel::chooseFont(Font& font)
{
    m_chosenFont = font;
    updateButtons();
}

void FontPanel::chooseSize(float size)
{
    if (!(size > 0))
        return;
    m_chosenSize = size;
    updateButtons();
}

void FontPanel::set(Object*)
{
    if (!m_enabled)
        return;
    Ref<FontPanel> keep{*this};
    FontManager::shared().modifyFontViaPanel(this);
}

void FontPanel::revert(Object*)
{
    m_chosenFont = nullptr;
    m_chosenSize.reset();
    updateButtons();
}

void FontPanel::updateButtons()
{
    if (m_setButton)
        m_setButton->setEnabled(m_enabled && hasChoice());
    if (m_revertButton)
        m_revertButton->setEnabled(m_enabled && hasChoice());
}

} // namespace pf
