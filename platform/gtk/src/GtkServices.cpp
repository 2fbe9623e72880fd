#include "GtkSupport.h"

#include <cmath>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <limits>
#include <optional>
#include <pf/Alert.h>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Event.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>
#include <pf/PageLayout.h>
#include <pf/Pasteboard.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>
#include <pf/RunLoop.h>
#include <pf/SavePanel.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace pf::gtk {

namespace {

constexpr double Forever = std::numeric_limits<double>::infinity();

// How long a read of another application's clipboard may take before it counts as failed.
constexpr double ClipboardReadSeconds = 5;

// The clipboard's formats for each pasteboard type that leaves the application, the preferred first.
struct TypeFormats {
    std::string_view type;
    std::vector<const char*> mimeTypes;
};

const std::vector<TypeFormats>& typeFormats()
{
    // The richest first, as pasteboards offer them.
    static const std::vector<TypeFormats> formats{
        {RTFPboardType, {"text/rtf", "application/rtf"}},
        {StringPboardType, {"text/plain;charset=utf-8", "text/plain"}},
        {TIFFPboardType, {"image/tiff", "image/png"}},
        {FilenamesPboardType, {"text/uri-list"}},
    };
    return formats;
}

const TypeFormats* formatsOf(std::string_view type)
{
    for (const auto& entry : typeFormats()) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

// File names travel as tab-separated paths on pasteboards and as a list of URIs on the clipboard.
std::string uriList(std::string_view paths)
{
    std::string list;
    std::size_t from = 0;
    while (from <= paths.size()) {
        std::size_t tab = paths.find('\t', from);
        std::string path(
            paths.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (!path.empty()) {
            if (char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr)) {
                list += uri;
                list += "\r\n";
                g_free(uri);
            }
        }
        if (tab == std::string_view::npos)
            break;
        from = tab + 1;
    }
    return list;
}

std::string pathsOfUriList(const std::string& list)
{
    std::string paths;
    char** uris = g_uri_list_extract_uris(list.c_str());
    for (char** uri = uris; uri && *uri; ++uri) {
        char* path = g_filename_from_uri(*uri, nullptr, nullptr);
        if (!path)
            continue;
        if (!paths.empty())
            paths += '\t';
        paths += path;
        g_free(path);
    }
    g_strfreev(uris);
    return paths;
}

std::optional<std::string> convertImage(std::string_view bytes, bool toPNG)
{
    auto pictures = BitmapImageRep::fromData(*Data::withString(std::string(bytes)));
    if (pictures.empty())
        return std::nullopt;
    Ref<Data> data
        = toPNG ? pictures.front()->PNGRepresentation() : BitmapImageRep::TIFFRepresentation(pictures);
    if (!data)
        return std::nullopt;
    return std::string(data->view());
}

// Drags within the application carry this too, whatever their types, so that a drag the display
// took over can still drop on the application's own windows.
constexpr const char* LocalDragMimeType = "application/x-pf-drag";

// The bytes of a pasteboard in a format of the desktop.
std::optional<std::string> exportBytes(Pasteboard& pasteboard, std::string_view mimeType)
{
    if (mimeType == LocalDragMimeType)
        return std::string();
    for (const auto& entry : typeFormats()) {
        for (const char* offered : entry.mimeTypes) {
            if (mimeType != offered)
                continue;
            Ref<Data> data = pasteboard.dataForType(entry.type);
            if (!data)
                return std::nullopt;
            if (entry.type == FilenamesPboardType)
                return uriList(data->view());
            if (mimeType == std::string_view("image/png"))
                return convertImage(data->view(), true);
            return std::string(data->view());
        }
    }
    return std::nullopt;
}

} // namespace

} // namespace pf::gtk

// What the application puts on the clipboard: the general pasteboard's types, whose data is read
// from the pasteboard when another application asks.
struct PfPasteboardContent {
    GdkContentProvider parent;
    GdkContentFormats* formats;
    pf::Pasteboard* pasteboard;
};

struct PfPasteboardContentClass {
    GdkContentProviderClass parent;
};

G_DEFINE_TYPE(PfPasteboardContent, pf_pasteboard_content, GDK_TYPE_CONTENT_PROVIDER)

static void pf_pasteboard_content_init(PfPasteboardContent* self)
{
    self->formats = nullptr;
    self->pasteboard = nullptr;
}

static void pf_pasteboard_content_finalize(GObject* object)
{
    auto* self = reinterpret_cast<PfPasteboardContent*>(object);
    if (self->formats)
        gdk_content_formats_unref(self->formats);
    if (self->pasteboard)
        self->pasteboard->release();
    G_OBJECT_CLASS(pf_pasteboard_content_parent_class)->finalize(object);
}

static GdkContentFormats* pf_pasteboard_content_ref_formats(GdkContentProvider* provider)
{
    return gdk_content_formats_ref(reinterpret_cast<PfPasteboardContent*>(provider)->formats);
}

static void pf_pasteboard_content_written(GObject* stream, GAsyncResult* result, gpointer data)
{
    GTask* task = G_TASK(data);
    GError* error = nullptr;
    if (g_output_stream_write_all_finish(G_OUTPUT_STREAM(stream), result, nullptr, &error))
        g_task_return_boolean(task, true);
    else
        g_task_return_error(task, error);
    g_object_unref(task);
}

static void pf_pasteboard_content_write_mime_type_async(GdkContentProvider* provider, const char* mimeType,
    GOutputStream* stream, int priority, GCancellable* cancellable, GAsyncReadyCallback callback,
    gpointer data)
{
    GTask* task = g_task_new(provider, cancellable, callback, data);
    auto* self = reinterpret_cast<PfPasteboardContent*>(provider);
    std::optional<std::string> bytes = pf::gtk::exportBytes(*self->pasteboard, mimeType);
    if (!bytes) {
        g_task_return_new_error(
            task, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "The pasteboard holds no data of type %s", mimeType);
        g_object_unref(task);
        return;
    }
    GBytes* kept = g_bytes_new(bytes->data(), bytes->size());
    g_task_set_task_data(task, kept, reinterpret_cast<GDestroyNotify>(g_bytes_unref));
    gsize size = 0;
    gconstpointer start = g_bytes_get_data(kept, &size);
    g_output_stream_write_all_async(
        stream, start, size, priority, cancellable, pf_pasteboard_content_written, task);
}

static gboolean pf_pasteboard_content_write_mime_type_finish(
    GdkContentProvider*, GAsyncResult* result, GError** error)
{
    return g_task_propagate_boolean(G_TASK(result), error);
}

static void pf_pasteboard_content_class_init(PfPasteboardContentClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = pf_pasteboard_content_finalize;
    auto* provider = GDK_CONTENT_PROVIDER_CLASS(klass);
    provider->ref_formats = pf_pasteboard_content_ref_formats;
    provider->write_mime_type_async = pf_pasteboard_content_write_mime_type_async;
    provider->write_mime_type_finish = pf_pasteboard_content_write_mime_type_finish;
}

namespace pf::gtk {

namespace {

// Content offering the pasteboard's types that map to formats, and the local drag format when asked.
GdkContentProvider* pasteboardContent(Pasteboard& pasteboard, bool local)
{
    GdkContentFormatsBuilder* builder = gdk_content_formats_builder_new();
    for (const auto& type : pasteboard.types()) {
        if (const TypeFormats* formats = formatsOf(type)) {
            for (const char* mimeType : formats->mimeTypes)
                gdk_content_formats_builder_add_mime_type(builder, mimeType);
        }
    }
    if (local)
        gdk_content_formats_builder_add_mime_type(builder, LocalDragMimeType);
    auto* content
        = static_cast<PfPasteboardContent*>(g_object_new(pf_pasteboard_content_get_type(), nullptr));
    content->formats = gdk_content_formats_builder_free_to_formats(builder);
    pasteboard.retain();
    content->pasteboard = &pasteboard;
    return GDK_CONTENT_PROVIDER(content);
}

struct Pending {
    bool done{false};
    GAsyncResult* result{nullptr};
};

void finished(GObject*, GAsyncResult* result, gpointer data)
{
    auto& pending = *static_cast<Pending*>(data);
    pending.result = G_ASYNC_RESULT(g_object_ref(result));
    pending.done = true;
}

// All of a stream another application writes, converted to the pasteboard type's form; takes the
// stream.
std::optional<std::string> readAll(GInputStream* input, const std::string& mimeType, std::string_view type)
{
    GOutputStream* output = g_memory_output_stream_new_resizable();
    Pending copied;
    g_output_stream_splice_async(output, input,
        static_cast<GOutputStreamSpliceFlags>(
            G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE | G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
        G_PRIORITY_DEFAULT, nullptr, finished, &copied);
    bool done = detail::iterateUntil([&] { return copied.done; }, ClipboardReadSeconds);
    GError* error = nullptr;
    std::optional<std::string> bytes;
    if (done && g_output_stream_splice_finish(output, copied.result, &error) >= 0) {
        auto* memory = G_MEMORY_OUTPUT_STREAM(output);
        bytes = std::string(static_cast<const char*>(g_memory_output_stream_get_data(memory)),
            g_memory_output_stream_get_data_size(memory));
    } else {
        pf::log("Cannot read the %s of another application: %s", mimeType.c_str(),
            error ? error->message : "it took too long");
        g_clear_error(&error);
    }
    if (copied.result)
        g_object_unref(copied.result);
    g_object_unref(output);
    g_object_unref(input);
    if (bytes && type == TIFFPboardType && mimeType == "image/png")
        bytes = convertImage(*bytes, false);
    if (bytes && type == FilenamesPboardType)
        bytes = pathsOfUriList(*bytes);
    return bytes;
}

// The formats of the type that the offered formats hold, preferred first, null-terminated.
std::vector<const char*> wantedFormats(GdkContentFormats* offered, std::string_view type)
{
    std::vector<const char*> wanted;
    if (const TypeFormats* formats = formatsOf(type)) {
        for (const char* mimeType : formats->mimeTypes) {
            if (gdk_content_formats_contain_mime_type(offered, mimeType))
                wanted.push_back(mimeType);
        }
    }
    if (!wanted.empty())
        wanted.push_back(nullptr);
    return wanted;
}

// Reads what another application put on the clipboard, type by type, when the pasteboard is read.
class ClipboardReader final : public Object, public PasteboardOwner {
public:
    explicit ClipboardReader(GdkClipboard* clipboard)
        : m_clipboard(clipboard)
    {
    }

    void pasteboardProvideDataForType(Pasteboard& pasteboard, std::string_view type) override
    {
        std::optional<std::string> bytes = type == StringPboardType ? readText() : readBytes(type);
        if (bytes)
            pasteboard.setData(*bytes, type);
    }

private:
    std::optional<std::string> readText()
    {
        Pending pending;
        gdk_clipboard_read_text_async(m_clipboard, nullptr, finished, &pending);
        detail::iterateUntil([&] { return pending.done; }, Forever);
        GError* error = nullptr;
        char* text = gdk_clipboard_read_text_finish(m_clipboard, pending.result, &error);
        g_object_unref(pending.result);
        if (!text) {
            pf::log("Cannot read text from the clipboard: %s", error ? error->message : "no text");
            g_clear_error(&error);
            return std::nullopt;
        }
        std::string bytes(text);
        g_free(text);
        return bytes;
    }

    std::optional<std::string> readBytes(std::string_view type)
    {
        std::vector<const char*> wanted = wantedFormats(gdk_clipboard_get_formats(m_clipboard), type);
        if (wanted.empty())
            return std::nullopt;
        Pending opened;
        gdk_clipboard_read_async(m_clipboard, wanted.data(), G_PRIORITY_DEFAULT, nullptr, finished, &opened);
        detail::iterateUntil([&] { return opened.done; }, Forever);
        GError* error = nullptr;
        const char* mimeType = nullptr;
        GInputStream* input = gdk_clipboard_read_finish(m_clipboard, opened.result, &mimeType, &error);
        g_object_unref(opened.result);
        if (!input) {
            pf::log("Cannot read the clipboard: %s", error ? error->message : "no data");
            g_clear_error(&error);
            return std::nullopt;
        }
        return readAll(input, mimeType ? mimeType : "", type);
    }

    GdkClipboard* m_clipboard;
};

// Reads what another application drags, type by type, when the drag pasteboard is read.
class DropReader final : public Object, public PasteboardOwner {
public:
    explicit DropReader(GdkDrop* drop)
        : m_drop(GDK_DROP(g_object_ref(drop)))
    {
    }
    ~DropReader() override { g_object_unref(m_drop); }

    void pasteboardProvideDataForType(Pasteboard& pasteboard, std::string_view type) override
    {
        std::vector<const char*> wanted = wantedFormats(gdk_drop_get_formats(m_drop), type);
        if (wanted.empty())
            return;
        Pending opened;
        gdk_drop_read_async(m_drop, wanted.data(), G_PRIORITY_DEFAULT, nullptr, finished, &opened);
        detail::iterateUntil([&] { return opened.done; }, ClipboardReadSeconds);
        if (!opened.done)
            return;
        GError* error = nullptr;
        const char* mimeType = nullptr;
        GInputStream* input = gdk_drop_read_finish(m_drop, opened.result, &mimeType, &error);
        g_object_unref(opened.result);
        if (!input) {
            pf::log("Cannot read what is dropped: %s", error ? error->message : "no data");
            g_clear_error(&error);
            return;
        }
        if (std::optional<std::string> bytes = readAll(input, mimeType ? mimeType : "", type))
            pasteboard.setData(*bytes, type);
    }

private:
    GdkDrop* m_drop;
};

class DesktopClipboard final : public Clipboard {
public:
    explicit DesktopClipboard(GdkClipboard* clipboard)
        : m_clipboard(clipboard)
        , m_reader(make<ClipboardReader>(clipboard))
    {
        g_signal_connect(clipboard, "changed", G_CALLBACK(onChanged), this);
    }

    void pasteboardDidDeclare(Pasteboard& pasteboard) override
    {
        // Even with no type others can read, the application owns the clipboard now: its own reads
        // see the pasteboard as declared.
        GdkContentProvider* content = pasteboardContent(pasteboard, false);
        gdk_clipboard_set_content(m_clipboard, content);
        g_object_unref(content);
        m_seen = m_changes;
    }

    void pasteboardWillRead(Pasteboard& pasteboard) override
    {
        // Ownership changes arrive as events: take the ones waiting, unless GTK is dispatching now.
        if (g_main_depth() == 0) {
            for (int round = 0; round < 64 && g_main_context_iteration(nullptr, false); ++round) { }
        }
        if (gdk_clipboard_is_local(m_clipboard) || m_seen == m_changes)
            return;
        m_seen = m_changes;
        pasteboard.declareTypes(
            detail::pasteboardTypes(gdk_clipboard_get_formats(m_clipboard)), m_reader.get());
    }

private:
    static void onChanged(GdkClipboard*, gpointer data) { ++static_cast<DesktopClipboard*>(data)->m_changes; }

    GdkClipboard* m_clipboard;
    Ref<ClipboardReader> m_reader;
    // Changes of the clipboard counted, and the last one the pasteboard took in.
    unsigned m_changes{1};
    unsigned m_seen{0};
};

// Alerts

int runAlert(const AlertShown& shown)
{
    // The window the alert interrupts (a file chooser asking before a replace) has the keys back
    // once the alert is answered: without a window manager nothing else would give them.
    GtkWindow* interrupted = detail::activeWindow();
    GtkWidget* dialog = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(dialog), shown.title.c_str());
    gtk_window_set_modal(GTK_WINDOW(dialog), true);
    gtk_window_set_resizable(GTK_WINDOW(dialog), false);
    detail::belongToApplication(dialog);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    gtk_widget_set_margin_top(box, 16);
    gtk_widget_set_margin_bottom(box, 16);
    gtk_widget_set_margin_start(box, 16);
    gtk_widget_set_margin_end(box, 16);
    GtkWidget* title = gtk_label_new(shown.title.c_str());
    gtk_widget_add_css_class(title, "title-3");
    gtk_label_set_xalign(GTK_LABEL(title), 0);
    gtk_box_append(GTK_BOX(box), title);
    GtkWidget* message = gtk_label_new(shown.message.c_str());
    gtk_label_set_wrap(GTK_LABEL(message), true);
    gtk_label_set_max_width_chars(GTK_LABEL(message), 60);
    gtk_label_set_xalign(GTK_LABEL(message), 0);
    gtk_box_append(GTK_BOX(box), message);
    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_widget_set_halign(buttons, GTK_ALIGN_END);
    gtk_box_append(GTK_BOX(box), buttons);
    gtk_window_set_child(GTK_WINDOW(dialog), box);

    struct State {
        int answer{AlertErrorReturn};
        bool done{false};
    } state;
    // Left to right: other, alternate, default; the default one answers Return.
    const std::pair<const std::string*, int> order[] = {{&shown.otherButton, AlertOtherReturn},
        {&shown.alternateButton, AlertAlternateReturn}, {&shown.defaultButton, AlertDefaultReturn}};
    for (const auto& [label, answer] : order) {
        if (label->empty())
            continue;
        GtkWidget* button = gtk_button_new_with_label(label->c_str());
        g_object_set_data(G_OBJECT(button), "pf-answer", GINT_TO_POINTER(answer));
        g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton* pressed, gpointer data) {
            auto& state = *static_cast<State*>(data);
            state.answer = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(pressed), "pf-answer"));
            state.done = true;
        }),
            &state);
        gtk_box_append(GTK_BOX(buttons), button);
        if (answer == AlertDefaultReturn) {
            gtk_widget_add_css_class(button, "suggested-action");
            gtk_window_set_default_widget(GTK_WINDOW(dialog), button);
            gtk_window_set_focus(GTK_WINDOW(dialog), button);
        }
    }
    g_signal_connect(dialog, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer data) -> gboolean {
        static_cast<State*>(data)->done = true;
        return true;
    }),
        &state);
    // Escape closes the alert unanswered.
    detail::closeOnEscape(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    // Keys typed ahead of the alert, before it holds the keys, are its, as GTK would take them, until
    // it is answered: those queued for the application's windows and those that reach them while it
    // shows. The keys after are for what comes next.
    detail::KeysTypedAhead ahead(
        dialog, [dialog](Event& key) { return detail::typeInto(dialog, key); }, [&] { return state.done; });
    ahead.takeQueued();
    detail::iterateUntil([&] { return state.done; }, Forever);
    ahead.hide();
    gtk_window_destroy(GTK_WINDOW(dialog));
    if (interrupted) {
        if (gtk_widget_get_visible(GTK_WIDGET(interrupted)))
            gtk_window_present(interrupted);
        g_object_unref(interrupted);
    }
    return state.answer;
}

// The desktop's standard paper of the size (upright, in points), so that the dialog shows its name;
// where several are that size, the one the page layout names. Null when none is.
GtkPaperSize* standardPaper(Size paper, const std::string& name)
{
    // The standard sizes are in millimetres or inches: within a point is the same paper.
    constexpr double Tolerance = 1;
    GList* papers = gtk_paper_size_get_paper_sizes(false);
    GtkPaperSize* found = nullptr;
    for (GList* each = papers; each; each = each->next) {
        auto* size = static_cast<GtkPaperSize*>(each->data);
        if (std::abs(gtk_paper_size_get_width(size, GTK_UNIT_POINTS) - paper.width) > Tolerance
            || std::abs(gtk_paper_size_get_height(size, GTK_UNIT_POINTS) - paper.height) > Tolerance)
            continue;
        const char* ppd = gtk_paper_size_get_ppd_name(size);
        bool named = g_ascii_strcasecmp(gtk_paper_size_get_display_name(size), name.c_str()) == 0
            || (ppd && g_ascii_strcasecmp(ppd, name.c_str()) == 0);
        if (!found || named)
            found = size;
        if (named)
            break;
    }
    GtkPaperSize* copy = found ? gtk_paper_size_copy(found) : nullptr;
    g_list_free_full(papers, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
    return copy;
}

// Printing: GTK's print dialog chooses the printer and the paper before pf draws the pages; the
// printer then takes pf's document as it is. A print to a file is drawn in the format the file is
// named for, PDF or PostScript, both of which the dialog offers.
class DesktopPrinter final : public Printer {
public:
    ~DesktopPrinter() override { forget(); }

    bool willPrint(PrintOperation& operation) override
    {
        // Held: the dialog may destroy itself when it closes.
        GtkWidget* dialog = GTK_WIDGET(g_object_ref(gtk_print_unix_dialog_new("Print", nullptr)));
        detail::belongToApplication(dialog);
        auto* chooser = GTK_PRINT_UNIX_DIALOG(dialog);
        gtk_print_unix_dialog_set_manual_capabilities(chooser,
            static_cast<GtkPrintCapabilities>(
                GTK_PRINT_CAPABILITY_GENERATE_PDF | GTK_PRINT_CAPABILITY_GENERATE_PS));
        // The page setup goes first: embedding it fills the dialog's paper list and picks the paper
        // of the page setup the dialog has then.
        GtkPageSetup* setup = detail::pageSetupFor(operation.printInfo());
        gtk_print_unix_dialog_set_page_setup(chooser, setup);
        g_object_unref(setup);
        gtk_print_unix_dialog_set_embed_page_setup(chooser, true);
        // A print to a file is first offered in the job's own format.
        GtkPrintSettings* settings
            = m_settings ? gtk_print_settings_copy(m_settings) : gtk_print_settings_new();
        if (!m_settings)
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT,
                operation.format() == DocumentFormat::PDF ? "pdf" : "ps");
        gtk_print_unix_dialog_set_settings(chooser, settings);
        g_object_unref(settings);

        int response = GTK_RESPONSE_NONE;
        g_signal_connect(dialog, "response",
            G_CALLBACK(+[](GtkDialog*, int answer, gpointer data) { *static_cast<int*>(data) = answer; }),
            &response);
        gtk_window_present(GTK_WINDOW(dialog));
        // Keys typed ahead of the dialog are its until it is answered, as they are an alert's.
        detail::KeysTypedAhead ahead(
            dialog, [dialog](Event& key) { return detail::typeInto(dialog, key); },
            [&] { return response != GTK_RESPONSE_NONE; });
        ahead.takeQueued();
        detail::iterateUntil([&] { return response != GTK_RESPONSE_NONE; }, Forever);
        bool accepted = response == GTK_RESPONSE_OK && gtk_print_unix_dialog_get_selected_printer(chooser);
        if (accepted) {
            forget();
            m_printer = GTK_PRINTER(g_object_ref(gtk_print_unix_dialog_get_selected_printer(chooser)));
            m_settings = gtk_print_unix_dialog_get_settings(chooser);
            m_setup = GTK_PAGE_SETUP(g_object_ref(gtk_print_unix_dialog_get_page_setup(chooser)));
            detail::takePrintDialogAnswer(operation, m_printer, m_settings, m_setup);
        }
        ahead.hide();
        gtk_window_destroy(GTK_WINDOW(dialog));
        g_object_unref(dialog);
        return accepted;
    }

    void didPrint(PrintOperation& operation) override
    {
        Data* document = operation.data();
        if (!m_printer || !document)
            return;
        GError* error = nullptr;
        char* path = nullptr;
        int file = g_file_open_tmp("pf-print-XXXXXX", &path, &error);
        if (file < 0) {
            pf::log("Cannot print: %s", error->message);
            g_clear_error(&error);
            return;
        }
        std::string_view bytes = document->view();
        bool written = write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        close(file);
        GtkPrintJob* job = gtk_print_job_new("pf document", m_printer, m_settings, m_setup);
        struct Sent {
            bool done{false};
            std::string error;
        } sent;
        if (!written || !gtk_print_job_set_source_file(job, path, &error)) {
            pf::log("Cannot print: %s", error ? error->message : "the document could not be written");
            g_clear_error(&error);
        } else {
            gtk_print_job_send(
                job,
                +[](GtkPrintJob*, gpointer data, const GError* failure) {
                    auto& sent = *static_cast<Sent*>(data);
                    if (failure)
                        sent.error = failure->message;
                    sent.done = true;
                },
                &sent, nullptr);
            detail::iterateUntil([&] { return sent.done; }, Forever);
            if (!sent.error.empty())
                pf::log("Cannot print: %s", sent.error.c_str());
        }
        g_object_unref(job);
        unlink(path);
        g_free(path);
    }

private:
    void forget()
    {
        g_clear_object(&m_printer);
        g_clear_object(&m_settings);
        g_clear_object(&m_setup);
    }

    // The last choice, which the next dialog starts from.
    GtkPrinter* m_printer{nullptr};
    GtkPrintSettings* m_settings{nullptr};
    GtkPageSetup* m_setup{nullptr};
};

} // namespace

namespace detail {

GtkPageSetup* pageSetupFor(const PrintInfo& info)
{
    GtkPageSetup* setup = gtk_page_setup_new();
    Size paper = info.paperSize();
    bool landscape = info.orientation() == PaperOrientation::Landscape;
    double width = landscape ? paper.height : paper.width;
    double height = landscape ? paper.width : paper.height;
    GtkPaperSize* size
        = standardPaper({static_cast<float>(width), static_cast<float>(height)}, info.paperName());
    if (!size) {
        std::string name = info.paperName().empty() ? "pf" : info.paperName();
        size = gtk_paper_size_new_custom(name.c_str(), name.c_str(), width, height, GTK_UNIT_POINTS);
    }
    gtk_page_setup_set_paper_size(setup, size);
    gtk_paper_size_free(size);
    gtk_page_setup_set_orientation(
        setup, landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    return setup;
}

void takePrintDialogAnswer(
    PrintOperation& operation, GtkPrinter* printer, GtkPrintSettings* settings, GtkPageSetup* setup)
{
    // The paper as chosen, turned as chosen: a paper of the page layout's by its size in points.
    operation.printInfo().setPaperSize(
        {static_cast<float>(gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS)),
            static_cast<float>(gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS))});
    const char* uri = settings ? gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI) : nullptr;
    if (!printer || !gtk_printer_is_virtual(printer) || !uri)
        return;
    // The file's name says the format; a name that says none takes the one chosen.
    std::string name = uri;
    auto endsWith = [&](std::string_view extension) {
        return name.size() > extension.size()
            && g_ascii_strcasecmp(name.c_str() + name.size() - extension.size(), extension.data()) == 0;
    };
    const char* chosen = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
    bool pdf = endsWith(".pdf") || (!endsWith(".ps") && chosen && g_ascii_strcasecmp(chosen, "pdf") == 0);
    operation.setFormat(pdf ? DocumentFormat::PDF : DocumentFormat::PostScript);
}

void closeOnEscape(GtkWidget* window)
{
    GtkEventController* keys = gtk_shortcut_controller_new();
    gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(keys),
        gtk_shortcut_new(gtk_shortcut_trigger_parse_string("Escape"), gtk_named_action_new("window.close")));
    gtk_widget_add_controller(window, keys);
}

GdkContentFormats* dropFormats()
{
    GdkContentFormatsBuilder* builder = gdk_content_formats_builder_new();
    for (const auto& entry : typeFormats()) {
        for (const char* mimeType : entry.mimeTypes)
            gdk_content_formats_builder_add_mime_type(builder, mimeType);
    }
    gdk_content_formats_builder_add_mime_type(builder, LocalDragMimeType);
    return gdk_content_formats_builder_free_to_formats(builder);
}

std::vector<std::string> pasteboardTypes(GdkContentFormats* offered)
{
    std::vector<std::string> types;
    for (const auto& entry : typeFormats()) {
        bool any
            = entry.type == StringPboardType && gdk_content_formats_contain_gtype(offered, G_TYPE_STRING);
        for (const char* mimeType : entry.mimeTypes)
            any = any || gdk_content_formats_contain_mime_type(offered, mimeType);
        if (any)
            types.emplace_back(entry.type);
    }
    return types;
}

GdkContentProvider* dragContent(Pasteboard& pasteboard)
{
    return pasteboardContent(pasteboard, true);
}

Ref<Object> dropReader(GdkDrop* drop)
{
    return make<DropReader>(drop);
}

void installPrinter()
{
    static DesktopPrinter* printer = new DesktopPrinter;
    PrintOperation::setPrinter(printer);
}

void installClipboard()
{
    // Kept for the life of the process, as the display is.
    static DesktopClipboard* clipboard
        = new DesktopClipboard(gdk_display_get_clipboard(gdk_display_get_default()));
    Pasteboard::setClipboard(clipboard);
}

void installPanels()
{
    setAlertScript(runAlert);
    SavePanel::setUserScript(runFileChooser);
    // The page layout panel is pf's own: GTK's page setup has no room for an accessory. Closing it
    // cancels it, so Escape cancels it as it cancels the alerts and the file chooser.
    PageLayout::setUserScript([](PageLayout& panel) {
        closeOnEscape(panel);
        return panel.runForPerson();
    });
}

} // namespace detail

} // namespace pf::gtk
