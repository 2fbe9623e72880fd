// The example host in a window on the desktop: the document controller as the application's
// delegate, the diagram document class, and a new diagram with its tools. The logo key is Command:
// Command-N makes a new diagram, Command-O opens one, Command-S saves, Command-P prints, Command-Z
// undoes, Command-1 to Command-4 clean the selection up in the four styles, Command-= zooms to fit.
// The diagrams named on the command line open at launch. Without a display it says so and ends.
#include "host/DiagramDocument.h"

#include <ZeltShell/ZAColorFontPanel.h>
#include <cstdio>
#include <pf/Application.h>
#include <pfgtk/GtkDisplay.h>

int main()
{
    if (!pf::gtk::installDisplay()) {
        std::fprintf(stderr,
            "zelt-editor: no display to show a window on (set DISPLAY or WAYLAND_DISPLAY, or run it under "
            "xvfb-run); the example host's headless run is `make demo`.\n");
        return 1;
    }
    // The font panel with a colour well for text, before anything asks for the font manager.
    ZAColorFontManager::doSetUp();
    addTextFontColor();
    pf::Ref<HostController> controller = installHost();
    controller->setEndsWithLastDocument(true);
    // The controller makes what the "At launch" preference asks for: a new diagram unless set otherwise.
    pf::Application::shared().run();
    return 0;
}
