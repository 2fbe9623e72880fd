#pragma once

#include <pf/Bundle.h>
#include <string>
#include <string_view>

// The application's translation of a text; the English text is the key.
inline std::string localized(std::string_view text)
{
    return pf::Bundle::main().localizedStringForKey(text);
}
