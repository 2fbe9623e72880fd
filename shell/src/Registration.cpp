/*
 * Sets up the shell library's run-time state once per process: its bundle, its panel and font
 * classes, the commands on the controller, and a mail port backed by a sendmail program when one
 * is installed. Repeated calls do nothing more.
 */
#include <ZeltPanels/Registration.h>
#include <ZeltShell/Registration.h>
#include <ZeltShell/ZAColorFontPanel.h>
#include <ZeltShell/ZAInfoPanelOwner.h>
#include <ZeltShell/ZAMailSpeaker.h>
#include <ZeltShell/ZAStandardCommands.h>
#include <ZeltShell/ZASuggestionPanelOwner.h>
#include <pf/Bundle.h>

namespace {
// The library's bundle is found by this function's address: no program can hold a copy of it.
void bundleAnchor()
{
}
} // namespace

void registerZeltShellClasses()
{
    static const bool registered = [] {
        pf::Bundle::registerLibrary(&bundleAnchor);
        registerZeltPanelsClasses();
        ZASuggestionPanelOwner::classObject();
        ZAInfoPanelOwner::classObject();
        ZAColorFontPanel::classObject();
        ZAColorFontManager::classObject();
        addStandardCommands();
        addTextFontColor();
        // Without an executable sendmail program no port is offered, and a port already registered
        // under this name is kept.
        if (std::string program = ZASendmailTransport::systemProgram(); !program.empty()) {
            if (!ZAMailTransport::lookUp("MailSendDemo")) {
                ZAMailTransport::registerPort("MailSendDemo",
                    [program] { return pf::Ref<ZAMailTransport>(pf::make<ZASendmailTransport>(program)); });
            }
        }
        return true;
    }();
    (void)registered;
}
