#pragma once

#include <pf/Bundle.h>
#include <string>
#include <string_view>

// The manager's own titles, for steps that name nothing.
inline constexpr std::string_view CMUndoTitle = "Undo";
inline constexpr std::string_view CMRedoTitle = "Redo";

// A title as the application's main bundle translates it.
inline std::string CMLocalizedTitle(std::string_view title)
{
    return pf::Bundle::main().localizedStringForKey(title);
}
