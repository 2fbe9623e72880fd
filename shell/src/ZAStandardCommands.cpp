/*
 * Gives the controller class default answers to the application's standard commands, and lets
 * other code question a delegate about them. The commands open panels through their owners, or
 * resources through translated names. The questions go by message name rather than C++ call, and a
 * delegate that does not answer, or answers with another type, counts as no or as no path.
 */
#include <ZeltBase/ZGController.h>
#include <ZeltBase/ZGInstance.h>
#include <ZeltShell/ZAStandardCommands.h>
#include <ZeltShell/ZASuggestionPanelOwner.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Number.h>
#include <pf/String.h>
#include <pf/Workspace.h>

namespace {

using Answer = pf::Ref<pf::Object>;

// Shared bodies for messages whose answer is fixed; receiver and arguments are ignored.
Answer yes(pf::Object&, pf::Object*, pf::Object*)
{
    return pf::Number::withBool(true);
}

Answer no(pf::Object&, pf::Object*, pf::Object*)
{
    return pf::Number::withBool(false);
}

Answer nothing(pf::Object&, pf::Object*, pf::Object*)
{
    return nullptr;
}

// Opens the bundle resource named by the application's translation of the key; a missing one does
// nothing.
Answer openResource(std::string_view key)
{
    std::string name = pf::Bundle::main().localizedStringForKey(key, "", "");
    if (std::optional<std::string> path = pf::Bundle::main().pathForResource(name, ""))
        pf::Workspace::shared().openFile(*path);
    return nullptr;
}

// When no instance of the named class can be had, the command does nothing.
Answer showPanel(const char* owner, pf::Selector message, pf::Object* sender)
{
    if (pf::Object* shared = instanceForClassName(owner))
        shared->perform(message, sender);
    return nullptr;
}

// False covers three cases: no such method, an answer that is not a number, and a false number. A
// delegate without the method is never sent the message.
bool boolAnswer(pf::Object& delegate, const char* message)
{
    pf::Selector selector{message};
    if (!delegate.respondsTo(selector))
        return false;
    pf::Ref<pf::Object> answer = delegate.perform(selector);
    auto* number = dynamic_cast<pf::Number*>(answer.get());
    return number && number->boolValue();
}

// A null answer, such as the default set below, gives no path.
std::optional<std::string> pathAnswer(pf::Object& delegate, const char* message)
{
    pf::Selector selector{message};
    if (!delegate.respondsTo(selector))
        return std::nullopt;
    pf::Ref<pf::Object> answer = delegate.perform(selector);
    auto* path = dynamic_cast<pf::String*>(answer.get());
    return path ? std::optional(path->str()) : std::nullopt;
}

} // namespace

// These are the defaults on the controller class: the manual is reported as available and the
// samples as not, no directory paths are given, and the program is no prerelease.
void addStandardCommands()
{
    pf::Class& c = ZGController::classObject();
    c.addMethod("showInfoPanel:", [](pf::Object&, pf::Object* sender, pf::Object*) {
        return showPanel("ZAInfoPanelOwner", "showPanel:", sender);
    });
    c.addMethod("showSuggestionPanel:", [](pf::Object&, pf::Object* sender, pf::Object*) {
        return showPanel("ZASuggestionPanelOwner", "orderFront:", sender);
    });
    c.addMethod("showPreferencesPanel:", nothing);
    c.addMethod(
        "openManualDirectory:", [](pf::Object&, pf::Object*, pf::Object*) { return openResource("Manual"); });
    c.addMethod("openSamplesDirectory:",
        [](pf::Object&, pf::Object*, pf::Object*) { return openResource("Samples"); });
    c.addMethod("pathToManualDirectory", nothing);
    c.addMethod("pathToSamplesDirectory", nothing);
    c.addMethod("canOpenManualDirectory", yes);
    c.addMethod("canOpenSamplesDirectory", no);
    c.addMethod("isPrerelease", no);
}

bool isPrerelease(pf::Object& delegate)
{
    return boolAnswer(delegate, "isPrerelease");
}

bool canOpenManualDirectory(pf::Object& delegate)
{
    return boolAnswer(delegate, "canOpenManualDirectory");
}

bool canOpenSamplesDirectory(pf::Object& delegate)
{
    return boolAnswer(delegate, "canOpenSamplesDirectory");
}

std::optional<std::string> pathToManualDirectory(pf::Object& delegate)
{
    return pathAnswer(delegate, "pathToManualDirectory");
}

std::optional<std::string> pathToSamplesDirectory(pf::Object& delegate)
{
    return pathAnswer(delegate, "pathToSamplesDirectory");
}
