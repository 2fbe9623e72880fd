#include "FolioSupport.h"
#include "StagedSave.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGFileOperator.h>
#include <ZeltFolio/ZDFileArchivist.h>
#include <ZeltFolio/ZDWrapperArchivist.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/DistributedLock.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/FileTree.h>
#include <pf/Log.h>
#include <pf/Path.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <utility>

// A save's steps on the disk are the staged save's; the archivist decides what they write.
using folio::CannotWrite;
using folio::folderTakesEntries;
using folio::isOwnHolder;
using folio::isStagingPath;
using folio::keepModesAndGroups;
using folio::removeStaged;
using folio::Replaced;
using folio::replaceWhole;
using folio::replaceWithCopy;
using folio::restoreInterruptedSavesIn;

namespace {

constexpr std::string_view KeyCreateBackup = "createBackup";
constexpr std::string_view KeyDeleteArray = "deleteArray";
constexpr std::string_view NotFlushed
    = "The folder that holds %@ could not be flushed to the disk: the saved copy is in place, but a crash "
      "of the system before the next save may bring the previous one back.";

constexpr std::string_view DirectoryLost
    = "Cannot Save - the folder %@ was moved or deleted outside the editor, and it cannot be found.";
constexpr std::string_view ChangedOnDisk
    = "Cannot Save - %@ on the disk is not what was read or last saved: another program saved the document "
      "since, or put another document in its place.";
constexpr std::string_view NotOwnFolder
    = "%@ on the disk is not the folder this document read or last saved: "
      "nothing is written into it until the document is saved.";
constexpr std::string_view StillSaving
    = "Cannot Save - another save of %@ is still running: save again when it is through.";
constexpr std::string_view FilesMissing = "Cannot Save - %s was moved or deleted outside the editor: put it "
                                          "back and save again, or save again without it.";

constexpr std::string_view ModesNotKept = "Cannot Save - the permissions of %@ could not be kept: its new "
                                          "copy would be open to more than it was.";
constexpr std::string_view BackupNameTooLong
    = "Cannot Save - the backup's name, %@, is longer than the folder takes: save under a shorter name, or "
      "without a backup.";

// The number n of a copy ".autoSaveWrapper.<n>" that a session autosaved beside an earlier session's
// copy (n from 1); 0 for any other entry.
int keptCopyNumber(std::string_view entry)
{
    std::string_view base = ZDWrapperArchivist::AutoSaveDirectoryName;
    if (!entry.starts_with(base) || entry.size() < base.size() + 2 || entry[base.size()] != '.')
        return 0;
    std::string_view number = entry.substr(base.size() + 1);
    if (number.size() > 6 || number.front() == '0'
        || number.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return std::stoi(std::string(number));
}

// The numbered autosave copies kept in a document directory, by their names.
std::vector<std::string> keptCopiesIn(const std::string& directory)
{
    std::vector<std::string> kept;
    if (auto entries = pf::FileManager::directoryContents(directory))
        for (const std::string& entry : *entries)
            if (keptCopyNumber(entry) > 0)
                kept.push_back(entry);
    return kept;
}

// Removes what the folder holds; the folder stays. From its handle: a link put in its place is not
// emptied.
void emptyFolder(const std::string& path)
{
    std::optional<pf::FileTree::Folder> folder = pf::FileTree::Folder::open(path);
    if (auto entries = folder ? folder->entries() : std::nullopt)
        for (const pf::FileTree::Entry& entry : *entries)
            pf::FileTree::remove(*folder, entry.name);
}

// A new private folder (mode 0700) in the temporary folder, made in one step, its name given for a
// number drawn at random; a number in use is drawn again. ZDFileCreationException when none can be
// made.
std::string madePrivateFolder(const std::function<std::string(int)>& named)
{
    std::string folder = ZDWrapperArchivist::temporaryFolder();
    for (int attempt = 0; attempt < 100000; ++attempt) {
        std::string path = pf::appendingPathComponent(folder, named(std::rand() % 100000));
        if (pf::FileManager::createDirectory(path, 0700))
            return path;
        if (!pf::FileManager::fileExists(path))
            folio::raiseLocalized(ZDFileCreationException, "Failed to create file at path:%s", path);
    }
    folio::raiseLocalized(ZDFileCreationException, "Failed to create file at path:%s", folder);
}

// Whether the path is a folder of the process's own that no one else may enter: the session's own
// place for its autosaves stays its own, and nothing else is taken for it.
bool isPrivateFolder(const std::string& path)
{
    struct stat status { };
    return !path.empty() && ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// Every save of a document holds its lock from its look at the disk to the exchange that puts its
// copy in place, so that to any other save the two are one step: a second save waits for the first,
// and then finds the first's copy at the path. The system holds the lock on the document's own
// folder, so no file is made for it, and a save that is killed leaves nothing held. Where the file
// system cannot lock, the last look before the exchange alone guards the save. An autosave takes the
// lock too, waiting less: the next period tries again.
void lockForSaving(pf::DistributedLock& lock, std::chrono::milliseconds wait = std::chrono::seconds(10))
{
    bool taken = false;
    try {
        taken = lock.lockWithin(wait);
    } catch (const pf::Exception& exception) {
        pf::log("%@ is saved without its lock: %@", pf::String::make(lock.path()).get(),
            pf::String::make(exception.reason()).get());
        return;
    }
    if (!taken)
        folio::raiseLocalized(ZDSaveException, StillSaving, pf::String::make(lock.path()).get());
}

bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where the held directory is now: the path the system gives for its descriptor, else the entry of
// the folder it was in that is the same directory; empty when it is nowhere to be found.
std::string pathOfHeldDirectory(int descriptor, const struct stat& held, const std::string& oldPath)
{
    struct stat found { };
    char buffer[PATH_MAX];
    ssize_t length = ::readlink(pf::format("/proc/self/fd/%d", descriptor).c_str(), buffer, sizeof buffer);
    if (length > 0) {
        std::string candidate(buffer, static_cast<std::size_t>(length));
        if (::stat(candidate.c_str(), &found) == 0 && isSameFile(found, held))
            return candidate;
    }
    std::string folder = pf::deletingLastPathComponent(oldPath);
    if (auto entries = pf::FileManager::directoryContents(folder.empty() ? "." : folder))
        for (const std::string& entry : *entries) {
            std::string candidate = pf::appendingPathComponent(folder, entry);
            if (::stat(candidate.c_str(), &found) == 0 && isSameFile(found, held))
                return candidate;
        }
    return {};
}

// The file archivists below the directory, outside what is marked for removal, whose files went
// missing, by their paths below the root.
void collectMissingFiles(const ZDDirectoryArchivist& directory, std::vector<std::string>& missing)
{
    for (const pf::Ref<ZDArchivist>& child : directory.children()) {
        if (child->markedForRemoval())
            continue;
        if (auto* folder = dynamic_cast<ZDDirectoryArchivist*>(child.get()))
            collectMissingFiles(*folder, missing);
        else if (auto* file = dynamic_cast<ZDFileArchivist*>(child.get()); file && file->fileWentMissing())
            missing.push_back(file->archivistFileNameRelativeToRoot());
    }
}

// Whether the folder whose entries a save keeps could not be opened (errno) for a reason that must
// fail the save: its entries would be lost without a word. None is there to keep when it is gone, or
// when a link or a file took its place (the save writes a folder of its own there).
bool cannotKeep(const std::optional<pf::FileTree::Folder>& opened)
{
    return !opened && errno != ENOENT && errno != ELOOP && errno != ENOTDIR;
}

// Copies the entries of the directory that no child of the tree names into the staged copy: what a
// person put there, such as a folder renamed, is theirs, and a save in place keeps it. A save over
// what another program wrote does the same in every folder of the tree but the autosave directory:
// a picture's file that program's save added stays. Walked by handles and copied as it is: a link
// stays a link to the same target, which is never read, also one another user puts in a folder's
// place meanwhile; a named pipe is made anew.
void copyEntriesNotInTree(const ZDDirectoryArchivist& tree, const pf::FileTree::Folder& from,
    const pf::FileTree::Folder& staged, bool inEveryFolder)
{
    // What cannot be listed would be left out of the copy without a word: the save fails instead.
    auto entries = from.names();
    if (!entries) {
        int error = errno;
        folio::raiseCopyFailed(from.path(), staged.path(), error);
    }
    std::set<std::string> named{std::string(ZDWrapperArchivist::TouchFileName)};
    for (const pf::Ref<ZDArchivist>& child : tree.children())
        named.insert(child->archivistName());
    pf::FileTree::CopyOptions asItIs;
    asItIs.others = pf::FileTree::OtherKinds::PipesMadeAnew;
    asItIs.keepOwners = true;
    for (const std::string& entry : *entries) {
        // Autosaved copies, and what a killed autosave staged, are the editor's, not the person's:
        // the save puts the work in the document and leaves them behind.
        if (keptCopyNumber(entry) > 0 || isOwnHolder(from.pathOf(entry)))
            continue;
        if (named.count(entry)) {
            const std::vector<ZDArchivist*>* children = tree.childrenNamed(entry);
            auto* folder = inEveryFolder && children ? dynamic_cast<ZDDirectoryArchivist*>(children->front())
                                                     : nullptr;
            if (!folder || folder->markedForRemoval()
                || (!tree.parent() && entry == ZDWrapperArchivist::AutoSaveDirectoryName))
                continue;
            std::optional<pf::FileTree::Folder> source = from.folder(entry);
            std::optional<pf::FileTree::Folder> target = source ? staged.folder(entry) : std::nullopt;
            if (source ? cannotKeep(target) : cannotKeep(source)) {
                int error = errno;
                folio::raiseCopyFailed(from.pathOf(entry), staged.pathOf(entry), error);
            }
            if (source && target)
                copyEntriesNotInTree(*folder, *source, *target, true);
            continue;
        }
        if (auto failure = pf::FileTree::copy(from, entry, staged, entry, asItIs))
            folio::raiseCopyFailed(failure->source, failure->destination, failure->error);
    }
}

void copyEntriesNotInTree(const ZDDirectoryArchivist& tree, const std::string& from,
    const std::string& staged, bool inEveryFolder = false)
{
    std::optional<pf::FileTree::Folder> source = pf::FileTree::Folder::open(from);
    std::optional<pf::FileTree::Folder> target = source ? pf::FileTree::Folder::open(staged) : std::nullopt;
    if (source ? !target : cannotKeep(source)) {
        int error = errno;
        folio::raiseCopyFailed(from, staged, error);
    }
    if (source)
        copyEntriesNotInTree(tree, *source, *target, inEveryFolder);
}

// Clears every removal mark below the directory: the files they name are in a folder that is not
// the tree's.
void keepEveryFile(const ZDDirectoryArchivist& directory)
{
    for (const pf::Ref<ZDArchivist>& child : directory.children()) {
        child->unmarkForRemoval();
        if (auto* folder = dynamic_cast<ZDDirectoryArchivist*>(child.get()))
            keepEveryFile(*folder);
    }
}

// Marks the wrapper as saving for the scope: its directory is being replaced, and stays where it is.
class SavingScope {
public:
    explicit SavingScope(bool& saving)
        : m_saving(saving)
        , m_was(saving)
    {
        saving = true;
    }
    ~SavingScope() { m_saving = m_was; }
    SavingScope(const SavingScope&) = delete;
    SavingScope& operator=(const SavingScope&) = delete;

private:
    bool& m_saving;
    bool m_was;
};

} // namespace

pf::Ref<ZDWrapperArchivist> ZDWrapperArchivist::wrapperArchivistWithExtension(const std::string& extension)
{
    pf::Ref<ZDWrapperArchivist> archivist = pf::make<ZDWrapperArchivist>();
    archivist->initWithExtension(extension);
    return archivist;
}

pf::Ref<ZDWrapperArchivist> ZDWrapperArchivist::wrapperArchivistWithContentsOfFile(const std::string& path)
{
    pf::Ref<ZDWrapperArchivist> archivist = pf::make<ZDWrapperArchivist>();
    return archivist->initWithContentsOfFile(path, false) ? archivist : nullptr;
}

pf::Ref<ZDWrapperArchivist> ZDWrapperArchivist::wrapperArchivistWithContentsOfTemplateFile(
    const std::string& path)
{
    pf::Ref<ZDWrapperArchivist> archivist = pf::make<ZDWrapperArchivist>();
    return archivist->initWithContentsOfFile(path, true) ? archivist : nullptr;
}

namespace {

// An autosave waits less than a save for another to end: the next period tries again.
constexpr std::chrono::milliseconds AutoSaveLockWait{2000};

// The tree file of an autosaved copy. The editor that autosaved the copy holds its lock while it
// runs, and a save carries the copy into its new directory with this very file, linked.
std::string copyTreeFile(const std::string& copy)
{
    return pf::appendingPathComponent(copy, ZDWrapperArchivist::WrapperArchiveName);
}

// What tells an autosaved copy from any other, also once a save carried it: its tree file, or the
// folder itself where it has none.
std::optional<std::string> copyIdentity(const std::string& copy)
{
    struct stat status { };
    if (::lstat(copyTreeFile(copy).c_str(), &status) != 0 && ::lstat(copy.c_str(), &status) != 0)
        return std::nullopt;
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":"
        + std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + ":"
        + std::to_string(status.st_mtim.tv_nsec);
}

// The autosaved copies in a document directory, by their names: the autosave folder when it holds
// one (more than the list of deleted files a save writes there), and the numbered copies beside it.
// Nothing when the directory cannot be listed.
std::optional<std::vector<std::string>> autoSaveCopiesIn(const std::string& directory)
{
    auto entries = pf::FileManager::directoryContents(directory);
    if (!entries)
        return std::nullopt;
    std::vector<std::string> copies;
    for (const std::string& entry : *entries) {
        if (keptCopyNumber(entry) > 0) {
            copies.push_back(entry);
            continue;
        }
        if (entry != ZDWrapperArchivist::AutoSaveDirectoryName)
            continue;
        // What cannot be looked at is kept as a copy.
        std::string folder = pf::appendingPathComponent(directory, entry);
        struct stat status { };
        if (::lstat(folder.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
            continue;
        auto inside = pf::FileManager::directoryContents(folder);
        if (!inside || std::any_of(inside->begin(), inside->end(), [](const std::string& name) {
                return name != ZDWrapperArchivist::DeleteFilesName;
            }))
            copies.push_back(entry);
    }
    return copies;
}

// The identities of the copies in the directory whose editors ended: no lock holds them.
std::vector<std::string> endedCopiesIn(const std::string& directory)
{
    std::vector<std::string> ended;
    for (const std::string& name : autoSaveCopiesIn(directory).value_or(std::vector<std::string>{})) {
        std::string copy = pf::appendingPathComponent(directory, name);
        if (folio::lockHolding(copyTreeFile(copy)) != folio::LockHolding::Free)
            continue;
        if (std::optional<std::string> identity = copyIdentity(copy))
            ended.push_back(std::move(*identity));
    }
    return ended;
}

} // namespace

bool ZDWrapperArchivist::hasAutoSaveDataForFile(const std::string& path)
{
    auto entries
        = ZGFileOperator::directoryContentsAtPath(pf::appendingPathComponent(path, AutoSaveDirectoryName));
    return (entries && entries->size() > 1) || !keptCopiesIn(path).empty();
}

bool ZDWrapperArchivist::recoverAutoSaveDataForFile(const std::string&, const std::string&)
{
    return false;
}

pf::Class& ZDWrapperArchivist::classObject()
{
    static pf::Class& defined = [&]() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZDWrapperArchivist>(
            "ZDWrapperArchivist", ZDDirectoryArchivist::classObject());
        // Its own archivists name it as their delegate class; it is never made from them.
        ZDObjectArchivist::registerDelegateClass(
            c, [](const pf::Dictionary&, ZDObjectArchivist&) { return pf::Ref<pf::Object>(); });
        return c;
    }();
    return defined;
}

void ZDWrapperArchivist::initWithExtension(const std::string& extension)
{
    initRootAtMadeDirectory(temporaryFileNameWithExtension(extension));
    m_createBackup = true;
    m_haveMadeBackup = false;
    m_isNew = true;
    ZDObjectArchivist::archivistName(std::string(WrapperArchiveName), this, this);
    setUpAutoSave(false);
}

bool ZDWrapperArchivist::initWithContentsOfFile(const std::string& path, bool asTemplate)
{
    std::string directory = path;
    // Saves killed in this folder, of this document, its backup or any other, leave their staging
    // folders beside them.
    if (!asTemplate)
        restoreInterruptedSavesIn(pf::deletingLastPathComponent(path));
    // An autosave killed inside the directory is mended before the tree makes a missing
    // ".autoSaveWrapper" anew, which would leave the copy it swapped aside for removal.
    if (!asTemplate)
        restoreInterruptedSavesIn(path);
    if (asTemplate) {
        // The template is only ever read: everything below works on a copy.
        if (!pf::FileManager::fileExists(pf::appendingPathComponent(path, WrapperArchiveName)))
            return false;
        directory = temporaryFileNameWithExtension(pf::pathExtension(path));
        if (!ZGFileOperator::copyPath(path, directory)) {
            ZGFileOperator::removeFileAtPath(directory);
            return false;
        }
    }
    pf::Ref<pf::MutableDictionary> tree
        = pf::dictionaryWithContentsOfFile(pf::appendingPathComponent(directory, WrapperArchiveName));
    if (!tree) {
        if (asTemplate)
            ZGFileOperator::removeFileAtPath(directory);
        return false;
    }
    setArchivistName(directory);
    m_isNew = asTemplate;
    try {
        ZDDirectoryArchivist::initWithDictionary(*tree, nullptr);
    } catch (const pf::Exception& exception) {
        if (asTemplate)
            ZGFileOperator::removeFileAtPath(directory);
        m_isNew = false;
        if (exception.name() == ZDRestoreException)
            throw;
        return false;
    }
    setArchivistName(directory);
    m_haveMadeBackup = false;
    m_createBackup = boolForKey(*tree, KeyCreateBackup, true);

    // A tree without its own file, or with something else in its place, would save a directory
    // that cannot be opened again.
    auto* wrapperFile = dynamic_cast<ZDObjectArchivist*>(findArchivistNamed(WrapperArchiveName));
    if (!wrapperFile) {
        if (ZDArchivist* wrong = findArchivistNamed(WrapperArchiveName))
            removeChild(wrong);
        pf::Ref<pf::Dictionary> entry = pf::Dictionary::make({
            {"className", pf::String::make(ZDObjectArchivist::classObject().name())},
            {"name", pf::String::make(std::string(WrapperArchiveName))},
            {"delegateClass", pf::String::make(classObject().name())},
        });
        pf::Ref<ZDArchivist> made = archivistWithDictionary(*entry, this);
        insertChild(made.get(), 0);
        wrapperFile = static_cast<ZDObjectArchivist*>(made.get());
    }
    wrapperFile->setDelegate(this);
    wrapperFile->setShouldRestoreAfterUnarchive(false);
    setUpAutoSave(true);
    if (!asTemplate) {
        holdDirectory(directory);
        recordDiskState();
        // Copies of sessions that ended, found here: this session's save takes them away, as a
        // save always did.
        for (std::string& identity : endedCopiesIn(directory))
            m_endedCopies.insert(std::move(identity));
    }
    return true;
}

ZDWrapperArchivist::Whereabouts ZDWrapperArchivist::followDirectory()
{
    struct stat held { };
    if (m_isNew || m_saving || m_directory < 0 || ::fstat(m_directory, &held) != 0)
        return Whereabouts::InPlace;
    const std::string path = archivistName();
    struct stat atPath { };
    auto inPlace = [&] { return ::stat(path.c_str(), &atPath) == 0 && isSameFile(atPath, held); };
    if (inPlace())
        return Whereabouts::InPlace;
    if (held.st_nlink == 0 && !pf::FileManager::fileExists(path))
        return Whereabouts::Lost;
    // A save killed part way may have left the directory aside under a staging name: that is mended
    // first, and the copy it puts at the path is the directory from now on.
    restoreInterruptedSavesIn(pf::deletingLastPathComponent(path));
    if (::fstat(m_directory, &held) != 0 || inPlace())
        return Whereabouts::InPlace;
    bool occupied = ::stat(path.c_str(), &atPath) == 0 && S_ISDIR(atPath.st_mode);
    std::string now = held.st_nlink == 0 ? std::string() : pathOfHeldDirectory(m_directory, held, path);
    if (now.empty() || isStagingPath(now))
        // Deleted, or swapped out by another program's save: a directory put at the path is not the
        // document's until the person says so.
        return occupied ? Whereabouts::Replaced : Whereabouts::Lost;
    pf::log(
        "%@ was moved to %@ while it was open", pf::String::make(path).get(), pf::String::make(now).get());
    setArchivistName(now);
    if (m_followed)
        m_followed(now);
    return Whereabouts::Followed;
}

std::string ZDWrapperArchivist::rootPath() const
{
    // Following renames the root only; a const tree still answers where its files are.
    const_cast<ZDWrapperArchivist*>(this)->followDirectory();
    return archivistName();
}

std::string ZDWrapperArchivist::writeRefusal() const
{
    if (const_cast<ZDWrapperArchivist*>(this)->followDirectory() != Whereabouts::Replaced)
        return {};
    return pf::format(
        folio::localized(NotOwnFolder), pf::String::make(pf::lastPathComponent(archivistName())).get());
}

bool ZDWrapperArchivist::changedOnDisk()
{
    Whereabouts where = followDirectory();
    if (where == Whereabouts::Replaced)
        return true;
    if (where == Whereabouts::Lost || !m_seenOnDisk)
        return false;
    DiskState now = diskStateNow(false);
    DiskState& seen = *m_seenOnDisk;
    if (now.present != seen.present || now.device != seen.device || now.inode != seen.inode
        || now.files.size() != seen.files.size())
        return true;
    for (std::size_t i = 0; i < now.files.size(); ++i) {
        FileOnDisk& file = now.files[i];
        const FileOnDisk& was = seen.files[i];
        if (file.name != was.name || file.present != was.present)
            return true;
        // Its bytes are what they were; the next look still compares them.
        file.digest = was.digest;
        if (file.sameEntryAndTime(was) && !was.recent)
            continue;
        // Backup and sync tools touch a file, or put a copy of it back, leaving its bytes as they
        // were: only the bytes tell that from another program's save.
        if (file.size != was.size || was.digest.empty())
            return true;
        if (folio::contentDigest(pf::appendingPathComponent(archivistName(), file.name)) != was.digest)
            return true;
    }
    // The same bytes under new times are what the path holds now: they are read again only while
    // their time is recent.
    seen = std::move(now);
    return false;
}

void ZDWrapperArchivist::takeOverChangesOnDisk()
{
    if (followDirectory() == Whereabouts::Replaced)
        holdDirectory(archivistName());
    recordDiskState();
    m_keepsOthersFiles = true;
}

bool ZDWrapperArchivist::FileOnDisk::sameEntryAndTime(const FileOnDisk& other) const
{
    return present == other.present && device == other.device && inode == other.inode && size == other.size
        && seconds == other.seconds && nanoseconds == other.nanoseconds;
}

ZDWrapperArchivist::DiskState ZDWrapperArchivist::diskStateNow(
    bool withDigests, const std::string& elsewhere) const
{
    DiskState state;
    const std::string& directory = elsewhere.empty() ? archivistName() : elsewhere;
    struct timespec now { };
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat status { };
    if (::stat(directory.c_str(), &status) == 0) {
        // A directory's own times change with every entry added (an autosave's), so only its
        // identity counts.
        state.present = true;
        state.device = status.st_dev;
        state.inode = status.st_ino;
    }
    for (const pf::Ref<ZDArchivist>& child : children()) {
        if (!dynamic_cast<const ZDLeafArchivist*>(child.get()) || child->markedForRemoval())
            continue;
        FileOnDisk& file = state.files.emplace_back();
        file.name = child->archivistName();
        std::string path = pf::appendingPathComponent(directory, file.name);
        if (::stat(path.c_str(), &status) != 0)
            continue;
        file.present = true;
        file.device = status.st_dev;
        file.inode = status.st_ino;
        file.size = status.st_size;
        file.seconds = status.st_mtim.tv_sec;
        file.nanoseconds = status.st_mtim.tv_nsec;
        // A file system's times may be as coarse as two seconds.
        file.recent = file.seconds >= now.tv_sec - 2;
        if (withDigests)
            file.digest = folio::contentDigest(path);
    }
    return state;
}

void ZDWrapperArchivist::refuseWithoutOwnDirectory(const ZDDirectoryArchivist* writing)
{
    Whereabouts where = followDirectory();
    if (where == Whereabouts::Lost)
        folio::raiseLocalized(ZDSaveException, DirectoryLost, pf::String::make(archivistName()).get());
    if (where == Whereabouts::Replaced)
        folio::raiseLocalized(ZDSaveException, ChangedOnDisk, pf::String::make(archivistName()).get());
    if (std::string why = writing ? whyNotWritable(*writing) : std::string(); !why.empty())
        throw pf::Exception(std::string(ZDSaveException), why);
}

void ZDWrapperArchivist::holdDirectory(const std::string& path)
{
    if (m_directory >= 0)
        ::close(m_directory);
    m_directory = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

void ZDWrapperArchivist::checkFilesPresent()
{
    std::vector<std::string> missing;
    collectMissingFiles(*this, missing);
    if (missing.empty())
        return;
    std::string names;
    for (const std::string& name : missing)
        names += (names.empty() ? "" : ", ") + name;
    folio::raiseLocalized(ZDSaveException, FilesMissing, names);
}

bool ZDWrapperArchivist::autoSaveDirectoryHoldsAnything() const
{
    ZDDirectoryArchivist* autoSave = m_autoSaveArchivist.get();
    auto entries
        = autoSave ? ZGFileOperator::directoryContentsAtPath(autoSave->archivistFileName()) : std::nullopt;
    return entries && !entries->empty();
}

void ZDWrapperArchivist::setUpAutoSave(bool reading)
{
    std::string autoSavePath = pf::appendingPathComponent(archivistFileName(), AutoSaveDirectoryName);
    try {
        ZDArchivist* found = reading ? findArchivistNamed(AutoSaveDirectoryName) : nullptr;
        pf::Ref<ZDDirectoryArchivist> autoSave(dynamic_cast<ZDDirectoryArchivist*>(found));
        if (found && !autoSave)
            pf::raise(ZDFileCreationException, "%s is not a directory", autoSavePath);
        if (!autoSave)
            autoSave = ZDDirectoryArchivist::archivistName(std::string(AutoSaveDirectoryName), this);
        found = autoSave->findArchivistNamed(DeleteFilesName);
        pf::Ref<ZDObjectArchivist> deleteFiles(dynamic_cast<ZDObjectArchivist*>(found));
        if (found && !deleteFiles)
            pf::raise(ZDFileCreationException, "%s is not a file of its kind", autoSavePath);
        if (!deleteFiles)
            deleteFiles
                = ZDObjectArchivist::archivistName(std::string(DeleteFilesName), autoSave.get(), this);
        deleteFiles->setDelegate(this);
        m_autoSaveArchivist = autoSave;
        m_deleteFileArchivist = deleteFiles;
    } catch (const pf::Exception&) {
        m_autoSaveArchivist = nullptr;
        m_deleteFileArchivist = nullptr;
        pf::log("Unable to create autosave file: %@... autosaving disabled",
            pf::String::make(autoSavePath).get());
    }
}

std::string ZDWrapperArchivist::wrapperArchivistFileName() const
{
    return m_isNew ? std::string() : archivistFileName();
}

pf::Ref<pf::MutableDictionary> ZDWrapperArchivist::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = ZDDirectoryArchivist::archiveDictionary();
    if (!markedForRemoval())
        setBool(*dictionary, m_createBackup, KeyCreateBackup, true);
    return dictionary;
}

pf::Ref<pf::Dictionary> ZDWrapperArchivist::archiveDictionaryForArchivist(ZDObjectArchivist& archivist)
{
    if (&archivist != m_deleteFileArchivist.get())
        return archiveDictionary();
    std::vector<std::string> paths;
    addDeleteFilesToArray(paths);
    pf::Ref<pf::MutableArray> list = pf::MutableArray::withCapacity(paths.size());
    for (std::string& path : paths)
        list->addObject(pf::String::make(std::move(path)));
    return pf::Dictionary::make({{std::string(KeyDeleteArray), list}});
}

void ZDWrapperArchivist::writeStaged(const std::string& target, const std::string& keepingFrom, bool adopt,
    const std::function<void()>& lastLook)
{
    // Only a root saves this way: any other node would replace the folder it is being saved into.
    if (parent())
        folio::raiseLocalized(ZDSaveException, CannotWrite, pf::String::make(target).get());
    restoreInterruptedSavesIn(pf::deletingLastPathComponent(target));
    // What this save wrote, taken before the swap: after it, the path may hold another's already.
    std::optional<DiskState> written;
    int writtenDirectory = -1;
    Replaced replaced = Replaced::No;
    std::vector<std::string> dropped;
    try {
        replaced = replaceWhole(
            target,
            [&](const std::string& staged) {
                ZDDirectoryArchivist::saveToNewPath(staged);
                if (!keepingFrom.empty())
                    copyEntriesNotInTree(*this, keepingFrom, staged, m_keepsOthersFiles);
                if (!keepModesAndGroups(staged, target, target))
                    folio::raiseLocalized(ZDSaveException, ModesNotKept, pf::String::make(target).get());
                // After the modes: the files carried are their editors' own, and keep theirs.
                dropped = carryAutoSaveCopies(target, staged);
            },
            [&](const std::string& staged) {
                if (lastLook)
                    lastLook();
                if (!adopt)
                    return;
                written = diskStateNow(true, staged);
                writtenDirectory = ::open(staged.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            });
    } catch (...) {
        if (writtenDirectory >= 0)
            ::close(writtenDirectory);
        throw;
    }
    for (const std::string& identity : dropped)
        m_endedCopies.erase(identity);
    if (adopt) {
        if (m_directory >= 0)
            ::close(m_directory);
        m_directory = writtenDirectory;
        m_seenOnDisk = std::move(written);
    }
    // The new copy is in place and is what the path holds now; only its name may not yet be on
    // the disk.
    if (replaced == Replaced::NotDurably)
        m_saveWarning = pf::format(folio::localized(NotFlushed), pf::String::make(target).get());
}

void ZDWrapperArchivist::save()
{
    m_saveWarning.clear();
    if (m_isNew)
        folio::raiseLocalized(ZDSaveException, "Cannot Save - wrapper has no name.");
    // A save at the old path would make a new directory there without the files of the one that
    // moved, or replace another program's work.
    refuseWithoutOwnDirectory();
    std::string path = archivistFileName();
    pf::DistributedLock lock(path, pf::DistributedLock::Kind::HeldByProcess);
    lockForSaving(lock);
    const auto refuseChanged = [&] {
        if (changedOnDisk())
            folio::raiseLocalized(ZDSaveException, ChangedOnDisk, pf::String::make(archivistName()).get());
    };
    refuseChanged();
    if (!ZGFileOperator::canWriteFileAtPath(path) || !folderTakesEntries(path))
        folio::raiseLocalized(ZDSaveException, CannotWrite, pf::String::make(path).get());
    checkFilesPresent();
    performBackup(path);
    {
        SavingScope saving(m_saving);
        // Another program, which takes no lock, may have written since the first look.
        writeStaged(path, path, true, refuseChanged);
    }
    finishArchiving();
    emptyAutoSaveDirectory();
    updateModificationTimeOfWrapper(path);
    m_keepsOthersFiles = false;
}

void ZDWrapperArchivist::saveAsNewPath(const std::string& newPath)
{
    m_saveWarning.clear();
    bool wasNew = m_isNew;
    std::string oldPath = archivistFileName();
    if (!ZGFileOperator::canWriteFileAtPath(newPath) || !folderTakesEntries(newPath))
        folio::raiseLocalized(ZDSaveException, CannotWrite, pf::String::make(newPath).get());
    checkFilesPresent();
    bool samePlace = folio::canonicalPath(newPath) == folio::canonicalPath(oldPath);
    // Replacing a directory that holds the document, or one inside it, would destroy the document.
    if (!samePlace && (folio::isSameOrInside(newPath, oldPath) || folio::isSameOrInside(oldPath, newPath)))
        folio::raiseLocalized(ZDSaveException, CannotWrite, pf::String::make(newPath).get());
    // A save as over another document's folder waits for a save of that document, as its own would.
    std::optional<pf::DistributedLock> lock;
    if (ZGFileOperator::fileExistsAtPath(newPath)) {
        lock.emplace(newPath, pf::DistributedLock::Kind::HeldByProcess);
        lockForSaving(*lock);
    }
    SavingScope saving(m_saving);
    m_isNew = false;
    try {
        performBackup(newPath);
        writeStaged(newPath, {}, true);
    } catch (...) {
        m_isNew = wasNew;
        throw;
    }
    if (!samePlace) {
        // The work autosaved here is in the new directory now; the copies of other sessions stay
        // with the old one.
        if (wasNew)
            ZGFileOperator::removeFileAtPath(oldPath);
        else
            removeOwnAutoSaveCopy();
        setArchivistName(newPath);
    }
    finishArchiving();
    emptyAutoSaveDirectory();
    updateModificationTimeOfWrapper(newPath);
    m_keepsOthersFiles = false;
}

void ZDWrapperArchivist::saveToNewPath(const std::string& path)
{
    m_saveWarning.clear();
    if (!ZGFileOperator::canWriteFileAtPath(path))
        folio::raiseLocalized(ZDSaveException, CannotWrite, pf::String::make(path).get());
    if (folio::isSameOrInside(path, archivistFileName()) || folio::isSameOrInside(archivistFileName(), path))
        folio::raiseLocalized(ZDSaveException, CannotWrite, pf::String::make(path).get());
    checkFilesPresent();
    // Over another diagram's folder the copy carries that folder's autosaved copies: it holds the
    // folder's lock, as a save of that diagram does, so that no autosave there is met half way.
    std::optional<pf::DistributedLock> lock;
    if (ZGFileOperator::fileExistsAtPath(path)) {
        lock.emplace(path, pf::DistributedLock::Kind::HeldByProcess);
        lockForSaving(*lock);
    }
    writeStaged(path);
    updateModificationTimeOfWrapper(path);
}

void ZDWrapperArchivist::autoSave()
{
    // Another editor's save may have put its directory at the path. An autosave replaces nothing of
    // a diagram, so it goes on there whatever that save wrote: into this session's copy where the
    // save carried it as this session's own, else into a new copy of its own beside the others, and
    // writes nothing else there. The person is asked at their own save. A link put at the path is
    // not followed.
    const auto intoAnother = [&] {
        struct stat status { };
        return followDirectory() == Whereabouts::Replaced && ::lstat(archivistName().c_str(), &status) == 0
            && S_ISDIR(status.st_mode);
    };
    if (!intoAnother())
        refuseWithoutOwnDirectory(m_autoSaveArchivist.get());
    if (!m_autoSaveArchivist.get())
        return;
    // A save carries the copy into its new directory as one step: never while it is being replaced.
    pf::DistributedLock lock(archivistName(), pf::DistributedLock::Kind::HeldByProcess);
    lockForSaving(lock, AutoSaveLockWait);
    bool another = intoAnother();
    if (!another)
        refuseWithoutOwnDirectory(m_autoSaveArchivist.get());
    const std::string directory = archivistName();
    // A directory put at the path is this document saved again only where it holds this session's
    // copy, or a copy of it another editor's save could only copy; any other may be another
    // document, and nothing is written into it: the work goes to a place of the person's own.
    const bool own = !another || holdsOwnAutoSaveCopy(directory) || holdsCopyOfLastAutoSave(directory);
    const std::string folder = own ? directory : ownAutoSavePlace();
    // Autosaves killed here left their staging folders; one killed between its renames is mended.
    restoreInterruptedSavesIn(folder);
    const std::string target = own ? pf::appendingPathComponent(directory, chooseAutoSaveCopy(another))
                                   : pf::appendingPathComponent(folder, pf::lastPathComponent(directory));
    // The copy this session had at the path is not there.
    if (!own && !m_autoSaveCopy.empty())
        releaseAutoSaveCopy();
    // The whole copy is written beside the last one and takes its place as a save's does. Its tree
    // file is locked before: the copy is never in place without the lock that tells it this session's.
    int copyFile = -1;
    std::optional<DiskState> written;
    try {
        replaceWhole(
            target,
            [&](const std::string& staged) {
                ZDDirectoryArchivist::autoSaveToPath(staged);
                if (!keepModesAndGroups(staged, target, folder))
                    folio::raiseLocalized(ZDSaveException, ModesNotKept, pf::String::make(target).get());
            },
            [&](const std::string& staged) {
                std::string tree = copyTreeFile(staged);
                copyFile = ::open(tree.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                if (copyFile < 0)
                    folio::raiseLocalized(ZDSaveException, "Failed to save file to path:%s", tree);
                // Where the system has no locks, other editors' saves keep the copy as one they
                // cannot tell, and this session still knows it by the file.
                ::flock(copyFile, LOCK_EX | LOCK_NB);
                written = diskStateNow(true, staged);
            });
    } catch (...) {
        if (copyFile >= 0)
            ::close(copyFile);
        throw;
    }
    if (m_autoSaveCopyFile >= 0)
        ::close(m_autoSaveCopyFile);
    m_autoSaveCopyFile = copyFile;
    m_lastAutoSave = std::move(written);
    // The work the own place held is in the document's directory now.
    if (own)
        removeOwnAutoSavePlace();
}

bool ZDWrapperArchivist::holdsOwnAutoSaveCopy(const std::string& directory) const
{
    if (m_autoSaveCopy.empty() || m_autoSaveCopyFile < 0)
        return false;
    std::string copy = pf::appendingPathComponent(directory, m_autoSaveCopy);
    struct stat held { };
    struct stat folder { };
    struct stat found { };
    return ::fstat(m_autoSaveCopyFile, &held) == 0 && ::lstat(copy.c_str(), &folder) == 0
        && S_ISDIR(folder.st_mode) && ::lstat(copyTreeFile(copy).c_str(), &found) == 0
        && isSameFile(found, held);
}

bool ZDWrapperArchivist::holdsCopyOfLastAutoSave(const std::string& directory) const
{
    if (m_autoSaveCopy.empty() || !m_lastAutoSave)
        return false;
    // Its bytes tell, not its times: a copy need not keep them. Nothing through a link is read.
    std::string copy = pf::appendingPathComponent(directory, m_autoSaveCopy);
    struct stat status { };
    if (::lstat(copy.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    return std::all_of(
        m_lastAutoSave->files.begin(), m_lastAutoSave->files.end(), [&](const FileOnDisk& written) {
            std::string file = pf::appendingPathComponent(copy, written.name);
            struct stat found { };
            if (::lstat(file.c_str(), &found) != 0)
                return !written.present && errno == ENOENT;
            return written.present && S_ISREG(found.st_mode) && found.st_size == written.size
                && folio::contentDigest(file) == written.digest;
        });
}

const std::string& ZDWrapperArchivist::ownAutoSavePlace()
{
    if (isPrivateFolder(m_ownAutoSavePlace))
        return m_ownAutoSavePlace;
    // Named after the document, as an untitled one's folder lives in the temporary folder too.
    const std::string directory = archivistName();
    std::string stem = pf::deletingPathExtension(pf::lastPathComponent(directory));
    constexpr std::size_t Longest = NAME_MAX - std::string_view(" autosaved 99999").size();
    if (stem.size() > Longest) {
        // Cut before the character the limit falls in.
        std::size_t end = Longest;
        while (end > 0 && (static_cast<unsigned char>(stem[end]) & 0xC0) == 0x80)
            --end;
        stem.resize(end);
    }
    m_ownAutoSavePlace = madePrivateFolder([&](int n) { return pf::format("%s autosaved %d", stem, n); });
    pf::log("Autosaving %@ into %@: the folder at its path holds no copy of this session's and may be "
            "another diagram, so nothing is written into it",
        pf::String::make(directory).get(),
        pf::String::make(pf::appendingPathComponent(m_ownAutoSavePlace, pf::lastPathComponent(directory)))
            .get());
    return m_ownAutoSavePlace;
}

void ZDWrapperArchivist::removeOwnAutoSavePlace()
{
    if (isPrivateFolder(m_ownAutoSavePlace))
        removeStaged(m_ownAutoSavePlace);
    m_ownAutoSavePlace.clear();
}

std::vector<std::string> ZDWrapperArchivist::carryAutoSaveCopies(
    const std::string& target, const std::string& staged) const
{
    std::vector<std::string> dropped;
    // Not knowing what is there, the save would take it away.
    const auto refuse
        = [&] { folio::raiseLocalized(ZDSaveException, CannotWrite, pf::String::make(target).get()); };
    struct stat found { };
    if (::stat(target.c_str(), &found) != 0) {
        if (errno != ENOENT)
            refuse();
        return dropped;
    }
    if (!S_ISDIR(found.st_mode))
        return dropped;
    std::optional<std::vector<std::string>> copies = autoSaveCopiesIn(target);
    if (!copies)
        refuse();
    bool ownThere = holdsOwnAutoSaveCopy(target);
    for (const std::string& name : *copies) {
        // The save holds this session's work.
        if (ownThere && name == m_autoSaveCopy)
            continue;
        std::string copy = pf::appendingPathComponent(target, name);
        std::optional<std::string> identity = copyIdentity(copy);
        if (identity && m_endedCopies.count(*identity)
            && folio::lockHolding(copyTreeFile(copy)) == folio::LockHolding::Free) {
            dropped.push_back(std::move(*identity));
            continue;
        }
        std::string into = pf::appendingPathComponent(staged, name);
        // A copy in the autosave folder takes the place of the list of deleted files written there.
        if (pf::FileManager::attributes(into, false) && !removeStaged(into))
            folio::raiseLocalized(ZDSaveException, CannotWrite, pf::String::make(target).get());
        folio::linkTree(copy, into, target);
    }
    return dropped;
}

const std::string& ZDWrapperArchivist::chooseAutoSaveCopy(bool inAnotherDirectory)
{
    const std::string directory = archivistFileName();
    if (inAnotherDirectory && !holdsOwnAutoSaveCopy(directory)) {
        // Another editor's save put its directory at the path with a copy of this session's copy,
        // not the copy itself: the system let the save only copy it, not link it (another user's
        // file the saver may not write), and the copy is the saver's file now. The autosave folder
        // there is that editor's tree's. This session's work goes beside every copy there, over none
        // of them. That copy of its last autosave is a crash's to this session: its save holds newer
        // work, and takes the copy away.
        if (std::optional<std::string> identity
            = copyIdentity(pf::appendingPathComponent(directory, m_autoSaveCopy)))
            m_endedCopies.insert(std::move(*identity));
        releaseAutoSaveCopy();
        int latest = 0;
        for (const std::string& name : keptCopiesIn(directory))
            latest = std::max(latest, keptCopyNumber(name));
        m_autoSaveCopy = pf::format("%s.%d", AutoSaveDirectoryName, latest + 1);
        pf::log("Autosaving %@ into %@: another editor's save put a directory without this session's copy "
                "there",
            pf::String::make(directory).get(), pf::String::make(m_autoSaveCopy).get());
        return m_autoSaveCopy;
    }
    if (!m_autoSaveCopy.empty())
        return m_autoSaveCopy;
    // A copy in ".autoSaveWrapper", or kept beside it, is a crash's or another editor's that still
    // runs: the person's work, which no other session writes over. This session's goes after the
    // latest of them.
    std::vector<std::string> kept = keptCopiesIn(directory);
    if (kept.empty() && !autoSaveDirectoryHoldsAnything()) {
        m_autoSaveCopy = AutoSaveDirectoryName;
        return m_autoSaveCopy;
    }
    int latest = 0;
    for (const std::string& name : kept)
        latest = std::max(latest, keptCopyNumber(name));
    m_autoSaveCopy = pf::format("%s.%d", AutoSaveDirectoryName, latest + 1);
    pf::log("Autosaving %@ into %@: earlier autosaved copies are kept", pf::String::make(directory).get(),
        pf::String::make(m_autoSaveCopy).get());
    return m_autoSaveCopy;
}

void ZDWrapperArchivist::performBackup(const std::string& path)
{
    if (!m_createBackup || m_haveMadeBackup || !ZGFileOperator::fileExistsAtPath(path))
        return;
    // The new backup is made beside the old one, which it replaces only once it is whole.
    restoreInterruptedSavesIn(pf::deletingLastPathComponent(path));
    std::string backup = backupFileNameForName(path);
    // A name the file system takes may have no room for the backup's mark; the save makes no copy
    // without its backup.
    std::string folder = pf::deletingLastPathComponent(backup);
    long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (longest > 0 && pf::lastPathComponent(backup).size() > static_cast<std::size_t>(longest))
        folio::raiseLocalized(ZDSaveException, BackupNameTooLong, pf::String::make(backup).get());
    // The copies of editors that ended are the backup's as it is made: the save may leave them.
    std::vector<std::string> ended = endedCopiesIn(path);
    if (replaceWithCopy(path, backup) != Replaced::Durably)
        folio::raiseLocalizedWithReason(ZDSaveException, errno, "Failed to save file to path:%s", backup);
    m_haveMadeBackup = true;
    for (std::string& identity : ended)
        m_endedCopies.insert(std::move(identity));
}

void ZDWrapperArchivist::emptyAutoSaveDirectory()
{
    // This session's copy went with the directory the save replaced; the save holds the work its
    // own place held.
    releaseAutoSaveCopy();
    removeOwnAutoSavePlace();
    ZDDirectoryArchivist* autoSave = m_autoSaveArchivist.get();
    if (!autoSave || !whyNotWritable(*autoSave).empty())
        return;
    // The list of deleted files the save wrote goes; a copy the save carried into the folder stays.
    std::string folder = autoSave->archivistFileName();
    auto entries = pf::FileManager::directoryContents(folder);
    if (entries && std::all_of(entries->begin(), entries->end(), [](const std::string& name) {
            return name == DeleteFilesName;
        }))
        emptyFolder(folder);
}

void ZDWrapperArchivist::removeOwnAutoSaveCopy()
{
    // Only the copy this session knows for its own: another directory at the path may hold it, when
    // another editor's save carried it there, and nothing else of that directory is taken.
    std::string directory = archivistName();
    if (holdsOwnAutoSaveCopy(directory)) {
        std::string path = pf::appendingPathComponent(directory, m_autoSaveCopy);
        // The tree's own folder stays, empty.
        if (m_autoSaveCopy == AutoSaveDirectoryName)
            emptyFolder(path);
        else
            removeStaged(path);
    }
    removeOwnAutoSavePlace();
    releaseAutoSaveCopy();
}

void ZDWrapperArchivist::releaseAutoSaveCopy()
{
    if (m_autoSaveCopyFile >= 0)
        ::close(m_autoSaveCopyFile);
    m_autoSaveCopyFile = -1;
    m_autoSaveCopy.clear();
    m_lastAutoSave.reset();
}

void ZDWrapperArchivist::updateModificationTimeOfWrapper(const std::string& path)
{
    std::string touch = pf::appendingPathComponent(path, TouchFileName);
    if (ZGFileOperator::fileExistsAtPath(touch))
        ZGFileOperator::removeFileAtPath(touch);
    if (ZGFileOperator::createFileAtPath(touch))
        ZGFileOperator::removeFileAtPath(touch);
}

std::string ZDWrapperArchivist::temporaryFolder()
{
    const char* chosen = std::getenv("TMPDIR");
    std::string folder = chosen && pf::isAbsolutePath(chosen) ? pf::deletingTrailingSeparators(chosen) : "";
    return folder.empty() ? std::string("/tmp") : folder;
}

std::string ZDWrapperArchivist::temporaryFileNameWithExtension(const std::string& extension)
{
    return madePrivateFolder([&](int n) { return pf::format("temp%d.%s", n, extension); });
}

std::string ZDWrapperArchivist::backupFileNameForName(const std::string& name)
{
    return pf::format("%s~.%s", pf::deletingPathExtension(name), pf::pathExtension(name));
}

ZDWrapperArchivist::~ZDWrapperArchivist()
{
    m_followed = nullptr;
    Whereabouts where = m_isNew || archivistName().empty() ? Whereabouts::InPlace : followDirectory();
    if (m_isNew && !archivistName().empty()) {
        markForRemoval();
    } else if (!archivistName().empty()) {
        // Another directory at the path loses nothing as this tree goes but this session's copy,
        // which another editor's save may have carried into it.
        if (where == Whereabouts::Replaced)
            keepEveryFile(*this);
        if (where != Whereabouts::Lost)
            removeOwnAutoSaveCopy();
    }
    removeOwnAutoSavePlace();
    releaseAutoSaveCopy();
    if (m_directory >= 0)
        ::close(m_directory);
}
