#pragma once

#include <functional>

// What the GTK translation units share; GTK's headers stay out of this one.
namespace pf::gtk::detail {

// Runs the display's main context until `done` answers true or `seconds` have passed; answers done().
bool iterateUntil(const std::function<bool()>& done, double seconds);

void installClipboard();
void installPanels();
void installPrinter();

} // namespace pf::gtk::detail
