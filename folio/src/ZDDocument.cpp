/*
 * Implements an editable document that records its own changes as an edit ledger and is stored
 * through a wrapper archivist. A document is set up from a wrapper or a dictionary, both paths
 * ending in commonInitCode(), which also starts the autosave timer. Saving first enters unfinished
 * typing, then looks for a moved folder or a copy changed on disk, and posts notifications around
 * the write. Closing and reverting go through the same dirty check before anything is given up. A
 * table shared by the process maps runtime classes to their document class sides, which supply
 * file extensions and archive names.
 */
#include "FolioSupport.h"

#include <ZeltBase/PathUtilities.h>
#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltFolio/ZDController.h>
#include <ZeltFolio/ZDDocument.h>
#include <ZeltPanels/ZIPanelOwner.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <editledger/CMLedgerLocator.h>
#include <map>
#include <pf/Alert.h>
#include <pf/Application.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/Pasteboard.h>
#include <pf/Path.h>
#include <pf/RunLoop.h>
#include <pf/SavePanel.h>
#include <pf/String.h>
#include <pf/Timer.h>
#include <pf/UserDefaults.h>
#include <pf/View.h>
#include <pf/Window.h>

namespace {

constexpr std::string_view KeyCreateBackup = "CreateBackup";
// Whole minutes between autosaves; 0 means that no timer is made.
constexpr std::string_view KeyAutoSavePeriod = "AutoSavePeriod";
constexpr std::string_view KeyIdentifier = "Identifier";
constexpr std::string_view SaveFailedMessage = "Failed to save \"%@\" because:\n%@";
constexpr std::string_view SavedWithWarningMessage = "\"%@\" was saved, but:\n%@";
constexpr std::string_view ChangedOnDiskMessage
    = "\"%@\" on the disk is not what this window read or last saved: another program saved this document "
      "since, or put another document in its place. Save this window's document under another name, or "
      "save it anyway and replace what is there?";

// Shared by the documents of this process and never counted down, so closing "UNTITLED-2" does not
// free the number 2 for the next new document.
int untitledCount = 1;

// Keyed by the address of the class object, with the table owning each side. Being a
// function-local static, it is built on first use, so a registration made during another file's
// static initialization still finds it ready.
std::map<const pf::Class*, std::unique_ptr<ZDDocumentClass>>& classSides()
{
    static std::map<const pf::Class*, std::unique_ptr<ZDDocumentClass>> table;
    return table;
}

pf::Ref<pf::String> asString(std::string text)
{
    return pf::String::make(std::move(text));
}

// Tells the person that the document could not be saved at the path, and why.
void alertSaveFailed(const std::string& path, const pf::Exception& exception)
{
    folio::alert(folio::SaveFailedTitle,
        pf::format(folio::localized(SaveFailedMessage), asString(pf::lastPathComponent(path)).get(),
            asString(exception.reason()).get()));
}

// Tells the person what a save that went through warns of, if anything.
void alertSaveWarning(const std::string& path, const ZDWrapperArchivist& wrapper)
{
    if (wrapper.saveWarning().empty())
        return;
    folio::alert("Save",
        pf::format(folio::localized(SavedWithWarningMessage), asString(pf::lastPathComponent(path)).get(),
            asString(wrapper.saveWarning()).get()));
}

// The document a window shows: its delegate, or a document in its responder chain.
ZDDocument* documentOfWindow(pf::Window* window)
{
    if (!window)
        return nullptr;
    if (auto* document = dynamic_cast<ZDDocument*>(window->delegate()))
        return document;
    for (pf::Responder* responder = window->firstResponder(); responder;
         responder = responder->nextResponder())
        if (auto* document = dynamic_cast<ZDDocument*>(responder))
            return document;
    // Needed when there is no first responder, or when its chain stops before it reaches what
    // follows the window.
    for (pf::Responder* responder = window->nextResponder(); responder;
         responder = responder->nextResponder())
        if (auto* document = dynamic_cast<ZDDocument*>(responder))
            return document;
    return nullptr;
}

// Changes are recorded by the document of the window they happen in.
class DocumentLedgerLocator final : public CMLedgerLocator {
public:
    // An object that is not a view, or a view outside any document window, falls back to the key
    // window's document and then to the main window's. The result is null when neither shows one.
    CMEditLedger* ledgerForView(pf::Object& view) override
    {
        auto* shown = dynamic_cast<pf::View*>(&view);
        if (ZDDocument* document = shown ? documentOfWindow(shown->window()) : nullptr)
            return document;
        if (CMEditLedger* ledger = keyWindowLedger())
            return ledger;
        return mainWindowLedger();
    }
    CMEditLedger* keyWindowLedger() override
    {
        return documentOfWindow(pf::Application::shared().keyWindow());
    }
    CMEditLedger* mainWindowLedger() override
    {
        return documentOfWindow(pf::Application::shared().mainWindow());
    }
};

// A panel typed into acts on the main window's document, as the inspectors do: a save of that
// document has the key panel's delegate take what is typed into the panel's fields as entered, and
// the typing goes on. An autosave leaves it being typed: it is not entered before the person says.
void takePanelTyping(const ZDDocument& document)
{
    static const pf::Selector take("saveEditingChanges");
    pf::Application& app = pf::Application::shared();
    pf::Window* key = app.keyWindow();
    // Goes on only when the key window belongs to no document and the main window shows this one.
    // Typing in one of the document's own windows is left to takeEditingChanges(), and a panel
    // serving another document is not touched.
    if (!key || documentOfWindow(key) || documentOfWindow(app.mainWindow()) != &document)
        return;
    if (pf::Ref<pf::Object> owner(key->delegate()); owner && owner->respondsTo(take))
        owner->perform(take);
}

// A locator installed earlier is kept. The one made here is static because its address is handed
// over and has to stay valid after this function returns.
void installLedgerLocator()
{
    static DocumentLedgerLocator locator;
    if (!CMLedgerLocator::installed())
        CMLedgerLocator::install(&locator);
}

} // namespace

std::string ZDDocumentClass::primaryFileExtension() const
{
    std::vector<std::string> extensions = extensionsArray();
    return extensions.empty() ? std::string() : extensions.front();
}

// Looks up exactly this class, without its ancestors. The pointer belongs to the table and holds
// until another side is registered for the same class.
const ZDDocumentClass* ZDDocumentClass::registeredFor(const pf::Class& documentClass)
{
    auto found = classSides().find(&documentClass);
    return found == classSides().end() ? nullptr : found->second.get();
}

// Climbs from the class to its superclasses, so a subclass that registered nothing uses the side
// of its nearest registered ancestor.
const ZDDocumentClass* ZDDocumentClass::forClass(const pf::Class& documentClass)
{
    for (const pf::Class* c = &documentClass; c; c = c->superclass())
        if (const ZDDocumentClass* found = registeredFor(*c))
            return found;
    return nullptr;
}

// Takes ownership; registering a class a second time destroys the earlier side, along with any
// pointer to it that registeredFor() gave out.
void ZDDocument::registerClassSide(const pf::Class& documentClass, std::unique_ptr<ZDDocumentClass> side)
{
    classSides()[&documentClass] = std::move(side);
}

pf::Class& ZDDocument::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZDDocument>("ZDDocument", CMEditLedger::classObject());
        c.addMethod("save:", static_cast<bool (ZDDocument::*)(pf::Object*)>(&ZDDocument::save));
        c.addMethod("saveAs:", &ZDDocument::saveAs);
        c.addMethod("saveTo:", &ZDDocument::saveTo);
        c.addMethod("revertToSaved:", &ZDDocument::revertToSaved);
        c.addMethod("closeDocument:", &ZDDocument::closeDocument);
        c.addMethod("dirty:", &ZDDocument::dirty);
        c.addMethod("clean:", &ZDDocument::clean);
        c.addMethod("reset:", &ZDDocument::reset);
        c.addMethod("validateMenuItem:", &ZDDocument::validateMenuItem);
        initialize();
        return c;
    }();
    static bool registered = false;
    // This stands outside the initializer of the static above, since entering that initializer
    // again from registration would be undefined behavior. The flag is set before the call, so a
    // nested classObject() returns the class instead of registering once more.
    if (!registered) {
        registered = true;
        registerDocumentClass<ZDDocument>();
    }
    return defined;
}

// Supplies the values to read when none was set: backups on and autosaving off. The getters below
// call it too, so a setting read before classObject() has run still finds them.
void ZDDocument::initialize()
{
    pf::UserDefaults& defaults = pf::UserDefaults::standard();
    defaults.registerDefaults(*pf::Dictionary::make({{std::string(KeyCreateBackup), asString("YES")}}));
    defaults.registerDefaults(*pf::Dictionary::make({{std::string(KeyAutoSavePeriod), asString("0")}}));
}

std::string ZDDocument::defaultSavePath()
{
    return pf::expandingTildeInPath("~");
}

int ZDDocument::nextUntitledDocumentCount()
{
    return untitledCount++;
}

bool ZDDocument::createBackups()
{
    initialize();
    return pf::UserDefaults::standard().boolForKey(KeyCreateBackup);
}

void ZDDocument::setCreateBackups(bool flag)
{
    pf::UserDefaults::standard().setBool(flag, KeyCreateBackup);
}

int ZDDocument::autoSavePeriod()
{
    initialize();
    return pf::UserDefaults::standard().integerForKey(KeyAutoSavePeriod);
}

// Zero turns autosaving off and a negative number is stored as 10, so -3 becomes ten minutes. A
// running timer keeps its interval: zero ends it at its next tick, while another period counts
// from the next commonInitCode().
void ZDDocument::setAutoSavePeriod(int minutes)
{
    pf::UserDefaults::standard().setInteger(minutes < 0 ? 10 : minutes, KeyAutoSavePeriod);
}

// The result is in seconds. The environment variable wins if the whole text is a finite number
// above zero: "2.5" gives 2.5, while "10s", "inf" and "0" are passed over. Otherwise the period in
// minutes is converted, so 5 gives 300.
double ZDDocument::autoSaveInterval()
{
    if (const char* seconds = std::getenv(std::string(AutoSaveSecondsVariable).c_str())) {
        char* end = nullptr;
        double value = std::strtod(seconds, &end);
        if (end != seconds && *end == '\0' && std::isfinite(value) && value > 0)
            return value;
    }
    return autoSavePeriod() * 60.0;
}

ZDDocument::ZDDocument() = default;

// The timer holds the document weakly and would end itself at its next tick; stopping it here does
// not wait for that.
ZDDocument::~ZDDocument()
{
    stopAutoSaving();
}

// Falls back to the side of ZDDocument itself. Calling classObject() for the lookup makes the
// registration run first, which the dereference relies on.
const ZDDocumentClass& ZDDocument::documentClass() const
{
    const ZDDocumentClass* found = ZDDocumentClass::forClass(objectClass());
    return found ? *found : *ZDDocumentClass::registeredFor(classObject());
}

std::string ZDDocument::fileExtension() const
{
    return documentClass().primaryFileExtension();
}

void ZDDocument::initUsingWrapperArchivist(ZDWrapperArchivist& wrapper)
{
    // Has to come before setWrapperArchivist(), which gives a new wrapper's document its untitled
    // name; clearing afterwards would wipe that name.
    m_userName.clear();
    setWrapperArchivist(&wrapper);
    pf::Ref<ZDObjectArchivist> archivist
        = ZDObjectArchivist::archivistName(documentClass().documentArchiveName(), &wrapper, this);
    archivist->setShouldRestoreAfterUnarchive(true);
    m_archivist = archivist;
    initWithDictionary(nilDictionary());
}

// Keeps the identity stored under the key that archiveDictionary() writes, so a document has the
// same identifier after it is saved and read back. Without that entry it gets a new one.
void ZDDocument::initWithDictionary(const pf::Dictionary& dictionary)
{
    auto* identifier = dictionary.objectForKeyAs<pf::Dictionary>(KeyIdentifier);
    m_identifier = identifier ? ZGObjectIdentifier::objectIdentifierWithDictionary(*identifier)
                              : ZGObjectIdentifier::objectIdentifier();
    commonInitCode();
}

void ZDDocument::initWithDictionaryFromArchivist(
    const pf::Dictionary& dictionary, ZDObjectArchivist& archivist)
{
    m_archivist = &archivist;
    // Held weakly until the document is handed its tree, so a failed read frees both.
    initWithDictionary(dictionary);
}

// Shared last step of initialization. It may run again on the same document: the old timer is
// stopped before another is made, so two never autosave side by side.
void ZDDocument::commonInitCode()
{
    installLedgerLocator();
    registerForServicesMenu();
    setNextResponder(&pf::Application::shared());
    stopAutoSaving();
    // The stored period alone decides whether there is a timer; the environment variable changes
    // just the interval, and has no effect while the period is 0.
    if (autoSavePeriod() != 0) {
        // A strong reference here would form a cycle, the document owning the timer and the
        // timer's callback the document, and the destructor would never run.
        pf::Weak<ZDDocument> weak(pf::Ref<ZDDocument>(this));
        m_autoSaveTimer = pf::Timer::make(autoSaveInterval(), true, [weak](pf::Timer& timer) {
            if (ZDDocument* document = weak.get())
                document->autoSave(&timer);
            else
                timer.invalidate();
        });
        pf::RunLoop::current().addTimer(*m_autoSaveTimer, pf::RunLoopMode::Default);
    }
}

void ZDDocument::stopAutoSaving()
{
    if (m_autoSaveTimer)
        m_autoSaveTimer->invalidate();
    m_autoSaveTimer = nullptr;
}

// Swaps the wrapper and moves the follow handler with it, so a wrapper this document has let go of
// no longer updates its name. Passing null detaches the document, which then counts as new.
void ZDDocument::setWrapperArchivist(ZDWrapperArchivist* wrapper)
{
    if (m_wrapperArchivist && m_wrapperArchivist.get() != wrapper)
        m_wrapperArchivist->setFollowHandler(nullptr);
    m_wrapperArchivist = wrapper;
    // A folder renamed or moved while the document is open is shown under its new name.
    if (wrapper) {
        pf::Weak<ZDDocument> weak(pf::Ref<ZDDocument>(this));
        wrapper->setFollowHandler([weak](const std::string&) {
            if (ZDDocument* document = weak.get())
                document->updateDocumentName();
        });
    }
    // A wrapper without a saved file gets a placeholder in the home folder, such as "UNTITLED-1"
    // plus the class's extension. Each call with a new wrapper uses up a number.
    if (wrapper && wrapper->isNew())
        m_userName = pf::format("%@/%@-%d.%@", asString(defaultSavePath()).get(),
            asString(folio::localized("UNTITLED")).get(), nextUntitledDocumentCount(),
            asString(fileExtension()).get());
}

// Returns null if the wrapper has no object archivist of that name, and raises ZDRestoreException
// if what was read is no document or not of the wanted kind. Errors from the reading itself pass
// through to the caller.
pf::Ref<ZDDocument> ZDDocument::restoreFrom(
    ZDWrapperArchivist& wrapper, std::string_view archiveName, const pf::Class& kind)
{
    auto* archivist = dynamic_cast<ZDObjectArchivist*>(wrapper.findArchivistNamed(archiveName));
    if (!archivist)
        return nullptr;
    pf::Ref<pf::Object> restored;
    try {
        wrapper.unarchiveRestore();
        restored = archivist->takeRestoredDelegate();
    } catch (...) {
        // The delegate is taken on failure as well and dropped at once, so the archivist is not
        // left holding a partly read document while the exception travels on.
        archivist->takeRestoredDelegate();
        throw;
    }
    pf::Ref<ZDDocument> document = pf::dynamicCast<ZDDocument>(restored);
    if (!document || !document->isKindOf(kind))
        folio::raiseLocalized(
            ZDRestoreException, "Failed to restore file from path:%s", archivist->archivistFileName());
    return document;
}

pf::NotificationCenter& ZDDocument::notificationCenter() const
{
    return pf::NotificationCenter::defaultCenter();
}

// A document without a wrapper counts as new too, which lets documentName() use the wrapper
// unchecked once this returns false.
bool ZDDocument::isNew() const
{
    return !m_wrapperArchivist || m_wrapperArchivist->isNew();
}

std::string ZDDocument::path() const
{
    return m_wrapperArchivist ? m_wrapperArchivist->wrapperArchivistFileName() : std::string();
}

std::string ZDDocument::documentName() const
{
    if (isNew())
        return m_userName;
    return m_wrapperArchivist->archivistFileName();
}

pf::Ref<pf::MutableDictionary> ZDDocument::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = pf::MutableDictionary::withCapacity(6);
    if (m_identifier)
        dictionary->setObject(m_identifier->archiveDictionary(), std::string(KeyIdentifier));
    return dictionary;
}

pf::Ref<pf::Dictionary> ZDDocument::archiveDictionaryForArchivist(ZDObjectArchivist&)
{
    return archiveDictionary();
}

std::string ZDDocument::description() const
{
    return archiveDictionary()->description();
}

void ZDDocument::postUpdateInspectors()
{
    ZIPanelOwner::notificationCenter().postNotificationName(ZIUpdateInspectorsNotification, this);
}

// The ledger takes in the change first, so the inspectors and the window's edited mark are
// refreshed from the state after it. Undo and redo below keep the same order.
void ZDDocument::changeWasDone()
{
    CMEditLedger::changeWasDone();
    postUpdateInspectors();
    updateDocumentEdited();
}

void ZDDocument::changeWasUndone()
{
    CMEditLedger::changeWasUndone();
    postUpdateInspectors();
    updateDocumentEdited();
}

void ZDDocument::changeWasRedone()
{
    CMEditLedger::changeWasRedone();
    postUpdateInspectors();
    updateDocumentEdited();
}

void ZDDocument::dirty(pf::Object* sender)
{
    CMEditLedger::dirty(sender);
    updateDocumentEdited();
}

void ZDDocument::clean(pf::Object* sender)
{
    CMEditLedger::clean(sender);
    updateDocumentEdited();
}

void ZDDocument::reset(pf::Object* sender)
{
    CMEditLedger::reset(sender);
    updateDocumentEdited();
}

// There is nothing to revert to before the first save; other items are left to the ledger.
bool ZDDocument::validateMenuItem(pf::MenuItem* item)
{
    if (item && item->action() == pf::Selector("revertToSaved:"))
        return !isNew();
    return CMEditLedger::validateMenuItem(item);
}

// Returns owning references, because callers run editor actions while going through the list and a
// window must outlive its turn.
std::vector<pf::Ref<pf::Window>> ZDDocument::windowsShowingDocument() const
{
    std::vector<pf::Ref<pf::Window>> shown;
    for (pf::Window* window : pf::Application::shared().windows())
        if (documentOfWindow(window) == this)
            shown.emplace_back(window);
    return shown;
}

// Has the first responder in each of the document's windows enter what is being typed, provided it
// answers to the selector. Without this the text would still sit in the editor and be absent from
// the saved document.
void ZDDocument::takeEditingChanges()
{
    static const pf::Selector take("saveEditingChanges");
    for (const pf::Ref<pf::Window>& window : windowsShowingDocument())
        if (pf::Responder* editor = window->firstResponder(); editor && editor->respondsTo(take))
            editor->perform(take);
}

// Returns true only when the document reached the disk, which saveBeforeClose() relies on. A new
// document is sent to saveAs(), and a false result covers both a cancelled question and a failed
// write that was already reported.
bool ZDDocument::save(pf::Object*)
{
    // Observers and alerts run during the save and may let go of the document, so it holds itself
    // until the method returns.
    pf::Ref<ZDDocument> keep(this);
    takeEditingChanges();
    takePanelTyping(*this);
    if (isNew()) {
        if (!saveAs(this))
            return false;
        // The placeholder served just while the wrapper was new; from here documentName() takes
        // the name from the wrapper.
        m_userName.clear();
        return true;
    }
    // Looks for the folder first, since the checks and the write below work on its path.
    if (m_wrapperArchivist->followDirectory() == ZDWrapperArchivist::Whereabouts::Lost)
        return offerSaveAsForLostFolder();
    // Repeats only if the disk changed during the write. Each round asks the person again before
    // anything is replaced, and every other outcome leaves the loop.
    for (bool first = true;; first = false) {
        if (m_wrapperArchivist->changedOnDisk()) {
            int answer = askAboutChangesOnDisk();
            if (answer == pf::AlertDefaultReturn)
                return saveAs(this);
            if (answer != pf::AlertAlternateReturn)
                return false;
            // Accepts the present copy on disk as the one to replace; otherwise the same change
            // would be reported again.
            m_wrapperArchivist->takeOverChangesOnDisk();
        }
        // Done once for the whole save, so observers get a single will-save notification even if
        // the write is tried several times.
        if (first) {
            m_wrapperArchivist->setCreateBackup(createBackups());
            notificationCenter().postNotificationName(ZDDocumentWillSaveNotification, this);
        }
        try {
            m_wrapperArchivist->save();
            break;
        } catch (const pf::Exception& exception) {
            // Another editor's save or another program changed the disk while this save ran (the
            // wrapper looks again as its copy is about to take the path): the person decides, as above.
            if (!m_wrapperArchivist->changedOnDisk()) {
                alertSaveFailed(m_wrapperArchivist->archivistFileName(), exception);
                return false;
            }
        }
    }
    // What the copy on disk now names is saved, whatever the save warns of.
    notificationCenter().postNotificationName(ZDDocumentDidSaveNotification, this);
    alertSaveWarning(m_wrapperArchivist->archivistFileName(), *m_wrapperArchivist);
    return true;
}

// The folder cannot be written to, so the choice is another place or giving up. Cancelling returns
// false, as does cancelling the save panel that follows.
bool ZDDocument::offerSaveAsForLostFolder()
{
    int answer = folio::alert(folio::SaveFailedTitle,
        pf::format(folio::localized("The folder of \"%@\" was moved or deleted outside the editor, and it "
                                    "cannot be found. Save the document under another name?"),
            asString(pf::lastPathComponent(m_wrapperArchivist->archivistFileName())).get()),
        "Save As...", "Cancel");
    return answer == pf::AlertDefaultReturn && saveAs(this);
}

// The caller tells the answers apart by position: default is Save As, alternate is Save Anyway,
// and anything else counts as Cancel. The document is brought to the front so the person sees
// which one is meant.
int ZDDocument::askAboutChangesOnDisk()
{
    orderFront();
    return folio::alert("Changed on Disk",
        pf::format(folio::localized(ChangedOnDiskMessage),
            asString(pf::lastPathComponent(m_wrapperArchivist->archivistFileName())).get()),
        "Save As...", "Save Anyway", "Cancel");
}

bool ZDDocument::saveAs(pf::Object*)
{
    pf::Ref<ZDDocument> keep(this);
    takeEditingChanges();
    takePanelTyping(*this);
    pf::SavePanel& panel = pf::SavePanel::shared();
    panel.setRequiredFileType(fileExtension());
    m_wrapperArchivist->setCreateBackup(createBackups());
    panel.setTitle(folio::localized("Save As"));
    if (panel.runModal() != pf::SavePanel::OKButton)
        return false;
    std::string newPath = panel.filename();
    // Choosing the document's present file is an ordinary save, so it goes through save() and its
    // check for changes on disk. A new document is excluded, which also keeps save() and saveAs()
    // from calling each other endlessly.
    if (!isNew() && isPathToSameFileAsPath(newPath, path()))
        return save(this);
    // Settled before the will-save notification, so a person who cancels here leaves observers
    // undisturbed.
    if (!clearConflictsFor(newPath))
        return false;
    // The new path travels with both notifications, which lets an observer tell this from a plain
    // save; save() posts them without it.
    pf::Ref<pf::Dictionary> info
        = pf::Dictionary::make({{std::string(ZDDocumentSaveAsPathKey), asString(newPath)}});
    notificationCenter().postNotificationName(ZDDocumentWillSaveNotification, this, info);
    try {
        m_wrapperArchivist->saveAsNewPath(newPath);
    } catch (const pf::Exception& exception) {
        alertSaveFailed(newPath, exception);
        return false;
    }
    updateDocumentName();
    notificationCenter().postNotificationName(ZDDocumentDidSaveNotification, this, info);
    alertSaveWarning(newPath, *m_wrapperArchivist);
    return true;
}

void ZDDocument::saveTo(pf::Object*)
{
}

// Makes sure no other open document stands for the file about to be replaced. A clean one is
// closed without asking, a dirty one only after consent; false means the person cancelled and
// nothing was closed.
bool ZDDocument::clearConflictsFor(const std::string& newPath)
{
    ZDController* controller = ZDController::instance();
    ZDDocument* other = controller ? controller->findOpenDocumentForPath(newPath) : nullptr;
    if (!other || other == this)
        return true;
    if (other->isDirty()) {
        int answer = folio::alert("Conflicting Documents",
            folio::localized("You are about to save over a document that you are already editing. If you "
                             "continue, the changes you have made to it will be lost."),
            "Save Anyway", "Cancel");
        if (answer != pf::AlertDefaultReturn)
            return false;
    }
    controller->forceDocumentClose(*other);
    return true;
}

// Runs at each timer tick. A document closed or a period set to 0 since the timer was made ends
// the timer here, and a document without changes is skipped.
void ZDDocument::autoSave(pf::Timer* timer)
{
    if (m_closed || autoSavePeriod() == 0) {
        if (timer)
            timer->invalidate();
        // The ticking timer may no longer be the current one, so the member is cleared only when
        // they are the same.
        if (timer == m_autoSaveTimer.get())
            m_autoSaveTimer = nullptr;
        return;
    }
    if (!isDirty())
        return;
    pf::Ref<ZDDocument> keep(this);
    takeEditingChanges();
    notificationCenter().postNotificationName(ZDDocumentWillAutoSaveNotification, this);
    try {
        m_wrapperArchivist->autoSave();
    } catch (const pf::Exception& exception) {
        pf::log(folio::localized("Failed to Auto Save \"%@\" because:\n%@"),
            asString(pf::lastPathComponent(m_wrapperArchivist->archivistFileName())).get(),
            asString(exception.reason()).get());
    }
    notificationCenter().postNotificationName(ZDDocumentDidAutoSaveNotification, this);
}

// Leaves the reading to the controller. Ahead of that come three conditions: the document was
// saved before, the person agrees to lose any changes, and the file still exists.
void ZDDocument::revertToSaved(pf::Object*)
{
    if (isNew())
        return;
    // The controller may let go of this document while reverting it.
    pf::Ref<ZDDocument> keep(this);
    if (isDirty()) {
        int answer = folio::alert("Revert to Saved",
            pf::format(
                folio::localized("Do you want to revert all changes to %@? You cannot undo this operation."),
                asString(path()).get()),
            "Revert", "Cancel");
        if (answer != pf::AlertDefaultReturn)
            return;
    }
    if (!pf::FileManager::fileExists(path())) {
        folio::alert(
            "Revert to Saved", folio::localized("Cannot revert because the file has not been saved."), "OK");
        return;
    }
    notificationCenter().postNotificationName(ZDDocumentWillRevertNotification, this);
    postUpdateInspectors();
    if (ZDController* controller = ZDController::instance())
        controller->revertDocument(*this);
}

// Tells whether closing may go on. Save passes on the result of save(), so cancelling the save
// panel or a failed write keeps the document open; Don't Save returns true and Cancel false.
bool ZDDocument::saveBeforeClose()
{
    if (!isDirty())
        return true;
    orderFront();
    int answer = folio::alert("Close",
        pf::format(folio::localized("%@ has changes. Save them?"),
            asString(pf::lastPathComponent(documentName())).get()),
        "Save", "Don't Save", "Cancel");
    if (answer == pf::AlertDefaultReturn)
        return save(this);
    return answer == pf::AlertAlternateReturn;
}

bool ZDDocument::closeDocument(pf::Object*)
{
    // The document may be closed from inside one of its own actions: it lives until this returns.
    pf::Ref<ZDDocument> keep(this);
    // A second close reports success without asking or posting again, for instance when an
    // observer of the did-close notification calls it.
    if (m_closed)
        return true;
    if (!saveBeforeClose())
        return false;
    notificationCenter().postNotificationName(ZDDocumentWillCloseNotification, this);
    // Set before the did-close notification, so its observers already find the document closed and
    // a late timer tick writes nothing.
    m_closed = true;
    stopAutoSaving();
    notificationCenter().postNotificationName(ZDDocumentDidCloseNotification, this);
    // A document never saved leaves nothing behind.
    if (m_wrapperArchivist && m_wrapperArchivist->isNew()) {
        m_wrapperArchivist->markForRemoval();
        m_wrapperArchivist->commitRemoval();
    }
    return true;
}

const std::vector<std::string>& ZDDocument::serviceSendTypes()
{
    static const std::vector<std::string> types{std::string(pf::FilenamesPboardType)};
    return types;
}

// The send types are registered once per process, though commonInitCode() calls this for each
// document.
void ZDDocument::registerForServicesMenu()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    pf::services::registerSendTypes(serviceSendTypes(), {});
}

// Answers for the file name type alone, and not for a new document, which has no file to name.
pf::Object* ZDDocument::validRequestorForSendType(std::string_view sendType, std::string_view)
{
    if (sendType.empty() || isNew())
        return nullptr;
    for (const std::string& type : serviceSendTypes())
        if (type == sendType)
            return this;
    return nullptr;
}

bool ZDDocument::writeSelectionToPasteboard(pf::Pasteboard& pasteboard, const std::vector<std::string>& types)
{
    const std::string* chosen = nullptr;
    for (const std::string& type : serviceSendTypes())
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            chosen = &type;
            break;
        }
    if (!chosen || *chosen != pf::FilenamesPboardType)
        return false;
    // A service is given just the path and reads the file itself, so changes not yet saved would
    // be missing from what it sees. Don't Save goes on with the file as it stands, and Cancel
    // refuses the request.
    if (isDirty()) {
        std::string message = pf::Bundle::main().localizedStringForKey(
            "saveBeforeService", "Do you wish to save this document before your request is serviced?");
        int answer = folio::alert("Service", message, "Save", "Don't Save", "Cancel");
        if (answer == pf::AlertDefaultReturn)
            save(this);
        else if (answer != pf::AlertAlternateReturn)
            return false;
    }
    pasteboard.declareTypes({std::string(pf::FilenamesPboardType)}, nullptr);
    pasteboard.setString(path(), pf::FilenamesPboardType);
    return true;
}
