#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pf {

// What an assertion names: the method (may be empty), the source file (base name), the line and the
// description.
struct AssertionFailure {
    std::string method;
    std::string file;
    int line{0};
    std::string description;
};

// The handler sees every failure. The default one logs it and, unless the failure is only to be
// reported, raises the internal-inconsistency exception with the description as the reason and
// "file" and "line" in the user information. A replacement may return, and the caller goes on.
using AssertionHandler = std::function<void(const AssertionFailure&, bool reportOnly)>;

// Installs a handler and answers the previous one; an empty handler restores the default.
AssertionHandler setAssertionHandler(AssertionHandler);
void defaultAssertionHandler(const AssertionFailure&, bool reportOnly);

// A failed assertion: hands it to the handler.
void handleAssertionFailure(AssertionFailure);
// A failure the caller reports and then goes on from: the default handler logs it and returns.
void reportAssertionFailure(AssertionFailure);

// Checks a condition and hands a failure, named after the calling file and line, to the handler.
// The builtins name the caller with every compiler we build with.
inline void assertion(bool condition, std::string_view description = {}, const char* file = __builtin_FILE(),
    int line = __builtin_LINE())
{
    if (!condition) [[unlikely]]
        handleAssertionFailure({{}, file, line, std::string(description)});
}

} // namespace pf
