#pragma once

#include <cstdint>
#include <string_view>

// What a find panel asks of the objects along the responder chain. Objects that search their text
// derive from these interfaces; the panel finds them by dynamic_cast.

// Bits of the search flags.
namespace zafind {
inline constexpr std::int32_t Forward = 1;
// From the end of the current selection to the end of the text.
inline constexpr std::int32_t AfterSelection = 2;
// From the beginning of the text to the current selection.
inline constexpr std::int32_t BeforeSelection = 4;
} // namespace zafind

class ZAFindProtocol {
public:
    virtual ~ZAFindProtocol() = default;
    // "checkSpelling:text:ignoreCase:regex:flag:": finds and selects the text; answers whether it
    // was found.
    virtual bool checkSpelling(
        bool spell, std::string_view text, bool ignoreCase, bool regex, std::int32_t flags)
        = 0;
};

class ZAReplaceAllProtocol {
public:
    virtual ~ZAReplaceAllProtocol() = default;
    // "replaceAll:with:ignoreCase:regex:onlySearchSelected:": answers whether anything was replaced.
    virtual bool replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase,
        bool regex, bool onlySearchSelected)
        = 0;
};
