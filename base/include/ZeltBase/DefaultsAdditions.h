#pragma once

#include <pf/Geometry.h>
#include <pf/Ref.h>
#include <string_view>

namespace pf {
class Color;
class Font;
class UserDefaults;
} // namespace pf

// Geometry, colours and fonts kept in the user defaults, each as a sub-dictionary in the encodings
// of the typed text archive, so that a value in the defaults and one in an archive look alike.

// Each member missing from the sub-dictionary reads 0; a missing key reads all zeros.
pf::Rect rectForKey(const pf::UserDefaults&, std::string_view key);
pf::Size sizeForKey(const pf::UserDefaults&, std::string_view key);
pf::Point pointForKey(const pf::UserDefaults&, std::string_view key);
// Null when the key is missing or the platform knows no such font.
pf::Ref<pf::Font> fontForKey(const pf::UserDefaults&, std::string_view key);
// The colour in the space the sub-dictionary names; each missing component is black's in that space.
// Black when the key is missing, the space is unknown or the named colour does not exist.
pf::Ref<pf::Color> zgColorForKey(const pf::UserDefaults&, std::string_view key);

// Each replaces what the key held.
void setRect(pf::UserDefaults&, const pf::Rect&, std::string_view key);
void setSize(pf::UserDefaults&, pf::Size, std::string_view key);
void setPoint(pf::UserDefaults&, pf::Point, std::string_view key);
void setFont(pf::UserDefaults&, const pf::Font&, std::string_view key);
// The colour's space and its own components, unconverted.
void setZgColor(pf::UserDefaults&, const pf::Color&, std::string_view key);

// The platform's standard fonts, by the names and sizes its own defaults hold ("NSSystemFont",
// "NSBoldSystemFont" and "NSSystemFontSize"; "NSFont" and "NSFontSize"; "NSFixedPitchFont" and
// "NSFixedPitchFontSize"), a fractional size cut to its whole part. Each is read once, on its first
// successful call, and kept for the rest of the process: later changes of the defaults are not seen.
pf::Font* systemFont();
pf::Font* boldSystemFont();
pf::Font* applicationFont();
pf::Font* fixedPitchFont();
// The font named by the string under the name key at the whole size under the size key; null when
// the platform knows no such font.
pf::Ref<pf::Font> fontWithNameKey(std::string_view nameKey, std::string_view sizeKey);
