#pragma once

#include <functional>
#include <utility>

namespace pf {

// Adds work that Application::reportException runs before it logs, for every application: a library
// puts back in order what an exception left half done (the change manager abandons open changes).
void addExceptionReportAction(std::function<void()> action);

// Reports the exception being handled, of whatever kind, through the shared application's
// reportException: pf's own as it is, any other as an exception named after its type (with the
// standard exception's message as the reason). Only inside a catch block. What goes wrong while
// reporting is logged, never thrown.
void reportCurrentException() noexcept;

// Runs work the event loop hands to the application's code (an event's handler, an action, a timer,
// a delayed perform, a step of the display's): an exception of any kind that leaves it is reported
// (reportCurrentException) and goes no further, so the loop goes on. Answers whether the work ended
// without one.
template <class Work> bool performReportingExceptions(Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

} // namespace pf
