#pragma once

#include <string_view>

// The manager's own titles, for steps that name nothing.
inline constexpr std::string_view CMUndoTitle = "Undo";
inline constexpr std::string_view CMRedoTitle = "Redo";
