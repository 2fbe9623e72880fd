#pragma once

#include <functional>
#include <pf/Ref.h>
#include <string>
#include <vector>

// What the GTK translation units share; GTK's headers stay out of this one.
typedef struct _GdkContentFormats GdkContentFormats;
typedef struct _GdkContentProvider GdkContentProvider;
typedef struct _GdkDrop GdkDrop;
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkPageSetup GtkPageSetup;
typedef struct _GtkPrinter GtkPrinter;
typedef struct _GtkPrintSettings GtkPrintSettings;

namespace pf {
class Event;
class Object;
class Pasteboard;
class PrintInfo;
class PrintOperation;
class SavePanel;
class Window;
} // namespace pf

namespace pf::gtk::detail {

// Runs the display's main context until `done` answers true or `seconds` have passed; answers done().
bool iterateUntil(const std::function<bool()>& done, double seconds);

// Makes a dialog the application's: transient for the main window (else the key window, another
// window shown, or with none shown a window that never shows) and, for
// the window manager, for the application's whole group, so that it shows over that window and
// over the panels too.
void belongToApplication(GtkWidget* dialog);

// Escape closes the GTK window, as it closes GTK's own dialogs; the window's close request says
// what closing means (an alert closed is unanswered).
void closeOnEscape(GtkWidget* window);
// The same for a pf window that a person answers and that closing cancels (the page layout panel):
// its Escape goes to GTK, not to pf.
void closeOnEscape(Window&);

// While a dialog of the platform runs, the keys that reach the application's windows go to `take`
// rather than to the application's queue (null: to the queue again).
void takeKeysWhileModal(std::function<void(Event&)> take);

void installClipboard();
void installPanels();
// Runs a file chooser for the open or save panel; answers the panel's button.
int runFileChooser(SavePanel&);
void installPrinter();
// The print dialog's page setup for the print information's paper, turned as it is: the desktop's
// paper of that size, so that the dialog shows its name (a new reference).
GtkPageSetup* pageSetupFor(const PrintInfo&);
// Takes the print dialog's answer into the job: the paper chosen, turned as chosen, and, for a print
// to a file, the format the file's name says (".pdf" or ".ps"), else the format chosen in the dialog.
void takePrintDialogAnswer(PrintOperation&, GtkPrinter*, GtkPrintSettings*, GtkPageSetup*);

// A window's drawing area with GTK scroll bars laid over the scroll views it shows, which the
// wheel and the touchpad scroll too; answers the widget to put in the window.
GtkWidget* scrollingLayer(GtkWidget* area, int windowNumber);
// Brings the scroll bars in line with the window's scroll views, after it drew.
void followScrollViews(GtkWidget* layer, Window&);

// Drags between applications carry the pasteboard types that map to formats of the desktop, and
// drags of the application's own carry every type within it.
// The formats a drop target takes (a new reference).
GdkContentFormats* dropFormats();
// The pasteboard types the formats stand for, the richest first.
std::vector<std::string> pasteboardTypes(GdkContentFormats*);
// Content offering the pasteboard's data to other applications, read when asked (a new reference).
GdkContentProvider* dragContent(Pasteboard&);
// An owner for the pasteboard types of a drop from another application, reading them when asked.
Ref<Object> dropReader(GdkDrop*);

} // namespace pf::gtk::detail
