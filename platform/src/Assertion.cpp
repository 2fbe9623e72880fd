/*
 * Routes assertion failures through one process-wide handler. Both entry points shorten the file
 * to its last component, then call the installed handler or, while none is set, the default one.
 * The default logs the failure and throws, unless it is only to be reported.
 */
#include <pf/Assertion.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/String.h>
#include <utility>

namespace pf {

namespace {
AssertionHandler& currentHandler()
{
    static AssertionHandler handler;
    return handler;
}

std::string baseName(std::string_view file)
{
    // "src/ui/View.cpp" becomes "View.cpp"; a name without a slash is kept whole.
    auto slash = file.rfind('/');
    return std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

void dispatch(AssertionFailure failure, bool reportOnly)
{
    failure.file = baseName(failure.file);
    if (auto& handler = currentHandler())
        handler(failure, reportOnly);
    else
        defaultAssertionHandler(failure, reportOnly);
}
} // namespace

AssertionHandler setAssertionHandler(AssertionHandler handler)
{
    // Handing back the previous handler lets a caller restore it later. An empty handler brings
    // the default behaviour back.
    return std::exchange(currentHandler(), std::move(handler));
}

void defaultAssertionHandler(const AssertionFailure& failure, bool reportOnly)
{
    if (failure.method.empty())
        log("Assertion failure in %s:%d: %s", failure.file, failure.line, failure.description);
    else
        log("Assertion failure in %s, %s:%d: %s", failure.method, failure.file, failure.line,
            failure.description);
    // The log line is written before this test, so a failure that is only reported still leaves a
    // trace.
    if (reportOnly)
        return;
    auto userInfo = MutableDictionary::make();
    userInfo->setObject(String::make(failure.file), "file");
    userInfo->setObject(Number::withInt(failure.line), "line");
    if (!failure.method.empty())
        userInfo->setObject(String::make(failure.method), "method");
    throw Exception(std::string(InternalInconsistencyException), failure.description, std::move(userInfo));
}

void handleAssertionFailure(AssertionFailure failure)
{
    dispatch(std::move(failure), false);
}

void reportAssertionFailure(AssertionFailure failure)
{
    dispatch(std::move(failure), true);
}

} // namespace pf
