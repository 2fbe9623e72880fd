#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// The pasteboard the text copies to and pastes from: a seam until the platform's pasteboards exist.
// An in-memory board stands in for the general pasteboard.
class TextPasteboard {
public:
    virtual ~TextPasteboard() = default;
    // Empties the board and names the types it will hold, the richest first.
    virtual void declareTypes(std::vector<std::string> types) = 0;
    virtual void setData(std::string_view type, std::string data) = 0;
    virtual std::vector<std::string> types() const = 0;
    virtual std::optional<std::string> data(std::string_view type) const = 0;

    // The general pasteboard: the one installed, else the in-memory one. Null restores that.
    static TextPasteboard& general();
    static void setGeneral(TextPasteboard*);
};

inline constexpr std::string_view StringPboardType = "NSStringPboardType";
inline constexpr std::string_view RTFPboardType = "NSRTFPboardType";
inline constexpr std::string_view RulerPboardType = "NSRulerPboardType";
inline constexpr std::string_view FontPboardType = "NSFontPboardType";

} // namespace pf
