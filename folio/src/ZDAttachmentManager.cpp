/*
 * Keeps a document's attachments, and the files in its Residents directory, in step with saving,
 * undo and closing. Setting up a manager finds or makes that directory in the document's wrapper
 * tree and subscribes to the will-save, did-save and will-close notifications. Their handlers then
 * delete marked files, hide them for undo or unmark them, guided by a record of which residents
 * the last save holds. The attachment document at the end holds one manager and archives it as
 * part of its own dictionary.
 */
#include "FolioSupport.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGFileOperator.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltFolio/ZDAttachmentDocument.h>
#include <ZeltFolio/ZDFileArchivist.h>
#include <ZeltFolio/ZDWrapperArchivist.h>
#include <algorithm>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/NotificationCenter.h>
#include <pf/Path.h>
#include <pf/String.h>
#include <utility>

namespace {

constexpr std::string_view KeyIdentifier = "Identifier";
constexpr std::string_view KeyAttachmentArray = "attachmentArray";
constexpr std::string_view KeyAttachmentManager = "attachmentManager";
constexpr std::string_view ResidentsName = "Residents";

// The tree of the document: its wrapper archivist, or while it is being read, the root above its
// own archivist.
ZDWrapperArchivist* wrapperOf(ZDDocument& document)
{
    if (ZDWrapperArchivist* wrapper = document.wrapperArchivist())
        return wrapper;
    ZDObjectArchivist* archivist = document.archivist();
    // A null result is allowed: setUp treats it as a document without a directory.
    return archivist ? dynamic_cast<ZDWrapperArchivist*>(archivist->root()) : nullptr;
}

} // namespace

pf::Ref<ZDAttachmentManager> ZDAttachmentManager::attachmentManagerForDocument(ZDDocument& document)
{
    pf::Ref<ZDAttachmentManager> manager = pf::make<ZDAttachmentManager>();
    manager->initForDocument(document);
    return manager;
}

PF_DEFINE_CLASS(ZDAttachmentManager, pf::Object);

// Common first step of both initialisers. It empties the attachment lists, so it must run before
// any attachment is added. A second call finds m_observing set and does not add the observers
// again.
void ZDAttachmentManager::setUp(ZDDocument& document)
{
    m_document = &document;
    m_attachments.clear();
    m_attachments.reserve(8);
    m_listed.clear();
    ZDWrapperArchivist* wrapper = wrapperOf(document);
    m_wrapperArchivist = wrapper;
    m_residentArchivist = nullptr;
    try {
        // Raised inside the try so that a missing wrapper and a failed creation end the same way:
        // one log line and a null resident directory, with the document still usable.
        if (!wrapper)
            folio::raiseLocalized(ZDFileCreationException, "No document directory");
        // A child of that name that is not a directory archivist counts as not found, and creating
        // the directory is tried instead.
        auto* found = dynamic_cast<ZDDirectoryArchivist*>(wrapper->findArchivistNamed(ResidentsName));
        m_residentArchivist
            = found ? found : ZDDirectoryArchivist::archivistName(std::string(ResidentsName), wrapper).get();
    } catch (const pf::Exception&) {
        pf::log(folio::localized(
                    "Unable to create \"Residents\" directory... check your write permissions to <%@>"),
            pf::String::make(wrapper ? pf::lastPathComponent(wrapper->archivistFileName()) : std::string())
                .get());
        m_residentArchivist = nullptr;
    }
    // What a document read from its directory holds is what its last save wrote.
    m_savedResidents.clear();
    // A new wrapper has no save behind it, so its set of saved residents stays empty until the
    // first documentSaved.
    if (wrapper && !wrapper->isNew())
        recordSavedResidents();
    if (!m_observing) {
        pf::NotificationCenter& center = document.notificationCenter();
        center.addObserver(
            *this, [this](pf::Notification& note) { documentWillSave(note); }, ZDDocumentWillSaveNotification,
            &document);
        center.addObserver(
            *this, [this](pf::Notification& note) { documentSaved(note); }, ZDDocumentDidSaveNotification,
            &document);
        center.addObserver(
            *this, [this](pf::Notification& note) { documentWillClose(note); },
            ZDDocumentWillCloseNotification, &document);
        m_observing = true;
    }
}

// For a manager with no archive behind it: it gets a fresh identifier, where initWithDictionary
// restores the stored one.
void ZDAttachmentManager::initForDocument(ZDDocument& document)
{
    setUp(document);
    m_identifier = ZGObjectIdentifier::objectIdentifier();
}

void ZDAttachmentManager::initWithDictionary(const pf::Dictionary& dictionary, ZDDocument& document)
{
    setUp(document);
    // A missing identifier entry is replaced by the nil dictionary, so m_identifier is still
    // assigned.
    auto* identifier = dictionary.objectForKeyAs<pf::Dictionary>(KeyIdentifier);
    m_identifier
        = ZGObjectIdentifier::objectIdentifierWithDictionary(identifier ? *identifier : nilDictionary());
    auto* list = dictionary.objectForKeyAs<pf::Array>(KeyAttachmentArray);
    // This is the normal case for a manager that had nothing to store, since archiveDictionary
    // leaves the key out when no attachment is in use.
    if (!list)
        return;
    for (std::size_t i = 0; i < list->count(); ++i) {
        auto* entry = list->objectAtIndexAs<pf::Dictionary>(i);
        if (!entry)
            continue;
        auto* className = entry->objectForKeyAs<pf::String>("className");
        const pf::Class* kind = className ? pf::Class::named(className->str()) : nullptr;
        // The class name comes from the archive, so it is accepted only if it names a ZDAttachment
        // subclass that can be instantiated. An entry that fails is skipped and the ones after it
        // are still read.
        if (!kind || !kind->isSubclassOf(ZDAttachment::classObject()) || !kind->canInstantiate())
            continue;
        pf::Ref<ZDAttachment> attachment = pf::dynamicCast<ZDAttachment>(kind->instantiate());
        // The local reference ends with this pass, so the attachment lives on only if something
        // takes another one, as addAttachment does with the manager passed here.
        if (attachment)
            attachment->initWithDictionary(*entry, false, *this);
    }
}

// Stores the identifier and those attachments that still have clients. With client counts 2, 0 and
// 1, the array gets two entries and the middle attachment is left out.
pf::Ref<pf::MutableDictionary> ZDAttachmentManager::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = pf::MutableDictionary::withCapacity(2);
    dictionary->setObject(m_identifier->archiveDictionary(), std::string(KeyIdentifier));
    pf::Ref<pf::MutableArray> held = pf::MutableArray::withCapacity(m_attachments.size());
    for (const pf::Ref<ZDAttachment>& attachment : m_attachments)
        if (attachment->clientCount() > 0)
            held->addObject(attachment->archiveDictionary());
    if (held->count() > 0)
        dictionary->setObject(held, std::string(KeyAttachmentArray));
    return dictionary;
}

// The set detects a repeated attachment, while the vector holds the reference and keeps the order
// of adding. Both must change together.
void ZDAttachmentManager::addAttachment(ZDAttachment& attachment)
{
    if (m_listed.insert(&attachment).second)
        m_attachments.emplace_back(&attachment);
}

void ZDAttachmentManager::removeAttachment(ZDAttachment& attachment)
{
    if (!m_listed.erase(&attachment))
        return;
    // Holds the attachment while the vector drops its reference, so it cannot be destroyed in the
    // middle of the erase. If this was the last reference, it goes when the method returns.
    pf::Ref<ZDAttachment> keep(&attachment);
    // The search must succeed, as erasing end() is undefined. It does as long as the vector holds
    // whatever m_listed holds.
    m_attachments.erase(std::find_if(m_attachments.begin(), m_attachments.end(),
        [&](const pf::Ref<ZDAttachment>& each) { return each.get() == &attachment; }));
}

bool ZDAttachmentManager::isInLastSave(const ZDArchivist& archivist) const
{
    auto found = m_savedResidents.find(&archivist);
    // The table is keyed by address, and a new archivist may get the address of one that has gone.
    // The weak handle must therefore still lead to this very object.
    return found != m_savedResidents.end() && found->second.get() == &archivist;
}

void ZDAttachmentManager::recordSavedResidents()
{
    // Rebuilt from scratch: only unmarked children of an unmarked directory count as saved.
    m_savedResidents.clear();
    if (ZDDirectoryArchivist* residents = m_residentArchivist.get())
        if (!residents->markedForRemoval())
            for (const pf::Ref<ZDArchivist>& child : residents->children())
                if (!child->markedForRemoval())
                    m_savedResidents.emplace(child.get(), pf::Weak<ZDArchivist>(child.get()));
}

// Where the files kept for undo that the last save does not hold are before this save.
void ZDAttachmentManager::documentWillSave(pf::Notification&)
{
    m_keptBeforeSave.clear();
    // Each path is noted with a weak handle, so documentSaved can see whether the save moved the
    // file and can skip archivists that have gone meanwhile.
    for (const auto& [node, weak] : m_keptResidents)
        if (ZDArchivist* kept = weak.get(); kept && !isInLastSave(*kept))
            m_keptBeforeSave.emplace_back(kept, kept->archivistFileName());
}

// The tree just saved left out the marked files. One whose resident is gone (no step of the history
// holds it any more) is needed by no saved state and no undo: it goes. One whose resident the
// history holds (its graphic deleted) was copied along for undo: it stays, hidden, until the
// document closes; undo shows it again.
void ZDAttachmentManager::documentSaved(pf::Notification&)
{
    // A save as took them along: the folder it left is no longer the document's, and no tree of it
    // names them.
    for (const auto& [weak, before] : std::exchange(m_keptBeforeSave, {}))
        if (ZDArchivist* kept = weak.get(); kept && kept->archivistFileName() != before)
            ZGFileOperator::removeFileAtPath(before);
    // The marked files are sorted into two lists first, so that nothing is removed or hidden while
    // children() is being walked. Having a delegate is what tells a held file from an unheld one.
    std::vector<pf::Ref<ZDFileArchivist>> unheld;
    std::vector<pf::Ref<ZDFileArchivist>> kept;
    if (ZDDirectoryArchivist* residents = m_residentArchivist.get())
        for (const pf::Ref<ZDArchivist>& child : residents->children())
            if (auto* file = dynamic_cast<ZDFileArchivist*>(child.get()); file && file->markedForRemoval())
                (file->delegate() ? kept : unheld).emplace_back(file);
    for (const pf::Ref<ZDFileArchivist>& file : unheld)
        file->commitRemoval();
    for (const pf::Ref<ZDFileArchivist>& file : kept) {
        file->hideFile();
        m_keptResidents.emplace(file.get(), pf::Weak<ZDArchivist>(file.get()));
    }
    // Comes last, so the record is taken from the children as the removals left them.
    recordSavedResidents();
}

void ZDAttachmentManager::removeKeptResidents()
{
    ZDDirectoryArchivist* residents = m_residentArchivist.get();
    // The table is swapped for an empty one before the walk, so a second call has nothing to do. A
    // file is removed only if it still sits in the Residents directory and the last save does not
    // hold it.
    for (const auto& [node, weak] : std::exchange(m_keptResidents, {}))
        if (pf::Ref<ZDArchivist> kept = weak.strong();
            kept && kept->parent() == residents && !isInLastSave(*kept)) {
            // The mark is set here whatever its present state, because a file brought back by undo
            // since the last save belongs to no save either.
            kept->markForRemoval();
            kept->commitRemoval();
        }
}

// A file deleted since the last save is marked, yet the saved document still needs it. Clearing
// the mark keeps it when the document closes without another save.
void ZDAttachmentManager::protectSavedResidents()
{
    if (ZDDirectoryArchivist* residents = m_residentArchivist.get())
        for (const pf::Ref<ZDArchivist>& child : residents->children())
            if (child->markedForRemoval() && isInLastSave(*child))
                child->unmarkForRemoval();
}

// Leaves the Residents directory as the last save needs it: files of that save lose their marks,
// then the files kept only for undo are deleted.
void ZDAttachmentManager::documentWillClose(pf::Notification&)
{
    m_closing = true;
    protectSavedResidents();
    removeKeptResidents();
}

ZDAttachmentManager::~ZDAttachmentManager()
{
    m_closing = true;
    // The document may already be gone, and then there is no centre to leave.
    if (m_observing)
        if (ZDDocument* document = m_document.get())
            document->notificationCenter().removeObserver(*this);
    // Repeated here for a manager that goes away without having seen the will-close notification.
    protectSavedResidents();
    // The attachments go before the table that keeps them, with the manager still closing.
    std::vector<pf::Ref<ZDAttachment>> leaving = std::move(m_attachments);
    // With the set empty, a removeAttachment call that arrives while the attachments are being
    // released returns at once.
    m_listed.clear();
    leaving.clear();
    m_identifier = nullptr;
}

// The attachment document.

PF_DEFINE_CLASS(ZDAttachmentDocument, ZDDocument);

void ZDAttachmentDocument::initWithDictionary(const pf::Dictionary& dictionary)
{
    ZDDocument::initWithDictionary(dictionary);
    auto* stored = dictionary.objectForKeyAs<pf::Dictionary>(KeyAttachmentManager);
    pf::Ref<ZDAttachmentManager> manager = pf::make<ZDAttachmentManager>();
    manager->initWithDictionary(stored ? *stored : nilDictionary(), *this);
    // Assigned only when the manager is complete, so an exception while reading leaves the member
    // as it was.
    m_attachmentManager = manager;
}

pf::Ref<pf::MutableDictionary> ZDAttachmentDocument::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = ZDDocument::archiveDictionary();
    if (m_attachmentManager)
        dictionary->setObject(m_attachmentManager->archiveDictionary(), std::string(KeyAttachmentManager));
    return dictionary;
}

ZDAttachmentDocument::~ZDAttachmentDocument()
{
    // Dropped in the destructor's body, while the ZDDocument part still exists, because the
    // manager's own destructor may reach for the document's notification centre.
    m_attachmentManager = nullptr;
}
