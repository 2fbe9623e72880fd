#pragma once

#include <string_view>

namespace pf {

// The pasteboard types the text copies and pastes, on the general pasteboard (pf/Pasteboard.h).
inline constexpr std::string_view StringPboardType = "NSStringPboardType";
inline constexpr std::string_view RTFPboardType = "NSRTFPboardType";
inline constexpr std::string_view RulerPboardType = "NSRulerPboardType";
inline constexpr std::string_view FontPboardType = "NSFontPboardType";

} // namespace pf
