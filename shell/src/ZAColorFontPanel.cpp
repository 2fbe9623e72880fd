/*
 * Adds a text colour well to the font panel and carries the chosen colour to the object that takes
 * font changes. When given a font to show, setPanelFont also asks that object for its colour; a
 * change in the well sets a flag and enables the Set button. On applying, the manager sends
 * changeFontColor: to the target, which can ask the manager back for color, and that reads the
 * panel's well. The panel and manager share m_applying, which keeps the panel from refreshing
 * halfway through.
 */
#include "ShellBundle.h"

#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltShell/ZAColorFontPanel.h>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Control.h>
#include <pf/Exception.h>
#include <pf/Text.h>

namespace {

// Suspends the window's flushing for a scope, then flushes once.
class OneFlush {
public:
    explicit OneFlush(pf::Window& window)
        : m_window(window)
    {
        m_window.disableFlushWindow();
    }
    ~OneFlush()
    {
        m_window.enableFlushWindow();
        m_window.flushWindow();
    }
    OneFlush(const OneFlush&) = delete;
    OneFlush& operator=(const OneFlush&) = delete;

private:
    pf::Window& m_window;
};

// The object that would take a font change is also the one asked for, and given, the colour; it
// may be null.
pf::Object* fontTarget()
{
    return pf::Application::shared().targetForAction("changeFont:");
}

} // namespace

pf::Class& ZAColorFontPanel::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZAColorFontPanel", &pf::FontPanel::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZAColorFontPanel>()); });
        c.addMethod("awakeFromNib", &ZAColorFontPanel::awakeFromNib);
        c.addMethod("setFontColorWell:", &ZAColorFontPanel::setFontColorWell);
        c.addMethod("setAccessory:", &ZAColorFontPanel::setAccessory);
        c.addMethod("setFontColorFrom:", &ZAColorFontPanel::setFontColorFrom);
        return c;
    }();
    return defined;
}

void ZAColorFontPanel::setFontColorWell(pf::Object* well)
{
    m_fontColorWell = dynamic_cast<ZITriColorWell*>(well);
}

void ZAColorFontPanel::setAccessory(pf::Object* accessory)
{
    m_accessory = dynamic_cast<pf::View*>(accessory);
}

void ZAColorFontPanel::awakeFromNib()
{
    if (m_accessory) {
        // The view leaves the window that held it in the file.
        m_accessory->removeFromSuperview();
        setAccessoryView(m_accessory.get());
    }
}

// The well doubles as the sign that the file is loaded. Loading connects it through
// setFontColorWell, so a file without a colour well also counts as a failure.
bool ZAColorFontPanel::loadAccessory()
{
    if (m_fontColorWell)
        return true;
    try {
        loadInterfaceFileFrom(&interfaceBundle(interfaceFileName()));
    } catch (const pf::Exception&) {
        // A plain font panel this time; the next call tries again.
        return false;
    }
    return static_cast<bool>(m_fontColorWell);
}

void ZAColorFontPanel::setPanelFont(pf::Font* font, bool isMultiple)
{
    // While the manager applies a colour, the target may report its font back here; refreshing
    // then would reset the change flag and overwrite the well before the font is applied.
    if (m_applying)
        return;
    if (!loadAccessory()) {
        pf::FontPanel::setPanelFont(font, isMultiple);
        return;
    }
    m_colorWasChanged = false;
    pf::Object* target = fontTarget();
    OneFlush flush(*this);
    if (m_fontColorWell->isActive())
        m_fontColorWell->deactivate();
    // Three cases: a target that knows whether its selection has several colours, one that answers
    // only selColor, and one with no colour to give. The first two fall back to black on a null
    // colour; the last shows light gray and leaves the saved colour alone.
    if (auto* selection = dynamic_cast<ZASelectionColor*>(target)) {
        bool multiple = false;
        pf::Ref<pf::Color> color = selection->selColorIsMultiple(multiple);
        setFontColor(color ? *color : pf::Color::black(), multiple);
    } else if (target && target->respondsTo("selColor")) {
        pf::Ref<pf::Object> answer = target->perform("selColor");
        auto* color = dynamic_cast<pf::Color*>(answer.get());
        setFontColor(color ? *color : pf::Color::black(), false);
    } else {
        m_fontColorWell->pf::ColorWell::setColor(pf::Color::lightGray());
        m_fontColorWell->setDisplayMultiple(false);
        m_fontColorWell->setNeedsDisplay(true);
    }
    pf::FontPanel::setPanelFont(font, isMultiple);
}

void ZAColorFontPanel::setEnabled(bool flag)
{
    OneFlush flush(*this);
    pf::FontPanel::setEnabled(flag);
    if (m_fontColorWell)
        m_fontColorWell->setEnabled(flag);
}

void ZAColorFontPanel::revert(pf::Object* sender)
{
    OneFlush flush(*this);
    if (m_fontColorWell && m_savedColor)
        setFontColor(*m_savedColor, m_colorIsMultiple);
    m_colorWasChanged = false;
    pf::FontPanel::revert(sender);
}

pf::Color* ZAColorFontPanel::fontColorIsMultiple(bool& isMultiple) const
{
    isMultiple = m_fontColorWell && m_fontColorWell->isDisplayingMultiple();
    return m_fontColorWell ? &m_fontColorWell->color() : nullptr;
}

void ZAColorFontPanel::setFontColorFrom(pf::Object* sender)
{
    auto* well = dynamic_cast<pf::ColorWell*>(sender);
    // Picking the colour the selection already has is no change.
    if (!well || (m_savedColor && well->color().isEqual(*m_savedColor)))
        return;
    m_colorWasChanged = true;
    if (pf::View* content = contentView()) {
        if (auto* set = dynamic_cast<pf::Control*>(content->viewWithTag(pf::FontPanelSetButtonTag)))
            set->setEnabled(true);
    }
}

// Remembers the colour for revert and for the comparison in setFontColorFrom, even without a well.
// A mixed selection shows black, while the saved colour keeps the value that was passed in.
void ZAColorFontPanel::setFontColor(pf::Color& color, bool isMultiple)
{
    m_savedColor = &color;
    m_colorIsMultiple = isMultiple;
    if (!m_fontColorWell)
        return;
    // The inherited setting: showing the selection's colour must not recolour the selection.
    m_fontColorWell->pf::ColorWell::setColor(isMultiple ? pf::Color::black() : color);
    m_fontColorWell->setDisplayMultiple(isMultiple);
    m_fontColorWell->setNeedsDisplay(true);
}

// The manager

void ZAColorFontManager::doSetUp()
{
    pf::FontManager::setFactory([] { return pf::Ref<pf::FontManager>(pf::make<ZAColorFontManager>()); });
    pf::FontManager::setFontPanelFactory([] { return pf::Ref<pf::FontPanel>(pf::make<ZAColorFontPanel>()); });
}

pf::Class& ZAColorFontManager::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZAColorFontManager", &pf::FontManager::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZAColorFontManager>()); });
        c.addMethod("color", &ZAColorFontManager::color);
        return c;
    }();
    return defined;
}

// Sends the colour first and then the inherited font change. A target that is a ZAFontPanelTarget
// receives both steps as one callable; apply refers to locals here, so it must run before
// applyFontPanel returns. The references held on the manager, the panel and the target keep them
// alive through the messages.
void ZAColorFontManager::modifyFontViaPanel(pf::Object* sender)
{
    pf::Ref keep{*this};
    auto* panel = dynamic_cast<ZAColorFontPanel*>(fontPanel(true));
    pf::Ref<pf::Object> target{fontTarget()};
    auto apply = [&] {
        static const pf::Selector changeFontColor("changeFontColor:");
        if (panel && panel->colorChanged() && target && target->respondsTo(changeFontColor)) {
            pf::Ref keepPanel{*panel};
            panel->m_applying = true;
            // The flag must be cleared on an exception too, or setPanelFont would ignore each
            // later call.
            try {
                target->perform(changeFontColor, this);
            } catch (...) {
                panel->m_applying = false;
                throw;
            }
            panel->m_applying = false;
        }
        pf::FontManager::modifyFontViaPanel(sender);
    };
    if (auto* edits = dynamic_cast<ZAFontPanelTarget*>(target.get()))
        edits->applyFontPanel(apply);
    else
        apply();
}

// Answers the color message that changeFontColor: sends back; black stands in when there is no
// panel of this kind or no well.
pf::Ref<pf::Color> ZAColorFontManager::color()
{
    auto* panel = dynamic_cast<ZAColorFontPanel*>(fontPanel(true));
    bool multiple = false;
    pf::Color* color = panel ? panel->fontColorIsMultiple(multiple) : nullptr;
    return color ? pf::Ref<pf::Color>(color) : pf::Ref<pf::Color>(&pf::Color::black());
}

// Teaches the text class to take its selection's colour from a sender that answers color. Another
// receiver, a null sender or an answer that is not a colour changes nothing.
void addTextFontColor()
{
    pf::Text::classObject().addMethod(
        "changeFontColor:", [](pf::Object& receiver, pf::Object* sender, pf::Object*) {
            static const pf::Selector color("color");
            auto* text = dynamic_cast<pf::Text*>(&receiver);
            if (!text || !sender || !sender->respondsTo(color))
                return pf::Ref<pf::Object>();
            pf::Ref<pf::Object> answer = sender->perform(color);
            if (auto* value = dynamic_cast<pf::Color*>(answer.get()))
                text->setSelColor(*value);
            return pf::Ref<pf::Object>();
        });
}
