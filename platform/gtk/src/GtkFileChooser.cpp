#include "GtkSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtk/gtk.h>
#include <limits>
#include <pf/Alert.h>
#include <pf/OpenPanel.h>
#include <pf/Path.h>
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

// A whole path typed into the open panel's location field and Return: GTK looks the path up only once
// it has read the folder the path names, and loses a Return typed before then. The path typed is the
// choice, as soon as Return comes.
struct TypedPath {
    GtkWidget* dialog;
    std::vector<std::string> types;
    std::string chosen{};
};

gboolean onReturnAfterAPath(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data)
{
    if ((keyval != GDK_KEY_Return && keyval != GDK_KEY_KP_Enter && keyval != GDK_KEY_ISO_Enter)
        || (state & gtk_accelerator_get_default_mod_mask()))
        return false;
    auto& typed = *static_cast<TypedPath*>(data);
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(typed.dialog));
    if (!focus || !GTK_IS_EDITABLE(focus))
        return false;
    // A name the chooser completes in the folder it shows stays the chooser's.
    std::string path = gtk_editable_get_text(GTK_EDITABLE(focus));
    std::error_code error;
    if (!path.starts_with('/') || !std::filesystem::exists(path, error))
        return false;
    if (std::filesystem::is_directory(path, error) && !isDocumentPackage(path, typed.types)) {
        GFile* folder = g_file_new_for_path(path.c_str());
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(typed.dialog), folder, nullptr);
        g_object_unref(folder);
        gtk_editable_set_text(GTK_EDITABLE(focus), "");
        return true;
    }
    typed.chosen = pathFor(path);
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
    TypedPath typed{dialog, types};
    if (open) {
        GtkEventController* keys = gtk_event_controller_key_new();
        gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
        g_signal_connect(keys, "key-pressed", G_CALLBACK(onReturnAfterAPath), &typed);
        gtk_widget_add_controller(dialog, keys);
    }
    gtk_window_present(GTK_WINDOW(dialog));
    // Opening a document directory, or saving over one, goes into it: that is choosing it. The
    // folder the chooser is put in is no choice, whatever it is. GTK takes a folder it is given only
    // later, telling the one before meanwhile: a choice is a move to a folder, seen as it happens.
    std::string shown = currentFolder(files);
    std::string placed = panel.directory().empty() ? shown : pathFor(panel.directory());
    std::string package;
    for (;;) {
        iterateUntil(
            [&] {
                std::string folder = types.empty() ? std::string() : currentFolder(files);
                if (folder != shown) {
                    shown = folder;
                    if (folder != placed && isDocumentPackage(folder, types))
                        package = folder;
                }
                return response != GTK_RESPONSE_NONE || !package.empty() || !typed.chosen.empty();
            },
            std::numeric_limits<double>::infinity());
        // A name typed without the extension is saved with it: GTK did not look at that name.
        if (!open && package.empty() && response == GTK_RESPONSE_ACCEPT && !types.empty()) {
            std::vector<std::string> picked = chosenPaths(files);
            if (!picked.empty() && pathExtension(picked.front()) != types.front()
                && isDocumentPackage(appendingPathExtension(picked.front(), types.front()), types)) {
                package = appendingPathExtension(picked.front(), types.front());
                response = GTK_RESPONSE_NONE;
            }
        }
        if (open || package.empty() || personAgreesToReplace(package))
            break;
        // Back to the folder holding the document, its name still there to change.
        placed = pathFor(deletingLastPathComponent(package));
        GFile* parent = g_file_new_for_path(placed.c_str());
        gtk_file_chooser_set_current_folder(files, parent, nullptr);
        g_object_unref(parent);
        gtk_file_chooser_set_current_name(files, lastPathComponent(package).c_str());
        package.clear();
    }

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
