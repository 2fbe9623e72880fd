#include "FileDescriptor.h"
#include "SystemUsers.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pf/Exception.h>
#include <pf/FileManager.h>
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

bool setTimes(const std::string& path, const struct stat& from)
{
    const timespec times[2] = {from.st_atim, from.st_mtim};
    return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool copyFile(const std::string& source, const std::string& destination, const struct stat& info)
{
    Descriptor from(detail::openRegularFile(source));
    if (!from)
        return false;
    Descriptor to(open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!to)
        return false;
    std::string block(64 * 1024, '\0');
    for (;;) {
        ssize_t count = read(from.get(), block.data(), block.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        if (!writeAll(to.get(), std::string_view(block).substr(0, static_cast<std::size_t>(count))))
            return false;
    }
    const timespec times[2] = {info.st_atim, info.st_mtim};
    bool kept = fchmod(to.get(), info.st_mode & 07777) == 0 && futimens(to.get(), times) == 0;
    return to.close() && kept;
}

bool copyLink(const std::string& source, const std::string& destination, const struct stat& info)
{
    std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
    ssize_t length = readlink(source.c_str(), target.data(), target.size());
    // A link that grew since its status was read fails the copy rather than being cut short.
    if (length < 0 || static_cast<std::size_t>(length) >= target.size())
        return false;
    target.resize(static_cast<std::size_t>(length));
    return symlink(target.c_str(), destination.c_str()) == 0 && setTimes(destination, info);
}

struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity&) const = default;
};

// `made` lists the directories this copy created, so that a copy into the tree it copies does not
// copy its own output forever.
bool copyTree(const std::string& source, const std::string& destination, std::vector<FileIdentity>& made)
{
    auto info = status(source, false);
    if (!info)
        return false;
    if (std::find(made.begin(), made.end(), FileIdentity{info->st_dev, info->st_ino}) != made.end())
        return true;
    switch (typeOfMode(info->st_mode)) {
    case FileType::Regular:
        return copyFile(source, destination, *info);
    case FileType::SymbolicLink:
        return copyLink(source, destination, *info);
    case FileType::Directory: {
        auto entries = directoryContents(source);
        if (!entries || mkdir(destination.c_str(), 0700) != 0)
            return false;
        if (auto created = status(destination, false))
            made.push_back({created->st_dev, created->st_ino});
        for (const auto& name : *entries) {
            if (!copyTree(source + '/' + name, destination + '/' + name, made))
                return false;
        }
        return chmod(destination.c_str(), info->st_mode & 07777) == 0 && setTimes(destination, *info);
    }
    default:
        return false;
    }
}

bool removeTree(const std::string& path)
{
    auto info = status(path, false);
    if (!info)
        return false;
    if (!S_ISDIR(info->st_mode))
        return unlink(path.c_str()) == 0;
    bool removedAll = true;
    auto entries = directoryContents(path);
    if (!entries)
        return false;
    for (const auto& name : *entries)
        removedAll = removeTree(path + '/' + name) && removedAll;
    return rmdir(path.c_str()) == 0 && removedAll;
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
    std::vector<FileIdentity> made;
    if (from.empty() || to.empty() || status(to, false))
        return false;
    return copyTree(from, to, made);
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
    std::vector<FileIdentity> made;
    return copyTree(from, to, made) && removeTree(from);
}

bool removeItem(std::string_view path)
{
    return removeTree(deletingTrailingSeparators(checkedPath(path)));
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

} // namespace pf
