#pragma once

#include <optional>
#include <string>

namespace pf {
class Object;
}

// The actions that every application's standard menu items send along the responder chain, added
// to the application delegate base's class as named methods (registerZeltShellClasses adds them):
// "showInfoPanel:", "showSuggestionPanel:", "showPreferencesPanel:" (nothing; applications add
// their own), "openManualDirectory:" and "openSamplesDirectory:". Also the answers that describe the
// application, which a subclass's class replaces with its own methods: "pathToManualDirectory" and
// "pathToSamplesDirectory" (nil), "canOpenManualDirectory" (true), "canOpenSamplesDirectory" (false) and
// "isPrerelease" (false).
void addStandardCommands();

// The delegate's answers, read through those methods.
bool isPrerelease(pf::Object& delegate);
bool canOpenManualDirectory(pf::Object& delegate);
bool canOpenSamplesDirectory(pf::Object& delegate);
std::optional<std::string> pathToManualDirectory(pf::Object& delegate);
std::optional<std::string> pathToSamplesDirectory(pf::Object& delegate);
