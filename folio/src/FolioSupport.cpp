/*
 * Helpers shared by the folio code: localised alerts and exceptions, path handling, access bits,
 * flushing to disk, lock probing and file digests. No state is kept between calls. Both descriptor
 * forms of setting access end in giveModeAndGroupAs, while the path form makes its own system
 * calls. The functions that set access or flush answer false when a system call fails, so a caller
 * must check the result.
 */
#include "FolioSupport.h"

#include <ZeltFolio/ZDArchivist.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <glib.h>
#include <memory>
#include <pf/Alert.h>
#include <pf/Bundle.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/FileTree.h>
#include <pf/Path.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folio {

int alert(std::string_view title, const std::string& message, std::string_view defaultButton,
    std::string_view alternateButton, std::string_view otherButton)
{
    // An empty key skips the lookup and stays empty, which is how an unused button is passed on.
    auto text = [](std::string_view key) { return key.empty() ? std::string() : localized(key); };
    return pf::runAlertPanel(
        text(title), message, text(defaultButton), text(alternateButton), text(otherButton));
}

void raiseCopyFailed(const std::string& from, const std::string& to, int error)
{
    raiseLocalizedWithReason(ZDFileCreationException, error, "Failed to copy file from:%s to:%s", from, to);
}

std::vector<std::string> splitPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        // With no slash left the count is npos, which takes the rest. "/a/b" gives "", "a", "b";
        // an empty path gives one empty part, and a trailing slash an empty last one.
        parts.emplace_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos)
            return parts;
        start = slash + 1;
    }
}

std::string joinPath(const std::vector<std::string>& parts, std::size_t from)
{
    std::string joined;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (i > from)
            joined += '/';
        joined += parts[i];
    }
    return joined;
}

std::string canonicalPath(const std::string& path)
{
    std::error_code error;
    // Made absolute first, since a relative path of which nothing exists would otherwise stay
    // relative.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error)
        .lexically_normal();
}

bool isSameOrInside(const std::string& inner, const std::string& outer)
{
    std::string in = canonicalPath(inner);
    std::string out = canonicalPath(outer);
    // A trailing slash would shift the boundary tested below; the root keeps its only one.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    if (in.compare(0, out.size(), out) != 0)
        return false;
    // A shared beginning is not enough: "/a/bc" starts with "/a/b" but has 'c' where the slash
    // must be. The root ends in its own slash, so it needs its own case.
    return in.size() == out.size() || in[out.size()] == '/' || out == "/";
}

bool giveModeAndGroup(const std::string& path, unsigned mode, unsigned group, bool& groupGiven)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return false;
    groupGiven = status.st_gid == group || ::lchown(path.c_str(), static_cast<uid_t>(-1), group) == 0;
    // The group keeps only the bits that others have too: 0775 becomes 0755, and 0750 becomes
    // 0700.
    if (!groupGiven)
        mode = (mode & ~S_IRWXG) | (mode & S_IRWXG & ((mode & S_IRWXO) << 3));
    // A change of group may clear the set-group bit; the mode goes last.
    return S_ISLNK(status.st_mode) || ::chmod(path.c_str(), static_cast<mode_t>(mode & 07777)) == 0;
}

namespace {

// Gives the open entry, whose status is `status`, the mode and group of `source`.
bool giveModeAndGroupAs(int descriptor, struct stat status, const struct stat& source, bool& groupGiven)
{
    groupGiven
        = status.st_gid == source.st_gid || ::fchown(descriptor, static_cast<uid_t>(-1), source.st_gid) == 0;
    // The status was read before the group changed, and modeOfCopy must judge the set-group-ID bit
    // by the group the entry has now.
    if (groupGiven)
        status.st_gid = source.st_gid;
    unsigned mode = pf::FileTree::modeOfCopy(source, status);
    if (!groupGiven)
        mode = (mode & ~S_IRWXG) | (mode & S_IRWXG & ((mode & S_IRWXO) << 3));
    return ::fchmod(descriptor, static_cast<mode_t>(mode & 07777)) == 0;
}

} // namespace

bool giveModeAndGroup(int descriptor, unsigned mode, unsigned group, bool& groupGiven)
{
    struct stat status { };
    if (::fstat(descriptor, &status) != 0)
        return false;
    // Only the group is asked for: the owner stays as it is.
    struct stat source = status;
    // The file type stays the entry's own; only the low twelve bits come from the caller.
    source.st_mode = (status.st_mode & S_IFMT) | static_cast<mode_t>(mode & 07777);
    source.st_gid = group;
    return giveModeAndGroupAs(descriptor, status, source, groupGiven);
}

bool giveModeAndGroupOf(int descriptor, const struct stat& source, bool& groupGiven)
{
    struct stat status { };
    // When the status cannot be read, groupGiven is left untouched.
    return ::fstat(descriptor, &status) == 0 && giveModeAndGroupAs(descriptor, status, source, groupGiven);
}

bool syncPath(const std::string& path)
{
    // Reading access is enough for fsync, and a directory can be opened no other way.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

bool syncTree(const std::string& path)
{
    auto place = pf::FileTree::Folder::holding(path);
    if (!place)
        return false;
    bool synced = true;
    int error = 0;
    bool walked
        = pf::FileTree::walk(place->first, place->second, O_RDONLY, [&](const pf::FileTree::Visited& entry) {
              // Only files and folders hold data to flush; a named pipe would keep the open waiting, also one
              // put in a file's place since it was looked at.
              pf::FileHandle file;
              // A visited folder comes with its descriptor; a regular file has none and is opened
              // below, relative to the folder it is in.
              int descriptor = entry.folder;
              if (descriptor < 0 && S_ISREG(entry.status.st_mode)) {
                  file = pf::FileHandle(::openat(entry.in, entry.name.c_str(),
                      O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
                  descriptor = file.get();
              } else if (descriptor < 0) {
                  return true;
              }
              if (descriptor < 0 || ::fsync(descriptor) != 0) {
                  // Only the first failure's errno is kept; the walk goes on so that the remaining
                  // entries are still flushed.
                  if (synced)
                      error = errno;
                  synced = false;
              }
              return true;
          });
    if (!walked)
        return false;
    // Later calls in the walk may have overwritten errno, so the saved one is put back; it is 0
    // when all went well.
    errno = error;
    return synced;
}

LockHolding lockHolding(const std::string& path)
{
    // Never waited on: a named pipe put at the path must not hold the caller.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT ? LockHolding::Free : LockHolding::Unknown;
    LockHolding holding = LockHolding::Free;
    // A shared lock is refused only while another holds an exclusive one, so a file under shared
    // locks alone counts as Free. Closing the descriptor gives up the lock taken here.
    if (::flock(descriptor, LOCK_SH | LOCK_NB) != 0)
        holding = errno == EWOULDBLOCK ? LockHolding::Held : LockHolding::Unknown;
    ::close(descriptor);
    return holding;
}

std::string contentDigest(const std::string& path)
{
    // Read as every file is, regular files only and never waited on.
    std::optional<std::string> bytes = pf::FileManager::contentsOfFile(path);
    // An empty regular file still has a digest; only a failed read answers with an empty string.
    if (!bytes)
        return {};
    // GLib allocates the digest text, so g_free must release it.
    std::unique_ptr<char, decltype(&g_free)> digest(
        g_compute_checksum_for_data(
            G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes->data()), bytes->size()),
        &g_free);
    return digest ? std::string(digest.get()) : std::string();
}

} // namespace folio
