#pragma once

#include <cstring>
#include <pf/Bundle.h>
#include <pf/Exception.h>
#include <pf/Format.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace folio {

using pf::localized;

// Runs an alert panel whose title and buttons are the localised texts of the English keys; empty
// buttons are left out. The message comes localised.
int alert(std::string_view title, const std::string& message, std::string_view defaultButton = {},
    std::string_view alternateButton = {}, std::string_view otherButton = {});

// The title of the alert a document shows when a save fails; the quit review tells such a failure
// from a save the person turned down by it.
inline constexpr std::string_view SaveFailedTitle = "Save Failed";

// Raises the named exception with the localised format and its arguments.
template <class... Args>
[[noreturn]] void raiseLocalized(std::string_view name, std::string_view format, const Args&... arguments)
{
    throw pf::Exception(std::string(name), pf::format(localized(format), arguments...));
}

// The same with the system's reason (the text of `error`) after it, where it gave one.
template <class... Args>
[[noreturn]] void raiseLocalizedWithReason(
    std::string_view name, int error, std::string_view format, const Args&... arguments)
{
    std::string reason = pf::format(localized(format), arguments...);
    if (error != 0)
        reason += pf::format(": %s", std::strerror(error));
    throw pf::Exception(std::string(name), reason);
}

// Raises ZDFileCreationException for a file that could not be copied, with the system's reason
// (a full disk, a folder closed to the user) when it gave one.
[[noreturn]] void raiseCopyFailed(const std::string& from, const std::string& to, int error);

// The parts of a path between slashes; an absolute path starts with an empty part.
std::vector<std::string> splitPath(std::string_view path);
std::string joinPath(const std::vector<std::string>& parts, std::size_t from);

// The path with symbolic links resolved as far as it exists; the rest appended as written.
std::string canonicalPath(const std::string& path);
// Whether `inner` is `outer` or lies below it, by canonical paths.
bool isSameOrInside(const std::string& inner, const std::string& outer);

// Flushes every file and directory of the tree at the path to the disk, walked by handles without
// recursion (pf::FileTree::walk); false, with errno, when one could not be.
bool syncTree(const std::string& path);
// Flushes one file or directory.
bool syncPath(const std::string& path);

// Gives the file or folder at the path the permission bits and the group; answers whether the bits
// were given. Where the group cannot be given (the process is not in it), the entry's own group gets
// no more access than others have, so that nothing opens to a group the owner did not choose, and
// `groupGiven` is false.
bool giveModeAndGroup(const std::string& path, unsigned mode, unsigned group, bool& groupGiven);
// The same for the open file or folder, whatever is at its name now.
bool giveModeAndGroup(int descriptor, unsigned mode, unsigned group, bool& groupGiven);
// Gives the open entry the permission bits and group of `source`, the entry it stands for, as a copy
// by the system's tools does: no set-user-ID bit where it is not the source's owner's, no set-group-ID
// bit where the group could not be given (but a folder's).
bool giveModeAndGroupOf(int descriptor, const struct stat& source, bool& groupGiven);

// Whether an open file elsewhere holds the system's lock on the file at the path: an editor that
// still runs holds the one on its autosaved copy's tree file. Unknown where the system cannot say
// (a file system without locks, a file that cannot be opened); nothing at the path holds nothing.
enum class LockHolding { Free, Held, Unknown };
LockHolding lockHolding(const std::string& path);

// The SHA-256 digest of a regular file's bytes, in hexadecimal; empty when the path holds no
// regular file or it cannot be read.
std::string contentDigest(const std::string& path);

} // namespace folio
