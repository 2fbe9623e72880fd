#pragma once

#include <functional>

namespace pf {

// Adds work that Application::reportException runs before it logs, for every application: a library
// puts back in order what an exception left half done (the change manager abandons open changes).
void addExceptionReportAction(std::function<void()> action);

} // namespace pf
