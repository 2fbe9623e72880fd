/*
 * Takes the suggestion form from creation to a mail message, with a recording transport registered
 * under a port name in place of a mail program. Making the owner fills in the identity keys of the
 * global defaults, and showing it fills the form from them. Sending then finds the port, launching
 * the mailer if there is none, opens a message, writes its parts and stores the identity; a
 * failure ends in a recorded alert. The last test runs the sendmail transport alone against a
 * small shell script.
 */
#include "ShellFixture.h"

#include <ZeltBase/ProcessAdditions.h>
#include <ZeltShell/ZAMailSpeaker.h>
#include <ZeltShell/ZASuggestionPanelOwner.h>
#include <filesystem>
#include <fstream>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/RunLoop.h>
#include <pf/String.h>
#include <pf/Timer.h>
#include <pf/UserDefaults.h>
#include <pf/Window.h>
#include <sstream>

namespace {

using Owner = ZASuggestionPanelOwner;

// Reads the global domain itself, so a value in another defaults domain cannot satisfy a test.
// "(missing)" stands for an absent domain, an absent key or a value that is not a string, which
// keeps these apart from a stored empty string.
std::string globalValue(std::string_view key)
{
    pf::Ref global = pf::UserDefaults::standard().persistentDomainForName(pf::UserDefaults::GlobalDomain);
    auto* value = global ? global->objectForKeyAs<pf::String>(key) : nullptr;
    return value ? value->str() : "(missing)";
}

// An application that says it is a prerelease.
class PrereleaseController final : public ZGController {
public:
    PF_CLASS();
};

pf::Class& PrereleaseController::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("SuggestionTestPrereleaseController", &ZGController::classObject());
        // The answer has to be an object, so the boolean is wrapped in a number. Methods not added
        // here come from the superclass.
        c.addMethod("isPrerelease", [](pf::Object&, pf::Object*, pf::Object*) {
            return pf::Ref<pf::Object>(pf::Number::withBool(true));
        });
        return c;
    }();
    return defined;
}

class SuggestionPanelTest : public ShellTest {
protected:
    SuggestionPanelTest()
    {
        // The factory hands out the one recording transport of this fixture, so a test can read
        // its log after sending. It captures this, so the registration must not outlive the
        // fixture.
        ZAMailTransport::registerPort("MailSendDemo", [this] { return pf::Ref<ZAMailTransport>(mail); });
    }
    // Runs after tests that never registered PostPort, or that already removed MailSendDemo, so
    // removing an unknown name has to be harmless.
    ~SuggestionPanelTest() override
    {
        ZAMailTransport::removePort("MailSendDemo");
        ZAMailTransport::removePort("PostPort");
    }

    // The owner with its panel shown and the identity typed in.
    pf::Ref<Owner> filledOwner()
    {
        pf::Ref owner = pf::make<Owner>();
        // Showing comes before typing because showing fills the fields from the defaults and could
        // overwrite what was typed.
        owner->makeKeyAndOrderFront(nullptr);
        // The entries follow the order of the Field enumeration and are indexed by its values, so
        // Name must be 0 and a field added up to Email needs an entry here. The empty fourth entry
        // is deliberate: it becomes the blank line in the composed address.
        const char* typed[] = {"Ada Lovelace", "Analytical", "12 St James's Square", "", "London",
            "Middlesex", "SW1Y", "UK", "555 0100", "ada@example.org"};
        for (int f = Owner::Name; f <= Owner::Email; ++f)
            Owner::setStringOf(owner->field(static_cast<Owner::Field>(f)), typed[f]);
        return owner;
    }

    pf::Ref<ZARecordingMailTransport> mail = pf::make<ZARecordingMailTransport>();
};

TEST_F(SuggestionPanelTest, MakingTheOwnerPutsEveryIdentityKeyInTheGlobalDomain)
{
    // Starts with one identity key and one unrelated key. Making the owner must add the missing
    // identity keys as empty strings, keep "Paris", and leave the unrelated key in the domain.
    defaults->setPersistentDomain(*pf::Dictionary::make({{"IDCity", pf::String::make("Paris")},
                                      {"NSLanguages", pf::String::make("French")}}),
        pf::UserDefaults::GlobalDomain);
    pf::Ref owner = pf::make<Owner>();
    for (std::string_view key : Owner::identityKeys)
        EXPECT_EQ(globalValue(key), key == "IDCity" ? "Paris" : "") << key;
    EXPECT_EQ(globalValue("NSLanguages"), "French");
    // The part before the @ is the process name that the fixture sets.
    EXPECT_EQ(defaults->stringForKey("PathToUs")->str(), "Sketch@support.zelt.example");

    owner->makeKeyAndOrderFront(nullptr);
    ASSERT_NE(owner->panel(), nullptr);
    EXPECT_TRUE(owner->isVisible());
    // The stored name and e-mail are empty at this point, so the form falls back to the user's
    // full name and login name. The company has no such fallback and stays empty.
    EXPECT_EQ(Owner::stringOf(owner->field(Owner::Name)), pf::fullUserName());
    EXPECT_EQ(Owner::stringOf(owner->field(Owner::Email)), pf::userName());
    EXPECT_EQ(Owner::stringOf(owner->field(Owner::City)), "Paris");
    EXPECT_EQ(Owner::stringOf(owner->field(Owner::Company)), "");
    EXPECT_EQ(Owner::stringOf(owner->pathToUsField()), "Sketch@support.zelt.example");
    EXPECT_TRUE(owner->panel()->isExcludedFromWindowsMenu());
    owner->orderOut(nullptr);
    EXPECT_FALSE(owner->isVisible());
}

TEST_F(SuggestionPanelTest, TheFormComesFromThisLibraryWhateverTheApplicationHolds)
{
    // An application file of the same name, made for another owner.
    std::ofstream(folder.path() + "/ZASuggestionPanel.interface")
        << "{ objects = { panel = { class = Panel; frame = \"0 0 100 100\"; title = Other; }; };\n"
           "  outlets = ({ source = NSOwner; outlet = panel; destination = panel; }); }\n";
    // Makes sure the bundle really finds the application's file; without that, the checks below
    // would pass even if the form were looked up there. That file connects only a panel titled
    // "Other", so the title and the field outlets tell the two forms apart.
    ASSERT_TRUE(bundle->pathForResource("ZASuggestionPanel", "interface"));
    pf::Ref owner = pf::make<Owner>();
    owner->makeKeyAndOrderFront(nullptr);
    ASSERT_NE(owner->panel(), nullptr);
    EXPECT_EQ(owner->panel()->title(), "Suggestion");
    EXPECT_NE(owner->field(Owner::Name), nullptr);
    EXPECT_NE(owner->pathToUsField(), nullptr);
}

TEST_F(SuggestionPanelTest, SendingOpensTheExactMessageAndKeepsTheIdentity)
{
    pf::Ref owner = filledOwner();
    owner->editInNeXTmail(nullptr);

    // Composed again after sending, with the same version, to give the expected text for the log
    // further down.
    std::string body = owner->composeBody(openstepVersion());
    // Compares the lines before the system version exactly. City, state and postal code share one
    // line as "London,Middlesex SW1Y", and 2.1 is the release the fixture gave the controller.
    EXPECT_EQ(body.substr(0, body.find("OPENSTEP")),
        "Sketch Suggestion\nAda Lovelace\nAnalytical\n12 St James's Square\n\nLondon,Middlesex SW1Y\nUK\n"
        "555 0100\nada@example.org\n2.1\n");
    EXPECT_NE(
        body.find("OPENSTEP Version " + openstepVersion() + "\n\nBefore you write,"), std::string::npos);
    EXPECT_NE(body.find("information:\n\n* Is this a repeatable problem?\n"), std::string::npos);
    EXPECT_NE(
        body.find("* The file that is causing the problem, if appropriate.\n\nThank you"), std::string::npos);
    // The 1 that ends an entry is the window number that opening the message gave back. There is
    // no deliver entry, because this transport shows its messages and leaves the sending to the
    // user.
    EXPECT_EQ(mail->log(),
        (std::vector<std::string>{"openSend:", "setTo:inWindow: Sketch@support.zelt.example 1",
            "setSubject:inWindow: Sketch Suggestion 1", "setBody:inWindow: " + body + " 1"}));
    EXPECT_EQ(globalValue("IDCompany"), "Analytical");
    EXPECT_EQ(globalValue("IDPostalCode"), "SW1Y");
    EXPECT_TRUE(pf::shownAlerts().empty());
}

TEST_F(SuggestionPanelTest, APrereleaseAsksForInformationPlainly)
{
    pf::Ref delegate = pf::make<PrereleaseController>();
    // The body asks the application delegate whether this is a prerelease, so the delegate is
    // replaced before the body is composed. The introduction that starts "Before you write," then
    // drops out.
    app().setDelegate(delegate.get());
    std::string body = filledOwner()->composeBody("4.2");
    EXPECT_NE(body.find("OPENSTEP Version 4.2\n\nPlease include the following information:\n\n* Is"),
        std::string::npos);
}

TEST_F(SuggestionPanelTest, WithoutAMailPortNothingIsSavedOrOpened)
{
    ZAMailTransport::removePort("MailSendDemo");
    pf::Ref owner = filledOwner();
    owner->editInNeXTmail(nullptr);
    // With no Mailer default set, the program launched is "Mail". Its port never appears, so the
    // attempt ends in the alert.
    EXPECT_EQ(pf::Workspace::shared().launchedApplications(), std::vector<std::string>{"Mail"});
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Suggestion Panel Error");
    EXPECT_EQ(pf::shownAlerts()[0].message, "Unable to contact Mail program.\nSuggestion not sent.");
    // Empty and not "(missing)": making the owner stored the empty string, and the typed
    // "Analytical" was not saved over it.
    EXPECT_EQ(globalValue("IDCompany"), "");
}

TEST_F(SuggestionPanelTest, TheChosenMailerIsLaunchedAndItsPortAwaited)
{
    defaults->setObject(pf::String::make("Post"), "Mailer");
    defaults->setObject(pf::String::make("PostPort"), "MailerPortName");
    // The mail program offers its port a second after it was launched.
    pf::RunLoop::current().scheduledTimer(1.0, false, [this](pf::Timer&) {
        ZAMailTransport::registerPort("PostPort", [this] { return pf::Ref<ZAMailTransport>(mail); });
    });
    filledOwner()->editInNeXTmail(nullptr);
    EXPECT_EQ(pf::Workspace::shared().launchedApplications(), std::vector<std::string>{"Post"});
    EXPECT_TRUE(pf::shownAlerts().empty());
    ASSERT_EQ(mail->messages().size(), 1u);
    EXPECT_EQ(mail->messages().at(1).subject, "Sketch Suggestion");
}

TEST_F(SuggestionPanelTest, AMessageThatCannotBeOpenedIsReportedAndNotWritten)
{
    mail->setRefusesToOpen(true);
    filledOwner()->editInNeXTmail(nullptr);
    // The log ends at the refused opening, so no recipient, subject or body was written to a
    // message that does not exist.
    EXPECT_EQ(mail->log(), std::vector<std::string>{"openSend:"});
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(
        pf::shownAlerts()[0].message, "Unable to open a message in the Mail program.\nSuggestion not sent.");
}

TEST_F(SuggestionPanelTest, AProgramThatShowsNoMessagesIsToldToDeliver)
{
    mail->setShowsMessages(false);
    filledOwner()->editInNeXTmail(nullptr);
    // No user will see this message to send it, so delivery has to be the last step, after the
    // body is set, and for the same window 1.
    EXPECT_EQ(mail->log().back(), "deliver: 1");
    EXPECT_TRUE(mail->messages().at(1).delivered);
}

TEST(SendmailTransport, HandsTheComposedMessageToTheProgram)
{
    ScratchDirectory folder;
    std::string received = folder / "received";
    std::string program = folder / "sendmail";
    // The script stores its arguments in one file and its standard input in another. The temporary
    // stream closes at the end of this statement, so the script is complete before it is made
    // executable and run.
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" > '" << received << ".arguments'\ncat > '" << received
                           << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    pf::Ref transport = pf::make<ZASendmailTransport>(program);
    int window = -1;
    ASSERT_EQ(transport->openSend(&window), 0);
    transport->setTo("help@example.org", window);
    // A line break kept in the subject would start a new header, and the Bcc would become a real
    // recipient. The expected text below has a space in its place.
    transport->setSubject("Hello\nBcc: everyone@example.org", window);
    transport->setBody("Line one\nLine two", window);
    EXPECT_EQ(transport->deliver(window), 0);
    // The first delivery uses the message up, so a second one for the same window answers 1 and
    // does not send a duplicate.
    EXPECT_EQ(transport->deliver(window), 1) << "a message goes once";

    std::stringstream text;
    text << std::ifstream(received).rdbuf();
    // A blank line divides headers from body, and the body gains the final line break it was given
    // without.
    EXPECT_EQ(
        text.str(), "To: help@example.org\nSubject: Hello Bcc: everyone@example.org\n\nLine one\nLine two\n");
    std::stringstream arguments;
    arguments << std::ifstream(received + ".arguments").rdbuf();
    // With -t sendmail takes the recipients from the headers, and with -i a line holding a single
    // dot does not end the message.
    EXPECT_EQ(arguments.str(), "-t -i\n");

    pf::LogCapture log;
    // This program exits with a failure and does not read its input, so delivery has to cope with
    // that, answer non-zero and log one line.
    pf::Ref failing = pf::make<ZASendmailTransport>("/bin/false");
    failing->openSend(&window);
    EXPECT_NE(failing->deliver(window), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"/bin/false did not take the mail message"});
}

} // namespace
