#pragma once

namespace pf::gtk {

// Puts pf's windows on the desktop through GTK 4: installs the GTK window server (each window a GTK
// window showing its backing store), the run loop's input source that brings the display's events,
// the clipboard behind the general pasteboard, and open, save, alert and print panels a person
// answers. Answers false, installing nothing, when no display can be opened; the headless server
// then stays. Installing twice does nothing more.
bool installDisplay();
bool isDisplayInstalled();

} // namespace pf::gtk
