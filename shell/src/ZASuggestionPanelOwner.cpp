/*
 * Runs a panel for writing to the program's support address: it fills in who the user is, composes
 * a mail message and hands it to a mail port. The constructor seeds the identity in the user
 * defaults' global domain, awakeFromNib copies it into the fields, and saveIdentity writes the
 * fields back. editInNeXTmail drives the sending: it finds a port, launching the mailer if needed,
 * saves the identity, composes the body, then opens and fills a draft, which it delivers itself
 * when the port shows no messages.
 */
#include "ShellBundle.h"

#include <ZeltBase/ProcessAdditions.h>
#include <ZeltBase/ZGController.h>
#include <ZeltShell/ZAMailSpeaker.h>
#include <ZeltShell/ZAStandardCommands.h>
#include <ZeltShell/ZASuggestionPanelOwner.h>
#include <pf/Alert.h>
#include <pf/Bundle.h>
#include <pf/Cell.h>
#include <pf/Class.h>
#include <pf/Control.h>
#include <pf/Dictionary.h>
#include <pf/Form.h>
#include <pf/Format.h>
#include <pf/Number.h>
#include <pf/ProcessInfo.h>
#include <pf/RunLoop.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <pf/Window.h>
#include <pf/Workspace.h>

namespace {

constexpr std::string_view PanelName = "ZASuggestionPanel";
constexpr std::string_view ErrorTitle = "Suggestion Panel Error";
// How long a mail program just launched may take to offer its port.
constexpr double PortWait = 5.0;
constexpr double PortPoll = 0.25;

// An empty stored value counts as missing, so clearing a setting brings the fallback back.
std::string defaultString(std::string_view key, std::string_view fallback)
{
    pf::Ref<pf::String> value = pf::UserDefaults::standard().stringForKey(key);
    return value && !value->str().empty() ? value->str() : std::string(fallback);
}

pf::Ref<pf::Dictionary> globalDomain()
{
    pf::Ref<pf::Dictionary> domain
        = pf::UserDefaults::standard().persistentDomainForName(pf::UserDefaults::GlobalDomain);
    return domain ? domain : pf::Dictionary::make();
}

std::string stringIn(const pf::Dictionary& dictionary, std::string_view key)
{
    auto* value = dictionary.objectForKeyAs<pf::String>(key);
    return value ? value->str() : std::string();
}

void alert(std::string_view message)
{
    pf::runAlertPanel(pf::localized(ErrorTitle), pf::localized(message));
}

// A mail program launched a moment ago may not have its port yet; the run loop runs meanwhile.
pf::Ref<ZAMailTransport> waitForPort(std::string_view name)
{
    // The caller has already looked once, so each round runs the loop first and looks afterwards.
    // At 0.25 seconds a round, 5 seconds give about 20 tries; after that the answer is null.
    pf::RunLoop& loop = pf::RunLoop::current();
    double until = loop.now() + PortWait;
    pf::Ref<ZAMailTransport> port;
    while (!port && loop.now() < until) {
        loop.runFor(PortPoll);
        port = ZAMailTransport::lookUp(name);
    }
    return port;
}

} // namespace

ZASuggestionPanelOwner::ZASuggestionPanelOwner()
{
    pf::UserDefaults& defaults = pf::UserDefaults::standard();
    defaults.setObject(pf::String::make(supportAddress()), defaultsKey("PathToUs"));
    // Every identity key exists in the global domain afterwards; what the user gave stays.
    pf::Ref identity = pf::MutableDictionary::withCapacity(identityKeys.size());
    // Empty strings go in first and the stored domain is laid over them, so existing values win;
    // the reverse order would wipe them. The merge also carries over the domain's other keys,
    // since the dictionary is written as the whole domain.
    for (std::string_view key : identityKeys)
        identity->setObject(pf::String::make(), defaultsKey(key));
    identity->addEntriesFromDictionary(*globalDomain());
    defaults.setPersistentDomain(*identity, pf::UserDefaults::GlobalDomain);
}

pf::Class& ZASuggestionPanelOwner::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c
            = pf::Class::define<ZASuggestionPanelOwner>("ZASuggestionPanelOwner", pf::Object::classObject());
        using Self = ZASuggestionPanelOwner;
        c.addMethod("awakeFromNib", &Self::awakeFromNib);
        c.addMethod("orderFront:", &Self::orderFront);
        c.addMethod("makeKeyAndOrderFront:", &Self::makeKeyAndOrderFront);
        c.addMethod("orderOut:", &Self::orderOut);
        c.addMethod("windowShouldClose:", &Self::windowShouldClose);
        c.addMethod("editInNeXTmail:", &Self::editInNeXTmail);
        c.addMethod("setPanel:", &Self::setPanel);
        c.addMethod("setTopForm:", &Self::setTopForm);
        c.addMethod("setPathToUsField:", &Self::setPathToUsField);
        c.addMethod("setEditInNeXTmailButton:", &Self::setEditInNeXTmailButton);
        // The other forms only hold the fields.
        for (const char* form : {"setMiddleForm1:", "setMiddleForm2:", "setBottomForm:", "setWayBottomForm:"})
            c.addMethod(form, [](pf::Object&, pf::Object*, pf::Object*) { return pf::Ref<pf::Object>(); });
        // Each identity outlet is a name paired with its slot in m_fields; a new field needs an
        // entry here, a Field value and a key in identityKeys.
        static constexpr std::pair<const char*, Field> fields[] = {{"setNameField:", Name},
            {"setCompanyField:", Company}, {"setAddress1Field:", Address1}, {"setAddress2Field:", Address2},
            {"setCityField:", City}, {"setStateField:", State}, {"setZipField:", PostalCode},
            {"setCountryField:", Country}, {"setTelephoneField:", Telephone}, {"setEmailField:", Email}};
        for (const auto& entry : fields) {
            const Field field = entry.second;
            // The lambda outlives the loop, so it captures its own copy of the field. A receiver
            // of another class makes the cast throw std::bad_cast.
            c.addMethod(entry.first, [field](pf::Object& receiver, pf::Object* value, pf::Object*) {
                dynamic_cast<Self&>(receiver).setField(field, value);
                return pf::Ref<pf::Object>();
            });
        }
        return c;
    }();
    return defined;
}

// The key actually stored is the application's translation from its "defaults" table, so reads and
// writes of a setting must both go through here to meet the same entry.
std::string ZASuggestionPanelOwner::defaultsKey(std::string_view key)
{
    return pf::Bundle::main().localizedStringForKey(key, "", "defaults");
}

// Each application gets its own mailbox: the process name before a fixed domain.
std::string ZASuggestionPanelOwner::supportAddress()
{
    return pf::ProcessInfo::current().processName() + "@support.zelt.example";
}

// Outlets may be cells or whole controls, so each type is tried in turn. A null or other object
// reads as empty, which lets callers pass a field the interface file never connected.
std::string ZASuggestionPanelOwner::stringOf(const pf::Object* object)
{
    if (auto* cell = dynamic_cast<const pf::Cell*>(object))
        return cell->stringValue();
    if (auto* control = dynamic_cast<const pf::Control*>(object))
        return control->stringValue();
    return {};
}

void ZASuggestionPanelOwner::setStringOf(pf::Object* object, std::string text)
{
    if (auto* cell = dynamic_cast<pf::Cell*>(object))
        cell->setStringValue(std::move(text));
    else if (auto* control = dynamic_cast<pf::Control*>(object))
        control->setStringValue(std::move(text));
}

// Outlets

void ZASuggestionPanelOwner::setPanel(pf::Window* panel)
{
    m_panel = panel;
}

void ZASuggestionPanelOwner::setTopForm(pf::Form* form)
{
    m_topForm = form;
}

void ZASuggestionPanelOwner::setField(Field field, pf::Object* value)
{
    m_fields[field] = value;
}

// The panel

void ZASuggestionPanelOwner::awakeFromNib()
{
    pf::Ref<pf::Dictionary> global = globalDomain();
    if (m_panel) {
        if (auto* panel = dynamic_cast<pf::Panel*>(m_panel.get())) {
            panel->setBecomesKeyOnlyIfNeeded(true);
            panel->setFloatingPanel(true);
        }
        m_panel->setExcludedFromWindowsMenu(true);
        m_panel->setHidesOnDeactivate(true);
        m_panel->useOptimizedDrawing(true);
        m_panel->setFrameUsingName(PanelName);
        m_panel->setFrameAutosaveName(std::string(PanelName));
    }
    // m_fields and identityKeys run in parallel: index i must mean the same item in both, so the
    // Field values and the keys keep one order.
    for (std::size_t i = 0; i < identityKeys.size(); ++i)
        setStringOf(m_fields[i].get(), stringIn(*global, defaultsKey(identityKeys[i])));
    setStringOf(m_pathToUsField.get(), defaultString(defaultsKey("PathToUs"), ""));
    // Only after the stored values are in place can an empty name or mail address be recognised;
    // the system's user names then fill it.
    if (stringOf(m_fields[Name].get()).empty())
        setStringOf(m_fields[Name].get(), pf::fullUserName());
    if (stringOf(m_fields[Email].get()).empty())
        setStringOf(m_fields[Email].get(), pf::userName());
}

// The interface file is loaded only while there is no panel. Loading sets m_panel through
// setPanel, and callers check it again because it can still be null.
void ZASuggestionPanelOwner::orderIn()
{
    if (!m_panel)
        loadInterfaceFileFrom(&shellBundle());
    updateControls();
}

void ZASuggestionPanelOwner::orderFront(pf::Object* sender)
{
    orderIn();
    if (m_panel)
        m_panel->orderFront(sender);
    updateControls();
}

void ZASuggestionPanelOwner::makeKeyAndOrderFront(pf::Object* sender)
{
    orderIn();
    if (m_panel)
        m_panel->makeKeyAndOrderFront(sender);
    updateControls();
    if (m_topForm)
        m_topForm->selectTextAtIndex(0);
}

void ZASuggestionPanelOwner::orderOut(pf::Object* sender)
{
    if (m_panel)
        m_panel->orderOut(sender);
}

bool ZASuggestionPanelOwner::isVisible() const
{
    return m_panel && m_panel->isVisible();
}

// Sending

std::string ZASuggestionPanelOwner::subject()
{
    return pf::ProcessInfo::current().processName() + " " + pf::localized("Suggestion");
}

// Builds a plain-text template, with the sender's details first and the questions to answer after
// them. Empty fields still take their lines, so the order of lines is fixed; city, state and code
// become "Boston,MA 02101". Without a controller the release line is empty and the wording is the
// one for a finished release.
std::string ZASuggestionPanelOwner::composeBody(const std::string& platformVersion) const
{
    auto field = [&](Field f) { return stringOf(m_fields[f].get()); };
    ZGController* delegate = ZGController::instance();
    std::string body = pf::format("%s %s\n%s\n%s\n%s\n%s\n%s,%s %s\n%s\n%s\n%s\n%s\n",
        pf::ProcessInfo::current().processName(), pf::localized("Suggestion"), field(Name), field(Company),
        field(Address1), field(Address2), field(City), field(State), field(PostalCode), field(Country),
        field(Telephone), field(Email), delegate ? delegate->releaseInfo() : std::string());
    body += pf::localized("OPENSTEP Version ") + platformVersion + "\n";
    bool prerelease = delegate && isPrerelease(*delegate);
    body += prerelease
        ? pf::localized("\nPlease include the following information:\n\n")
        : pf::localized("\nBefore you write, please look for an answer in the manual and the release "
                        "notes that came with the application. When you report a problem, please "
                        "include the following information:\n\n");
    body += pf::localized("* Is this a repeatable problem?\n"
                          "* What steps did you follow to make this problem occur and recur?\n"
                          "* What error messages were presented to you by the app?\n"
                          "* What messages were available in the Console (Tools -> Console, in the WorkSpace "
                          "Manager)?\n"
                          "* The file that is causing the problem, if appropriate.\n\n");
    body += prerelease
        ? pf::localized("Thank you for trying this prerelease. Your report goes straight to the "
                        "people who build it.\n")
        : pf::localized("Thank you for writing. Every suggestion is read, though not every one "
                        "can be answered.\n");
    return body;
}

// Merges the other way round from the constructor: the stored domain goes in first and the fields
// over it, so what the user typed wins, even when a field was emptied.
void ZASuggestionPanelOwner::saveIdentity()
{
    pf::UserDefaults& defaults = pf::UserDefaults::standard();
    defaults.setObject(pf::String::make(stringOf(m_pathToUsField.get())), defaultsKey("PathToUs"));
    pf::Ref identity = pf::MutableDictionary::withCapacity(identityKeys.size());
    identity->addEntriesFromDictionary(*globalDomain());
    for (std::size_t i = 0; i < identityKeys.size(); ++i)
        identity->setObject(pf::String::make(stringOf(m_fields[i].get())), defaultsKey(identityKeys[i]));
    defaults.setPersistentDomain(*identity, pf::UserDefaults::GlobalDomain);
}

void ZASuggestionPanelOwner::editInNeXTmail(pf::Object*)
{
    // Without settings this looks for MailSendDemo, the name the sendmail transport is registered
    // under, so no launch is needed where that port exists.
    std::string mailer = defaultString("Mailer", "Mail");
    std::string portName = defaultString("MailerPortName", "MailSendDemo");
    pf::Ref<ZAMailTransport> port = ZAMailTransport::lookUp(portName);
    // The mail program is launched only when the port is not there yet; a failed launch skips the
    // wait.
    if (!port && pf::Workspace::shared().launchApplication(mailer))
        port = waitForPort(portName);
    if (!port) {
        alert("Unable to contact Mail program.\nSuggestion not sent.");
        return;
    }
    std::string version = openstepVersion();
    // Saved only once a port is found, and before the draft is opened, so the identity is kept
    // even when opening fails.
    saveIdentity();
    std::string body = composeBody(version);

    pf::Ref speaker = pf::make<ZAMailSpeaker>();
    speaker->setSendPort(port.get());
    // A port that answers 0 without giving a window number leaves -1 here and is treated as a
    // failure.
    int window = -1;
    if (speaker->openSend(&window) != 0 || window < 0) {
        alert("Unable to open a message in the Mail program.\nSuggestion not sent.");
        return;
    }
    // The window number ties the calls to this draft rather than to the latest one.
    speaker->setTo(stringOf(m_pathToUsField.get()), window);
    speaker->setSubject(subject(), window);
    speaker->setBody(body, window);
    // Nobody can finish a message the program does not show: it is sent as it stands.
    if (!port->showsMessages() && speaker->deliver(window) != 0)
        alert("The Mail program could not send the message.\nSuggestion not sent.");
}
