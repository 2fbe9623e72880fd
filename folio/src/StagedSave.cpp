#include "StagedSave.h"

#include "FolioSupport.h"

#include <ZeltFolio/ZDWrapperArchivist.h>
#include <acl/libacl.h>
#include <algorithm>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/FileTree.h>
#include <pf/Log.h>
#include <pf/Path.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace folio {

namespace {

constexpr std::string_view NameTooLong
    = "Cannot Save - the path %@ is too long: the file system takes no copy of it beside it.";

// A save stages its copy in a folder ".saving<n>" beside the target: the names are as short as can
// be, so every name the file system takes can be saved. A person, or another user of a shared
// folder, may keep a folder of that name, so the name alone tells nothing: the save makes its folder
// the user's own, private and sticky, and first puts into it a mark that names the target, whole in
// one step. Beside the mark are the copy staged and, where names cannot be exchanged in one step,
// the target put aside. Only a folder of the user's own, of that very mode, so marked and holding
// nothing else, is mended or removed.
constexpr std::string_view StagingMark = ".saving";
constexpr std::string_view MarkName = "target";
// Where the file system makes no unnamed file, the mark is written under this name and renamed.
constexpr std::string_view MarkBeingWritten = "marking";
constexpr std::string_view CopyName = "copy";
constexpr std::string_view AsideName = "aside";
// The mode every save gives its folder; another user's folder, or one of any other mode, is not a
// save's whatever it holds.
constexpr mode_t HolderMode = S_ISVTX | S_IRWXU;
// How long a save waits for its new folder's lock: only another process's look holds it, briefly.
constexpr int HolderLockTries = 2000;

// Swaps two existing paths in one exchange where the file system can. Elsewhere it takes up to three
// renames: `b` to `aside`, `a` to `b`, and, when that second one fails, the aside copy back to `b`.
// Answers where the old content of `b` now is; empty when `b` was left (or put back) as it was.
std::string exchangePaths(const std::string& a, const std::string& b, const std::string& aside)
{
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return a;
    if (errno != EINVAL && errno != ENOSYS)
        return {};
    // Between the first two renames nothing is at `b`: when a save is killed there, the next open or
    // save of the path mends the gap (restoreInterruptedSavesIn).
    if (::rename(b.c_str(), aside.c_str()) != 0)
        return {};
    if (::rename(a.c_str(), b.c_str()) != 0) {
        ::rename(aside.c_str(), b.c_str());
        return {};
    }
    return aside;
}

// Where a save stages its copy (`path`, in the folder `holder` beside the target) and where it
// puts the target aside. The holder is locked while its save runs: a save or open in the same
// folder by another process tells it from one left by a save that was killed.
struct StagingDirectory {
    std::string holder;
    std::string path;
    int lock{-1};

    StagingDirectory(std::string holder, std::string path, int lock)
        : holder(std::move(holder))
        , path(std::move(path))
        , lock(lock)
    {
    }
    std::string aside() const { return pf::appendingPathComponent(holder, AsideName); }
    StagingDirectory(StagingDirectory&& other) noexcept
        : holder(std::move(other.holder))
        , path(std::move(other.path))
        , lock(std::exchange(other.lock, -1))
    {
    }
    StagingDirectory& operator=(StagingDirectory&&) = delete;
    ~StagingDirectory()
    {
        if (lock >= 0)
            ::close(lock);
    }
};

// Whether the folder is one a save makes: a folder, not a link, of the user's own, of the save's mode.
bool isSavesFolder(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 07777) == HolderMode;
}

// The save's new folder, held open and locked. Another process's open or save takes the lock of a
// staging folder it finds for a moment, to look at it and mend it (also a look with a shared lock,
// as lockHolding takes): the save waits that out, and does not go on without its lock, which alone
// keeps the folder from being taken for a killed save's. Where the file system has no locks,
// nothing can tell, and the save goes on. -1, with errno, when the folder is not the one made, or
// stays locked.
int lockedDescriptor(const std::string& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat status { };
    bool locked = false;
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()) {
        // A default access list or a mask may have kept bits from the folder.
        if ((status.st_mode & 07777) != HolderMode)
            ::fchmod(descriptor, HolderMode);
        for (int tries = 0; !locked && tries < HolderLockTries; ++tries) {
            locked = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
            if (!locked) {
                const struct timespec pause {
                    0, 1000000
                };
                ::nanosleep(&pause, nullptr);
            }
        }
    } else {
        errno = EEXIST;
    }
    if (!locked) {
        int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

// Whether the entry is named as a save's staging folder ".saving<number>"; only its mark tells
// whether it is one.
bool isStagingHolder(std::string_view entry)
{
    if (!entry.starts_with(StagingMark))
        return false;
    entry.remove_prefix(StagingMark.size());
    return !entry.empty() && entry.size() <= 9
        && entry.find_first_not_of("0123456789") == std::string_view::npos;
}

// The mark's first line, which the target's name and a line's end follow: a person who finds the
// folder reads what it is, and a mark cut short is told from a whole one.
constexpr std::string_view MarkHeader = "A save staged here the copy that takes the place of:\n";

std::string markText(std::string_view target)
{
    return std::string(MarkHeader) + std::string(target) + "\n";
}

// The bytes of the folder's mark (or of the mark being written), when it is a file no longer than any
// mark a save writes (its first line, a name as long as a file system takes, a line's end); nothing
// otherwise.
std::optional<std::string> markBytes(const std::string& holder, std::string_view name = MarkName)
{
    const std::string mark = pf::appendingPathComponent(holder, name);
    struct stat status { };
    if (::lstat(mark.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::size_t>(status.st_size) > MarkHeader.size() + NAME_MAX + 1)
        return std::nullopt;
    return pf::FileManager::contentsOfFile(mark);
}

// Whether the bytes are what a save writes as its mark, whole or cut short: a beginning of the first
// line, or the line and a beginning of a name. A person's file of that name holds anything else.
bool isMarkBegun(std::string_view bytes)
{
    if (bytes.empty())
        return false;
    if (bytes.size() <= MarkHeader.size())
        return MarkHeader.starts_with(bytes);
    return bytes.starts_with(MarkHeader)
        && bytes.find_first_of(std::string_view("/\0", 2), MarkHeader.size()) == std::string_view::npos;
}

// The name of the target a save staged for in the folder, when the folder's mark proves it the
// save's and it holds nothing but what a save puts there; nothing for any other folder.
std::optional<std::string> stagedTarget(const std::string& holder)
{
    struct stat folder { };
    if (::lstat(holder.c_str(), &folder) != 0 || !isSavesFolder(folder))
        return std::nullopt;
    auto text = markBytes(holder);
    if (!text || text->size() <= MarkHeader.size() + 1 || !text->starts_with(MarkHeader)
        || !text->ends_with('\n'))
        return std::nullopt;
    std::string target = text->substr(MarkHeader.size(), text->size() - MarkHeader.size() - 1);
    if (target == "." || target == ".." || target.find('/') != std::string::npos)
        return std::nullopt;
    auto entries = pf::FileManager::directoryContents(holder);
    if (!entries)
        return std::nullopt;
    for (const std::string& entry : *entries)
        if (entry != MarkName && entry != CopyName && entry != AsideName)
            return std::nullopt;
    return target;
}

// Whether the folder is one a save made and was killed in before its mark was in: the process's
// own, of the mode only a save gives it, and holding nothing, or only the mark being written under
// its other name (empty or begun), or only a mark begun (earlier versions wrote it in place), known
// by its bytes. A folder of that mode holding a file of the mark's name with other bytes is a
// person's.
bool isUnmarkedHolder(const std::string& holder)
{
    struct stat status { };
    if (::lstat(holder.c_str(), &status) != 0 || !isSavesFolder(status))
        return false;
    auto entries = pf::FileManager::directoryContents(holder);
    if (!entries || entries->size() > 1)
        return false;
    if (entries->empty())
        return true;
    const std::string& name = entries->front();
    if (name != MarkName && name != MarkBeingWritten)
        return false;
    auto bytes = markBytes(holder, name);
    return bytes && ((name == MarkBeingWritten && bytes->empty()) || isMarkBegun(*bytes));
}

// Puts the mark into the locked folder so that it appears whole: written to an unnamed file and
// linked into place, so a kill leaves the folder without a mark or with the whole one. Where the file
// system makes no unnamed file, or cannot link one, the mark is written under another name and
// renamed, a name the rules of a killed save's folder take in. False, with errno, when it could
// not be put.
bool putMark(const std::string& holder, int folder, std::string_view text)
{
    const std::string name(MarkName);
    pf::FileHandle unnamed(
        ::open(holder.c_str(), O_TMPFILE | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (unnamed) {
        bool whole = unnamed.writeAll(text) && ::fsync(unnamed.get()) == 0;
        int error = errno;
        // Through the process's view of its descriptors; the empty path only where the system lets
        // this user link by a descriptor.
        bool linked = whole
            && (::linkat(AT_FDCWD, unnamed.systemPath().c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                || ::linkat(unnamed.get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0);
        if (!whole || linked) {
            errno = error;
            return linked;
        }
        unnamed.close();
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return false;
    }
    const std::string temporary(MarkBeingWritten);
    pf::FileHandle named(::openat(
        folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    // A descriptor's close keeps errno when it succeeds, as it does for a file just flushed.
    return named && named.writeAll(text) && ::fsync(named.get()) == 0
        && ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
}

// Removes a staging folder: the copies in it before the mark, so that a removal cut short leaves
// a folder still known as a save's.
bool removeHolder(const std::string& holder)
{
    for (std::string_view name : {CopyName, AsideName}) {
        std::string entry = pf::appendingPathComponent(holder, name);
        if (pf::FileManager::attributes(entry, false) && !removeStaged(entry))
            return false;
    }
    return removeStaged(holder);
}

// What a save killed part way left in its staging folder: the copy it staged, and, when it was
// killed in the middle of a swap without the one-step exchange, the old copy aside and nothing at
// the path. Then the staged copy, whole before the swap began, is put at the path (the old one
// where it cannot be); the rest goes, unless the save is still running. A folder its mark does not
// prove a save's stays as it is, but for the empty one a save killed before it could mark it.
void mendHolder(const std::string& holder)
{
    std::optional<std::string> target = stagedTarget(holder);
    if (!target) {
        if (isUnmarkedHolder(holder))
            removeStaged(holder);
        return;
    }
    std::string path = pf::appendingPathComponent(pf::deletingLastPathComponent(holder), *target);
    std::string aside = pf::appendingPathComponent(holder, AsideName);
    if (pf::FileManager::attributes(aside, false) && !pf::FileManager::attributes(path, false)) {
        std::string staged = pf::appendingPathComponent(holder, CopyName);
        std::string chosen = ::rename(staged.c_str(), path.c_str()) == 0 ? staged
            : ::rename(aside.c_str(), path.c_str()) == 0                 ? aside
                                                                         : std::string();
        if (chosen.empty())
            return;
        pf::log("Restored %@ from %@, left by an interrupted save", pf::String::make(path).get(),
            pf::String::make(chosen).get());
    }
    removeHolder(holder);
}

// Mends the folder while holding its lock: a save that runs holds it, and one that has just made
// its folder waits for the mend, and finds its folder gone when the mend took it for a killed
// save's. Where the file system has no locks, nothing can tell.
void restoreFromHolder(const std::string& holder)
{
    // A link, or what is not a folder, is no save's; nor is one that is not this user's to open.
    int lock = ::open(holder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lock < 0)
        return;
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        mendHolder(holder);
    ::close(lock);
}

// Whether the folder held open is still the one at its name.
bool stillAt(const std::string& path, int held)
{
    struct stat open { };
    struct stat named { };
    return ::fstat(held, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

// A new directory beside the path, locked and marked, for writing what will take the path's place;
// it gets the mode of the directory at the path. A plain file's mode would leave the document closed
// to its owner.
StagingDirectory makeStagingDirectory(const std::string& path)
{
    std::string directory = pf::deletingLastPathComponent(path);
    // A path too long for the staging names beside it is the reason to give, not a folder that
    // cannot be written.
    auto refuse = [&](int error) {
        folio::raiseLocalized(
            ZDSaveException, error == ENAMETOOLONG ? NameTooLong : CannotWrite, pf::String::make(path).get());
    };
    for (int n = getpid() % 100000;; ++n) {
        std::string holder = pf::appendingPathComponent(directory, pf::format("%s%d", StagingMark, n));
        errno = 0;
        if (!pf::FileManager::createDirectory(holder, HolderMode)) {
            int error = errno;
            if (!pf::FileManager::attributes(holder, false))
                refuse(error);
            continue;
        }
        errno = 0;
        int lock = lockedDescriptor(holder);
        if (lock < 0) {
            int error = errno;
            // Another process's open may have taken the empty folder for one a killed save left, and
            // another folder may stand at its name since.
            if (error == ENOENT || error == ELOOP || error == ENOTDIR || error == EEXIST)
                continue;
            ::rmdir(holder.c_str());
            refuse(error);
        }
        StagingDirectory staging(holder, pf::appendingPathComponent(holder, CopyName), lock);
        // Another process's open may have taken the empty folder for one a killed save left.
        if (!stillAt(holder, lock))
            continue;
        errno = 0;
        if (!putMark(holder, lock, markText(pf::lastPathComponent(path)))) {
            int error = errno;
            if (!stillAt(holder, lock))
                continue;
            removeHolder(holder);
            refuse(error);
        }
        errno = 0;
        if (!pf::FileManager::createDirectory(staging.path, 0777)) {
            int error = errno;
            removeHolder(holder);
            refuse(error);
        }
        if (auto old = pf::FileManager::attributes(path, true); old && old->type == pf::FileType::Directory)
            ::chmod(staging.path.c_str(), old->posixPermissions());
        return staging;
    }
}

// What a save copies as it is: a named pipe is made anew, never opened; a link is copied as a link;
// each keeps its owner and group where the system lets it, as a copy by the system's tools does.
pf::FileTree::CopyOptions asItIs()
{
    pf::FileTree::CopyOptions options;
    options.others = pf::FileTree::OtherKinds::PipesMadeAnew;
    options.keepOwners = true;
    return options;
}

// Copies what is at the path into the staging directory, which stays locked while a folder is
// copied; a plain file or a link takes its place. A link is copied as a link, also at the path.
bool copyInto(const std::string& path, StagingDirectory& staging)
{
    auto place = pf::FileTree::Folder::holding(path);
    std::optional<struct stat> status = place ? place->first.status(place->second) : std::nullopt;
    if (!status)
        return false;
    if (!S_ISDIR(status->st_mode)) {
        removeStaged(staging.path);
        std::optional<pf::FileTree::Folder> holder = pf::FileTree::Folder::open(staging.holder);
        if (!holder)
            return false;
        auto failure
            = pf::FileTree::copy(place->first, place->second, *holder, std::string(CopyName), asItIs());
        errno = failure ? failure->error : 0;
        return !failure;
    }
    std::optional<pf::FileTree::Folder> from = place->first.folder(place->second);
    std::optional<pf::FileTree::Folder> into = pf::FileTree::Folder::open(staging.path);
    auto names = from ? from->names() : std::nullopt;
    if (!into || !names)
        return false;
    for (const std::string& name : *names)
        if (auto failure = pf::FileTree::copy(*from, name, *into, name, asItIs())) {
            errno = failure->error;
            return false;
        }
    return true;
}

constexpr std::string_view ListNotKept
    = "Cannot Save - the access list of %s could not be kept in its new copy: %s.";
constexpr std::string_view AttributeNotKept
    = "Cannot Save - the extended attribute %s of %s could not be kept in its new copy: %s.";
constexpr std::string_view AttributesNotRead
    = "Cannot Save - the extended attributes of %s could not be read: %s.";
constexpr std::string_view ListNotRead = "Cannot Save - the default access list of %s could not be read: %s.";
constexpr std::string_view CannotHoldIt = "the file system there cannot hold it";

struct AclFree {
    void operator()(acl_t list) const { acl_free(list); }
};
using AccessList = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

// The first error of the system that libacl or libattr met in a copy; they report it through the
// context, the call that failed just made.
struct CopyErrors {
    struct error_context context {
        &CopyErrors::note, nullptr, nullptr
    };
    int error{0};

    static void note(struct error_context* context, const char*, ...)
    {
        int error = errno;
        auto* errors = reinterpret_cast<CopyErrors*>(context);
        if (errors->error == 0)
            errors->error = error;
    }
    std::string reason() const
    {
        if (error == ENOTSUP)
            return folio::localized(CannotHoldIt);
        return std::strerror(error != 0 ? error : EIO);
    }
};

// Whether the error says the file system holds no lists: it then has none to keep.
bool holdsNoLists(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

// An entry of a tree the save gives access to, held open: what is read of it and given to it is that
// very file or folder, whatever another user puts at its name meanwhile. The path only names it.
struct Held {
    int descriptor;
    // Built only for a failure's reason: a tree may be deep.
    std::function<std::string()> path;

    // For the calls that take a path only (a folder's default list): it leads to the open entry.
    std::string systemPath() const { return "/proc/self/fd/" + std::to_string(descriptor); }
};

// The default list of a folder, what the system gives what is made in it; none when it has none.
// Sets `why` when it could not be read: what is new in the folder would not know what to take.
AccessList defaultList(const Held& folder, std::string& why)
{
    AccessList list(acl_get_file(folder.systemPath().c_str(), ACL_TYPE_DEFAULT));
    if (!list && !holdsNoLists(errno))
        why = pf::format(folio::localized(ListNotRead), folder.path(), std::strerror(errno));
    if (list && acl_entries(list.get()) <= 0)
        list.reset();
    return list;
}

// The value of the entry's extended attribute; nothing, errno set, when it cannot be read.
std::optional<std::string> attributeValue(const Held& entry, const char* name)
{
    const std::string path = entry.systemPath();
    for (;;) {
        ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        ssize_t read = ::getxattr(path.c_str(), name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return value;
        }
        // It grew since its size was asked: asked again.
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// The names of the entry's extended attributes, each ended by a NUL; empty where the file system
// holds none, nothing when they cannot be listed.
std::optional<std::string> attributeNames(const Held& entry)
{
    const std::string path = entry.systemPath();
    for (;;) {
        ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS))
            return std::string();
        if (size < 0)
            return std::nullopt;
        std::string names(static_cast<std::size_t>(size), '\0');
        ssize_t listed = ::listxattr(path.c_str(), names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<std::size_t>(listed));
            return names;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// Calls the function with each name of the list that a copy takes: the attributes that hold the
// lists are the lists', and /etc/xattr.conf names those a copy leaves, as the system's own copying
// tools read it.
template <class Function> void forEachCopiedName(const std::string& names, Function function)
{
    for (const char* name = names.c_str(); name < names.c_str() + names.size(); name += std::strlen(name) + 1)
        if (attr_copy_check_permissions(name, nullptr))
            function(name);
}

// Whether the names (as listed) hold an access list or a folder's default list.
bool holdsAList(const std::string& names)
{
    for (const char* name = names.c_str(); name < names.c_str() + names.size(); name += std::strlen(name) + 1)
        if (std::string_view(name) == "system.posix_acl_access"
            || std::string_view(name) == "system.posix_acl_default")
            return true;
    return false;
}

// The name of the first extended attribute of `old` that a copy takes and `written` does not hold
// as `old` does; empty when it holds them all, nothing when those of `old` could not be read.
std::optional<std::string> attributeNotKept(const Held& written, const Held& old)
{
    std::optional<std::string> names = attributeNames(old);
    if (!names)
        return std::nullopt;
    std::optional<std::string> lost = std::string();
    forEachCopiedName(*names, [&](const char* name) {
        if (!lost || !lost->empty())
            return;
        std::optional<std::string> was = attributeValue(old, name);
        if (!was)
            lost.reset();
        else if (attributeValue(written, name) != was)
            lost = name;
    });
    return lost;
}

// Gives `written` the extended attributes `old` holds (`names`, as listed) that a copy takes; false,
// the first error noted, when one could not be read or written.
bool copyAttributes(
    const Held& written, const Held& old, const std::optional<std::string>& names, CopyErrors& errors)
{
    if (!names) {
        errors.error = errno;
        return false;
    }
    bool copied = true;
    forEachCopiedName(*names, [&](const char* name) {
        std::optional<std::string> value = attributeValue(old, name);
        if (!value || ::fsetxattr(written.descriptor, name, value->data(), value->size(), 0) != 0) {
            if (errors.error == 0)
                errors.error = errno;
            copied = false;
        }
    });
    return copied;
}

// Gives `written` the extended attributes and the access list (a folder's default list too) of `old`,
// the entry it replaces, as the system's own copying tools do: the attributes that hold the lists are
// the lists', so the attributes' copy leaves them out. A list given sets the mode's permission bits;
// the caller gives the mode next. Answers why one was not kept, empty when all were.
std::string keepListsAndAttributes(const Held& written, const Held& old)
{
    // A person's attributes are set only with the owner's write bit; the list or the mode given next
    // sets the bits.
    struct stat status { };
    if (::fstat(written.descriptor, &status) == 0 && !(status.st_mode & S_IWUSR))
        ::fchmod(written.descriptor, (status.st_mode & 07777) | S_IWUSR);
    CopyErrors attributes;
    std::optional<std::string> names = attributeNames(old);
    if (!copyAttributes(written, old, names, attributes)) {
        // Where the copy already holds what failed (a label the system gives), nothing is lost.
        std::optional<std::string> lost = attributeNotKept(written, old);
        int error = errno;
        if (!lost)
            return pf::format(folio::localized(AttributesNotRead), old.path(), std::strerror(error));
        if (!lost->empty())
            return pf::format(folio::localized(AttributeNotKept), *lost, old.path(), attributes.reason());
    }
    // Where neither holds a list, a copy of the lists would give only the permission bits, which the
    // mode given next sets: most entries have none, and libacl looks at each several times by path.
    if (std::optional<std::string> writtenNames = attributeNames(written);
        names && writtenNames && !holdsAList(*names) && !holdsAList(*writtenNames))
        return {};
    // Both through the open entries: libacl reads and writes the lists by path only.
    CopyErrors lists;
    if (perm_copy_file(old.systemPath().c_str(), written.systemPath().c_str(), &lists.context) != 0)
        return pf::format(folio::localized(ListNotKept), old.path(), lists.reason());
    return {};
}

// Gives an entry new to the document what the system gives an entry made in its folder: the folder's
// default list (`inherited`), masked as a new file's or folder's mode is, or else no list at all. It
// was made in the staging folder, whose lists are not the document's. Answers why not, empty when
// given.
std::string giveListsOfNew(const Held& written, acl_t inherited, bool isDirectory)
{
    CopyErrors errors;
    bool given = true;
    const std::string path = written.systemPath();
    if (inherited) {
        given = acl_set_fd(written.descriptor, inherited) == 0
            && (!isDirectory || acl_set_file(path.c_str(), ACL_TYPE_DEFAULT, inherited) == 0);
        struct stat status { };
        // A file is made without the execute bits: the list's owner, mask and other entries lose them.
        given = given && ::fstat(written.descriptor, &status) == 0
            && ::fchmod(written.descriptor, status.st_mode & (isDirectory ? 07777 : 07666)) == 0;
    } else if (int extended = acl_extended_file(path.c_str()); extended == 1) {
        struct stat status { };
        AccessList plain(::fstat(written.descriptor, &status) == 0 ? acl_from_mode(status.st_mode) : nullptr);
        given = plain && acl_set_fd(written.descriptor, plain.get()) == 0
            && (!isDirectory || acl_delete_def_file(path.c_str()) == 0);
    } else if (extended < 0) {
        given = holdsNoLists(errno);
    }
    if (given)
        return {};
    errors.error = errno;
    return pf::format(folio::localized(ListNotKept), written.path(), errors.reason());
}

// What giving a save's entries their access met: the first entry whose group could not be given,
// whether every entry took its mode, and why a list or an attribute was not kept.
struct KeptAccess {
    std::string groupLost;
    bool modesGiven{true};
    std::string listsLost;
    // The system's reason for the first entry that did not take its mode.
    int error{0};

    void modeNotGiven()
    {
        if (modesGiven)
            error = errno;
        modesGiven = false;
    }
};

// The permission bits and group an entry takes.
struct Model {
    unsigned mode;
    unsigned group;
};

// Gives an entry a save wrote, and what it holds, the access list, extended attributes, mode and
// group of the entry it replaces (of the same name in the old copy). One new to the document takes
// the default list of the folder it is in, as the system gives it, and the group and mode of the
// document's folder (a file without the execute bits) where the list does not set them. A folder
// goes after what it holds, which its mode may close. Both trees are walked by handles, without
// recursion (two descents taken together): what another user puts in the old copy's folders
// meanwhile is never followed, and a link is never given anything.
class AccessGiver {
public:
    AccessGiver(const pf::FileTree::Folder& writtenIn, const pf::FileTree::Folder* oldIn,
        const std::optional<Model>& folder, const std::string& folderPath, KeptAccess& kept)
        : m_written(writtenIn, O_RDONLY)
        , m_old(oldIn ? oldIn->descriptor() : -1, oldIn ? oldIn->path() : std::string(), O_PATH)
        , m_hasOld(oldIn != nullptr)
        , m_folder(folder)
        , m_folderPath(folderPath)
        , m_kept(kept)
    {
    }

    void give(const std::string& writtenName, const std::string& oldName, acl_t inherited)
    {
        begin(writtenName, std::nullopt, m_hasOld ? &oldName : nullptr, inherited);
        while (!m_pending.empty() && m_kept.listsLost.empty()) {
            OpenFolder& level = m_pending.back();
            if (level.next < level.entries.size()) {
                // A copy: the stack may grow under it.
                const pf::FileTree::Entry entry = level.entries[level.next++];
                begin(entry.name, entry.status, level.entry.replaces ? &entry.name : nullptr, level.given);
                continue;
            }
            Entry entry = std::move(level.entry);
            m_pending.pop_back();
            // A folder that cannot be had again keeps the mode it was made with, and the copy does
            // not take the document's place; nor does one whose old folder cannot be had again.
            int written = m_written.descriptor();
            int old = entry.replaces ? m_old.descriptor() : -1;
            if (written < 0 || (entry.replaces && old < 0))
                m_kept.modeNotGiven();
            else
                finish(
                    entry, written, old, [&] { return m_written.path(); }, [&] { return m_old.path(); });
            m_written.leave();
            if (entry.replaces)
                m_old.leave();
        }
    }

private:
    // A written entry, and the old one it replaces where that is of its kind.
    struct Entry {
        struct stat status { };
        struct stat oldStatus { };
        bool replaces{false};
        acl_t inherited{nullptr};
    };
    // A folder whose entries are being given theirs: its own default list, that they take where new.
    struct OpenFolder {
        Entry entry;
        AccessList own;
        acl_t given{nullptr};
        std::vector<pf::FileTree::Entry> entries;
        std::size_t next{0};
    };

    // Opens the entry and the one it replaces; a folder goes on the walk's stack, anything else is
    // given its access at once. `made` is the written entry's status where its folder's listing gave
    // it; an entry the save wrote and cannot reach keeps the mode it was made with, and the copy must
    // not take the document's place.
    void begin(
        const std::string& name, std::optional<struct stat> made, const std::string* oldName, acl_t inherited)
    {
        int writtenIn = m_written.descriptor();
        if (writtenIn >= 0 && !made) {
            made.emplace();
            if (::fstatat(writtenIn, name.c_str(), &*made, AT_SYMLINK_NOFOLLOW) != 0)
                made.reset();
        }
        if (made && S_ISLNK(made->st_mode))
            return;
        Entry entry;
        entry.inherited = inherited;
        pf::FileHandle written = made ? openEntry(writtenIn, name, O_RDONLY, entry.status) : pf::FileHandle();
        if (!written) {
            m_kept.modeNotGiven();
            return;
        }
        int oldIn = oldName ? m_old.descriptor() : -1;
        pf::FileHandle old
            = oldIn >= 0 ? openEntry(oldIn, *oldName, O_PATH, entry.oldStatus) : pf::FileHandle();
        entry.replaces = old && (entry.oldStatus.st_mode & S_IFMT) == (entry.status.st_mode & S_IFMT);
        if (!S_ISDIR(entry.status.st_mode)) {
            finish(
                entry, written.get(), entry.replaces ? old.get() : -1, [&] { return m_written.pathOf(name); },
                [&] { return m_old.pathOf(*oldName); });
            return;
        }
        OpenFolder folder;
        // What is new in a folder takes its default list: the replaced folder's, else the one this
        // new folder takes itself.
        if (entry.replaces)
            folder.own = defaultList({old.get(), [&] { return m_old.pathOf(*oldName); }}, m_kept.listsLost);
        folder.given = entry.replaces ? folder.own.get() : inherited;
        if (!m_written.enter(name, std::move(written), entry.status)) {
            m_kept.modeNotGiven();
            return;
        }
        if (entry.replaces && !m_old.enter(*oldName, std::move(old), entry.oldStatus)) {
            m_written.leave();
            m_kept.modeNotGiven();
            return;
        }
        std::optional<std::vector<pf::FileTree::Entry>> entries = m_written.entries();
        if (!entries)
            m_kept.modeNotGiven();
        folder.entries = std::move(entries).value_or(std::vector<pf::FileTree::Entry>{});
        folder.entry = entry;
        m_pending.push_back(std::move(folder));
    }

    // Opens the entry without following a link, with the flags (O_PATH, that reads nothing, for what
    // a save only looks at).
    static pf::FileHandle openEntry(int in, const std::string& name, int flags, struct stat& status)
    {
        pf::FileHandle handle(
            ::openat(in, name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (handle && ::fstat(handle.get(), &status) != 0)
            handle.close();
        return handle;
    }

    void finish(const Entry& entry, int written, int old, const std::function<std::string()>& writtenPath,
        const std::function<std::string()>& oldPath)
    {
        // The first entry that could not keep them is the one the save names.
        if (!m_kept.listsLost.empty())
            return;
        bool replaces = entry.replaces;
        bool isDirectory = S_ISDIR(entry.status.st_mode);
        m_kept.listsLost = replaces ? keepListsAndAttributes({written, writtenPath}, {old, oldPath})
                                    : giveListsOfNew({written, writtenPath}, entry.inherited, isDirectory);
        if (!m_kept.listsLost.empty())
            return;
        bool groupGiven = true;
        bool given = true;
        if (replaces) {
            given = folio::giveModeAndGroupOf(written, entry.oldStatus, groupGiven);
        } else if (m_folder) {
            unsigned mode = m_folder->mode;
            if (entry.inherited) {
                // The list set the permission bits; the folder's mode gives only a folder's special
                // bits.
                struct stat now { };
                mode = (::fstat(written, &now) == 0 ? now.st_mode & 0777 : 0)
                    | (isDirectory ? mode & 07000 : 0);
            } else if (!isDirectory) {
                mode &= 0666;
            }
            given = folio::giveModeAndGroup(written, mode, m_folder->group, groupGiven);
        }
        if (!given)
            m_kept.modeNotGiven();
        if (!groupGiven && m_kept.groupLost.empty())
            m_kept.groupLost = replaces ? oldPath() : m_folderPath;
    }

    pf::FileTree::Descent m_written;
    pf::FileTree::Descent m_old;
    bool m_hasOld;
    const std::optional<Model>& m_folder;
    const std::string& m_folderPath;
    KeptAccess& m_kept;
    std::vector<OpenFolder> m_pending;
};

// What an autosave writes, and so all another editor's copy holds of the editor's work: what else
// stands in it is left out.
std::string kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "neither a file, a folder nor a link";
}

// A carried copy's entry that could not be made: its source, the place it was to take in the new
// copy of the document, and the system's reason. The staging path is not named: the save's failure
// names the document for it, which would read as the source once more.
[[noreturn]] void raiseCarryFailed(
    const std::string& source, const std::string& destination, const std::string& document, int error)
{
    if (document.empty())
        folio::raiseCopyFailed(source, destination, error);
    folio::raiseLocalizedWithReason(ZDFileCreationException, error,
        "Failed to copy file from:%s to its place in the new copy of %s", source, document);
}

// Moves the staged copy to a path where nothing is, never over what another put there meanwhile
// (another editor's new autosaved copy); where the file system cannot say so, as a rename.
bool putNew(const std::string& staged, const std::string& path)
{
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    return (errno == EINVAL || errno == ENOSYS) && ::rename(staged.c_str(), path.c_str()) == 0;
}

// Removes the staging folder with what it holds. A swap that could not put the old copy back leaves
// the folder, and nothing at the path, for the next open to mend.
void removeStaging(const StagingDirectory& staging, const std::string& path)
{
    if (pf::FileManager::attributes(staging.aside(), false) && !pf::FileManager::fileExists(path))
        return;
    removeHolder(staging.holder);
}

// Puts the staged directory at the path, or moves it there when nothing is. The old content goes
// once the new name is on the disk; when the directory that holds it could not be flushed, the new
// copy stays in place and the old one stays beside it until the next save.
Replaced replaceWithStaged(const StagingDirectory& staging, const std::string& path)
{
    if (pf::FileManager::fileExists(path)) {
        if (exchangePaths(staging.path, path, staging.aside()).empty())
            return Replaced::No;
    } else if (!putNew(staging.path, path)) {
        return Replaced::No;
    }
    std::string parent = pf::deletingLastPathComponent(path);
    if (!folio::syncPath(parent.empty() ? "." : parent))
        return Replaced::NotDurably;
    removeStaging(staging, path);
    return Replaced::Durably;
}

// The exception with the staging folder's name in its reason replaced by the path a person knows.
pf::Exception naming(const pf::Exception& exception, const std::string& staged, const std::string& path)
{
    std::string reason = exception.reason();
    for (std::size_t at = reason.find(staged); at != std::string::npos;
         at = reason.find(staged, at + path.size()))
        reason.replace(at, staged.size(), path);
    return pf::Exception(exception.name(), reason, exception.userInfo());
}

} // namespace

bool isOwnHolder(const std::string& path)
{
    return isStagingHolder(pf::lastPathComponent(path)) && (stagedTarget(path) || isUnmarkedHolder(path));
}

bool isStagingPath(const std::string& path)
{
    return isStagingHolder(pf::lastPathComponent(pf::deletingLastPathComponent(path)));
}

bool removeStaged(const std::string& path)
{
    pf::FileTree::RemoveOptions options;
    options.openUpOwnFolders = true;
    return pf::FileTree::remove(path, options);
}

void restoreInterruptedSavesIn(const std::string& directory)
{
    auto entries = pf::FileManager::directoryContents(directory.empty() ? "." : directory);
    if (!entries)
        return;
    for (const std::string& entry : *entries)
        if (isStagingHolder(entry))
            restoreFromHolder(pf::appendingPathComponent(directory, entry));
}

bool folderTakesEntries(const std::string& path)
{
    std::string folder = pf::deletingLastPathComponent(path);
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

void linkTree(const std::string& from, const std::string& to)
{
    linkTree(from, to, std::string());
}

void linkTree(const std::string& from, const std::string& to, const std::string& document)
{
    pf::FileTree::CopyOptions options;
    options.linkFiles = true;
    options.others = pf::FileTree::OtherKinds::LeftOut;
    options.leftOut = [&](const std::string& source, const struct stat& status) {
        pf::log(
            "%@ is left out of the new copy: it is %@, and an autosaved copy holds only files and folders",
            pf::String::make(source).get(), pf::String::make(kindOf(status.st_mode)).get());
    };
    // A linked file is the very file, with its own lists and attributes; a folder made or a file
    // copied takes them as any copy a save writes does.
    options.made = [&](const pf::FileTree::MadeEntry& made) {
        if (std::string lost
            = keepListsAndAttributes({made.destinationDescriptor, [&] { return made.destination; }},
                {made.sourceDescriptor, [&] { return made.source; }});
            !lost.empty())
            throw pf::Exception(std::string(ZDSaveException), lost);
        // A file only copied is the saver's: it keeps no special bit of another's.
        bool groupGiven = true;
        if (!giveModeAndGroupOf(made.destinationDescriptor, made.status, groupGiven))
            raiseCarryFailed(made.source, made.destination, document, errno);
    };
    if (auto failure = pf::FileTree::copy(from, to, options))
        raiseCarryFailed(failure->source, failure->destination, document, failure->error);
}

bool keepModesAndGroups(const std::string& written, const std::string& old, const std::string& folder)
{
    std::optional<Model> model;
    if (auto attributes = pf::FileManager::attributes(folder, false);
        attributes && attributes->type == pf::FileType::Directory)
        model = Model{attributes->posixPermissions(), attributes->groupOwnerAccountID};
    KeptAccess kept;
    auto writtenPlace = pf::FileTree::Folder::holding(written);
    auto oldPlace = pf::FileTree::Folder::holding(old);
    if (!writtenPlace)
        return false;
    // A copy new where it goes takes what the folder that holds it gives.
    AccessList inherited;
    if (oldPlace)
        inherited = defaultList(
            {oldPlace->first.descriptor(), [&] { return oldPlace->first.path(); }}, kept.listsLost);
    AccessGiver(writtenPlace->first, oldPlace ? &oldPlace->first : nullptr, model, folder, kept)
        .give(writtenPlace->second, oldPlace ? oldPlace->second : std::string(), inherited.get());
    if (!kept.listsLost.empty())
        throw pf::Exception(std::string(ZDSaveException), kept.listsLost);
    if (!kept.groupLost.empty())
        pf::log("The group of %@ is not kept in its new copy: the process is not in that group, so the copy "
                "gives its own group no more access than others have",
            pf::String::make(kept.groupLost).get());
    errno = kept.error;
    return kept.modesGiven;
}

Replaced replaceWhole(const std::string& target, const std::function<void(const std::string& staged)>& write,
    const std::function<void(const std::string& staged)>& beforeSwap)
{
    StagingDirectory staging = makeStagingDirectory(target);
    const std::string& staged = staging.path;
    try {
        write(staged);
        std::string tree = pf::appendingPathComponent(staged, ZDWrapperArchivist::WrapperArchiveName);
        if (!pf::dictionaryWithContentsOfFile(tree))
            folio::raiseLocalized(ZDSaveException, "Failed to save file to path:%s", tree);
    } catch (const pf::Exception& exception) {
        removeHolder(staging.holder);
        throw naming(exception, staged, target);
    } catch (...) {
        removeHolder(staging.holder);
        throw;
    }
    // What takes the target's place must be on the disk before it does.
    bool synced = folio::syncTree(staged);
    int error = synced ? 0 : errno;
    if (synced && beforeSwap)
        try {
            beforeSwap(staged);
        } catch (...) {
            removeHolder(staging.holder);
            throw;
        }
    Replaced replaced = synced ? replaceWithStaged(staging, target) : Replaced::No;
    if (replaced == Replaced::No) {
        if (synced)
            error = errno;
        removeStaging(staging, target);
        folio::raiseLocalizedWithReason(ZDSaveException, error, CannotWrite, pf::String::make(target).get());
    }
    return replaced;
}

Replaced replaceWithCopy(const std::string& path, const std::string& copy)
{
    StagingDirectory staging = makeStagingDirectory(copy);
    bool copied = false;
    try {
        copied = copyInto(path, staging) && keepModesAndGroups(staging.path, path, path);
    } catch (...) {
        removeStaging(staging, copy);
        throw;
    }
    int error = errno;
    Replaced replaced = copied ? replaceWithStaged(staging, copy) : Replaced::No;
    if (replaced != Replaced::Durably && copied)
        error = errno;
    if (replaced == Replaced::No)
        removeStaging(staging, copy);
    errno = error;
    return replaced;
}

} // namespace folio
