#include "FontImpl.h"

#include <pf/Font.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>

namespace pf::detail {

namespace {
// The size that a size default of 0, or none, stands for.
constexpr float standardSize = 12;
} // namespace

std::string fontNameDefault(std::string_view key, std::string_view fallback)
{
    auto name = UserDefaults::standard().stringForKey(key);
    return name && !name->isEmpty() ? name->str() : std::string(fallback);
}

float fontSizeDefault(std::string_view key)
{
    // A fraction is cut off, as the platform reads its size defaults as integers.
    int size = UserDefaults::standard().integerForKey(key);
    return size > 0 ? static_cast<float>(size) : standardSize;
}

void setFontDefaults(std::string_view nameKey, std::string_view sizeKey, const Font& font)
{
    auto& defaults = UserDefaults::standard();
    defaults.setObject(String::make(font.name()), nameKey);
    if (font.pointSize() > 0)
        defaults.setFloat(font.pointSize(), sizeKey);
}

} // namespace pf::detail
