#pragma once

#include <pf/Bundle.h>
#include <string>
#include <string_view>

// A user-visible text, looked up in the application's main bundle with the English text as its key.
inline std::string localized(std::string_view english)
{
    return pf::Bundle::main().localizedStringForKey(english);
}
