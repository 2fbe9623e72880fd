/*
 * Runs the preferences panel and two of its pages, one for application behaviour and one for how
 * new documents start. There is no apply step: control actions write straight to the controller,
 * document, text or user default settings, and inspect() fills the controls from those same
 * settings. Controls are told apart by their tags, so the numbers here and in the interface files
 * must agree. The template page shows one of two views in the same spot, and m_shown tracks which.
 */
#include "FolioSupport.h"

#include <ZeltBase/ViewAdditions.h>
#include <ZeltBase/ZGEmacsText.h>
#include <ZeltFolio/ZDController.h>
#include <ZeltFolio/ZDDocument.h>
#include <ZeltFolio/ZDPreferences.h>
#include <ZeltPanels/ZITriTextField.h>
#include <pf/Button.h>
#include <pf/Cell.h>
#include <pf/Class.h>
#include <pf/FileManager.h>
#include <pf/Font.h>
#include <pf/Matrix.h>
#include <pf/OpenPanel.h>
#include <pf/Path.h>
#include <pf/String.h>
#include <pf/TextField.h>
#include <pf/UserDefaults.h>
#include <pf/View.h>
#include <pf/Window.h>

namespace {

constexpr std::string_view KeyFont = "NXFont";
constexpr std::string_view KeyFontSize = "NXFontSize";
// Used when the stored size is below 1.
constexpr float StandardFontSize = 12;

// The tag a control reports: a matrix's selected cell's, else the control's own.
int selectedTagOf(pf::Object* sender)
{
    // Tested before the plain control case, where a matrix that is also a control would answer
    // with its own tag instead of the selected cell's.
    if (auto* matrix = dynamic_cast<pf::Matrix*>(sender))
        return matrix->selectedTag();
    if (auto* control = dynamic_cast<pf::Control*>(sender))
        return control->tag();
    if (auto* cell = dynamic_cast<pf::Cell*>(sender))
        return cell->tag();
    // No action below handles -1, so an unknown sender changes nothing.
    return -1;
}

int stateOf(pf::Object* sender)
{
    if (auto* button = dynamic_cast<pf::Button*>(sender))
        return button->state();
    // A control with no selected cell reads as off.
    if (auto* control = dynamic_cast<pf::Control*>(sender))
        return control->selectedCell() ? control->selectedCell()->state() : 0;
    if (auto* cell = dynamic_cast<pf::Cell*>(sender))
        return cell->state();
    return 0;
}

void setStateOf(pf::Object* control, bool on)
{
    if (auto* button = dynamic_cast<pf::Button*>(control))
        button->setState(on);
    else if (auto* cell = dynamic_cast<pf::Cell*>(control))
        cell->setState(on);
}

void selectTagOf(pf::Object* matrix, int tag)
{
    if (auto* cells = dynamic_cast<pf::Matrix*>(matrix))
        cells->selectCellWithTag(tag);
}

bool templateExists()
{
    std::string path = ZDController::templatePath();
    // A path alone is not enough: a template deleted since it was chosen counts as none.
    return !path.empty() && pf::FileManager::fileExists(path);
}

} // namespace

// The panel.

pf::Class& ZDPreferencePanel::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZDPreferencePanel>("ZDPreferencePanel", ZIPanelOwner::classObject());
        c.addOutlet("swapper", &ZDPreferencePanel::m_swapper);
        c.addMethod("showPanel:", &ZDPreferencePanel::showPanel);
        return c;
    }();
    return defined;
}

void ZDPreferencePanel::showPanel(pf::Object* sender)
{
    // Without a panel there is nothing to centre or show, and the base class is not asked either.
    pf::Panel* window = panel();
    if (!window)
        return;
    window->center();
    ZIPanelOwner::showPanel(sender);
    window->makeKeyAndOrderFront(this);
}

// The application page.

pf::Class& ZDPApplication::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZDPApplication>("ZDPApplication", ZIViewOwner::classObject());
        c.addOutlet("hideOnAutoLaunchCheck", &ZDPApplication::m_hideOnAutoLaunchCheck);
        c.addOutlet("createBackupsCheck", &ZDPApplication::m_createBackupsCheck);
        c.addOutlet("launchBehaviorRadio", &ZDPApplication::m_launchBehaviorRadio);
        c.addOutlet("useEmacsCheck", &ZDPApplication::m_useEmacsCheck);
        c.addMethod("takeBoolFrom:", &ZDPApplication::takeBoolFrom);
        c.addMethod("takeLaunchBehaviorFrom:", &ZDPApplication::takeLaunchBehaviorFrom);
        return c;
    }();
    return defined;
}

// Turns two settings into one radio tag: 1 for reopening remembered documents, 0 for a new
// document, 2 for neither. Remembering is asked first, so it wins if both settings are on.
int ZDPApplication::launchBehaviorTag()
{
    if (ZDController::rememberOpenDocuments())
        return 1;
    return ZDController::createDocumentOnLaunch() ? 0 : 2;
}

void ZDPApplication::inspect()
{
    ZIViewOwner::inspect();
    setStateOf(m_hideOnAutoLaunchCheck.get(), ZDController::hideOnAutoLaunch());
    setStateOf(m_createBackupsCheck.get(), ZDDocument::createBackups());
    setStateOf(m_useEmacsCheck.get(), ZGEmacsText::emacsEnabled());
    selectTagOf(m_launchBehaviorRadio.get(), launchBehaviorTag());
}

// One action serves all the check boxes: the sender's tag says which setting is meant and its
// state gives the value. Tag 0 is hiding on automatic launch, 1 is backups and 2 is the Emacs
// setting.
void ZDPApplication::takeBoolFrom(pf::Object* sender)
{
    bool on = stateOf(sender) != 0;
    switch (selectedTagOf(sender)) {
    case 0:
        ZDController::setHideOnAutoLaunch(on);
        break;
    case 1:
        ZDDocument::setCreateBackups(on);
        break;
    case 2:
        ZGEmacsText::setEmacsEnabled(on);
        break;
    default:
        break;
    }
}

// The inverse of launchBehaviorTag(). Both settings are written in each case, so a choice made
// earlier cannot linger: tag 2 stores false twice and reads back as 2.
void ZDPApplication::takeLaunchBehaviorFrom(pf::Object* sender)
{
    switch (selectedTagOf(sender)) {
    case 0:
        ZDController::setRememberOpenDocuments(false);
        ZDController::setCreateDocumentOnLaunch(true);
        break;
    case 1:
        ZDController::setRememberOpenDocuments(true);
        ZDController::setCreateDocumentOnLaunch(false);
        break;
    case 2:
        ZDController::setRememberOpenDocuments(false);
        ZDController::setCreateDocumentOnLaunch(false);
        break;
    default:
        break;
    }
}

// The template page.

pf::Class& ZDPTemplate::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZDPTemplate>("ZDPTemplate", ZIViewOwner::classObject());
        c.addOutlet("templateButton", &ZDPTemplate::m_templateButton);
        c.addOutlet("templateMatrix", &ZDPTemplate::m_templateMatrix);
        c.addOutlet("templateField", &ZDPTemplate::m_templateField);
        c.addOutlet("orientationMatrix", &ZDPTemplate::m_orientationMatrix);
        c.addOutlet("fontNameField", &ZDPTemplate::m_fontNameField);
        c.addMethod("setSubSwapPlaceHolder:", &ZDPTemplate::setSubSwapPlaceHolder);
        c.addMethod("setSettingsView:", &ZDPTemplate::setSettingsView);
        c.addMethod("setTemplateView:", &ZDPTemplate::setTemplateView);
        c.addMethod("setTemplate:", &ZDPTemplate::setTemplate);
        c.addMethod("matrixAction:", &ZDPTemplate::matrixAction);
        c.addMethod("setFont:", &ZDPTemplate::setFont);
        return c;
    }();
    return defined;
}

pf::Ref<pf::Font> ZDPTemplate::defaultFont()
{
    pf::UserDefaults& defaults = pf::UserDefaults::standard();
    pf::Ref<pf::String> name = defaults.stringForKey(KeyFont);
    float size = defaults.floatForKey(KeyFontSize);
    // Written as a negation so that it catches NaN as well as small sizes, including the 0 that an
    // unset default gives.
    if (!(size >= 1))
        size = StandardFontSize;
    pf::Ref<pf::Font> font = name ? pf::Font::named(name->str(), size) : nullptr;
    // With no stored name, or one that yields no font, the user font stands in at the size worked
    // out above.
    return font ? font : pf::Font::userFont(size);
}

void ZDPTemplate::setDefaultFont(const pf::Font& font)
{
    pf::UserDefaults& defaults = pf::UserDefaults::standard();
    defaults.setObject(pf::String::make(font.name()), KeyFont);
    defaults.setFloat(font.pointSize(), KeyFontSize);
    // The defaults keep the choice for later runs; this call makes it the user font in the running
    // program.
    pf::Font::setUserFont(&font);
}

void ZDPTemplate::setSubSwapPlaceHolder(pf::Object* view)
{
    m_subSwapPlaceHolder = dynamic_cast<pf::View*>(view);
}

void ZDPTemplate::setSettingsView(pf::Object* view)
{
    m_settingsView = dynamic_cast<pf::View*>(view);
}

void ZDPTemplate::setTemplateView(pf::Object* view)
{
    m_templateView = dynamic_cast<pf::View*>(view);
}

void ZDPTemplate::selectTag(int tag)
{
    selectTagOf(m_templateMatrix.get(), tag);
}

void ZDPTemplate::show(pf::View& view)
{
    pf::View* shown = m_shown.get();
    if (shown == &view)
        return;
    // A failed swap returns before m_shown changes, so it goes on naming the view that is still in
    // the window.
    if (shown && !swapInView(*shown, view))
        return;
    m_shown = &view;
    view.display();
}

void ZDPTemplate::loadInterfaceFileFrom(pf::Bundle* bundle)
{
    ZIViewOwner::loadInterfaceFileFrom(bundle);
    if (auto* field = dynamic_cast<ZITriFontField*>(m_fontNameField.get()))
        field->setShowFontValue(true);
    updateNow(nullptr);
    // Both the setting and the file are needed; if the template is gone, the page opens on the
    // settings view even though the setting is still on.
    bool fromTemplate = ZDController::isCreateUsingTemplate() && templateExists();
    selectTag(fromTemplate ? 1 : 0);
    pf::View* wanted = fromTemplate ? m_templateView.get() : m_settingsView.get();
    // The placeholder only marks the spot in the interface file. Once the first view has replaced
    // it, it is dropped, and from then on show() swaps against m_shown.
    if (m_subSwapPlaceHolder && wanted && swapInView(*m_subSwapPlaceHolder, *wanted)) {
        m_shown = wanted;
        m_subSwapPlaceHolder = nullptr;
    }
}

void ZDPTemplate::inspect()
{
    ZIViewOwner::inspect();
    // A path whose file is missing is shown as empty, in line with templateExists().
    if (auto* field = dynamic_cast<pf::TextField*>(m_templateField.get()))
        field->setStringValue(templateExists() ? ZDController::templatePath() : std::string());
    if (auto* field = dynamic_cast<ZITriFontField*>(m_fontNameField.get())) {
        pf::Ref<pf::Font> font = defaultFont();
        field->beginReset();
        // The field is given the font as its value and is then drawn in that same font.
        field->setFontValue(font.get());
        field->setFont(font.get());
        field->setEnabled(true);
        field->endReset();
    }
}

void ZDPTemplate::queryTemplate()
{
    ZDController* controller = ZDController::instance();
    if (!controller)
        return;
    pf::OpenPanel& panel = controller->openPanel();
    panel.setAllowsMultipleSelection(false);
    panel.setTitle(folio::localized("Set Template"));
    const std::set<std::string>& readable = controller->readableExtensions();
    std::vector<std::string> types(readable.begin(), readable.end());
    std::string path = ZDController::templatePath();
    // With a template already chosen, the panel opens on it: "/t/a.x" gives directory "/t" and
    // file "a.x".
    int answer = path.empty()
        ? panel.runModalForTypes(types)
        : panel.runModalForDirectory(pf::deletingLastPathComponent(path), pf::lastPathComponent(path), types);
    // Cancelling leaves the earlier template path as it was.
    if (answer == pf::OpenPanel::OKButton && !panel.filenames().empty())
        ZDController::setTemplatePath(panel.filenames().front());
}

void ZDPTemplate::setTemplate(pf::Object*)
{
    queryTemplate();
    // Runs whether or not a file was picked, so the path field matches the stored setting either
    // way.
    update();
}

void ZDPTemplate::matrixAction(pf::Object* sender)
{
    int tag = selectedTagOf(sender);
    if (tag == 0) {
        // The setting is changed only together with the view, so picking the choice already shown
        // does nothing.
        if (m_settingsView && m_shown.get() != m_settingsView.get()) {
            show(*m_settingsView);
            ZDController::setCreateUsingTemplate(false);
        }
        return;
    }
    // Ignores other tags, and also a click on the template choice while its view is up, which
    // would otherwise ask for a file again.
    if (tag != 1 || !m_templateView || m_shown.get() == m_templateView.get())
        return;
    show(*m_templateView);
    // Choosing the template page without a usable template asks for one straight away, through the
    // button if it is connected and directly if not.
    if (!templateExists()) {
        if (auto* button = dynamic_cast<pf::Control*>(m_templateButton.get()))
            button->performClick(this);
        else
            setTemplate(this);
    }
    // Asked again because the user may have cancelled the panel, in which case there is still no
    // template to use.
    if (templateExists()) {
        ZDController::setCreateUsingTemplate(true);
        return;
    }
    // Puts the setting, the visible view and the radio choice back together; leaving one out would
    // show a template choice that is not in force.
    ZDController::setCreateUsingTemplate(false);
    if (m_settingsView)
        show(*m_settingsView);
    selectTag(0);
}

void ZDPTemplate::setFont(pf::Object* sender)
{
    // A sender that is not a font field, or one without a font, stores nothing; the update that
    // follows still brings the page back to the font in use.
    if (auto* field = dynamic_cast<ZITriFontField*>(sender))
        if (pf::Font* font = field->fontValue())
            setDefaultFont(*font);
    update();
}
