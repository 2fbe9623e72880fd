#include "GtkSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtk/gtk.h>
#include <limits>
#include <optional>
#include <pf/Alert.h>
#include <pf/Event.h>
#include <pf/OpenPanel.h>
#include <pf/Path.h>
#include <pf/RunLoop.h>
#include <pf/SavePanel.h>
#include <string>
#include <vector>

namespace pf::gtk::detail {

namespace {

// A directory whose extension is one of the document types is a document: the chooser answers it
// as one item where GTK would go into it.
bool isDocumentPackage(const std::string& path, const std::vector<std::string>& types)
{
    std::error_code error;
    return std::find(types.begin(), types.end(), pathExtension(path)) != types.end()
        && std::filesystem::is_directory(path, error);
}

std::string pathOf(GFile* file)
{
    std::string path;
    if (char* local = file ? g_file_get_path(file) : nullptr) {
        path = local;
        g_free(local);
    }
    return path;
}

// A path as the chooser tells it, whatever way it was written.
std::string pathFor(const std::string& written)
{
    GFile* file = g_file_new_for_path(written.c_str());
    std::string path = pathOf(file);
    g_object_unref(file);
    return path;
}

std::string currentFolder(GtkFileChooser* files)
{
    GFile* folder = gtk_file_chooser_get_current_folder(files);
    std::string path = pathOf(folder);
    if (folder)
        g_object_unref(folder);
    return path;
}

std::vector<std::string> chosenPaths(GtkFileChooser* files)
{
    std::vector<std::string> chosen;
    GListModel* list = gtk_file_chooser_get_files(files);
    for (guint i = 0; i < g_list_model_get_n_items(list); ++i) {
        auto* file = static_cast<GFile*>(g_list_model_get_item(list, i));
        if (std::string path = pathOf(file); !path.empty())
            chosen.push_back(std::move(path));
        g_object_unref(file);
    }
    g_object_unref(list);
    return chosen;
}

std::string uriOf(const std::string& path)
{
    std::string uri;
    if (char* text = g_filename_to_uri(path.c_str(), nullptr, nullptr)) {
        uri = text;
        g_free(text);
    }
    return uri;
}

// GTK notes in the recent files what the person typed or picked, which is not the document when
// the panel adds the extension it requires or a document directory was gone into. The list keeps
// what the panel answers instead, so that its Recent place shows the documents. GTK notes a file
// only once it has looked at it, so a name noted for nothing is looked for a while.
struct RecentNote {
    Ref<SavePanel> panel;
    std::vector<std::string> picked;
    std::vector<std::string> answered;
    int looks = 40;
};

void deleteRecentNote(gpointer data)
{
    delete static_cast<RecentNote*>(data);
}

// Takes the name GTK noted for what the person picked off the list, once GTK has noted it.
gboolean dropPickedNames(gpointer data)
{
    auto& note = *static_cast<RecentNote*>(data);
    GtkRecentManager* recent = gtk_recent_manager_get_default();
    std::erase_if(note.picked, [&](const std::string& path) {
        return std::find(note.answered.begin(), note.answered.end(), path) != note.answered.end()
            || gtk_recent_manager_remove_item(recent, uriOf(path).c_str(), nullptr);
    });
    return note.picked.empty() || --note.looks == 0 ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

// Notes the documents the panel answered, read before another run of the panel can begin.
gboolean noteAnsweredDocuments(gpointer data)
{
    auto& note = *static_cast<RecentNote*>(data);
    auto* open = dynamic_cast<OpenPanel*>(note.panel.get());
    note.answered = open ? open->filenames() : std::vector<std::string>{note.panel->filename()};
    std::erase(note.answered, std::string());
    if (note.answered.empty())
        return G_SOURCE_REMOVE;
    GtkRecentManager* recent = gtk_recent_manager_get_default();
    for (const auto& path : note.answered)
        if (std::string uri = uriOf(path); !uri.empty())
            gtk_recent_manager_add_item(recent, uri.c_str());
    if (dropPickedNames(&note) == G_SOURCE_CONTINUE)
        g_timeout_add_full(
            G_PRIORITY_DEFAULT_IDLE, 50, dropPickedNames, new RecentNote(std::move(note)), deleteRecentNote);
    return G_SOURCE_REMOVE;
}

// The panel answers only once the chooser has returned.
void noteRecentDocumentsOnceAnswered(SavePanel& panel, std::vector<std::string> picked)
{
    auto* note = new RecentNote{Ref<SavePanel>(panel), std::move(picked), {}, 40};
    g_idle_add_full(G_PRIORITY_DEFAULT, noteAnsweredDocuments, note, deleteRecentNote);
}

// GTK asks before a file is replaced but goes into a directory: a document directory chosen to save
// over is replaced only once the person says so.
bool personAgreesToReplace(const std::string& document)
{
    std::string message = "A document named \u201c" + lastPathComponent(document)
        + "\u201d already exists in \u201c" + lastPathComponent(deletingLastPathComponent(document))
        + "\u201d. Replacing it will overwrite its contents.";
    return runAlertPanel("Replace", message, "Replace", {}, "Cancel") == AlertDefaultReturn;
}

// What the person typed into the chooser's field, chosen at Return. GTK looks a path typed into the
// open panel up only once it has read the folder the path names, and loses a Return typed before
// then; it looks a name typed into the save panel up while it takes the keys, and puts the ones typed
// meanwhile into the name. The path or name typed is the choice as soon as Return comes.
struct TypedPath {
    GtkWidget* dialog;
    std::vector<std::string> types;
    // The folder the chooser was put in, and the one GTK tells until it has taken it.
    std::string placed;
    std::string stale;
    std::string chosen{};
    // A Return waits for the chooser to know its folder, from the time on the run loop's clock that
    // it began; once a wait has run out, GTK has the Returns on that folder as they come.
    bool waiting{false};
    double waitBegan{0};
    bool waitedOut{false};
};

// GTK may never go by the folder the chooser was put in (it was removed, or cannot be read): a
// Return waits this long for it, then goes to GTK, the keys after it in order.
constexpr double LongestWaitForFolder = 1.5;

// Holds a Return until the chooser goes by its folder, unless a wait for it has run out.
void waitForFolder(TypedPath& typed)
{
    if (typed.waitedOut || typed.waiting)
        return;
    typed.waiting = true;
    typed.waitBegan = RunLoop::current().now();
}

bool waitRanOut(const TypedPath& typed)
{
    return typed.waiting && RunLoop::current().now() - typed.waitBegan >= LongestWaitForFolder;
}

// The folder the chooser shows; none while it does not know it yet.
std::string folderShown(const TypedPath& typed)
{
    std::string folder = currentFolder(GTK_FILE_CHOOSER(typed.dialog));
    return folder == typed.stale ? typed.placed : folder;
}

// Whether GTK goes by the folder the chooser was put in: until it has taken it, it tells, and goes
// by, the one before.
bool tookFolder(const TypedPath& typed)
{
    std::string folder = currentFolder(GTK_FILE_CHOOSER(typed.dialog));
    return !folder.empty() && (folder != typed.stale || typed.stale == typed.placed);
}

// The text of the chooser's focused field; none when no field of the chooser itself (rather than
// of a pop-up of it) has the keys.
std::optional<std::string> typedText(const TypedPath& typed)
{
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(typed.dialog));
    if (!focus || !GTK_IS_EDITABLE(focus) || gtk_widget_get_native(focus) != GTK_NATIVE(typed.dialog))
        return std::nullopt;
    return gtk_editable_get_text(GTK_EDITABLE(focus));
}

// Whether Return took the whole path in the open panel's field: chose it, or went into the folder
// it names. A name the chooser completes in the folder it shows stays the chooser's.
bool takeTypedPath(TypedPath& typed)
{
    std::optional<std::string> path = typedText(typed);
    std::error_code error;
    if (!path || !path->starts_with('/') || !std::filesystem::exists(*path, error))
        return false;
    if (std::filesystem::is_directory(*path, error) && !isDocumentPackage(*path, typed.types)) {
        GFile* folder = g_file_new_for_path(path->c_str());
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(typed.dialog), folder, nullptr);
        g_object_unref(folder);
        GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(typed.dialog));
        gtk_editable_set_text(GTK_EDITABLE(focus), "");
        return true;
    }
    typed.chosen = pathFor(*path);
    return true;
}

// Whether Return took the name in the save panel's field: a new file in the folder shown (or at the
// path typed), whose folder is there, or a document there. What else is there already (a file to
// replace, a folder to go into) stays GTK's, once GTK goes by the folder shown. A Return that comes
// before the chooser knows its folder, or before GTK goes by it, waits for it, for a while.
bool takeTypedName(TypedPath& typed)
{
    std::optional<std::string> name = typedText(typed);
    if (!name || name->empty())
        return false;
    std::string folder = folderShown(typed);
    if (!name->starts_with('/') && folder.empty()) {
        waitForFolder(typed);
        return false;
    }
    std::string path = name->starts_with('/') ? *name : folder + "/" + *name;
    // A document there is the choice, to be asked about: GTK would go into it, and drops a Return
    // typed while it reads a folder, as it does right after the person cancelled replacing one.
    if (isDocumentPackage(path, typed.types)) {
        typed.chosen = pathFor(path);
        return true;
    }
    std::error_code error;
    if (std::filesystem::exists(path, error) || std::filesystem::is_symlink(path, error)
        || !std::filesystem::is_directory(deletingLastPathComponent(path), error)) {
        // GTK looks the name up in the folder it goes by: a Return right after the person cancelled
        // replacing a document would save into that document, or over it unasked.
        if (!tookFolder(typed))
            waitForFolder(typed);
        return false;
    }
    typed.chosen = pathFor(path);
    return true;
}

// The first widget of the type in the tree, the widget itself included.
GtkWidget* findWidget(GtkWidget* widget, GType type)
{
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type))
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = findWidget(child, type))
            return found;
    return nullptr;
}

// A key for the chooser, taken as GTK takes it (`typeInto`), and: Return chooses the path or name
// typed (above); Control-L shows or hides the location field; text typed where no field has the keys
// goes on in the location field, which it opens as a slash typed there does (for other text GTK would
// search the folder shown, which keys typed ahead of the chooser never mean).
bool takeChoosersKey(TypedPath& typed, bool open, Event& key)
{
    if (key.type() != EventType::KeyDown)
        return false;
    char32_t c = key.firstCharacter();
    unsigned flags = key.modifierFlags();
    bool plain = !(flags & (modifier::Command | modifier::Control | modifier::Alternate));
    if (plain && (c == key::Return || c == key::Enter)) {
        if (open ? takeTypedPath(typed) : takeTypedName(typed))
            return true;
        if (typed.waiting)
            return false;
    }
    if (typeInto(typed.dialog, key))
        return true;
    GtkWidget* chooser = findWidget(typed.dialog, GTK_TYPE_FILE_CHOOSER_WIDGET);
    if (!chooser)
        return false;
    if ((flags & modifier::Control) && !(flags & modifier::Command)
        && key.charactersIgnoringModifiers() == "l") {
        g_signal_emit_by_name(chooser, "location-toggle-popup");
        return true;
    }
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(typed.dialog));
    if ((focus && GTK_IS_EDITABLE(focus)) || !typesText(key))
        return false;
    // The location field shown, which GTK may have left for the list of files meanwhile, goes on.
    static const GType entryType = g_type_from_name("GtkFileChooserEntry");
    GtkWidget* field = entryType ? findWidget(chooser, entryType) : nullptr;
    if (field && GTK_IS_ENTRY(field) && gtk_widget_is_visible(field)
        && gtk_entry_grab_focus_without_selecting(GTK_ENTRY(field))) {
        int at = static_cast<int>(g_utf8_strlen(gtk_editable_get_text(GTK_EDITABLE(field)), -1));
        gtk_editable_insert_text(GTK_EDITABLE(field), key.characters().c_str(), -1, &at);
        gtk_editable_set_position(GTK_EDITABLE(field), at);
        return true;
    }
    g_signal_emit_by_name(chooser, "location-popup", key.characters().c_str());
    return true;
}

} // namespace

int runFileChooser(SavePanel& panel)
{
    auto* open = dynamic_cast<OpenPanel*>(&panel);
    GtkFileChooserAction action = !open                           ? GTK_FILE_CHOOSER_ACTION_SAVE
        : open->canChooseDirectories() && !open->canChooseFiles() ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                  : GTK_FILE_CHOOSER_ACTION_OPEN;
    std::string accept = panel.prompt();
    if (accept.empty())
        accept = open ? "_Open" : "_Save";
    // GTK's own dialog rather than a portal's: only it tells where the person went.
    GtkWidget* dialog = gtk_file_chooser_dialog_new(panel.title().c_str(), nullptr, action, "_Cancel",
        GTK_RESPONSE_CANCEL, accept.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
    detail::belongToApplication(dialog);
    g_object_ref_sink(dialog);
    gtk_window_set_modal(GTK_WINDOW(dialog), true);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    auto* files = GTK_FILE_CHOOSER(dialog);
    if (!panel.directory().empty()) {
        GFile* directory = g_file_new_for_path(panel.directory().c_str());
        gtk_file_chooser_set_current_folder(files, directory, nullptr);
        g_object_unref(directory);
    }
    if (!open && !panel.enteredFilename().empty())
        gtk_file_chooser_set_current_name(files, panel.enteredFilename().c_str());
    if (open)
        gtk_file_chooser_set_select_multiple(files, open->allowsMultipleSelection());

    // The types the run shows: the open panel's, or the save panel's required one. Folders show
    // whatever the filter, so documents that are directories show with the files of the types.
    std::vector<std::string> types;
    if (!panel.shown().empty())
        types = panel.shown().back().fileTypes;
    if (!open && !panel.requiredFileType().empty())
        types = {panel.requiredFileType()};
    if (!types.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        std::string name;
        for (const auto& type : types) {
            gtk_file_filter_add_suffix(filter, type.c_str());
            name += (name.empty() ? "*." : ", *.") + type;
        }
        gtk_file_filter_set_name(filter, name.c_str());
        gtk_file_chooser_add_filter(files, filter);
        g_object_unref(filter);
    }

    int response = GTK_RESPONSE_NONE;
    g_signal_connect(dialog, "response",
        G_CALLBACK(+[](GtkDialog*, int answer, gpointer data) { *static_cast<int*>(data) = answer; }),
        &response);
    gtk_window_present(GTK_WINDOW(dialog));
    // Opening a document directory, or saving over one, goes into it: that is choosing it. The
    // folder the chooser is put in is no choice, whatever it is. GTK takes a folder it is given only
    // later, telling the one before meanwhile: a choice is a move to a folder, seen as it happens.
    std::string shown = currentFolder(files);
    std::string placed = panel.directory().empty() ? shown : pathFor(panel.directory());
    TypedPath typed{dialog, types, placed, shown};
    std::string package;
    auto answered = [&] {
        std::string folder = types.empty() ? std::string() : currentFolder(files);
        if (folder != shown) {
            shown = folder;
            if (folder != placed && isDocumentPackage(folder, types))
                package = folder;
        }
        return response != GTK_RESPONSE_NONE || !package.empty() || !typed.chosen.empty();
    };
    // Keys typed ahead of the chooser, a path and Return right after the command that brings it, are
    // its until it has an answer; the keys after are for what comes next. It takes them again after
    // an alert over it, which takes them meanwhile.
    KeysTypedAhead ahead(
        dialog, [&typed, open](Event& key) { return takeChoosersKey(typed, open != nullptr, key); }, answered,
        [&typed] { return !typed.waiting; });
    for (;;) {
        ahead.takeQueued();
        iterateUntil(
            [&] { return answered() || (typed.waiting && (tookFolder(typed) || waitRanOut(typed))); },
            std::numeric_limits<double>::infinity());
        if (typed.waiting && !answered()) {
            // The folder is known, or will not be: the Return that waited for it, and the keys after,
            // go on.
            typed.waitedOut = !tookFolder(typed);
            typed.waiting = false;
            continue;
        }
        typed.waiting = false;
        // A name typed without the extension is saved with it: GTK did not look at that name. A
        // document chosen by its whole name is asked about too.
        if (!open && package.empty() && (response == GTK_RESPONSE_ACCEPT || !typed.chosen.empty())
            && !types.empty()) {
            std::vector<std::string> picked
                = typed.chosen.empty() ? chosenPaths(files) : std::vector<std::string>{typed.chosen};
            std::string document = picked.empty() ? std::string() : picked.front();
            if (!document.empty() && pathExtension(document) != types.front())
                document = appendingPathExtension(document, types.front());
            if (!document.empty() && isDocumentPackage(document, types)) {
                package = document;
                response = GTK_RESPONSE_NONE;
                typed.chosen.clear();
            }
        }
        if (open || package.empty() || personAgreesToReplace(package))
            break;
        // Back to the folder holding the document, its name still there to change.
        placed = pathFor(deletingLastPathComponent(package));
        typed.placed = placed;
        typed.stale = currentFolder(files);
        typed.waitedOut = false;
        // Put in the folder it shows, GTK would read it again, and drop the Return typed meanwhile.
        if (typed.stale != placed) {
            GFile* parent = g_file_new_for_path(placed.c_str());
            gtk_file_chooser_set_current_folder(files, parent, nullptr);
            g_object_unref(parent);
        }
        gtk_file_chooser_set_current_name(files, lastPathComponent(package).c_str());
        package.clear();
    }

    // Before the recent files are noted: the panel has not answered yet.
    ahead.hide();
    std::vector<std::string> picked;
    if (!typed.chosen.empty())
        picked = {typed.chosen};
    else if (response == GTK_RESPONSE_ACCEPT)
        picked = chosenPaths(files);
    std::vector<std::string> chosen = package.empty() ? picked : std::vector<std::string>{package};
    int answer = SavePanel::CancelButton;
    if (!chosen.empty()) {
        if (open)
            open->chooseFilenames(chosen);
        else
            panel.chooseFilename(chosen.front());
        noteRecentDocumentsOnceAnswered(panel, std::move(picked));
        answer = SavePanel::OKButton;
    }
    gtk_window_destroy(GTK_WINDOW(dialog));
    g_object_unref(dialog);
    return answer;
}

} // namespace pf::gtk::detail
