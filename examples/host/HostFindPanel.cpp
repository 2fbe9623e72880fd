/*
 * Runs text searches and replacements from a panel against whatever object in the main window can
 * carry them out. The panel is loaded on first use, and its outlets stay null until then, so the
 * methods that read a control test it first. A search or replacement looks up its target afresh,
 * reads the text and switches from the controls, passes them to the target and reports the outcome
 * in the status field. Menu validation uses the same target lookups, so an item is enabled by the
 * same test its action makes.
 */
#include "HostFindPanel.h"

#include <ZeltShell/ZAFindProtocol.h>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/InterfaceLoader.h>
#include <pf/Menu.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>

pf::Class& HostFindPanel::classObject()
{
    // The static is initialised by calling the lambda, so the class is defined with its actions
    // and outlets on the first call, and later calls return the same object.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("HostFindPanel", &pf::Object::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<HostFindPanel>()); });
        c.addMethod("orderFrontFindPanel:", &HostFindPanel::orderFrontFindPanel);
        c.addMethod("orderFrontReplacePanel:", &HostFindPanel::orderFrontReplacePanel);
        c.addMethod("findNext:", &HostFindPanel::findNext);
        c.addMethod("findPrevious:", &HostFindPanel::findPrevious);
        c.addMethod("replaceAll:", &HostFindPanel::replaceAll);
        c.addMethod("validateMenuItem:", &HostFindPanel::validateMenuItem);
        c.addOutlet("panel", &HostFindPanel::m_panel);
        c.addOutlet("findField", &HostFindPanel::m_findField);
        c.addOutlet("replaceField", &HostFindPanel::m_replaceField);
        c.addOutlet("ignoreCaseSwitch", &HostFindPanel::m_ignoreCase);
        c.addOutlet("regexSwitch", &HostFindPanel::m_regex);
        c.addOutlet("statusField", &HostFindPanel::m_status);
        return c;
    }();
    return defined;
}

// Returns null when loading leaves the panel outlet unset; the next call then tries to load again.
pf::Panel* HostFindPanel::panel()
{
    if (!m_panel) {
        loadInterfaceFile();
        if (m_panel) {
            m_panel->setExcludedFromWindowsMenu(true);
            // First shown at the top right of the screen, clear of the cascaded document windows.
            if (!m_panel->setFrameUsingName(className())) {
                pf::Rect screen = pf::WindowServer::shared().screenFrame();
                pf::Rect frame = m_panel->frame();
                // With a screen of 1600 by 1200 at the origin and a panel of 400 by 200, the
                // origin becomes {1180, 940}: 20 points in from the right edge and 60 below the
                // top.
                m_panel->setFrameOrigin(
                    {screen.maxX() - frame.size.width - 20, screen.maxY() - frame.size.height - 60});
            }
            m_panel->setFrameAutosaveName(className());
        }
    }
    return m_panel.get();
}

// The main window is the document's even while the panel is key: panels never become main.
template <class Protocol> static Protocol* alongMainChain()
{
    // The walk starts at the first responder and the nearest one that implements the protocol
    // wins; without a main window the answer is null.
    pf::Window* window = pf::Application::shared().mainWindow();
    for (pf::Responder* r = window ? window->firstResponder() : nullptr; r; r = r->nextResponder())
        if (auto* answer = dynamic_cast<Protocol*>(r))
            return answer;
    return nullptr;
}

ZAFindProtocol* HostFindPanel::findTarget()
{
    return alongMainChain<ZAFindProtocol>();
}

ZAReplaceAllProtocol* HostFindPanel::replaceTarget()
{
    return alongMainChain<ZAReplaceAllProtocol>();
}

std::string HostFindPanel::pattern() const
{
    if (!m_findField)
        return {};
    // Text still being typed is in the field editor, so it is taken into the field before the
    // value is read.
    m_findField->validateEditing();
    return m_findField->stringValue();
}

void HostFindPanel::say(const std::string& status)
{
    if (m_status)
        m_status->setStringValue(status);
}

void HostFindPanel::show(bool replacing, pf::Object* sender)
{
    pf::Panel* shown = panel();
    if (!shown)
        return;
    shown->makeKeyAndOrderFront(sender);
    say({});
    if (pf::TextField* field = replacing ? m_replaceField.get() : m_findField.get())
        field->selectText(sender);
}

void HostFindPanel::orderFrontFindPanel(pf::Object* sender)
{
    show(false, sender);
}

void HostFindPanel::orderFrontReplacePanel(pf::Object* sender)
{
    show(true, sender);
}

void HostFindPanel::find(bool forward)
{
    ZAFindProtocol* target = findTarget();
    std::string text = pattern();
    // With no target or no text this returns silently and the old status stays; the beep is kept
    // for a search that ran and failed.
    if (!target || text.empty())
        return;
    bool ignoreCase = m_ignoreCase && m_ignoreCase->state() == 1;
    bool regex = m_regex && m_regex->state() == 1;
    // From the current position to the end, then round from the beginning up to it.
    std::int32_t flags = zafind::AfterSelection | zafind::BeforeSelection | (forward ? zafind::Forward : 0);
    if (target->checkSpelling(false, text, ignoreCase, regex, flags)) {
        say({});
        return;
    }
    pf::Application::shared().beep();
    say("Not found");
}

void HostFindPanel::findNext(pf::Object*)
{
    find(true);
}

void HostFindPanel::findPrevious(pf::Object*)
{
    find(false);
}

void HostFindPanel::replaceAll(pf::Object*)
{
    ZAReplaceAllProtocol* target = replaceTarget();
    std::string text = pattern();
    if (!target || text.empty())
        return;
    // An empty replacement is passed on as it is; only an empty text to find stops the command.
    if (m_replaceField)
        m_replaceField->validateEditing();
    bool ignoreCase = m_ignoreCase && m_ignoreCase->state() == 1;
    bool regex = m_regex && m_regex->state() == 1;
    std::string replacement = m_replaceField ? m_replaceField->stringValue() : std::string();
    if (target->replaceAll(text, replacement, ignoreCase, regex, false)) {
        say({});
        return;
    }
    pf::Application::shared().beep();
    say("Not found");
}

bool HostFindPanel::validateMenuItem(pf::MenuItem* item)
{
    if (!item || !item->action())
        return true;
    const std::string& action = item->action()->name();
    if (action == "findNext:" || action == "findPrevious:")
        return findTarget() && !pattern().empty();
    // A responder that can search but not replace leaves these two disabled. The text to find is
    // not tested here, as replaceAll returns early when it is empty.
    if (action == "orderFrontReplacePanel:" || action == "replaceAll:")
        return replaceTarget() != nullptr;
    if (action == "orderFrontFindPanel:")
        return findTarget() != nullptr;
    return true;
}
