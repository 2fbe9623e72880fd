#pragma once

#include <ZeltBase/ZGObject.h>
#include <ZeltFolio/ZDDocument.h>
#include <memory>
#include <pf/Dragging.h>
#include <pf/Weak.h>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class ZDArchivist;
class ZDAttachment;
class ZDAttachmentManager;
class ZDDirectoryArchivist;
class ZDDocument;
class ZDWrapperArchivist;
class ZGObjectIdentifier;
namespace pf {
class Image;
class Notification;
class Pasteboard;
class Sound;
} // namespace pf

// Attachment types: what the path and pasteboard factories are asked to make.
inline constexpr int ZDAttachmentNoType = 0;
inline constexpr int ZDAttachmentResidentType = 1;
inline constexpr int ZDAttachmentLinkType = 2;

// The class side of an attachment class, as the factories ask it. Each can-create answer is the
// class's attachment type when it can make an attachment of the argument, else 0.
class ZDAttachmentClass {
public:
    virtual ~ZDAttachmentClass() = default;
    virtual const pf::Class& objectClass() const = 0;
    virtual int canCreateWithDictionary(const pf::Dictionary&) const = 0;
    virtual int canCreateWithPath(const std::string& path, int type) const = 0;
    virtual int canCreateWithPasteboard(pf::Pasteboard&, int type) const = 0;
    virtual pf::Ref<ZDAttachment> attachmentWithDictionary(
        const pf::Dictionary&, bool assignUniqueID, ZDAttachmentManager&) const = 0;
    virtual pf::Ref<ZDAttachment> attachmentWithPath(
        const std::string& path, int type, ZDAttachmentManager&) const = 0;
    virtual pf::Ref<ZDAttachment> attachmentWithPasteboard(
        pf::Pasteboard&, int type, ZDAttachmentManager&) const = 0;
};

// A file a document refers to, kept by the document's attachment manager under an integer
// identifier and counted by the clients (graphics) that show it. Archived as a dictionary with
// "className", "name" and "uniqueID" (a number), to which each kind adds its keys.
//
// Made with pf::make and one of the init functions; the registered classes are chosen among by
// the factories, the class registered last first.
class ZDAttachment : public ZGObject {
public:
    PF_CLASS();

    // Registers T in front of every class registered so far. T's own static can-create functions
    // are asked; a class that declares none answers 0.
    template <class T> static void addAttachmentSubclass();
    static void addAttachmentSubclass(std::unique_ptr<ZDAttachmentClass>);
    // Takes a class out of the registry, as when its plug-in goes.
    static void removeAttachmentSubclass(const pf::Class&);
    // The registry, front first.
    static std::vector<const pf::Class*> attachmentSubclasses();

    // The first non-zero answer of the registered classes, else 0.
    static int canCreateWithDictionary(const pf::Dictionary&);
    static int canCreateWithPath(const std::string& path, int type);
    static int canCreateWithPasteboard(pf::Pasteboard&, int type);
    // Made by the first registered class that accepts the argument; null when none does. The
    // initialisers of the classes raise for unusable arguments.
    static pf::Ref<ZDAttachment> attachmentWithDictionary(
        const pf::Dictionary&, bool assignUniqueID, ZDAttachmentManager&);
    static pf::Ref<ZDAttachment> attachmentWithPath(const std::string& path, int type, ZDAttachmentManager&);
    static pf::Ref<ZDAttachment> attachmentWithPasteboard(pf::Pasteboard&, int type, ZDAttachmentManager&);
    // The first attachment of the manager's list that matches.
    static ZDAttachment* findAttachmentWithDictionary(const pf::Dictionary&, const ZDAttachmentManager&);
    static ZDAttachment* findAttachmentWithPath(
        const std::string& path, int type, const ZDAttachmentManager&);
    static ZDAttachment* findAttachmentWithPasteboard(pf::Pasteboard&, int type, const ZDAttachmentManager&);

    static int attachmentType() { return ZDAttachmentNoType; }
    // Hooks for kinds that accept drags; none here.
    static pf::DragOperation dragOperationFor(pf::DraggingInfo&, int) { return pf::dragop::None; }
    static std::vector<pf::Ref<ZDAttachment>> createAttachmentsFromDrag(
        pf::DraggingInfo&, int, ZDAttachmentManager&)
    {
        return {};
    }
    // Kept for hosts; nothing here consults it.
    static bool interactWithUser();
    static void setInteractWithUser(bool);

    ZDAttachment() = default;
    ~ZDAttachment() override;

    // Restores from an attachment dictionary, under a fresh identifier or the archived one.
    virtual void initWithDictionary(const pf::Dictionary&, bool assignUniqueID, ZDAttachmentManager&);
    // The common part of making a new attachment: a fresh identifier, listed in the manager. The
    // kinds check their arguments before calling it, so a refused attachment leaves no trace.
    virtual void initWithPath(const std::string& path, int type, ZDAttachmentManager&);
    virtual void initWithPasteboard(pf::Pasteboard&, int type, ZDAttachmentManager&);
    using ZGObject::initWithDictionary;

    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    virtual bool matchAttachmentWithDictionary(const pf::Dictionary&) const { return false; }
    virtual bool matchAttachmentWithPath(const std::string&, int) const { return false; }
    virtual bool matchAttachmentWithPasteboard(pf::Pasteboard&, int) const { return false; }

    // Clients take a reference when a graphic showing the attachment enters a canvas and release it
    // when it leaves. The first reference lists the attachment again; releasing the last one takes
    // it out of the list and the identifier table.
    void retainReference();
    void releaseReference();

    // The same class and equal names.
    virtual bool isEqualToAttachment(const ZDAttachment&) const;
    virtual void open(pf::Object* sender);
    virtual void markForRemoval() { }
    virtual void unmarkForRemoval() { }

    const std::string& attachmentName() const { return m_attachmentName; }
    void setAttachmentName(std::string name) { m_attachmentName = std::move(name); }
    ZDAttachmentManager* manager() const { return m_manager.get(); }
    int uniqueID() const { return m_uniqueID; }
    int clientCount() const { return m_clientCount; }

    // The content of the attachment's file; none here.
    virtual std::string attachmentPath() const { return {}; }
    virtual bool hasContentImage() const { return false; }
    virtual pf::Ref<pf::Image> contentImage() const;
    virtual bool hasIconImage() const { return false; }
    virtual pf::Ref<pf::Image> iconImage() const;
    virtual bool hasButtonImage() const { return false; }
    virtual pf::Ref<pf::Image> buttonImage() const;
    virtual pf::Ref<pf::Image> buttonPressedImage() const;
    virtual bool hasContentSound() const { return false; }
    virtual pf::Ref<pf::Sound> contentSound() const;

protected:
    // Lists the attachment in the manager under a fresh identifier.
    void commonInit(ZDAttachmentManager&);
    // Undoes commonInit for an initialiser that fails after it.
    void withdraw();
    // Whether the file's extension names an image file (or "ai").
    static bool isImagePath(const std::string& path);

private:
    pf::Weak<ZDAttachmentManager> m_manager;
    std::string m_attachmentName;
    int m_uniqueID{0};
    int m_clientCount{0};
};

// The attachments of one document: their list, the identifier table by which archives refer to
// them and the archivist of the document's "Residents" directory.
//
// A resident file marked for removal (its picture deleted) goes into every save's folder, left out of
// the saved tree, while an undo step holds its resident: after the save it is hidden in
// "Residents", and undo shows it again. Once no step holds it, the next save removes it; the close
// removes every such file the last save does not hold.
//
// Archive: "Identifier" (the table's "highestID") and "attachmentArray", the dictionaries of the
// attachments some client holds, in list order (left out when there are none).
class ZDAttachmentManager : public pf::Object {
public:
    static pf::Ref<ZDAttachmentManager> attachmentManagerForDocument(ZDDocument&);

    PF_CLASS();

    ZDAttachmentManager() = default;
    ~ZDAttachmentManager() override;

    // The document's wrapper archivist may still be on its way to the document: the tree is then
    // reached through the document's own archivist.
    void initForDocument(ZDDocument&);
    // Restores the attachments of the archive, each under its archived identifier. Entries whose
    // class is not a loaded attachment class are skipped.
    void initWithDictionary(const pf::Dictionary&, ZDDocument&);
    pf::Ref<pf::MutableDictionary> archiveDictionary() const;

    // Appends unless listed.
    void addAttachment(ZDAttachment&);
    void removeAttachment(ZDAttachment&);
    bool containsAttachment(const ZDAttachment& attachment) const { return m_listed.contains(&attachment); }
    const std::vector<pf::Ref<ZDAttachment>>& attachments() const { return m_attachments; }

    ZGObjectIdentifier& attachmentIdentifier() const { return *m_identifier; }
    ZDDocument* document() const { return m_document.get(); }
    ZDDirectoryArchivist* residentArchivist() const { return m_residentArchivist.get(); }
    ZDWrapperArchivist* wrapperArchivist() const { return m_wrapperArchivist.get(); }

    // Whether the last successful save of the document wrote the archivist's file (it was in the
    // tree then and not marked for removal). Such files are never deleted before the next save.
    bool isInLastSave(const ZDArchivist&) const;
    // From the document's will-close notification on.
    bool documentClosing() const { return m_closing; }

private:
    void setUp(ZDDocument&);
    void recordSavedResidents();
    void documentWillSave(pf::Notification&);
    void documentSaved(pf::Notification&);
    void documentWillClose(pf::Notification&);
    // Takes back the marks of files the last save holds, so that freeing the tree deletes none.
    void protectSavedResidents();
    // Deletes the files kept past a save for undo that the last save does not hold.
    void removeKeptResidents();

    std::vector<pf::Ref<ZDAttachment>> m_attachments;
    std::unordered_set<const ZDAttachment*> m_listed;
    pf::Ref<ZGObjectIdentifier> m_identifier;
    pf::Weak<ZDDirectoryArchivist> m_residentArchivist;
    pf::Weak<ZDWrapperArchivist> m_wrapperArchivist;
    pf::Weak<ZDDocument> m_document;
    std::unordered_map<const ZDArchivist*, pf::Weak<ZDArchivist>> m_savedResidents;
    // The files of residents that the history holds, kept past a save that left them out.
    std::unordered_map<const ZDArchivist*, pf::Weak<ZDArchivist>> m_keptResidents;
    // Those the last save does not hold, with their paths when the current save began.
    std::vector<std::pair<pf::Weak<ZDArchivist>, std::string>> m_keptBeforeSave;
    bool m_observing{false};
    bool m_closing{false};
};

namespace folio::detail {
template <class T> class AttachmentClassSide final : public ZDAttachmentClass {
public:
    const pf::Class& objectClass() const override { return T::classObject(); }
    int canCreateWithDictionary(const pf::Dictionary& dictionary) const override
    {
        if (&T::canCreateWithDictionary != &ZDAttachment::canCreateWithDictionary)
            return T::canCreateWithDictionary(dictionary);
        return 0;
    }
    int canCreateWithPath(const std::string& path, int type) const override
    {
        if (&T::canCreateWithPath != &ZDAttachment::canCreateWithPath)
            return T::canCreateWithPath(path, type);
        return 0;
    }
    int canCreateWithPasteboard(pf::Pasteboard& pasteboard, int type) const override
    {
        if (&T::canCreateWithPasteboard != &ZDAttachment::canCreateWithPasteboard)
            return T::canCreateWithPasteboard(pasteboard, type);
        return 0;
    }
    pf::Ref<ZDAttachment> attachmentWithDictionary(
        const pf::Dictionary& dictionary, bool assignUniqueID, ZDAttachmentManager& manager) const override
    {
        pf::Ref<T> made = pf::make<T>();
        made->initWithDictionary(dictionary, assignUniqueID, manager);
        return made;
    }
    pf::Ref<ZDAttachment> attachmentWithPath(
        const std::string& path, int type, ZDAttachmentManager& manager) const override
    {
        pf::Ref<T> made = pf::make<T>();
        made->initWithPath(path, type, manager);
        return made;
    }
    pf::Ref<ZDAttachment> attachmentWithPasteboard(
        pf::Pasteboard& pasteboard, int type, ZDAttachmentManager& manager) const override
    {
        pf::Ref<T> made = pf::make<T>();
        made->initWithPasteboard(pasteboard, type, manager);
        return made;
    }
};
} // namespace folio::detail

template <class T> void ZDAttachment::addAttachmentSubclass()
{
    static_assert(std::is_base_of_v<ZDAttachment, T>, "attachment classes derive from ZDAttachment");
    addAttachmentSubclass(std::make_unique<folio::detail::AttachmentClassSide<T>>());
}
