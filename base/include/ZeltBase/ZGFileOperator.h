#pragma once

#include <optional>
#include <pf/Forward.h>
#include <pf/Ref.h>
#include <string>
#include <string_view>
#include <vector>

// The attribute key of the owner's user name: the password entry's name, or the user id in decimal
// when the user has none.
inline constexpr std::string_view ZGFileOwnerName = "ZGFileOwnerName";

// File-system operations straight on the C library. Each answers whether it succeeded (or nothing)
// and raises nothing of its own; an empty path names no file. Failures leave partial results on
// disk: what a failed removal could not remove, what a failed copy wrote.
//
// Attribute dictionaries hold the platform's keys: "NSFileSize", "NSFileModificationDate" (a date
// in whole seconds), "NSFileOwnerAccountName" and "NSFileGroupOwnerAccountName" (the numeric ids),
// "NSFileReferenceCount", "NSFileSystemFileNumber", "NSFileSystemNumber", "NSFilePosixPermissions"
// (the whole mode word), "NSFileType", and ZGFileOwnerName.
namespace ZGFileOperator {

// Mode 0777 less the creation mask; then applies the attributes, if any.
bool createDirectoryAtPath(std::string_view path, const pf::Dictionary* attributes);
// An empty file, truncating an existing one.
bool createFileAtPath(std::string_view path);
// Writes the contents atomically, then applies the attributes, if any.
bool createFileAtPath(std::string_view path, const pf::Data& contents, const pf::Dictionary* attributes);
// A symbolic link at `linkPath` whose contents are `destination`.
bool linkPath(std::string_view destination, std::string_view linkPath);

// Copies a file, keeping its permission bits and modification time, or a directory tree, through
// two tar processes joined by a pipe (the destination directory is made when missing). Copying a
// file onto itself or a directory into itself answers false and touches nothing. A file whose data were
// copied answers true even when its attributes could not be applied. Only a regular file's data are
// read (links followed): a named pipe is made anew at the destination (where nothing may be yet), as
// the directory copy makes one, and never opened; a device or a socket answers false at once, with
// errno set to ENOTSUP.
bool copyPath(std::string_view source, std::string_view destination);
// Renames; across file systems copies and then removes the source, answering the removal's result.
// A failed copy leaves the source in place.
bool movePath(std::string_view source, std::string_view destination);
// Removes a file or a link, or a directory with everything in it; symbolic links are removed, never
// followed, however the path ends ("link/", "link/."), also one another user puts in a folder's place
// while the tree is walked (by its folders' handles, as pf's removal walks). False when the path does
// not exist or anything could not be removed (the rest still is).
bool removeFileAtPath(std::string_view path);

bool fileExistsAtPath(std::string_view path);
// Stores whether the path is a directory (links followed) when the pointer is given.
bool fileExistsAtPath(std::string_view path, bool* isDirectory);
bool isReadableFileAtPath(std::string_view path);
bool isWritableFileAtPath(std::string_view path);
bool isExecutableFileAtPath(std::string_view path);
// The access test for writing on the path itself.
bool isDeletableFileAtPath(std::string_view path);
// Whether the path is writable, or does not exist in a writable directory.
bool canWriteFileAtPath(std::string_view path);
// Whether two files (not directories) hold the same bytes.
bool contentsEqualAtPath(std::string_view path, std::string_view otherPath);

// The attributes of the path, or of a final symbolic link itself unless `traverseLink`; null when
// the path has no status.
pf::Ref<pf::Dictionary> fileAttributesAtPath(std::string_view path, bool traverseLink);
// Applies the owner and group, the permission bits and the modification time (also as the access
// time) of the keys present; answers false when any of them could not be applied. No dictionary: true.
bool changeFileAttributes(const pf::Dictionary* attributes, std::string_view path);

// The entries' names (or "path/name" with `returnFullPaths`) in the order the directory lists
// them, without "." and ".."; nothing when the path cannot be listed.
std::optional<std::vector<std::string>> directoryContentsAtPath(
    std::string_view path, bool returnFullPaths = false);
std::optional<std::string> currentDirectoryPath();
bool changeCurrentDirectoryPath(std::string_view path);
// The path with every symbolic link in it resolved.
std::string pathContentOfSymbolicLinkAtPath(std::string_view path);

} // namespace ZGFileOperator
