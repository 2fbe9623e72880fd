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
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino};
}

// The names the folder lists, read through a handle of its own so that the folder's stays open
// for the walk.
std::optional<std::vector<std::string>> namesIn(int folder)
{
    int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (listing < 0)
        return std::nullopt;
    DIR* directory = ::fdopendir(listing);
    if (!directory) {
        ::close(listing);
        return std::nullopt;
    }
    ::rewinddir(directory);
    std::vector<std::string> names;
    errno = 0;
    while (dirent* entry = ::readdir(directory)) {
        std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
        errno = 0;
    }
    int error = errno;
    ::closedir(directory);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    return names;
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

bool removeEntry(int in, const std::string& name, const RemoveOptions& options)
{
    struct stat status { };
    if (::fstatat(in, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return ::unlinkat(in, name.c_str(), 0) == 0;
    FileHandle folder
        = options.openUpOwnFolders ? openedUp(in, name) : FileHandle(::openat(in, name.c_str(), FolderFlags));
    if (!folder) {
        // What took the folder's place since it was looked at goes as what it is: a link, never
        // followed.
        if (errno == ELOOP || errno == ENOTDIR)
            return ::unlinkat(in, name.c_str(), 0) == 0;
        // A folder that cannot be read goes when it is empty.
        return ::unlinkat(in, name.c_str(), AT_REMOVEDIR) == 0;
    }
    struct stat opened { };
    if (::fstat(folder.get(), &opened) != 0)
        return false;
    // Another folder put in its place is not this tree's: it stays, and so does the name.
    if (identityOf(opened) != identityOf(status)) {
        errno = EBUSY;
        return false;
    }
    bool removedAll = true;
    if (auto names = namesIn(folder.get())) {
        for (const std::string& entry : *names)
            removedAll = removeEntry(folder.get(), entry, options) && removedAll;
    } else {
        removedAll = false;
    }
    folder.close();
    return ::unlinkat(in, name.c_str(), AT_REMOVEDIR) == 0 && removedAll;
}

class Copier {
public:
    explicit Copier(const CopyOptions& options)
        : m_options(options)
    {
    }

    std::optional<CopyFailure> copy(const Folder& from, const std::string& name, const Folder& to,
        const std::string& toName, bool lookedAgain = false)
    {
        Paths paths{from.pathOf(name), to.pathOf(toName)};
        struct stat status { };
        if (::fstatat(from.descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return paths.failure(errno);
        if (S_ISDIR(status.st_mode))
            return copyFolder(from, name, to, toName, status, paths, lookedAgain);
        if (S_ISREG(status.st_mode))
            return copyFile(from, name, to, toName, paths, lookedAgain);
        if (S_ISLNK(status.st_mode))
            return copyLink(from, name, to, toName, status, paths, lookedAgain);
        return copyOther(to, toName, status, paths);
    }

private:
    struct Paths {
        std::string source;
        std::string destination;
        std::optional<CopyFailure> failure(int error) const
        {
            return CopyFailure{source, destination, error};
        }
    };

    // The entry changed its kind since it was looked at (another user replaced it): it is copied as
    // what it is now, once; a second change fails the copy.
    std::optional<CopyFailure> again(const Folder& from, const std::string& name, const Folder& to,
        const std::string& toName, const Paths& paths, bool lookedAgain)
    {
        if (lookedAgain)
            return paths.failure(errno);
        return copy(from, name, to, toName, true);
    }

    std::optional<CopyFailure> copyFolder(const Folder& from, const std::string& name, const Folder& to,
        const std::string& toName, struct stat status, const Paths& paths, bool lookedAgain)
    {
        if (std::find(m_made.begin(), m_made.end(), identityOf(status)) != m_made.end())
            return std::nullopt;
        std::optional<Folder> source = from.folder(name);
        if (!source && (errno == ELOOP || errno == ENOTDIR))
            return again(from, name, to, toName, paths, lookedAgain);
        if (!source || ::fstat(source->descriptor(), &status) != 0)
            return paths.failure(errno);
        // Private until it holds all: its own mode may close it to its owner.
        if (::mkdirat(to.descriptor(), toName.c_str(), S_IRWXU) != 0)
            return paths.failure(errno);
        std::optional<Folder> made = to.folder(toName);
        struct stat madeStatus { };
        if (!made || ::fstat(made->descriptor(), &madeStatus) != 0)
            return paths.failure(errno);
        m_made.push_back(identityOf(madeStatus));
        std::optional<std::vector<std::string>> names = namesIn(source->descriptor());
        if (!names)
            return paths.failure(errno);
        for (const std::string& entry : *names)
            if (auto failure = copy(*source, entry, *made, entry))
                return failure;
        return finish(source->descriptor(), made->descriptor(), status, paths);
    }

    std::optional<CopyFailure> copyFile(const Folder& from, const std::string& name, const Folder& to,
        const std::string& toName, const Paths& paths, bool lookedAgain)
    {
        if (m_options.linkFiles) {
            // Linking never follows a link: one put in the file's place is linked as a link.
            if (::linkat(from.descriptor(), name.c_str(), to.descriptor(), toName.c_str(), 0) == 0)
                return std::nullopt;
            if (errno != EPERM && errno != EACCES && errno != EXDEV && errno != EMLINK && errno != ENOTSUP)
                return paths.failure(errno);
        }
        FileHandle input = from.openEntry(name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
        if (!input && errno == ELOOP)
            return again(from, name, to, toName, paths, lookedAgain);
        struct stat status { };
        if (!input || ::fstat(input.get(), &status) != 0)
            return paths.failure(errno);
        if (!S_ISREG(status.st_mode))
            return S_ISDIR(status.st_mode) ? again(from, name, to, toName, paths, lookedAgain)
                                           : copyOther(to, toName, status, paths);
        FileHandle output(::openat(
            to.descriptor(), toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!output)
            return paths.failure(errno);
        std::string block(64 * 1024, '\0');
        for (;;) {
            ssize_t count = ::read(input.get(), block.data(), block.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return paths.failure(errno);
            if (count == 0)
                break;
            if (!detail::writeAll(
                    output.get(), std::string_view(block).substr(0, static_cast<std::size_t>(count))))
                return paths.failure(errno);
        }
        if (auto failure = finish(input.get(), output.get(), status, paths))
            return failure;
        if (!output.close())
            return paths.failure(errno);
        return std::nullopt;
    }

    std::optional<CopyFailure> copyLink(const Folder& from, const std::string& name, const Folder& to,
        const std::string& toName, const struct stat& status, const Paths& paths, bool lookedAgain)
    {
        std::string target(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1, '\0');
        ssize_t length = ::readlinkat(from.descriptor(), name.c_str(), target.data(), target.size());
        if (length < 0 && errno == EINVAL)
            return again(from, name, to, toName, paths, lookedAgain);
        if (length < 0)
            return paths.failure(errno);
        // A link that grew since it was looked at fails the copy rather than being cut short.
        if (static_cast<std::size_t>(length) >= target.size())
            return paths.failure(EAGAIN);
        target.resize(static_cast<std::size_t>(length));
        if (::symlinkat(target.c_str(), to.descriptor(), toName.c_str()) != 0)
            return paths.failure(errno);
        keepOwner(status, [&](uid_t owner, gid_t group) {
            return ::fchownat(to.descriptor(), toName.c_str(), owner, group, AT_SYMLINK_NOFOLLOW);
        });
        const timespec times[2] = {status.st_atim, status.st_mtim};
        if (::utimensat(to.descriptor(), toName.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return paths.failure(errno);
        return std::nullopt;
    }

    std::optional<CopyFailure> copyOther(
        const Folder& to, const std::string& toName, const struct stat& status, const Paths& paths)
    {
        if (m_options.others == OtherKinds::LeftOut) {
            if (m_options.leftOut)
                m_options.leftOut(paths.source, status);
            return std::nullopt;
        }
        if (m_options.others != OtherKinds::PipesMadeAnew || !S_ISFIFO(status.st_mode))
            return paths.failure(ENOTSUP);
        const timespec times[2] = {status.st_atim, status.st_mtim};
        if (::mkfifoat(to.descriptor(), toName.c_str(), S_IRUSR | S_IWUSR) != 0)
            return paths.failure(errno);
        keepOwner(status, [&](uid_t owner, gid_t group) {
            return ::fchownat(to.descriptor(), toName.c_str(), owner, group, AT_SYMLINK_NOFOLLOW);
        });
        if (::fchmodat(to.descriptor(), toName.c_str(), status.st_mode & 07777, AT_SYMLINK_NOFOLLOW) != 0
            || ::utimensat(to.descriptor(), toName.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return paths.failure(errno);
        return std::nullopt;
    }

    // Owners are given where the system lets, and before the mode, which a change of owner may cut.
    void keepOwner(const struct stat& status, const std::function<int(uid_t, gid_t)>& give) const
    {
        if (m_options.keepOwners && give(status.st_uid, status.st_gid) != 0)
            give(static_cast<uid_t>(-1), status.st_gid);
    }

    std::optional<CopyFailure> finish(int source, int made, const struct stat& status, const Paths& paths)
    {
        keepOwner(status, [made](uid_t owner, gid_t group) { return ::fchown(made, owner, group); });
        const timespec times[2] = {status.st_atim, status.st_mtim};
        if (::fchmod(made, status.st_mode & 07777) != 0 || ::futimens(made, times) != 0)
            return paths.failure(errno);
        if (m_options.made)
            m_options.made(MadeEntry{paths.source, paths.destination, source, made, status});
        return std::nullopt;
    }

    const CopyOptions& m_options;
    // The folders this copy made, so that a copy into the tree it copies does not copy its own
    // output forever.
    std::vector<Identity> m_made;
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
    std::optional<std::vector<std::string>> names = namesIn(descriptor());
    if (!names)
        return std::nullopt;
    std::vector<Entry> entries;
    entries.reserve(names->size());
    for (std::string& name : *names) {
        Entry entry{std::move(name), {}};
        if (::fstatat(descriptor(), entry.name.c_str(), &entry.status, AT_SYMLINK_NOFOLLOW) == 0)
            entries.push_back(std::move(entry));
        else if (errno != ENOENT)
            return std::nullopt;
    }
    return entries;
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

std::optional<CopyFailure> copy(const Folder& from, const std::string& name, const Folder& to,
    const std::string& toName, const CopyOptions& options)
{
    return Copier(options).copy(from, name, to, toName);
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
