/*
 * Keeps a file attached to a document: it copies in a source file or writes out bytes or a sound,
 * and later finds that file again from an archived dictionary. The init methods check their input,
 * then obtain a ZDFileArchivist in the document's "Residents" directory; m_archivist holds it, and
 * fileResidentPath() is derived from it. A newly added resident watches the document's save and
 * close notifications, so that a file never saved is deleted on close. Residents may share one
 * archivist, so closing and destruction ask fileSharedWithAnother() before they delete.
 */
#include "FolioSupport.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGFileOperator.h>
#include <ZeltBase/ZGTransferArchive.h>
#include <ZeltFolio/ZDDocument.h>
#include <ZeltFolio/ZDFileLink.h>
#include <ZeltFolio/ZDFileResident.h>
#include <ZeltFolio/ZDWrapperArchivist.h>
#include <pf/Archiver.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>
#include <pf/NotificationCenter.h>
#include <pf/Pasteboard.h>
#include <pf/Path.h>
#include <pf/Sound.h>
#include <pf/String.h>
#include <pf/Workspace.h>
#include <sys/stat.h>

namespace {

// A reader joins the two paths: wrapperPath "/d/Doc" and residentPath "Residents/a.txt" name the
// file "/d/Doc/Residents/a.txt".
constexpr std::string_view KeyWrapperPath = "wrapperPath";
constexpr std::string_view KeyResidentPath = "residentPath";
constexpr std::string_view KeyOriginalPath = "originalPath";
constexpr std::string_view KeyArchivedImage = "archivedImage";
// Only in archives made for a pasteboard: the file's bytes, for a paste made after the file is gone.
constexpr std::string_view KeyFileContents = "fileContents";

// A missing entry reads as an empty string, so callers cannot tell it from an entry that is empty.
std::string stringForKey(const pf::Dictionary& dictionary, std::string_view key)
{
    auto* value = dictionary.objectForKeyAs<pf::String>(key);
    return value ? value->str() : std::string();
}

// A file name is one component that stays inside "Residents".
bool isFilename(const std::string& name)
{
    // "a.txt" passes; "a/b" and ".." do not, since joined to a directory they would lead into or
    // out of it.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void checkFilename(const std::string& name)
{
    if (!isFilename(name))
        folio::raiseLocalized(
            pf::InvalidArgumentException, "Cannot create file resident with name: %s", name);
}

// A file, or a link to one: neither a folder nor what would keep a reader waiting.
bool isRegularFile(const std::string& path)
{
    // No attributes, as for a path where nothing exists, counts as not regular.
    std::optional<pf::FileAttributes> attributes = pf::FileManager::attributes(path, true);
    return attributes && attributes->type == pf::FileType::Regular;
}

// What the file at the path is (links followed) when it is neither a file nor a folder, and so is not
// copied in: a named pipe or a device would keep the copy waiting for data that may never come.
std::optional<std::string> uncopiedKind(const std::string& path)
{
    std::optional<pf::FileAttributes> attributes = pf::FileManager::attributes(path, true);
    // Nothing is reported for a path without attributes; initWithPath() has already refused
    // unreadable paths by then.
    if (!attributes)
        return std::nullopt;
    switch (attributes->type) {
    case pf::FileType::Regular:
    case pf::FileType::Directory:
        return std::nullopt;
    case pf::FileType::Socket:
        return folio::localized("a socket");
    case pf::FileType::CharacterSpecial:
    case pf::FileType::BlockSpecial:
        return folio::localized("a device");
    default:
        // A pipe has no case of its own above, so the mode bits decide between it and other
        // special files.
        return folio::localized(S_ISFIFO(attributes->mode) ? "a named pipe (FIFO)" : "a special file");
    }
}

} // namespace

PF_DEFINE_CLASS(ZDFileResident, ZDAttachment);

// The answer is the attachment type to create, with 0 meaning no; the class name must match
// exactly.
int ZDFileResident::canCreateWithDictionary(const pf::Dictionary& dictionary)
{
    return stringForKey(dictionary, "className") == classObject().name() ? ZDAttachmentResidentType : 0;
}

int ZDFileResident::canCreateWithPath(const std::string&, int type)
{
    return type == ZDAttachmentResidentType ? ZDAttachmentResidentType : 0;
}

// Either file names or image data will do; initWithPasteboard() tries them in that same order.
int ZDFileResident::canCreateWithPasteboard(pf::Pasteboard& pasteboard, int type)
{
    if (type != ZDAttachmentResidentType)
        return 0;
    return !filenamesOnPasteboard(pasteboard).empty() || pf::canInitImageWithPasteboard(pasteboard)
        ? ZDAttachmentResidentType
        : 0;
}

// The init methods call this first, so a wrong type raises before anything has been set up.
void ZDFileResident::checkType(int type) const
{
    if (type != ZDAttachmentResidentType)
        folio::raiseLocalized(
            pf::InvalidArgumentException, "Cannot create file resident with specified type");
}

// Does the part the creating init methods share. With an empty source the archivist only settles
// the path, and the caller must then write the file there itself; with a source the file is copied
// in.
void ZDFileResident::place(
    ZDAttachmentManager& manager, const std::string& filename, const std::string& source)
{
    // Comes before the try block: whatever fails after it, a missing "Residents" directory
    // included, goes through withdraw() before the exception leaves.
    commonInit(manager);
    try {
        ZDDirectoryArchivist* residents = manager.residentArchivist();
        if (!residents)
            folio::raiseLocalized(ZDFileCreationException, "Failed to create file at path:%s", filename);
        m_archivist = ZDFileArchivist::archivistName(filename, residents, source, this);
    } catch (...) {
        withdraw();
        throw;
    }
    // Read back from the archivist rather than taken from filename, so the attachment carries the
    // name its file really has, should the two differ.
    setAttachmentName(pf::lastPathComponent(fileResidentPath()));
}

void ZDFileResident::initWithPath(const std::string& path, int type, ZDAttachmentManager& manager)
{
    initWithPath(path, type, manager, false);
}

void ZDFileResident::initWithPath(
    const std::string& path, int type, ZDAttachmentManager& manager, bool archivedImage)
{
    // The checks all come before place(), so a refused path leaves nothing to withdraw. A folder
    // passes them; only special files are turned away.
    checkType(type);
    if (!ZGFileOperator::isReadableFileAtPath(path))
        folio::raiseLocalized(
            pf::InvalidArgumentException, "Cannot create file resident from source file: %s", path);
    if (std::optional<std::string> kind = uncopiedKind(path))
        folio::raiseLocalized(pf::InvalidArgumentException,
            "%s is %s, not a file or a folder: it has nothing to copy into the document", path, *kind);
    std::string filename = pf::lastPathComponent(path);
    checkFilename(filename);
    m_isArchivedImage = archivedImage;
    place(manager, filename, path);
    // Set only once the copy has succeeded. The matching methods compare it to recognise the same
    // source added again.
    m_originalPath = path;
    registerForNotifications();
}

void ZDFileResident::initWithPasteboard(pf::Pasteboard& pasteboard, int type, ZDAttachmentManager& manager)
{
    checkType(type);
    // File names take precedence over image data, and only the first name is used.
    std::vector<std::string> names = filenamesOnPasteboard(pasteboard);
    if (!names.empty()) {
        initWithPath(names.front(), type, manager);
        return;
    }
    pf::Ref<pf::Image> image
        = pf::canInitImageWithPasteboard(pasteboard) ? pf::imageFromPasteboard(pasteboard) : nullptr;
    if (!image)
        folio::raiseLocalized(
            pf::InvalidArgumentException, "Cannot create file resident from data available on pasteboard");
    // An image best represented as EPS is stored as those EPS bytes; any other is stored as TIFF.
    // The file name's extension follows the choice.
    if (auto* eps = dynamic_cast<pf::EPSImageRep*>(image->bestRepresentation()))
        initWithData(eps->EPSRepresentation(), "Image.eps", type, manager);
    else
        initWithData(*image->TIFFRepresentation(), "Image.tiff", type, manager);
}

// This way in does not set m_originalPath, and without one isEqualToAttachment() and
// matchAttachmentWithDictionary() answer false.
void ZDFileResident::initWithData(
    const pf::Data& data, const std::string& filename, int type, ZDAttachmentManager& manager)
{
    checkType(type);
    checkFilename(filename);
    place(manager, filename, {});
    // A file that could not be written is no attachment.
    if (!pf::FileManager::createFile(fileResidentPath(), data.view())) {
        // The path is copied first because removeFile() gives up m_archivist, after which
        // fileResidentPath() is empty and the message would name no file.
        std::string path = fileResidentPath();
        removeFile();
        withdraw();
        folio::raiseLocalized(ZDFileCreationException, "Failed to create file at path:%s", path);
    }
    registerForNotifications();
}

void ZDFileResident::initWithSound(
    const pf::Sound& sound, const std::string& filename, int type, ZDAttachmentManager& manager)
{
    checkType(type);
    checkFilename(filename);
    place(manager, filename, {});
    // Failure is undone in the same order as in initWithData(): keep the path, remove the file,
    // withdraw, raise.
    if (!sound.writeSoundfile(fileResidentPath())) {
        std::string path = fileResidentPath();
        removeFile();
        withdraw();
        folio::raiseLocalized(ZDFileCreationException, "Failed to create file at path:%s", path);
    }
    registerForNotifications();
}

// Looks for the file in four places, stopping at the first that yields an archivist: the
// document's archivist tree, its "Residents" directory, bytes carried in the dictionary, and last
// a copy from the path the dictionary names.
void ZDFileResident::initWithDictionary(
    const pf::Dictionary& dictionary, bool assignUniqueID, ZDAttachmentManager& manager)
{
    ZDAttachment::initWithDictionary(dictionary, assignUniqueID, manager);
    // A restored file is not counted as new, so documentWillClose() leaves it alone.
    m_newUnsaved = false;
    // Filled even when the entry is missing, so the optional has a value when it is dereferenced
    // further down.
    m_originalPath = stringForKey(dictionary, KeyOriginalPath);
    std::string wrapperPath = stringForKey(dictionary, KeyWrapperPath);
    m_residentPath = stringForKey(dictionary, KeyResidentPath);
    m_isArchivedImage = boolForKey(dictionary, KeyArchivedImage, false);
    ZDDirectoryArchivist* residents = manager.residentArchivist();
    // Only an attachment that keeps its ID may take over a file already in this document. One
    // given a new ID skips both lookups and gets a file of its own.
    if (!assignUniqueID)
        if (ZDWrapperArchivist* wrapper = manager.wrapperArchivist()) {
            // The stored path is relative to the wrapper. If the tree does not know it, the joined
            // path must be a regular file directly inside "Residents": with the wrapper at
            // "/d/Doc", "Residents/a.txt" qualifies and "Residents/sub/a.txt" does not.
            if (auto* found = dynamic_cast<ZDFileArchivist*>(wrapper->findArchivistNamed(m_residentPath))) {
                // A file another resident already stands for (a damaged archive lists it twice) stays
                // that resident's; this one shares it.
                if (!found->delegate())
                    found->setDelegate(this);
                m_archivist = found;
            } else if (std::string own
                       = pf::appendingPathComponent(wrapper->archivistFileName(), m_residentPath);
                       residents && isRegularFile(own)
                       && pf::deletingLastPathComponent(own) == residents->archivistFileName()) {
                // In the document's own "Residents" but not in its tree (an earlier reading copied it
                // there): taken as it is, where a copy would put it beside itself on every reading.
                m_archivist
                    = ZDFileArchivist::archivistForExistingFile(pf::lastPathComponent(own), residents, this);
            }
        }
    // Kept rather than raised at once, because the source path may still supply the file; it is
    // raised only if that fails too.
    std::string carriedFailure;
    if (!m_archivist && residents)
        if (auto* carried = dictionary.objectForKeyAs<pf::Data>(KeyFileContents))
            carriedFailure = placeCarried(*carried, *residents);
    if (!m_archivist) {
        // Without a wrapper path the file is looked for where it was first added from.
        std::string source
            = wrapperPath.empty() ? *m_originalPath : pf::appendingPathComponent(wrapperPath, m_residentPath);
        // Only a file is copied in: a damaged path may name a folder, even the document itself.
        try {
            // If there is no usable source and no failed write to report, the resident is kept
            // without an archivist: the event is logged, fileResidentPath() stays empty, and
            // m_residentPath preserves the stored path for the next archive.
            if (isRegularFile(source) && ZGFileOperator::isReadableFileAtPath(source) && residents)
                m_archivist
                    = ZDFileArchivist::archivistName(pf::lastPathComponent(source), residents, source, this);
            else if (!carriedFailure.empty())
                // A pasted file whose bytes came along but could not be written: no picture, rather
                // than one without its file.
                throw pf::Exception(std::string(ZDFileCreationException), carriedFailure);
            else
                pf::log("Creating a file resident without an archivist, this will eventually cause problems");
        } catch (...) {
            withdraw();
            throw;
        }
    }
    setAttachmentName(pf::lastPathComponent(fileResidentPath()));
}

// The copied file's own bytes, rather than whatever its old place holds now: a save may have
// removed it since, and another file may have taken its name. Answers why they could not be written,
// or nothing.
std::string ZDFileResident::placeCarried(const pf::Data& contents, ZDDirectoryArchivist& residents)
{
    // The stored path's last component is preferred and the attachment's name is second choice. If
    // neither is a plain file name, the empty answer reports no failure and the caller goes on to
    // the source path.
    std::string filename = pf::lastPathComponent(m_residentPath);
    if (!isFilename(filename))
        filename = attachmentName();
    if (!isFilename(filename))
        return {};
    // Held locally until the bytes are written, so m_archivist never refers to a file that failed
    // and the caller can still try the source path.
    pf::Ref<ZDFileArchivist> placed;
    try {
        placed = ZDFileArchivist::archivistName(filename, &residents, {}, this);
    } catch (const pf::Exception& exception) {
        return exception.reason();
    }
    if (pf::FileManager::createFile(placed->archivistFileName(), contents.view())) {
        m_archivist = std::move(placed);
        return {};
    }
    std::string path = placed->archivistFileName();
    // The archivist made for the failed write is removed at once, after its path has been copied
    // for the message.
    placed->markForRemoval();
    placed->commitRemoval();
    return pf::format(folio::localized("Failed to create file at path:%s"), path);
}

std::string ZDFileResident::fileResidentPath() const
{
    return m_archivist ? m_archivist->archivistFileName() : std::string();
}

pf::Ref<pf::MutableDictionary> ZDFileResident::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = ZDAttachment::archiveDictionary();
    ZDAttachmentManager* manager = this->manager();
    ZDWrapperArchivist* wrapper = manager ? manager->wrapperArchivist() : nullptr;
    dictionary->setObject(pf::String::make(wrapper ? wrapper->archivistFileName() : std::string()),
        std::string(KeyWrapperPath));
    // Without a file, the path it was restored with is kept for a later reader.
    std::string residentPath = m_archivist ? m_archivist->archivistFileNameRelativeToRoot() : m_residentPath;
    dictionary->setObject(pf::String::make(residentPath), std::string(KeyResidentPath));
    if (m_originalPath)
        dictionary->setObject(pf::String::make(*m_originalPath), std::string(KeyOriginalPath));
    if (m_isArchivedImage)
        setBool(*dictionary, true, KeyArchivedImage);
    // The bytes are added only while a transfer archive is active, which keeps them out of
    // ordinary saves. If the file cannot be read the entry is left out, and a reader falls back on
    // the paths.
    if (m_archivist && ZGTransferArchive::active())
        if (std::optional<std::string> contents = pf::FileManager::contentsOfFile(fileResidentPath()))
            dictionary->setObject(pf::Data::withString(*contents), std::string(KeyFileContents));
    return dictionary;
}

bool ZDFileResident::matchAttachmentWithDictionary(const pf::Dictionary& dictionary) const
{
    if (canCreateWithDictionary(dictionary) != ZDAttachmentResidentType || !m_originalPath)
        return false;
    auto* original = dictionary.objectForKeyAs<pf::String>(KeyOriginalPath);
    if (!original || original->str() != *m_originalPath)
        return false;
    ZDAttachmentManager* manager = this->manager();
    ZDWrapperArchivist* wrapper = manager ? manager->wrapperArchivist() : nullptr;
    std::string directory = wrapper ? wrapper->archivistFileName() : std::string();
    // The stored relative path is joined to this document's present wrapper, not to the
    // dictionary's own wrapperPath, so an entry written while the document lay elsewhere can still
    // match.
    return pf::appendingPathComponent(directory, stringForKey(dictionary, KeyResidentPath))
        == fileResidentPath();
}

// Three spellings match: the file's path inside the document, the bare attachment name, and the
// path it was added from.
bool ZDFileResident::matchAttachmentWithPath(const std::string& path, int type) const
{
    return type == ZDAttachmentResidentType
        && (path == fileResidentPath() || path == attachmentName()
            || (m_originalPath && path == *m_originalPath));
}

bool ZDFileResident::matchAttachmentWithPasteboard(pf::Pasteboard& pasteboard, int type) const
{
    if (type != ZDAttachmentResidentType)
        return false;
    std::vector<std::string> names = filenamesOnPasteboard(pasteboard);
    return !names.empty() && matchAttachmentWithPath(names.front(), type);
}

bool ZDFileResident::isEqualToAttachment(const ZDAttachment& other) const
{
    auto* resident = dynamic_cast<const ZDFileResident*>(&other);
    // Both sides need an original path; two residents without one are not equal, whatever their
    // files hold.
    return ZDAttachment::isEqualToAttachment(other) && resident && m_originalPath && resident->m_originalPath
        && *m_originalPath == *resident->m_originalPath;
}

// Only marks, which unmarkForRemoval() can take back; removeFile() is what also commits the
// removal.
void ZDFileResident::markForRemoval()
{
    if (m_archivist)
        m_archivist->markForRemoval();
}

// Back in the document: a file kept hidden for this undo shows under its name again.
void ZDFileResident::unmarkForRemoval()
{
    if (!m_archivist)
        return;
    m_archivist->unmarkForRemoval();
    if (m_archivist->isFileHidden()) {
        m_archivist->showFile();
        // Must follow showFile(), since the path is read again to pick up the name the file is
        // shown under.
        setAttachmentName(pf::lastPathComponent(fileResidentPath()));
    }
}

bool ZDFileResident::hasContentImage() const
{
    // The flag wins over the path: an archived image counts as an image whatever its file is
    // called.
    return m_isArchivedImage || isImagePath(fileResidentPath());
}

pf::Ref<pf::Image> ZDFileResident::contentImage() const
{
    std::string path = fileResidentPath();
    if (path.empty())
        return nullptr;
    if (!m_isArchivedImage)
        return pf::Image::fromFile(path);
    std::optional<std::string> bytes = pf::FileManager::contentsOfFile(path);
    if (!bytes)
        return nullptr;
    try {
        // Such a file holds an archived object, not an image format, so it is unarchived rather
        // than loaded. An object of another class gives null, as does data the unarchiver rejects.
        return pf::dynamicCast<pf::Image>(pf::unarchiveObjectWithData(*pf::Data::withString(*bytes)));
    } catch (const pf::Exception&) {
        return nullptr;
    }
}

pf::Ref<pf::Image> ZDFileResident::iconImage() const
{
    return pf::Workspace::shared().iconForFile(fileResidentPath());
}

bool ZDFileResident::hasContentSound() const
{
    // Judged by the extension alone; the file is not opened.
    return pf::pathExtension(fileResidentPath()) == "snd";
}

pf::Ref<pf::Sound> ZDFileResident::contentSound() const
{
    std::string path = fileResidentPath();
    return path.empty() ? nullptr : pf::Sound::fromSoundfile(path);
}

void ZDFileResident::open(pf::Object*)
{
    pf::Workspace::shared().openFile(fileResidentPath());
}

bool ZDFileResident::writeFileToPath(const std::string& path, ZDFileArchivist& archivist)
{
    // Only asked when the file is missing: there is nothing to write it from.
    pf::log("Could not find file %@.", pf::String::make(archivist.archivistFileName()).get());
    (void)path;
    return true;
}

void ZDFileResident::registerForNotifications()
{
    // Set before the early return, so a resident with no document to observe still counts as
    // unsaved in the destructor.
    m_newUnsaved = true;
    ZDAttachmentManager* manager = this->manager();
    ZDDocument* document = manager ? manager->document() : nullptr;
    // The flag keeps a second call from adding both observers again.
    if (!document || m_observing)
        return;
    pf::NotificationCenter& center = document->notificationCenter();
    center.addObserver(
        *this, [this](pf::Notification& note) { documentSaved(note); }, ZDDocumentDidSaveNotification,
        document);
    center.addObserver(
        *this, [this](pf::Notification& note) { documentWillClose(note); }, ZDDocumentWillCloseNotification,
        document);
    m_observing = true;
}

void ZDFileResident::stopObserving()
{
    if (!m_observing)
        return;
    m_observing = false;
    ZDAttachmentManager* manager = this->manager();
    // The manager or its document may be absent by now, and then there is no center to leave.
    if (ZDDocument* document = manager ? manager->document() : nullptr)
        document->notificationCenter().removeObserver(*this);
}

void ZDFileResident::documentSaved(pf::Notification&)
{
    // From here the file belongs to the saved document. Leaving the center drops the close
    // observer too, so a later close cannot delete it.
    m_newUnsaved = false;
    stopObserving();
}

void ZDFileResident::documentWillClose(pf::Notification&)
{
    if (m_newUnsaved && !fileSharedWithAnother())
        removeFile();
}

bool ZDFileResident::fileSharedWithAnother() const
{
    ZDAttachmentManager* manager = this->manager();
    // Without this test, two residents that both lack an archivist would compare equal and pass
    // for sharing a file.
    if (!manager || !m_archivist)
        return false;
    // Sharing means holding the same archivist object, as initWithDictionary() arranges for a file
    // listed twice; paths are not compared.
    for (const pf::Ref<ZDAttachment>& each : manager->attachments())
        if (auto* resident = dynamic_cast<ZDFileResident*>(each.get()))
            if (resident != this && resident->m_archivist.get() == m_archivist.get())
                return true;
    return false;
}

void ZDFileResident::removeFile()
{
    if (!m_archivist)
        return;
    // Moved out first, so this resident no longer refers to the file while it is being removed,
    // and the local reference keeps the archivist alive until the commit is done.
    pf::Ref<ZDFileArchivist> leaving = std::move(m_archivist);
    leaving->markForRemoval();
    leaving->commitRemoval();
}

ZDFileResident::~ZDFileResident()
{
    // The observers capture this object, so they must be gone before it is.
    stopObserving();
    if (!m_archivist)
        return;
    // Once the document closes, its tree decides; a file of the last save is only left out of the
    // next one, and a file another resident shares stays with it.
    ZDAttachmentManager* manager = this->manager();
    // The file goes only if the document stays open, nobody else holds it, and it either has no
    // clients left or was never saved.
    if (manager && !manager->documentClosing() && (clientCount() == 0 || m_newUnsaved)
        && !fileSharedWithAnother()) {
        if (manager->isInLastSave(*m_archivist))
            m_archivist->markForRemoval();
        else
            removeFile();
    }
    m_archivist = nullptr;
}
