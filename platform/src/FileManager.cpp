#include "FileDescriptor.h"
#include "SystemUsers.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/FileTree.h>
#include <pf/Path.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

std::string_view fileTypeName(FileType type)
{
    switch (type) {
    case FileType::Directory:
        return "NSFileTypeDirectory";
    case FileType::Regular:
        return "NSFileTypeRegular";
    case FileType::SymbolicLink:
        return "NSFileTypeSymbolicLink";
    case FileType::Socket:
        return "NSFileTypeSocket";
    case FileType::CharacterSpecial:
        return "NSFileTypeCharacterSpecial";
    case FileType::BlockSpecial:
        return "NSFileTypeBlockSpecial";
    case FileType::Unknown:
        break;
    }
    return "NSFileTypeUnknown";
}

namespace FileManager {

namespace {

// The C library would silently cut a path at an embedded NUL and act on another file.
std::string checkedPath(std::string_view path)
{
    if (path.find('\0') != std::string_view::npos)
        raise(InvalidArgumentException, "The path \"%s\" holds a NUL character",
            std::string(path.substr(0, path.find('\0'))));
    return std::string(path);
}

FileType typeOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return FileType::Directory;
    if (S_ISREG(mode))
        return FileType::Regular;
    if (S_ISLNK(mode))
        return FileType::SymbolicLink;
    if (S_ISSOCK(mode))
        return FileType::Socket;
    if (S_ISCHR(mode))
        return FileType::CharacterSpecial;
    if (S_ISBLK(mode))
        return FileType::BlockSpecial;
    return FileType::Unknown;
}

std::optional<struct stat> status(const std::string& path, bool traverseLink)
{
    struct stat info;
    if (path.empty() || (traverseLink ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0)
        return std::nullopt;
    return info;
}

bool accessible(std::string_view path, int how)
{
    std::string checked = checkedPath(path);
    return !checked.empty() && access(checked.c_str(), how) == 0;
}

using detail::Descriptor;
using detail::writeAll;

mode_t creationMask()
{
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

bool fileExists(std::string_view path)
{
    return accessible(path, F_OK);
}
bool isReadable(std::string_view path)
{
    return accessible(path, R_OK);
}
bool isWritable(std::string_view path)
{
    return accessible(path, W_OK);
}
bool isExecutable(std::string_view path)
{
    return accessible(path, X_OK);
}

bool isDirectory(std::string_view path)
{
    auto info = status(checkedPath(path), true);
    return info && S_ISDIR(info->st_mode);
}

std::optional<FileAttributes> attributes(std::string_view path, bool traverseLink)
{
    auto info = status(checkedPath(path), traverseLink);
    if (!info)
        return std::nullopt;
    FileAttributes attributes;
    attributes.type = typeOfMode(info->st_mode);
    attributes.size = static_cast<std::uint64_t>(info->st_size);
    attributes.modificationDate = Date::withTimeIntervalSince1970(
        static_cast<double>(info->st_mtim.tv_sec) + static_cast<double>(info->st_mtim.tv_nsec) / 1e9);
    attributes.ownerAccountID = info->st_uid;
    attributes.groupOwnerAccountID = info->st_gid;
    auto owner = detail::passwordEntry(info->st_uid);
    attributes.ownerAccountName = owner && !owner->name.empty() ? owner->name : std::to_string(info->st_uid);
    attributes.groupOwnerAccountName = detail::groupName(info->st_gid).value_or(std::to_string(info->st_gid));
    attributes.mode = info->st_mode;
    attributes.referenceCount = info->st_nlink;
    attributes.systemNumber = info->st_dev;
    attributes.systemFileNumber = info->st_ino;
    return attributes;
}

std::optional<std::vector<std::string>> directoryContents(std::string_view path)
{
    std::string checked = checkedPath(path);
    if (checked.empty())
        return std::nullopt;
    DIR* directory = opendir(checked.c_str());
    if (!directory)
        return std::nullopt;
    std::vector<std::string> names;
    errno = 0;
    while (dirent* entry = readdir(directory)) {
        std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
        errno = 0;
    }
    bool complete = errno == 0;
    closedir(directory);
    if (!complete)
        return std::nullopt;
    return names;
}

bool createDirectory(std::string_view path)
{
    std::string checked = checkedPath(path);
    return !checked.empty() && mkdir(checked.c_str(), 0777) == 0;
}

bool createDirectory(std::string_view path, std::uint32_t mode)
{
    std::string checked = checkedPath(path);
    return !checked.empty() && mkdir(checked.c_str(), static_cast<mode_t>(mode & 07777)) == 0;
}

bool createFile(std::string_view path, std::string_view contents)
{
    std::string checked = checkedPath(path);
    if (checked.empty() || checked.back() == '/')
        return false;
    std::size_t slash = checked.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string temporary = checked.substr(0, nameStart) + '.' + checked.substr(nameStart) + ".XXXXXX";
    Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
    if (!file)
        return false;
    bool written = writeAll(file.get(), contents) && fchmod(file.get(), 0666 & ~creationMask()) == 0
        && fsync(file.get()) == 0;
    if (!file.close() || !written || rename(temporary.c_str(), checked.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> contentsOfFile(std::string_view path)
{
    std::string checked = checkedPath(path);
    if (checked.empty())
        return std::nullopt;
    Descriptor file(detail::openRegularFile(checked));
    if (!file)
        return std::nullopt;
    return detail::readAll(file.get());
}

bool createSymbolicLink(std::string_view path, std::string_view destination)
{
    std::string checked = checkedPath(path);
    std::string target = checkedPath(destination);
    return !checked.empty() && !target.empty() && symlink(target.c_str(), checked.c_str()) == 0;
}

bool copyItem(std::string_view source, std::string_view destination)
{
    std::string from = checkedPath(source);
    std::string to = checkedPath(destination);
    return !from.empty() && !to.empty() && !FileTree::copy(from, to);
}

bool moveItem(std::string_view source, std::string_view destination)
{
    std::string from = checkedPath(source);
    std::string to = checkedPath(destination);
    if (from.empty() || to.empty() || !status(from, false) || status(to, false))
        return false;
    if (rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    return !FileTree::copy(from, to) && FileTree::remove(from);
}

bool removeItem(std::string_view path)
{
    return FileTree::remove(deletingTrailingSeparators(checkedPath(path)));
}

std::optional<std::string> currentDirectoryPath()
{
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    if (error)
        return std::nullopt;
    return path.string();
}

bool changeCurrentDirectoryPath(std::string_view path)
{
    std::string checked = checkedPath(path);
    return !checked.empty() && chdir(checked.c_str()) == 0;
}

} // namespace FileManager

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        close();
        m_descriptor = other.release();
    }
    return *this;
}

FileHandle::~FileHandle()
{
    close();
}

bool FileHandle::close()
{
    int descriptor = release();
    return descriptor < 0 || ::close(descriptor) == 0;
}

bool FileHandle::writeAll(std::string_view bytes) const
{
    return detail::writeAll(m_descriptor, bytes);
}

std::string FileHandle::systemPath() const
{
    return "/proc/self/fd/" + std::to_string(m_descriptor);
}

namespace FileTree {

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool isName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

struct Identity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const Identity&) const = default;
};

Identity identityOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino};
}

// The names the folder lists, read from its start through its own handle into a buffer on the stack:
// a walk lists every folder it meets, and a listing of its own (a duplicate handle and the buffer a
// directory stream allocates) for each would cost more than the reading.
std::optional<std::vector<std::string>> namesIn(int folder)
{
    if (::lseek(folder, 0, SEEK_SET) != 0)
        return std::nullopt;
    alignas(dirent64) char buffer[8192];
    std::vector<std::string> names;
    for (;;) {
        ssize_t length = ::getdents64(folder, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            return std::nullopt;
        if (length == 0)
            return names;
        for (ssize_t at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            std::string_view name(entry->d_name);
            if (name != "." && name != "..")
                names.emplace_back(name);
            at += entry->d_reclen;
        }
    }
}

// The entries of the open folder, each looked at without following it; one gone since it was listed
// is left out.
std::optional<std::vector<Entry>> entriesIn(int folder)
{
    std::optional<std::vector<std::string>> names = namesIn(folder);
    if (!names)
        return std::nullopt;
    std::vector<Entry> entries;
    entries.reserve(names->size());
    for (std::string& name : *names) {
        Entry entry{std::move(name), {}};
        if (::fstatat(folder, entry.name.c_str(), &entry.status, AT_SYMLINK_NOFOLLOW) == 0)
            entries.push_back(std::move(entry));
        else if (errno != ENOENT)
            return std::nullopt;
    }
    return entries;
}

// A folder of the process's own that its owner closed is opened up to the owner through its handle:
// it is the folder at the name now, whatever was looked at before.
FileHandle openedUp(int in, const std::string& name)
{
    FileHandle folder(::openat(in, name.c_str(), FolderFlags));
    struct stat status { };
    if (folder) {
        if (::fstat(folder.get(), &status) == 0 && (status.st_mode & S_IRWXU) != S_IRWXU
            && status.st_uid == ::geteuid())
            ::fchmod(folder.get(), (status.st_mode & 07777) | S_IRWXU);
        return folder;
    }
    if (errno != EACCES)
        return folder;
    // Unreadable: a handle that reads nothing holds it while its mode changes.
    FileHandle pinned(::openat(in, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!pinned || ::fstat(pinned.get(), &status) != 0)
        return pinned;
    if (status.st_uid != ::geteuid()
        || ::chmod(pinned.systemPath().c_str(), (status.st_mode & 07777) | S_IRWXU) != 0) {
        errno = EACCES;
        return FileHandle();
    }
    return FileHandle(::openat(pinned.get(), ".", FolderFlags));
}

// A folder a walk without recursion is in: the names it listed, the next to take, and the folder's
// own status where the walk needs it once it has taken them all.
struct PendingFolder {
    std::vector<std::string> names;
    std::size_t next{0};
    struct stat status { };
};

// Removes the entry when it is no folder (a folder that cannot be read goes when it is empty); a
// folder is opened into `folder` for the walk to empty it first, `opened` its status. False, with
// errno, when it could not be removed or opened.
bool removeOrOpen(
    int in, const std::string& name, const RemoveOptions& options, FileHandle& folder, struct stat& opened)
{
    struct stat status { };
    if (::fstatat(in, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return ::unlinkat(in, name.c_str(), 0) == 0;
    folder
        = options.openUpOwnFolders ? openedUp(in, name) : FileHandle(::openat(in, name.c_str(), FolderFlags));
    if (!folder) {
        // What took the folder's place since it was looked at goes as what it is: a link, never
        // followed.
        if (errno == ELOOP || errno == ENOTDIR)
            return ::unlinkat(in, name.c_str(), 0) == 0;
        // A folder that cannot be read goes when it is empty; else the open's reason stands.
        int error = errno;
        if (::unlinkat(in, name.c_str(), AT_REMOVEDIR) == 0)
            return true;
        if (errno == ENOTEMPTY || errno == EEXIST)
            errno = error;
        return false;
    }
    bool same = ::fstat(folder.get(), &opened) == 0;
    // Another folder put in its place is not this tree's: it stays, and so does the name.
    if (same && identityOf(opened) != identityOf(status)) {
        same = false;
        errno = EBUSY;
    }
    if (!same) {
        int error = errno;
        folder.close();
        errno = error;
    }
    return same;
}

// Each folder is emptied, then removed from the one that holds it; the walk goes on past what could
// not be removed, and answers the first failure's reason.
bool removeEntry(int in, const std::string& name, const RemoveOptions& options)
{
    FileHandle top;
    struct stat topStatus { };
    if (!removeOrOpen(in, name, options, top, topStatus))
        return false;
    if (!top)
        return true;
    Descent descent(in, std::string(), FolderFlags);
    std::vector<PendingFolder> pending;
    int firstError = 0;
    const auto failed = [&] {
        if (firstError == 0)
            firstError = errno != 0 ? errno : EIO;
    };
    const auto goInto = [&](const std::string& entry, FileHandle folder, const struct stat& status) {
        std::optional<std::vector<std::string>> names = namesIn(folder.get());
        if (!names)
            failed();
        if (!descent.enter(entry, std::move(folder), status)) {
            failed();
            // Not walked: it goes only when empty.
            if (int holder = descent.descriptor(); holder >= 0)
                ::unlinkat(holder, entry.c_str(), AT_REMOVEDIR);
            return;
        }
        pending.push_back({std::move(names).value_or(std::vector<std::string>{}), 0});
    };
    goInto(name, std::move(top), topStatus);
    while (!pending.empty()) {
        PendingFolder& level = pending.back();
        int here = descent.descriptor();
        if (here >= 0 && level.next < level.names.size()) {
            std::string entry = std::move(level.names[level.next++]);
            FileHandle folder;
            struct stat status { };
            if (!removeOrOpen(here, entry, options, folder, status))
                failed();
            else if (folder)
                goInto(entry, std::move(folder), status);
            continue;
        }
        if (here < 0)
            failed();
        pending.pop_back();
        std::string left = descent.leave().name;
        int holder = descent.descriptor();
        if (holder < 0 || ::unlinkat(holder, left.c_str(), AT_REMOVEDIR) != 0)
            failed();
    }
    errno = firstError;
    return firstError == 0;
}

// A copy of an entry and, for a folder, all it holds, walked without recursion: the source's folders
// and the copies made of them are two descents taken step by step together.
class Copier {
public:
    Copier(const CopyOptions& options, const Folder& from, const Folder& to)
        : m_options(options)
        , m_from(from, FolderFlags)
        , m_to(to, FolderFlags)
    {
    }

    std::optional<CopyFailure> copy(const std::string& name, const std::string& toName)
    {
        std::optional<CopyFailure> failure = copyEntry(name, toName, false);
        while (!failure && !m_pending.empty()) {
            PendingFolder& level = m_pending.back();
            if (level.next < level.names.size()) {
                std::string entry = level.names[level.next++];
                failure = copyEntry(entry, entry, false);
                continue;
            }
            // A folder is finished once it holds all: its mode may close it.
            struct stat status = level.status;
            m_pending.pop_back();
            Place here{m_from, m_to, nullptr, nullptr};
            int source = m_from.descriptor();
            int made = source >= 0 ? m_to.descriptor() : -1;
            failure = made < 0 ? here.failure(errno) : finish(source, made, status, here);
            m_from.leave();
            m_to.leave();
        }
        return failure;
    }

private:
    // Where an entry is and is copied to (the folder the walk is in, without names), built only for a
    // failure or the `made` callback.
    struct Place {
        const Descent& from;
        const Descent& to;
        const std::string* name;
        const std::string* toName;

        std::string source() const { return name ? from.pathOf(*name) : from.path(); }
        std::string destination() const { return toName ? to.pathOf(*toName) : to.path(); }
        std::optional<CopyFailure> failure(int error) const
        {
            return CopyFailure{source(), destination(), error};
        }
    };

    // A folder being copied: what it holds, and the source's status that its copy takes at the end.

    std::optional<CopyFailure> copyEntry(const std::string& name, const std::string& toName, bool lookedAgain)
    {
        Place place{m_from, m_to, &name, &toName};
        int from = m_from.descriptor();
        int to = from >= 0 ? m_to.descriptor() : -1;
        if (to < 0)
            return place.failure(errno);
        struct stat status { };
        if (::fstatat(from, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return place.failure(errno);
        if (S_ISDIR(status.st_mode))
            return copyFolder(from, to, status, place, lookedAgain);
        if (S_ISREG(status.st_mode))
            return copyFile(from, to, place, lookedAgain);
        if (S_ISLNK(status.st_mode))
            return copyLink(from, to, status, place, lookedAgain);
        return copyOther(to, status, place);
    }

    // The entry changed its kind since it was looked at (another user replaced it): it is copied as
    // what it is now, once; a second change fails the copy.
    std::optional<CopyFailure> again(const Place& place, bool lookedAgain)
    {
        if (lookedAgain)
            return place.failure(errno);
        return copyEntry(*place.name, *place.toName, true);
    }

    // Makes the folder's copy and goes into both; what it holds is copied by the walk.
    std::optional<CopyFailure> copyFolder(
        int from, int to, struct stat status, const Place& place, bool lookedAgain)
    {
        if (m_made.contains(identityOf(status)))
            return std::nullopt;
        FileHandle source(::openat(from, place.name->c_str(), FolderFlags));
        if (!source && (errno == ELOOP || errno == ENOTDIR))
            return again(place, lookedAgain);
        if (!source || ::fstat(source.get(), &status) != 0)
            return place.failure(errno);
        // Private until it holds all: its own mode may close it to its owner.
        if (::mkdirat(to, place.toName->c_str(), S_IRWXU) != 0)
            return place.failure(errno);
        FileHandle made(::openat(to, place.toName->c_str(), FolderFlags));
        struct stat madeStatus { };
        if (!made || ::fstat(made.get(), &madeStatus) != 0)
            return place.failure(errno);
        m_made.insert(identityOf(madeStatus));
        std::optional<std::vector<std::string>> names = namesIn(source.get());
        if (!names)
            return place.failure(errno);
        if (!m_from.enter(*place.name, std::move(source), status))
            return place.failure(errno);
        if (!m_to.enter(*place.toName, std::move(made), madeStatus)) {
            int error = errno;
            m_from.leave();
            return place.failure(error);
        }
        m_pending.push_back({std::move(*names), 0, status});
        return std::nullopt;
    }

    std::optional<CopyFailure> copyFile(int from, int to, const Place& place, bool lookedAgain)
    {
        const std::string& name = *place.name;
        const std::string& toName = *place.toName;
        if (m_options.linkFiles) {
            // Linking never follows a link: one put in the file's place is linked as a link.
            if (::linkat(from, name.c_str(), to, toName.c_str(), 0) == 0)
                return std::nullopt;
            if (errno != EPERM && errno != EACCES && errno != EXDEV && errno != EMLINK && errno != ENOTSUP)
                return place.failure(errno);
        }
        FileHandle input(
            ::openat(from, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (!input && errno == ELOOP)
            return again(place, lookedAgain);
        struct stat status { };
        if (!input || ::fstat(input.get(), &status) != 0)
            return place.failure(errno);
        if (!S_ISREG(status.st_mode))
            return S_ISDIR(status.st_mode) ? again(place, lookedAgain) : copyOther(to, status, place);
        FileHandle output(
            ::openat(to, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!output)
            return place.failure(errno);
        std::string block(64 * 1024, '\0');
        for (;;) {
            ssize_t count = ::read(input.get(), block.data(), block.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return place.failure(errno);
            if (count == 0)
                break;
            if (!detail::writeAll(
                    output.get(), std::string_view(block).substr(0, static_cast<std::size_t>(count))))
                return place.failure(errno);
        }
        if (auto failure = finish(input.get(), output.get(), status, place))
            return failure;
        if (!output.close())
            return place.failure(errno);
        return std::nullopt;
    }

    std::optional<CopyFailure> copyLink(
        int from, int to, const struct stat& status, const Place& place, bool lookedAgain)
    {
        const std::string& toName = *place.toName;
        std::string target(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1, '\0');
        ssize_t length = ::readlinkat(from, place.name->c_str(), target.data(), target.size());
        if (length < 0 && errno == EINVAL)
            return again(place, lookedAgain);
        if (length < 0)
            return place.failure(errno);
        // A link that grew since it was looked at fails the copy rather than being cut short.
        if (static_cast<std::size_t>(length) >= target.size())
            return place.failure(EAGAIN);
        target.resize(static_cast<std::size_t>(length));
        if (::symlinkat(target.c_str(), to, toName.c_str()) != 0)
            return place.failure(errno);
        keepOwner(status, [&](uid_t owner, gid_t group) {
            return ::fchownat(to, toName.c_str(), owner, group, AT_SYMLINK_NOFOLLOW);
        });
        const timespec times[2] = {status.st_atim, status.st_mtim};
        if (::utimensat(to, toName.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return place.failure(errno);
        return std::nullopt;
    }

    std::optional<CopyFailure> copyOther(int to, const struct stat& status, const Place& place)
    {
        if (m_options.others == OtherKinds::LeftOut) {
            if (m_options.leftOut)
                m_options.leftOut(place.source(), status);
            return std::nullopt;
        }
        if (m_options.others != OtherKinds::PipesMadeAnew || !S_ISFIFO(status.st_mode))
            return place.failure(ENOTSUP);
        const std::string& toName = *place.toName;
        const timespec times[2] = {status.st_atim, status.st_mtim};
        if (::mkfifoat(to, toName.c_str(), S_IRUSR | S_IWUSR) != 0)
            return place.failure(errno);
        keepOwner(status, [&](uid_t owner, gid_t group) {
            return ::fchownat(to, toName.c_str(), owner, group, AT_SYMLINK_NOFOLLOW);
        });
        struct stat made { };
        if (::fstatat(to, toName.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0
            || ::fchmodat(to, toName.c_str(), modeOfCopy(status, made), AT_SYMLINK_NOFOLLOW) != 0
            || ::utimensat(to, toName.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return place.failure(errno);
        return std::nullopt;
    }

    // Owners are given where the system lets, and before the mode, which a change of owner may cut.
    void keepOwner(const struct stat& status, const std::function<int(uid_t, gid_t)>& give) const
    {
        if (m_options.keepOwners && give(status.st_uid, status.st_gid) != 0)
            give(static_cast<uid_t>(-1), status.st_gid);
    }

    std::optional<CopyFailure> finish(int source, int made, const struct stat& status, const Place& place)
    {
        keepOwner(status, [made](uid_t owner, gid_t group) { return ::fchown(made, owner, group); });
        const timespec times[2] = {status.st_atim, status.st_mtim};
        struct stat madeStatus { };
        if (::fstat(made, &madeStatus) != 0 || ::fchmod(made, modeOfCopy(status, madeStatus)) != 0
            || ::futimens(made, times) != 0)
            return place.failure(errno);
        if (m_options.made) {
            const std::string from = place.source();
            const std::string to = place.destination();
            m_options.made(MadeEntry{from, to, source, made, status});
        }
        return std::nullopt;
    }

    const CopyOptions& m_options;
    Descent m_from;
    Descent m_to;
    // The folders being copied, each with its source's status, which its copy takes at the end.
    std::vector<PendingFolder> m_pending;
    // The folders this copy made, so that a copy into the tree it copies does not copy its own
    // output forever.
    std::set<Identity> m_made;
};

} // namespace

std::optional<Folder> Folder::open(std::string_view path)
{
    std::string checked = FileManager::checkedPath(path);
    if (checked.empty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    FileHandle handle(::open(checked.c_str(), FolderFlags));
    if (!handle)
        return std::nullopt;
    return Folder(std::move(handle), std::move(checked));
}

std::optional<std::pair<Folder, std::string>> Folder::holding(std::string_view path)
{
    std::string checked = FileManager::checkedPath(path);
    std::string name = lastPathComponent(checked);
    if (checked.empty() || !isName(name)) {
        errno = checked.empty() ? ENOENT : EINVAL;
        return std::nullopt;
    }
    std::string parent = deletingLastPathComponent(checked);
    // Entries are reached by name from it: it need not be readable.
    FileHandle handle(::open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!handle)
        return std::nullopt;
    return std::make_pair(Folder(std::move(handle), std::move(parent)), std::move(name));
}

std::optional<Folder> Folder::folder(const std::string& name) const
{
    FileHandle handle(::openat(descriptor(), name.c_str(), FolderFlags));
    if (!handle)
        return std::nullopt;
    return Folder(std::move(handle), pathOf(name));
}

std::optional<std::vector<std::string>> Folder::names() const
{
    return namesIn(descriptor());
}

std::optional<std::vector<Entry>> Folder::entries() const
{
    return entriesIn(descriptor());
}

std::optional<struct stat> Folder::status(const std::string& name) const
{
    struct stat status { };
    if (::fstatat(descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

FileHandle Folder::openEntry(const std::string& name, int flags) const
{
    return FileHandle(::openat(descriptor(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
}

std::string Folder::pathOf(std::string_view name) const
{
    return m_path.empty() ? std::string(name) : appendingPathComponent(m_path, name);
}

Descent::Descent(int top, std::string topPath, int flags)
    : m_top(top)
    , m_topPath(std::move(topPath))
    , m_flags(flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
{
}

Descent::Descent(const Folder& top, int flags)
    : Descent(top.descriptor(), top.path(), flags)
{
}

int Descent::handleAt(std::size_t depth) const
{
    return depth == 0 ? m_top : m_levels[depth - 1].handle.get();
}

// The top, the deepest (the window), every stride-th level and the last reopening's waypoints stay
// open.
bool Descent::keepsOpen(std::size_t depth) const
{
    return depth == 0 || depth + WindowHeld > m_levels.size() || depth % m_stride == 0
        || m_levels[depth - 1].waypoint;
}

void Descent::closeWhatIsNotKept(std::size_t from, std::size_t to)
{
    for (std::size_t depth = std::max<std::size_t>(from, 1); depth <= to && depth <= m_levels.size(); ++depth)
        if (!keepsOpen(depth))
            m_levels[depth - 1].handle.close();
}

bool Descent::enter(const std::string& name, FileHandle opened)
{
    struct stat status { };
    if (!opened || ::fstat(opened.get(), &status) != 0)
        return false;
    return enter(name, std::move(opened), status);
}

bool Descent::enter(const std::string& name, FileHandle opened, const struct stat& status)
{
    if (!opened)
        return false;
    m_levels.push_back(Level{name, status.st_dev, status.st_ino, std::move(opened)});
    if (m_levels.size() <= WindowHeld)
        return true;
    // The level that left the window stays open only as an anchor; when anchors are too many, every
    // other one closes.
    std::size_t left = m_levels.size() - WindowHeld;
    closeWhatIsNotKept(left, left);
    if (left / m_stride > AnchorsHeld) {
        m_stride *= 2;
        closeWhatIsNotKept(1, left);
    }
    return true;
}

std::optional<std::vector<Entry>> Descent::entries()
{
    int here = descriptor();
    if (here < 0)
        return std::nullopt;
    return entriesIn(here);
}

Descent::Left Descent::leave()
{
    Left left{std::move(m_levels.back().name), std::move(m_levels.back().handle)};
    if (!m_waypoints.empty() && m_waypoints.back() == m_levels.size())
        m_waypoints.pop_back();
    m_levels.pop_back();
    return left;
}

int Descent::descriptor()
{
    std::size_t depth = m_levels.size();
    if (handleAt(depth) >= 0)
        return handleAt(depth);
    // Opened again from the nearest open folder above, a stride away at most, and kept open as the
    // window it is again.
    std::size_t open = depth;
    while (open > 0 && handleAt(open) < 0)
        --open;
    if (handleAt(open) < 0) {
        errno = EBADF;
        return -1;
    }
    // A long way keeps waypoints, evenly spaced, in place of the last reopening's.
    std::size_t spacing = 0;
    if (depth - open > WindowHeld) {
        for (std::size_t waypoint : std::exchange(m_waypoints, {})) {
            m_levels[waypoint - 1].waypoint = false;
            if (waypoint != open)
                closeWhatIsNotKept(waypoint, waypoint);
        }
        spacing = (depth - open + AnchorsHeld - 1) / AnchorsHeld;
    }
    for (std::size_t at = open + 1; at <= depth; ++at) {
        Level& level = m_levels[at - 1];
        FileHandle opened(::openat(handleAt(at - 1), level.name.c_str(), m_flags));
        struct stat status { };
        if (!opened || ::fstat(opened.get(), &status) != 0)
            return -1;
        if (status.st_dev != level.device || status.st_ino != level.inode) {
            errno = EBUSY;
            return -1;
        }
        level.handle = std::move(opened);
        if (spacing != 0 && (at - open) % spacing == 0 && !keepsOpen(at)) {
            level.waypoint = true;
            m_waypoints.push_back(at);
        }
        closeWhatIsNotKept(at - 1, at - 1);
    }
    return handleAt(depth);
}

std::string Descent::path() const
{
    std::size_t length = m_topPath.size();
    for (const Level& level : m_levels)
        length += level.name.size() + 1;
    std::string path;
    path.reserve(length);
    path = m_topPath;
    for (const Level& level : m_levels) {
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += level.name;
    }
    return path;
}

std::string Descent::pathOf(std::string_view name) const
{
    std::string path = this->path();
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    return path;
}

bool walk(const Folder& in, const std::string& name, int folderFlags,
    const std::function<bool(const Visited&)>& visit, std::string* failedAt)
{
    Descent descent(in, folderFlags);
    std::vector<PendingFolder> pending;
    const auto fail = [&](const std::function<std::string()>& path) {
        int error = errno != 0 ? errno : EIO;
        if (failedAt)
            *failedAt = path();
        errno = error;
        return false;
    };
    // Visits what is no folder; goes into a folder, visited once the walk comes back out of it.
    const auto meet = [&](const std::string& entry) {
        const auto path = [&] { return descent.pathOf(entry); };
        int here = descent.descriptor();
        struct stat status { };
        if (here < 0 || ::fstatat(here, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(path);
        if (!S_ISDIR(status.st_mode))
            return visit(Visited{here, entry, status, -1, path}) || fail(path);
        FileHandle folder(::openat(here, entry.c_str(), folderFlags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        std::optional<std::vector<std::string>> names = folder ? namesIn(folder.get()) : std::nullopt;
        if (!names || !descent.enter(entry, std::move(folder)))
            return fail(path);
        pending.push_back({std::move(*names), 0, status});
        return true;
    };
    if (!meet(name))
        return false;
    while (!pending.empty()) {
        PendingFolder& level = pending.back();
        if (level.next < level.names.size()) {
            std::string entry = level.names[level.next++];
            if (!meet(entry))
                return false;
            continue;
        }
        struct stat status = level.status;
        pending.pop_back();
        if (descent.descriptor() < 0)
            return fail([&] { return descent.path(); });
        Descent::Left left = descent.leave();
        int holder = descent.descriptor();
        const auto path = [&] { return descent.pathOf(left.name); };
        if (holder < 0 || !visit(Visited{holder, left.name, status, left.handle.get(), path}))
            return fail(path);
    }
    return true;
}

mode_t modeOfCopy(const struct stat& source, const struct stat& copy)
{
    mode_t mode = source.st_mode & 07777;
    if (copy.st_uid != source.st_uid)
        mode &= ~S_ISUID;
    if (copy.st_gid != source.st_gid && !S_ISDIR(source.st_mode))
        mode &= ~S_ISGID;
    return mode;
}

std::optional<CopyFailure> copy(const Folder& from, const std::string& name, const Folder& to,
    const std::string& toName, const CopyOptions& options)
{
    return Copier(options, from, to).copy(name, toName);
}

std::optional<CopyFailure> copy(
    std::string_view source, std::string_view destination, const CopyOptions& options)
{
    auto from = Folder::holding(source);
    if (!from)
        return CopyFailure{std::string(source), std::string(destination), errno};
    auto to = Folder::holding(destination);
    if (!to)
        return CopyFailure{std::string(source), std::string(destination), errno};
    return copy(from->first, from->second, to->first, to->second, options);
}

bool remove(const Folder& in, const std::string& name, const RemoveOptions& options)
{
    if (!isName(name)) {
        errno = EINVAL;
        return false;
    }
    return removeEntry(in.descriptor(), name, options);
}

bool remove(std::string_view path, const RemoveOptions& options)
{
    auto place = Folder::holding(path);
    return place && remove(place->first, place->second, options);
}

} // namespace FileTree

} // namespace pf
