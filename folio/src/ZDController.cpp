/*
 * Opens, creates, reverts and closes the application's documents, and handles them at launch and
 * quit. Document classes register the extensions they read; openFile picks a class by extension,
 * converting a foreign file first, and hands the result to adopt, which lists the document and
 * watches for its close. documentClosed undoes that and deletes what a temporary document was
 * opened from. The menu commands and application requests mostly wrap openFile and turn its
 * exceptions into alerts, reports or a false answer. Preferences and the list of documents to
 * reopen are kept in the user defaults.
 */
#include "FolioSupport.h"

#include <ZeltBase/PathUtilities.h>
#include <ZeltBase/ZGFileOperator.h>
#include <ZeltFolio/ZDController.h>
#include <ZeltPanels/ZIPanelOwner.h>
#include <pf/Alert.h>
#include <pf/Application.h>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/NotificationCenter.h>
#include <pf/OpenPanel.h>
#include <pf/Pasteboard.h>
#include <pf/Path.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>

namespace {

constexpr std::string_view KeyNewDocuments = "NewDocuments";
constexpr std::string_view KeyTemplateFile = "TemplateFile";
constexpr std::string_view KeyNewOnLaunch = "NewOnLaunch";
// RememberOpenDocs is the yes or no setting, while RememberedDocs holds the recorded paths.
constexpr std::string_view KeyRememberOpenDocs = "RememberOpenDocs";
constexpr std::string_view KeyRememberedDocs = "RememberedDocs";
constexpr std::string_view CannotOpenType = "Cannot open documents of type \"%@.\"";
constexpr std::string_view OpenFailedMessage = "Failed to open \"%@\" because:\n%@";
constexpr std::string_view NewFailedMessage = "Failed to create a new document because:\n%@";
// The same text the document's close prompt shows.
constexpr std::string_view HasChangesMessage = "%@ has changes. Save them?";

// Whether a save failure was shown since the count of alerts was taken.
bool showedSaveFailed(std::size_t alertsBefore)
{
    const std::vector<pf::AlertShown>& shown = pf::shownAlerts();
    // Only alerts added since the count are looked at: with 3 before and 5 now, those at positions
    // 3 and 4. The min keeps the start within the list should it have become shorter. Titles are
    // compared in their localized form.
    return std::any_of(shown.begin() + std::ptrdiff_t(std::min(alertsBefore, shown.size())), shown.end(),
        [](const pf::AlertShown& alert) { return alert.title == folio::localized(folio::SaveFailedTitle); });
}

// The message formats use %@, which takes an object, so text is wrapped before it is formatted.
pf::Ref<pf::String> asString(std::string text)
{
    return pf::String::make(std::move(text));
}

std::string localizedFormat(std::string_view format, const std::string& a)
{
    return pf::format(folio::localized(format), asString(a).get());
}

std::string localizedFormat(std::string_view format, const std::string& a, const std::string& b)
{
    return pf::format(folio::localized(format), asString(a).get(), asString(b).get());
}

// Being noreturn, it lets callers use the class description after their null test without a
// further branch.
[[noreturn]] void raiseNonconforming()
{
    pf::raise(ZDNonconformingDocumentClassException,
        "Attempt to register document class that doesn't implement ZDDocumentProtocol");
}

} // namespace

pf::Ref<ZDController> ZDController::make()
{
    return pf::make<ZDController>();
}

ZDController* ZDController::instance()
{
    // Null when the running controller is not a ZDController.
    return dynamic_cast<ZDController*>(ZGController::instance());
}

ZDController::ZDController()
{
    // Covers a controller made without classObject having run. Registering the same fallback
    // values twice changes nothing.
    initialize();
}

void ZDController::didInit()
{
    ZGController::didInit();
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    // finishLaunch and willTerminate are reached through these notifications, so the base class
    // must post them for either to run.
    center.addObserver(*this, &ZDController::finishLaunch, ZGControllerDidFinishLaunchingNotification);
    center.addObserver(*this, &ZDController::willTerminate, ZGControllerWillTerminateNotification);
}

// Documents may outlive the controller, and their centres must not go on calling an observer that
// is gone.
ZDController::~ZDController()
{
    for (const pf::Ref<ZDDocument>& document : m_documents)
        document->notificationCenter().removeObserver(*this);
}

// Built once, on first use. The factory makes instances through make(), and the selectors are the
// names by which the menu commands reach their methods.
pf::Class& ZDController::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define(
            "ZDController", &ZGController::classObject(), [] { return pf::Ref<pf::Object>(make()); });
        c.addMethod("open:", &ZDController::open);
        c.addMethod("new:", &ZDController::newDocument);
        c.addMethod("newFromTemplate:", &ZDController::newFromTemplate);
        c.addMethod("saveAll:", &ZDController::saveAll);
        initialize();
        return c;
    }();
    return defined;
}

// Fallbacks for settings the user has not touched: no template for new documents, an empty
// template path, a new document at launch, and no reopening of earlier ones.
void ZDController::initialize()
{
    pf::UserDefaults::standard().registerDefaults(*pf::Dictionary::make({
        {std::string(KeyNewDocuments), asString("NO")},
        {std::string(KeyTemplateFile), asString("")},
        {std::string(KeyNewOnLaunch), asString("YES")},
        {std::string(KeyRememberOpenDocs), asString("NO")},
    }));
}

bool ZDController::isCreateUsingTemplate()
{
    // Despite its name, the NewDocuments default holds a yes or no: whether a new document starts
    // from the template.
    return pf::UserDefaults::standard().boolForKey(KeyNewDocuments);
}

void ZDController::setCreateUsingTemplate(bool flag)
{
    pf::UserDefaults::standard().setBool(flag, KeyNewDocuments);
}

std::string ZDController::templatePath()
{
    pf::Ref<pf::String> path = pf::UserDefaults::standard().stringForKey(KeyTemplateFile);
    return path ? path->str() : std::string();
}

void ZDController::setTemplatePath(const std::string& path)
{
    pf::UserDefaults::standard().setObject(asString(path), KeyTemplateFile);
}

bool ZDController::createDocumentOnLaunch()
{
    return pf::UserDefaults::standard().boolForKey(KeyNewOnLaunch);
}

void ZDController::setCreateDocumentOnLaunch(bool flag)
{
    pf::UserDefaults::standard().setBool(flag, KeyNewOnLaunch);
}

bool ZDController::rememberOpenDocuments()
{
    return pf::UserDefaults::standard().boolForKey(KeyRememberOpenDocs);
}

void ZDController::setRememberOpenDocuments(bool flag)
{
    pf::UserDefaults::standard().setBool(flag, KeyRememberOpenDocs);
}

// Registration.

void ZDController::setNewDocumentClass(const pf::Class& documentClass)
{
    // Checked here so that an unsuitable class fails when it is set and not later, when a document
    // is first asked for.
    if (!ZDDocumentClass::registeredFor(documentClass))
        raiseNonconforming();
    m_newDocumentClass = &documentClass;
}

// Maps each of the class's extensions to it. An extension belongs to one class, so a second claim
// raises, even when it comes from the same class.
void ZDController::registerDocumentClass(const pf::Class& documentClass)
{
    const ZDDocumentClass* side = ZDDocumentClass::registeredFor(documentClass);
    if (!side)
        raiseNonconforming();
    // Cleared before the map changes, so that no stale cache survives if the loop raises after
    // adding some extensions.
    clearExtensionsCaches();
    for (const std::string& extension : side->extensionsArray()) {
        if (m_extensionsMap.contains(extension))
            pf::raise(ZDDuplicateExtensionException, "Attempt to register a file extension a second time.");
        m_extensionsMap[extension] = &documentClass;
    }
}

void ZDController::unregisterDocumentClass(const pf::Class& documentClass)
{
    clearExtensionsCaches();
    // A class may have several extensions, so the whole map is searched by value.
    std::erase_if(m_extensionsMap, [&](const auto& entry) { return entry.second == &documentClass; });
}

// Both caches derive from the extension map, the second by way of the first, so they must be
// cleared together whenever the map changes.
void ZDController::clearExtensionsCaches()
{
    m_nativeFilenamePboardTypes.reset();
    m_readableExtensions.reset();
}

const std::set<std::string>& ZDController::nativeFilenamePboardTypes()
{
    if (!m_nativeFilenamePboardTypes) {
        m_nativeFilenamePboardTypes.emplace();
        for (const auto& [extension, documentClass] : m_extensionsMap)
            m_nativeFilenamePboardTypes->insert(pf::createFilenamePboardType(extension));
    }
    return *m_nativeFilenamePboardTypes;
}

// Collects the extensions of every file type that the pasteboard filters can turn into a native
// one. The open panel and openFromWorkspace use this set, so it reaches beyond the registered
// extensions. Types that name no file extension are skipped.
const std::set<std::string>& ZDController::readableExtensions()
{
    if (!m_readableExtensions) {
        std::set<std::string> extensions;
        for (const std::string& type : nativeFilenamePboardTypes())
            for (const std::string& filterable : pf::Pasteboard::typesFilterableTo(type))
                if (auto extension = pf::getFileType(filterable))
                    extensions.insert(*extension);
        // Stored only when complete, so an exception during the search does not leave a partial
        // cache behind.
        m_readableExtensions = std::move(extensions);
    }
    return *m_readableExtensions;
}

// Opening.

const ZDDocumentClass& ZDController::documentClassForPath(const std::string& path) const
{
    std::string extension = pf::pathExtension(path);
    auto found = m_extensionsMap.find(extension);
    const ZDDocumentClass* side
        = found == m_extensionsMap.end() ? nullptr : ZDDocumentClass::registeredFor(*found->second);
    // Both an unknown extension and a class without a registered description end here, and the
    // message names the extension.
    if (!side)
        throw pf::Exception(std::string(pf::GenericException), localizedFormat(CannotOpenType, extension));
    return *side;
}

// Asks the pasteboard filters for a native version of the file and returns the path of the
// converted one. It raises when no filter leads to a registered type, naming the extension of the
// original. openFile has to discard the converted file afterwards.
std::string ZDController::filterFileName(const std::string& path)
{
    pf::Ref<pf::Pasteboard> filtered = pf::Pasteboard::pasteboardByFilteringFile(path);
    const std::set<std::string>& native = nativeFilenamePboardTypes();
    std::optional<std::string> type = filtered->availableTypeFromArray({native.begin(), native.end()});
    std::optional<std::string> converted = type ? filtered->stringForType(*type) : std::nullopt;
    if (!converted)
        throw pf::Exception(
            std::string(pf::GenericException), localizedFormat(CannotOpenType, pf::pathExtension(path)));
    return *converted;
}

// Compares the files rather than the path strings, so a document can be found under a differently
// written path.
ZDDocument* ZDController::findOpenDocumentForPath(const std::string& path) const
{
    for (const pf::Ref<ZDDocument>& document : m_documents)
        if (isPathToSameFileAsPath(document->path(), path))
            return document.get();
    return nullptr;
}

// Takes a document into the controller's care: m_documents holds the reference and the observer
// leads to documentClosed. It must run once per document, as documentClosed removes one entry and
// one observer.
void ZDController::adopt(ZDDocument& document, bool orderFront)
{
    document.notificationCenter().addObserver(
        *this, &ZDController::documentClosed, ZDDocumentDidCloseNotification, &document);
    m_documents.emplace_back(&document);
    if (orderFront)
        document.orderFront();
}

namespace {

// Removes what a filter made, unless the filter answered the user's own file (or one holding it).
void discardConverted(const std::string& converted, const std::string& original)
{
    if (folio::isSameOrInside(original, converted) || isPathToSameFileAsPath(converted, original))
        return;
    ZGFileOperator::removeFileAtPath(converted);
}

} // namespace

// The one way in for files. An already open file is refreshed and returned; otherwise the file is
// converted if needed, read by its class and adopted. Failures leave as exceptions, which the
// callers report. A document found open keeps its earlier temporary state, whatever the flag says.
pf::Ref<ZDDocument> ZDController::openFile(
    const std::string& path, bool asTemplate, bool temporary, bool orderFront)
{
    // A template gives a new document on each use, so an open document for the same path is no
    // answer to the request.
    if (!asTemplate) {
        if (ZDDocument* open = findOpenDocumentForPath(path)) {
            pf::Ref<ZDDocument> document(open);
            document->updateFromDisk();
            if (orderFront)
                document->orderFront();
            return document;
        }
    }
    std::string file = path;
    bool foreign = !m_extensionsMap.contains(pf::pathExtension(path));
    if (foreign) {
        file = filterFileName(path);
        // The converted file is deleted below, so the document is made from it as from a template
        // and not opened on it.
        asTemplate = true;
    }
    pf::Ref<ZDDocument> document;
    try {
        // Choosing the class is inside the try as well, so a converted file is discarded whether
        // the lookup or the reading fails.
        const ZDDocumentClass& documentClass = documentClassForPath(file);
        document = asTemplate ? documentClass.documentWithContentsOfTemplateFile(file)
                              : documentClass.documentWithContentsOfFile(file);
        if (!document)
            throw pf::Exception(std::string(pf::GenericException),
                pf::format(folio::localized("Failed to create doc from %@"), asString(path).get()));
    } catch (...) {
        if (foreign)
            discardConverted(file, path);
        throw;
    }
    // Records the path that was asked for, not the converted one: it is what documentClosed
    // deletes.
    if (temporary)
        m_temporaryDocuments[document.get()] = path;
    if (foreign) {
        // The converted contents are in no file of the document's own yet, so it counts as unsaved
        // from the start.
        document->becomeDirty();
        discardConverted(file, path);
    }
    // Comes after everything that can fail in reading, so a failed open leaves m_documents
    // unchanged.
    adopt(*document, orderFront);
    return document;
}

pf::Ref<ZDDocument> ZDController::createNewDocumentAndOrderFront(bool orderFront)
{
    if (isCreateUsingTemplate()) {
        // A template that cannot be opened must not prevent a new document: the failure is
        // reported and the code goes on to make an empty one.
        try {
            return openFile(templatePath(), true, false, orderFront);
        } catch (const pf::Exception& exception) {
            pf::log("New from preferred template failed because:");
            pf::Application::shared().reportException(exception);
            pf::log("Making a new document from scratch.");
        }
    }
    const ZDDocumentClass* side
        = m_newDocumentClass ? ZDDocumentClass::registeredFor(*m_newDocumentClass) : nullptr;
    // With no class set for new documents, this stays null and the request ends in the exception
    // below.
    pf::Ref<ZDDocument> document = side ? side->document() : nullptr;
    if (!document)
        pf::raise(pf::GenericException, folio::localized("Failed to create new document"));
    adopt(*document, orderFront);
    return document;
}

int ZDController::openRecordedDocuments()
{
    return openRecordedDocumentsWithKey(KeyRememberedDocs);
}

// Returns how many documents opened. Entries that are not strings are skipped, and a file that
// fails is reported without stopping the rest: three paths of which one raises give 2.
int ZDController::openRecordedDocumentsWithKey(std::string_view key)
{
    pf::Ref<pf::Array> paths = pf::UserDefaults::standard().arrayForKey(key);
    if (!paths)
        return 0;
    int opened = 0;
    for (const pf::Ref<pf::Object>& entry : *paths) {
        auto* path = pf::dynamicCast<pf::String>(entry.get());
        if (!path)
            continue;
        try {
            openFile(path->str(), false, false, true);
            ++opened;
        } catch (const pf::Exception& exception) {
            pf::Application::shared().reportException(exception);
        }
    }
    return opened;
}

// Leaves out documents that were never saved, which have no file to return to, and those that
// decline to be reopened.
void ZDController::recordOpenDocuments()
{
    pf::Ref<pf::MutableArray> paths = pf::MutableArray::make();
    for (const pf::Ref<ZDDocument>& document : m_documents)
        if (!document->isNew() && document->shouldBeReopenedAtLaunch())
            paths->addObject(asString(document->path()));
    // Written even when the list is empty, so that documents from an earlier session are not
    // opened again.
    pf::UserDefaults::standard().setObject(paths, KeyRememberedDocs);
}

// Closing.

void ZDController::forceDocumentClose(ZDDocument& document)
{
    // Closing leads to documentClosed, which drops the controller's reference. This one keeps the
    // document alive until the call has returned.
    pf::Ref<ZDDocument> keep(&document);
    document.reset(this);
    document.closeDocument(this);
}

bool ZDController::isTemporaryDocument(const ZDDocument& document) const
{
    return m_temporaryDocuments.contains(&document);
}

void ZDController::documentClosed(pf::Notification& notification)
{
    auto* closed = dynamic_cast<ZDDocument*>(notification.object());
    // The notification must come from a listed document. revertDocument puts the old document back
    // in the list before closing it for this reason.
    auto found = std::find_if(m_documents.begin(), m_documents.end(),
        [&](const pf::Ref<ZDDocument>& document) { return document.get() == closed; });
    pf::assertion(found != m_documents.end(), "");
    if (found == m_documents.end())
        return;
    // Holds the document past the erase below, since its notification centre is still needed and
    // the list may have the last reference.
    pf::Ref<ZDDocument> document = *found;
    if (auto temporary = m_temporaryDocuments.find(closed); temporary != m_temporaryDocuments.end()) {
        // Only the directory the workspace handed over goes: the document may have been saved elsewhere.
        ZGFileOperator::removeFileAtPath(temporary->second);
        m_temporaryDocuments.erase(temporary);
    }
    document->notificationCenter().removeObserver(*this, ZDDocumentDidCloseNotification, document.get());
    // The iterator dates from the search above, so nothing in between may change m_documents.
    m_documents.erase(found);
}

// Opens the file anew and closes the old document only if that worked. Reverting B in A, B, C
// takes B out, appends the new document N to give A, C, N, puts B back to give A, B, C, N, and
// closes B to leave A, C, N.
void ZDController::revertDocument(ZDDocument& document)
{
    pf::Ref<ZDDocument> old(&document);
    auto found = std::find_if(m_documents.begin(), m_documents.end(),
        [&](const pf::Ref<ZDDocument>& entry) { return entry.get() == old.get(); });
    if (found == m_documents.end())
        return;
    // Kept as a number, because openFile appends to the vector and an iterator would not survive
    // that.
    std::size_t index = static_cast<std::size_t>(found - m_documents.begin());
    // While the old document is listed, openFile would find it and return it instead of reading
    // the file again.
    m_documents.erase(found);
    pf::Ref<ZDDocument> reopened;
    try {
        reopened = openFile(old->path(), false, false, true);
    } catch (const pf::Exception& exception) {
        // The old document stays as it was: nothing is lost.
        m_documents.insert(m_documents.begin() + static_cast<std::ptrdiff_t>(index), old);
        folio::alert("Open Failed",
            localizedFormat(OpenFailedMessage, pf::lastPathComponent(old->path()), exception.reason()));
        return;
    }
    // The new document takes over the temporary entry before the old one closes. Otherwise
    // documentClosed would delete the directory the new document was just opened from.
    if (auto temporary = m_temporaryDocuments.find(old.get()); temporary != m_temporaryDocuments.end()) {
        m_temporaryDocuments[reopened.get()] = temporary->second;
        m_temporaryDocuments.erase(old.get());
    }
    // Listed again so that documentClosed finds the old document and removes its entry and
    // observer.
    m_documents.insert(m_documents.begin() + static_cast<std::ptrdiff_t>(index), old);
    forceDocumentClose(*old);
    ZIPanelOwner::notificationCenter().postNotificationName(ZIUpdateInspectorsNotification, this);
}

// Commands.

pf::OpenPanel& ZDController::openPanel()
{
    // The panel is shared with newFromTemplatePanel, which turns multiple selection off, so the
    // options are set on each use.
    pf::OpenPanel& panel = pf::OpenPanel::shared();
    panel.setAllowsMultipleSelection(true);
    panel.setCanChooseDirectories(false);
    return panel;
}

pf::OpenPanel& ZDController::newFromTemplatePanel()
{
    pf::OpenPanel& panel = pf::OpenPanel::shared();
    panel.setTitle(folio::localized("New From Template"));
    panel.setAllowsMultipleSelection(false);
    panel.setCanChooseDirectories(false);
    return panel;
}

void ZDController::open(pf::Object*)
{
    pf::OpenPanel& panel = openPanel();
    const std::set<std::string>& types = readableExtensions();
    if (panel.runModalForTypes({types.begin(), types.end()}) != pf::SavePanel::OKButton)
        return;
    std::string current;
    try {
        // Goes through a copy of the names, as the shared panel may be used again while files
        // open. The first failure ends the loop: if the second of three files fails, the first
        // stays open and the third is not tried.
        for (const std::string& file : std::vector(panel.filenames())) {
            // Kept outside the try so that the alert can name the file that failed.
            current = file;
            openFile(file, false, false, true);
        }
    } catch (const pf::Exception& exception) {
        folio::alert("Open Failed",
            localizedFormat(OpenFailedMessage, pf::lastPathComponent(current), exception.reason()));
    }
}

void ZDController::newDocument(pf::Object*)
{
    try {
        createNewDocumentAndOrderFront(true);
    } catch (const pf::Exception& exception) {
        folio::alert("New Failed", localizedFormat(NewFailedMessage, exception.reason()));
    }
}

void ZDController::newFromTemplate(pf::Object*)
{
    pf::OpenPanel& panel = newFromTemplatePanel();
    const std::set<std::string>& types = readableExtensions();
    // The test for an empty list protects the front() call below.
    if (panel.runModalForTypes({types.begin(), types.end()}) != pf::SavePanel::OKButton
        || panel.filenames().empty())
        return;
    try {
        openFile(panel.filenames().front(), true, false, true);
    } catch (const pf::Exception& exception) {
        folio::alert("New From Template Failed", localizedFormat(NewFailedMessage, exception.reason()));
    }
}

void ZDController::saveAll(pf::Object*)
{
    try {
        // A save that returns false does not keep the following documents from being saved.
        for (const pf::Ref<ZDDocument>& document : documents())
            if (document->isDirty())
                document->save();
    } catch (const pf::Exception&) {
    }
}

// The application's requests.

std::optional<bool> ZDController::openFromWorkspace(
    const std::string& path, bool orderFront, bool temporary, bool showAlert)
{
    // A file with an extension that is not readable is declined at once, with neither an alert nor
    // a report.
    if (!readableExtensions().contains(pf::pathExtension(path)))
        return false;
    try {
        openFile(path, false, temporary, orderFront);
        return true;
    } catch (const pf::Exception& exception) {
        if (showAlert)
            folio::alert("Open Failed",
                localizedFormat(OpenFailedMessage, pf::lastPathComponent(path), exception.reason()));
        else
            pf::Application::shared().reportException(exception);
        return false;
    }
}

// An ordinary open request: the document comes to the front and a failure is shown to the user.
std::optional<bool> ZDController::applicationOpenFile(pf::Application&, const std::string& path)
{
    return openFromWorkspace(path, true, false, true);
}

// Opens without bringing the document to the front, and a failure is reported to the application
// instead of shown in an alert.
std::optional<bool> ZDController::applicationOpenFileWithoutUI(pf::Application&, const std::string& path)
{
    return openFromWorkspace(path, false, false, false);
}

// A document newly opened this way is recorded as temporary, so the path handed over is deleted
// when it closes.
std::optional<bool> ZDController::applicationOpenTempFile(pf::Application&, const std::string& path)
{
    return openFromWorkspace(path, true, true, false);
}

// Always declines, since the first empty document is made by finishLaunch according to the user's
// setting.
std::optional<bool> ZDController::applicationOpenUntitledFile(pf::Application&)
{
    pf::log("Ignoring applicationOpenUntitledFile:");
    return false;
}

void ZDController::finishLaunch(pf::Notification&)
{
    pf::UserDefaults& defaults = pf::UserDefaults::standard();
    // These defaults are present when the application was started to open a file or to serve a
    // request. Neither remembered nor new documents should appear then.
    if (defaults.objectForKey("NSOpen") || defaults.objectForKey("NSOpenTemp")
        || defaults.objectForKey("NXServiceLaunch"))
        return;
    // Remembered documents take precedence. If all of them fail, the count is 0 and a new document
    // may still be made.
    if (rememberOpenDocuments() && openRecordedDocuments() > 0)
        return;
    if (createDocumentOnLaunch())
        newDocument(this);
}

int ZDController::promptForDirtyQuit()
{
    // A power-off offers no Cancel, so the answer there is to review or to quit. With Cancel, an
    // answer that is neither of those stops the quit in shouldTerminate.
    if (isPoweringDown())
        return folio::alert("Logout/Power-off", folio::localized("There are unsaved documents. Review them?"),
            "Review Unsaved", "Quit Anyway");
    return folio::alert("Quit", folio::localized("There are unsaved documents. Review them?"),
        "Review Unsaved", "Quit Anyway", "Cancel");
}

// Asks about each changed document in turn and returns true only if the quit may go on. Choosing
// not to save counts as settled and moves on to the next document.
bool ZDController::saveDirtyDocs()
{
    bool allSaved = true;
    for (const pf::Ref<ZDDocument>& document : documents()) {
        if (!document->isDirty())
            continue;
        int answer
            = folio::alert("Review Unsaved", localizedFormat(HasChangesMessage, document->displayName()),
                "Save", "Don't Save", isPoweringDown() ? std::string_view() : std::string_view("Cancel"));
        if (answer == pf::AlertDefaultReturn) {
            // A save that fails with its own alert lets the review go on, but the quit stops after
            // it: quitting would throw away the changes the person asked to keep. One turned down by
            // the person (the save panel cancelled) keeps the document, and the quit stops there.
            std::size_t alertsBefore = pf::shownAlerts().size();
            try {
                if (!document->save()) {
                    // The alert count was taken just before the save, so only an alert from this
                    // save matters. No new alert means the user backed out, which ends the review.
                    if (!showedSaveFailed(alertsBefore))
                        return false;
                    allSaved = false;
                }
            } catch (const pf::Exception&) {
                return false;
            }
        } else if (answer != pf::AlertAlternateReturn) {
            // Any answer other than Save or Don't Save ends the review and stops the quit.
            return false;
        }
    }
    return allSaved;
}

// Decides whether the application may quit. Without changed documents it agrees at once; otherwise
// Review leaves the decision to saveDirtyDocs, Quit Anyway agrees, and anything else refuses.
bool ZDController::shouldTerminate()
{
    bool answer = true;
    bool anyDirty = std::any_of(m_documents.begin(), m_documents.end(),
        [](const pf::Ref<ZDDocument>& document) { return document->isDirty(); });
    if (anyDirty) {
        int choice = promptForDirtyQuit();
        if (choice == pf::AlertDefaultReturn)
            answer = saveDirtyDocs();
        else if (choice != pf::AlertAlternateReturn)
            answer = false;
    }
    // Done here because willTerminate closes the documents, and after the review so that documents
    // saved for the first time there are included. A refused quit records too, and the next
    // attempt overwrites the list.
    recordOpenDocuments();
    return answer;
}

// Closes the documents one by one instead of just dropping them, so that documentClosed can delete
// what the temporary ones were opened from.
void ZDController::willTerminate(pf::Notification&)
{
    for (const pf::Ref<ZDDocument>& document : documents())
        forceDocumentClose(*document);
    m_documents.clear();
}
