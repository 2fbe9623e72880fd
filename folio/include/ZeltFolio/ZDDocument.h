#pragma once

#include <ZeltFolio/ZDObjectArchivist.h>
#include <ZeltFolio/ZDWrapperArchivist.h>
#include <editledger/CMEditLedger.h>
#include <memory>
#include <pf/Services.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class ZDDocument;
class ZGObjectIdentifier;
namespace pf {
class NotificationCenter;
class Timer;
class Window;
} // namespace pf

// Posted by a document with itself as object. The save notifications of a save as carry the new
// path under ZDDocumentSaveAsPathKey.
inline constexpr std::string_view ZDDocumentDidOpenNotification = "ZDDocumentDidOpenNotification";
inline constexpr std::string_view ZDDocumentWillSaveNotification = "ZDDocumentWillSaveNotification";
inline constexpr std::string_view ZDDocumentDidSaveNotification = "ZDDocumentDidSaveNotification";
inline constexpr std::string_view ZDDocumentWillAutoSaveNotification = "ZDDocumentWillAutoSaveNotification";
inline constexpr std::string_view ZDDocumentDidAutoSaveNotification = "ZDDocumentDidAutoSaveNotification";
inline constexpr std::string_view ZDDocumentWillRevertNotification = "ZDDocumentWillRevertNotification";
inline constexpr std::string_view ZDDocumentWillCloseNotification = "ZDDocumentWillCloseNotification";
inline constexpr std::string_view ZDDocumentSaveAsPathKey = "ZDDocSaveAsPathKey";
// Between a document and its controller only.
inline constexpr std::string_view ZDDocumentDidCloseNotification = "ZDDPDocumentDidClose";

// The class side of a document class: what the controller asks of a class it registers. Made by
// ZDDocument::registerDocumentClass<T>().
class ZDDocumentClass {
public:
    virtual ~ZDDocumentClass() = default;
    virtual const pf::Class& objectClass() const = 0;
    // The extensions of the class's directories, the primary one first.
    virtual std::vector<std::string> extensionsArray() const = 0;
    virtual std::string documentArchiveName() const = 0;
    // A new, untitled document.
    virtual pf::Ref<ZDDocument> document() const = 0;
    // The document of a directory; null when it has no tree or no document file. Raises
    // ZDRestoreException when the document cannot be read.
    virtual pf::Ref<ZDDocument> documentWithContentsOfFile(const std::string& path) const = 0;
    // The same from a copy of a template, as a new untitled document.
    virtual pf::Ref<ZDDocument> documentWithContentsOfTemplateFile(const std::string& path) const = 0;

    std::string primaryFileExtension() const;

    // The class registered for the class or its nearest registered superclass; null for none.
    static const ZDDocumentClass* forClass(const pf::Class&);
    // Only a registered class itself.
    static const ZDDocumentClass* registeredFor(const pf::Class&);
};

// The base of every document: an undo manager kept on disk as a document directory. It owns the
// directory's tree and writes its own dictionary ("Document.dictionary") through one of the tree's
// archivists. Subclasses name their extensions (a static extensionsArray()), add their keys to
// archiveDictionary() and read them in initWithDictionary(), and fill the hooks that show the
// document.
//
// A document is a responder whose next responder is the application; it answers "save:",
// "saveAs:", "saveTo:", "revertToSaved:", "closeDocument:" and the undo manager's commands. Every
// alert text is looked up in the main bundle with the English text as key.
//
// A folder renamed or moved while the document is open is followed (ZDWrapperArchivist), and the
// document then shows its new name; a save of a document whose folder was deleted is refused with
// the offer of a save as. A save over what another program wrote at the path since the document
// was read or saved asks first, offering a save as, a save anyway, or nothing.
class ZDDocument : public CMEditLedger, public ZDObjectArchivistDelegate, public pf::ServicesRequestor {
public:
    PF_CLASS();

    // Registers "CreateBackup" ("YES") and "AutoSavePeriod" (0).
    static void initialize();
    // The class side of T, registered for the controller and for reading T from its file.
    template <class T> static const ZDDocumentClass& registerDocumentClass();

    static std::vector<std::string> extensionsArray() { return {}; }
    static std::string documentArchiveName() { return "Document.dictionary"; }
    // The directory of untitled names: the user's home.
    static std::string defaultSavePath();
    // 1 for the first untitled document of the process, then 2, ...; shared by every class.
    static int nextUntitledDocumentCount();
    static bool createBackups();
    static void setCreateBackups(bool);
    // In whole minutes; 0 for none. A negative period is stored as 10.
    static int autoSavePeriod();
    static void setAutoSavePeriod(int minutes);
    // The seconds between two autosaves while autosaving is on: the period's minutes, unless the
    // process's environment names a positive number of seconds in ZELT_AUTOSAVE_SECONDS, as a test
    // does that cannot wait out minutes.
    static double autoSaveInterval();
    static constexpr std::string_view AutoSaveSecondsVariable = "ZELT_AUTOSAVE_SECONDS";

    template <class T> static pf::Ref<T> document();
    template <class T> static pf::Ref<T> documentWithContentsOfFile(const std::string& path);
    template <class T> static pf::Ref<T> documentWithContentsOfTemplateFile(const std::string& path);

    ZDDocument();
    ~ZDDocument() override;

    // Initialisers: a new document over a new tree; the designated one, which subclasses extend to
    // read their keys; and the one the document's archivist uses when it reads the file.
    void initUsingWrapperArchivist(ZDWrapperArchivist&);
    virtual void initWithDictionary(const pf::Dictionary&);
    void initWithDictionaryFromArchivist(const pf::Dictionary&, ZDObjectArchivist&);

    // Actions; each takes the sender. Save, save as and autosave first take what is being typed in
    // the document's windows and leave the typing open where it was; a window that closes after its
    // save ends the typing with it.
    bool save(pf::Object* sender);
    bool saveAs(pf::Object* sender);
    void saveTo(pf::Object* sender);
    void revertToSaved(pf::Object* sender);
    bool closeDocument(pf::Object* sender);
    // The autosave timer's action.
    void autoSave(pf::Timer* timer);

    // What the controller asks of every document.
    bool save() { return save(this); }
    void becomeDirty() { dirty(this); }
    std::string documentName() const;
    // What the review of unsaved documents calls the document: its full name here; a host may give
    // the name its windows show.
    virtual std::string displayName() const { return documentName(); }
    bool isNew() const;
    // The document directory; empty while new.
    std::string path() const;
    virtual pf::NotificationCenter& notificationCenter() const;
    virtual void orderFront() { }
    virtual bool shouldBeReopenedAtLaunch() const { return true; }
    virtual void updateFromDisk() { }

    // The document's own dictionary: "Identifier" holds the identifier table's archive.
    virtual pf::Ref<pf::MutableDictionary> archiveDictionary() const;
    std::string description() const override;

    bool needsArchivingForArchivist(ZDObjectArchivist&) override { return true; }
    pf::Ref<pf::Dictionary> archiveDictionaryForArchivist(ZDObjectArchivist&) override;
    // The end of a save or save as: the document is unedited, and its history stays, so undo goes on
    // past the save and undo or redo back to it leaves the document unedited again. A forced close
    // and a revert (reset:) empty it.
    void archivistFinishedArchiving(ZDArchivist&) override { clean(this); }

    ZDWrapperArchivist* wrapperArchivist() const { return m_wrapperArchivist.get(); }
    ZDObjectArchivist* archivist() const { return m_archivist.get(); }
    ZGObjectIdentifier* objectIdentifier() const { return m_identifier.get(); }
    std::string fileExtension() const;
    const ZDDocumentClass& documentClass() const;
    const std::string& userName() const { return m_userName; }
    // Closed documents never autosave again.
    bool isClosed() const { return m_closed; }
    pf::Timer* autoSaveTimer() const { return m_autoSaveTimer.get(); }

    // Hooks for subclasses.
    virtual void updateDocumentEdited() { }
    virtual void updateDocumentName() { }
    virtual void documentIsTemplate() { }

    void changeWasDone() override;
    void changeWasUndone() override;
    void changeWasRedone() override;
    void dirty(pf::Object* sender) override;
    void clean(pf::Object* sender) override;
    void reset(pf::Object* sender) override;
    // Revert only for a saved document; the rest as the undo manager says.
    bool validateMenuItem(pf::MenuItem* item) override;

    // Services: a saved document offers its directory as a file name.
    static const std::vector<std::string>& serviceSendTypes();
    static void registerForServicesMenu();
    pf::Object* validRequestorForSendType(std::string_view sendType, std::string_view returnType) override;
    bool writeSelectionToPasteboard(pf::Pasteboard&, const std::vector<std::string>& types) override;

    void setWrapperArchivist(ZDWrapperArchivist*);

protected:
    void commonInitCode();

private:
    template <class T> static pf::Ref<T> fromWrapper(pf::Ref<ZDWrapperArchivist> wrapper, bool asTemplate);
    // The document restored by the wrapper's tree, checked to be a T.
    static pf::Ref<ZDDocument> restoreFrom(
        ZDWrapperArchivist&, std::string_view archiveName, const pf::Class& kind);
    static void registerClassSide(const pf::Class&, std::unique_ptr<ZDDocumentClass>);

    // The windows whose delegate or responder chain is this document.
    std::vector<pf::Ref<pf::Window>> windowsShowingDocument() const;
    // Takes what is being typed in the document's windows into the document, so that a save writes
    // what they show, and leaves the editing open: a save does not interrupt the typing.
    void takeEditingChanges();
    bool saveBeforeClose();
    // The document's folder is gone: tells the person and offers a save as; whether one was made.
    bool offerSaveAsForLostFolder();
    // What the path holds is not what this document read or last saved (another program saved it, or
    // put another document there): the person's answer to Save As... (default), Save Anyway
    // (alternate) or Cancel.
    int askAboutChangesOnDisk();
    bool clearConflictsFor(const std::string& path);
    void postUpdateInspectors();
    void stopAutoSaving();

    pf::Weak<ZDObjectArchivist> m_archivist;
    pf::Ref<ZDWrapperArchivist> m_wrapperArchivist;
    pf::Ref<ZGObjectIdentifier> m_identifier;
    std::string m_userName;
    pf::Ref<pf::Timer> m_autoSaveTimer;
    bool m_closed{false};
};

template <class T> pf::Ref<T> ZDDocument::fromWrapper(pf::Ref<ZDWrapperArchivist> wrapper, bool asTemplate)
{
    if (!wrapper)
        return nullptr;
    pf::Ref<T> document
        = pf::dynamicCast<T>(restoreFrom(*wrapper, T::documentArchiveName(), T::classObject()));
    if (!document)
        return nullptr;
    document->setWrapperArchivist(wrapper.get());
    if (asTemplate)
        document->documentIsTemplate();
    return document;
}

template <class T> pf::Ref<T> ZDDocument::document()
{
    std::vector<std::string> extensions = T::extensionsArray();
    pf::Ref<T> made = pf::make<T>();
    made->initUsingWrapperArchivist(*ZDWrapperArchivist::wrapperArchivistWithExtension(
        extensions.empty() ? std::string() : extensions.front()));
    return made;
}

template <class T> pf::Ref<T> ZDDocument::documentWithContentsOfFile(const std::string& path)
{
    return fromWrapper<T>(ZDWrapperArchivist::wrapperArchivistWithContentsOfFile(path), false);
}

template <class T> pf::Ref<T> ZDDocument::documentWithContentsOfTemplateFile(const std::string& path)
{
    return fromWrapper<T>(ZDWrapperArchivist::wrapperArchivistWithContentsOfTemplateFile(path), true);
}

template <class T> const ZDDocumentClass& ZDDocument::registerDocumentClass()
{
    static_assert(std::is_base_of_v<ZDDocument, T>, "document classes derive from ZDDocument");
    struct ClassSide final : ZDDocumentClass {
        const pf::Class& objectClass() const override { return T::classObject(); }
        std::vector<std::string> extensionsArray() const override { return T::extensionsArray(); }
        std::string documentArchiveName() const override { return T::documentArchiveName(); }
        pf::Ref<ZDDocument> document() const override { return ZDDocument::document<T>(); }
        pf::Ref<ZDDocument> documentWithContentsOfFile(const std::string& path) const override
        {
            return ZDDocument::documentWithContentsOfFile<T>(path);
        }
        pf::Ref<ZDDocument> documentWithContentsOfTemplateFile(const std::string& path) const override
        {
            return ZDDocument::documentWithContentsOfTemplateFile<T>(path);
        }
    };
    if (const ZDDocumentClass* known = ZDDocumentClass::registeredFor(T::classObject()))
        return *known;
    registerClassSide(T::classObject(), std::make_unique<ClassSide>());
    ZDObjectArchivist::registerDelegateClass(
        T::classObject(), [](const pf::Dictionary& dictionary, ZDObjectArchivist& archivist) {
            pf::Ref<T> made = pf::make<T>();
            made->initWithDictionaryFromArchivist(dictionary, archivist);
            return pf::Ref<pf::Object>(made);
        });
    return *ZDDocumentClass::registeredFor(T::classObject());
}
