#pragma once

#include <cstdint>
#include <optional>
#include <pf/Date.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class FileType { Directory, Regular, SymbolicLink, Socket, CharacterSpecial, BlockSpecial, Unknown };

// The platform's name of a file type: "NSFileTypeDirectory", "NSFileTypeRegular", ...
std::string_view fileTypeName(FileType);

// The platform's names of file attributes, for code that keeps attributes in dictionaries.
namespace FileAttributeKey {
inline constexpr std::string_view Size = "NSFileSize";
inline constexpr std::string_view ModificationDate = "NSFileModificationDate";
inline constexpr std::string_view OwnerAccountName = "NSFileOwnerAccountName";
inline constexpr std::string_view GroupOwnerAccountName = "NSFileGroupOwnerAccountName";
inline constexpr std::string_view ReferenceCount = "NSFileReferenceCount";
inline constexpr std::string_view SystemFileNumber = "NSFileSystemFileNumber";
inline constexpr std::string_view SystemNumber = "NSFileSystemNumber";
inline constexpr std::string_view PosixPermissions = "NSFilePosixPermissions";
inline constexpr std::string_view Type = "NSFileType";
} // namespace FileAttributeKey

// A file's status. Names of owners without a database entry are their ids in decimal.
struct FileAttributes {
    FileType type{FileType::Unknown};
    std::uint64_t size{0};
    Ref<Date> modificationDate;
    std::string ownerAccountName;
    std::string groupOwnerAccountName;
    std::uint32_t ownerAccountID{0};
    std::uint32_t groupOwnerAccountID{0};
    // The whole mode word, type bits included; posixPermissions() keeps the permission bits.
    std::uint32_t mode{0};
    std::uint64_t referenceCount{0};
    std::uint64_t systemNumber{0};
    std::uint64_t systemFileNumber{0};

    std::uint32_t posixPermissions() const { return mode & 07777; }
};

// The file system, by path. Operations answer whether they succeeded (or nothing) and raise only
// for a path that cannot be a path: one holding a NUL character raises the invalid-argument
// exception. An empty path names no file.
namespace FileManager {

bool fileExists(std::string_view path);
// Exists and is a directory, following symbolic links.
bool isDirectory(std::string_view path);
bool isReadable(std::string_view path);
bool isWritable(std::string_view path);
bool isExecutable(std::string_view path);

// Describes a final symbolic link itself unless traverseLink is set.
std::optional<FileAttributes> attributes(std::string_view path, bool traverseLink);

// The entries' names in the order the directory lists them, without "." and "..".
std::optional<std::vector<std::string>> directoryContents(std::string_view path);

// Mode 0777 less the creation mask; the parent must exist.
bool createDirectory(std::string_view path);
// The same with the given mode (less the mask), made in one step: false, making nothing, when
// anything already exists at the path.
bool createDirectory(std::string_view path, std::uint32_t mode);
// Writes the bytes to a temporary file beside the path and renames it into place, so that readers
// see the old contents or the new, never a part.
bool createFile(std::string_view path, std::string_view contents);
// Reads a regular file, or a link to one, whole; nothing for anything else (a folder, a named pipe,
// a device), which is never waited on.
std::optional<std::string> contentsOfFile(std::string_view path);
// A symbolic link at `path` whose contents are `destination`.
bool createSymbolicLink(std::string_view path, std::string_view destination);

// Copies a file or a whole tree to a destination that must not exist yet. Copies keep the
// permission bits and modification times; symbolic links are copied as links. The tree is walked by
// its folders' handles (pf/FileTree.h): a link put in a folder's place meanwhile is copied as a link.
bool copyItem(std::string_view source, std::string_view destination);
// Renames; across file systems copies and then removes the source.
bool moveItem(std::string_view source, std::string_view destination);
// Removes a file, a link or a whole tree. A link is removed, never followed, however the path ends
// ("link/", "link/."), also one put in a folder's place while the tree is walked. False when the path
// does not exist or something could not be removed (the rest is still removed).
bool removeItem(std::string_view path);

std::optional<std::string> currentDirectoryPath();
bool changeCurrentDirectoryPath(std::string_view path);

} // namespace FileManager

} // namespace pf
