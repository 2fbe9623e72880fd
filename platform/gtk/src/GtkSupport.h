#pragma once

#include <functional>
#include <memory>
#include <pf/Ref.h>
#include <string>
#include <vector>

// What the GTK translation units share; GTK's headers stay out of this one.
typedef struct _GdkContentFormats GdkContentFormats;
typedef struct _GdkContentProvider GdkContentProvider;
typedef struct _GdkDrop GdkDrop;
typedef struct _GdkEvent GdkEvent;
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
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
// rather than to the application's queue (null: to the queue again); answers the one it replaces.
std::function<void(Event&)> takeKeysWhileModal(std::function<void(Event&)> take);
// The pf key event of a key GTK gives a window that is not pf's (a dialog), for no window; null
// for a key that makes none.
Ref<Event> keyEventOf(GdkEvent*);
// Posts a key as the keys that reach the application's windows are posted: to what takes them while
// a dialog runs, else to the application's queue.
void postKey(Event&);

// The window that holds the keys, other than `besides`, held; null when none does.
GtkWindow* activeWindow(GtkWidget* besides = nullptr);
// Whether the window holds the display's keys, as GTK has heard or as the display has it already.
bool holdsTheKeys(GtkWindow*);
// Hands the display's keys on from a window about to leave the screen while it holds them: the keys
// typed into it so far are taken while it still shows (GTK drops a key pressed in a window that no
// longer does), and `next`, when it shows, has the keys at once, ahead of the window manager, so that
// no key typed meanwhile reaches no window.
void handOverKeys(GtkWindow* next);

// Whether the key types its characters into a field: no command, control character or function key.
bool typesText(const Event& key);
// Takes a key in the dialog as GTK would, were it typed there: Return and Enter press the focused
// button (else the default one), space the focused button; Tab and back-tab move the focus; Escape
// closes the dialog; text, the delete key and Control-A edit the focused field. Answers whether
// the key did any of that.
bool typeInto(GtkWidget* dialog, const Event& key);

// Keys a person typed ahead of a dialog of the platform, before it held the keys, are the dialog's,
// in order, until it is answered; the keys after it stay queued, in order, for what comes next (the
// next dialog, the window). While one lives (they nest), the keys queued for the application's
// windows when `takeQueued` runs and those that reach them go to `take`, which answers whether it
// took the key. So do the keys GTK gives the dialog itself before it has heard that the dialog holds
// the keys (it would drop them), and those that press a button (Return, Enter, space on a button),
// which `take` presses at once: GTK would show the press a quarter of a second before it answers, and
// take the keys typed meanwhile for the dialog. Once `answered`, every key, the dialog's own
// included, goes on to the queue. While the dialog is not `ready` for them (a key it did not take
// made it so), the keys wait in the queue, that key at their front, for the next `takeQueued`.
class KeysTypedAhead {
public:
    KeysTypedAhead(GtkWidget* dialog, std::function<bool(Event&)> take, std::function<bool()> answered,
        std::function<bool()> ready = nullptr);
    ~KeysTypedAhead();
    KeysTypedAhead(const KeysTypedAhead&) = delete;
    KeysTypedAhead& operator=(const KeysTypedAhead&) = delete;

    // Takes the keys queued for the application's windows, in order, until the dialog is answered.
    void takeQueued();
    // Takes the answered dialog off the screen, the display's keys given back first to the window it
    // interrupted; the keys typed into the dialog until then go to the queue.
    void hide();

    struct Taker;

private:
    std::unique_ptr<Taker> m_taker;
};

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
