#pragma once

#include <pf/Bundle.h>
#include <string>
#include <string_view>

// A title in the application's language; the English title is the key.
inline std::string localizedTitle(std::string_view title)
{
    return pf::Bundle::main().localizedStringForKey(title);
}
