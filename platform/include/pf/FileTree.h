#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace pf {

// An open file or folder, closed when it goes out of scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    FileHandle(FileHandle&& other) noexcept
        : m_descriptor(other.release())
    {
    }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    int get() const { return m_descriptor; }
    explicit operator bool() const { return m_descriptor >= 0; }
    int release() { return std::exchange(m_descriptor, -1); }
    // Closes now, answering whether the last writes reached the file.
    bool close();
    // Writes every byte, retrying interrupted and partial writes; false, with errno, when one failed.
    bool writeAll(std::string_view bytes) const;
    // The path the system gives the open file itself ("/proc/self/fd/<n>"), for the calls that take
    // only a path (a folder's default access list): it leads to this very file, whatever is at its
    // name now.
    std::string systemPath() const;

private:
    int m_descriptor{-1};
};

// Trees walked by the handles of their folders, never by a path looked up again. Each folder below
// the top is opened from the open folder that holds it, without following a link; each entry is
// looked at, removed, linked or copied from its open folder; a symbolic link met is removed or
// copied as a link. Another user who may write a folder of the tree can rename and replace its
// entries while a walk runs, but never lead the walk out of the tree: what took a folder's place is
// taken as what it is now.
namespace FileTree {

// An entry of a folder as it was listed; a link is described, not followed.
struct Entry {
    std::string name;
    struct stat status;
};

// An open folder, with the path it was opened by: the path only names its entries in failures and
// logs.
class Folder {
public:
    Folder(FileHandle handle, std::string path)
        : m_handle(std::move(handle))
        , m_path(std::move(path))
    {
    }

    // The folder at the path; a link at the end of the path is never followed (those before it are
    // the caller's). Nothing, with errno set, for anything else.
    static std::optional<Folder> open(std::string_view path);
    // The folder that holds what the path names, opened as the path leads to it, and the name in it.
    // Nothing for a path that names no entry ("", "/", a last component "." or "..").
    static std::optional<std::pair<Folder, std::string>> holding(std::string_view path);

    // The folder of that name in this one, never reached through a link.
    std::optional<Folder> folder(const std::string& name) const;
    // The names of the entries, as listed.
    std::optional<std::vector<std::string>> names() const;
    // The entries, each looked at without following it; one gone since it was listed is left out.
    std::optional<std::vector<Entry>> entries() const;
    // The entry's status without following it.
    std::optional<struct stat> status(const std::string& name) const;
    // Opens the entry with the flags and O_NOFOLLOW: a link there is never opened through.
    FileHandle openEntry(const std::string& name, int flags) const;

    int descriptor() const { return m_handle.get(); }
    const std::string& path() const { return m_path; }
    std::string pathOf(std::string_view name) const;

private:
    FileHandle m_handle;
    std::string m_path;
};

// The folders from a walk's top down to the folder it is in, each opened from the one that holds it,
// never through a link: how a walk without recursion keeps its place in a tree of any depth. Only a
// bounded number of them stay open at once (HandlesHeld at most): the top, the deepest (a window of
// WindowHeld), and above those every stride-th level, the stride doubling as the tree deepens, so
// that no more than AnchorsHeld stay. A folder whose handle was closed is opened again when the walk
// comes back up to it: by its name from the nearest open folder above it, level by level, each
// without following a link, and only where it is still the very folder (device and inode) the walk
// went into; else the walk cannot go on there (EBUSY). Such a reopening keeps, besides the window,
// up to AnchorsHeld evenly spaced levels of the way it came, so that the walk back up a stride costs
// about twice the stride. It is never reached again by a path looked up
// from the top, nor by "..", which another user's rename could lead elsewhere; what a name leads to
// from a folder of the tree is the tree's as it is now, as it is to a walk going down.
class Descent {
public:
    static constexpr std::size_t WindowHeld = 32;
    static constexpr std::size_t AnchorsHeld = 32;
    static constexpr std::size_t HandlesHeld = WindowHeld + 2 * AnchorsHeld + 1;

    // At the top, held open by the caller for as long as the walk; `flags` open a folder below again
    // (O_NOFOLLOW and O_DIRECTORY are added).
    Descent(int top, std::string topPath, int flags);
    Descent(const Folder& top, int flags);

    // Goes into the folder of that name in the one the walk is in, opened from it as the caller
    // chose; false, with errno, when it was not opened or cannot be looked at.
    bool enter(const std::string& name, FileHandle opened);
    // The same, for a caller that looked at the opened folder itself: `status` is its fstat.
    bool enter(const std::string& name, FileHandle opened, const struct stat& status);
    // Goes back up into the folder that holds the one the walk is in, answering the name it left and
    // its handle where it was open.
    struct Left {
        std::string name;
        FileHandle handle;
    };
    Left leave();

    // The handle of the folder the walk is in, opened again where it was closed; -1, with errno,
    // where it cannot be.
    int descriptor();
    // The entries of the folder the walk is in, as Folder::entries gives them.
    std::optional<std::vector<Entry>> entries();
    // How many folders below the top the walk is.
    std::size_t depth() const { return m_levels.size(); }
    // For failures and logs only: paths are built, never opened.
    std::string path() const;
    std::string pathOf(std::string_view name) const;

private:
    struct Level {
        std::string name;
        dev_t device;
        ino_t inode;
        FileHandle handle;
        bool waypoint{false};
    };
    int handleAt(std::size_t depth) const;
    bool keepsOpen(std::size_t depth) const;
    void closeWhatIsNotKept(std::size_t from, std::size_t to);

    int m_top;
    std::string m_topPath;
    int m_flags;
    std::vector<Level> m_levels;
    std::size_t m_stride{1};
    // The levels a reopening kept on its way, shallowest first.
    std::vector<std::size_t> m_waypoints;
};

// An entry a walk met, looked at without following it: `in` is the open folder that holds it, and
// `folder` a folder's own handle (-1 for any other entry). The path is built only when asked.
struct Visited {
    int in;
    const std::string& name;
    const struct stat& status;
    int folder;
    std::function<std::string()> path;
};

// Walks the entry and, for a folder, all it holds, without recursion (a Descent): `visit` gets each
// entry, a folder after what it holds. True when all was visited; false, with errno, at the first
// visit that answers false or the first folder that could not be opened or listed (`failedAt` then
// holds its path).
bool walk(const Folder& in, const std::string& name, int folderFlags,
    const std::function<bool(const Visited&)>& visit, std::string* failedAt = nullptr);

// The permission and special bits a copy takes from its source, as the system's copying tools give
// them: the set-user-ID bit only where the copy kept the source's owner, the set-group-ID bit only
// where it kept its group (but a folder's, which only says which group new entries take).
mode_t modeOfCopy(const struct stat& source, const struct stat& copy);

// Why a copy stopped: the entry it was copying, where to, and the system's reason (errno).
struct CopyFailure {
    std::string source;
    std::string destination;
    int error{0};
};

// What a copy makes of an entry that is neither a file, a folder nor a symbolic link.
enum class OtherKinds {
    Refused, // the copy fails with ENOTSUP
    PipesMadeAnew, // a named pipe is made anew, never opened; anything else is refused
    LeftOut, // left out, and `leftOut` hears of it
};

// A file or folder the copy made, both open: the source and the copy.
struct MadeEntry {
    const std::string& source;
    const std::string& destination;
    int sourceDescriptor;
    int destinationDescriptor;
    const struct stat& status;
};

struct CopyOptions {
    // Regular files are hard-linked where the system links them, copied where it refuses.
    bool linkFiles{false};
    // Each entry made keeps its source's owner and group where the system lets it (the superuser's
    // copies), else its group where the process is in it.
    bool keepOwners{false};
    OtherKinds others{OtherKinds::Refused};
    std::function<void(const std::string& source, const struct stat& status)> leftOut;
    // Gives each file copied and each folder made, once it holds all and has its source's permission
    // bits (but the special bits of an owner or group not kept) and times, what else it keeps of its source;
    // a linked file is the source itself and is not given anything. It may raise to stop the copy.
    std::function<void(const MadeEntry&)> made;
};

// Copies the entry into the folder under the new name, which must be free, walking a folder without
// recursion (a Descent). Files are copied from a descriptor opened without following a link,
// folders made anew with the same permission bits and times (`modeOfCopy`), links copied as links to the same
// target, which is never read. A copy into the tree it copies leaves out what it made. Nothing when all was
// copied, else what failed and why (what was copied until then stays).
std::optional<CopyFailure> copy(const Folder& from, const std::string& name, const Folder& to,
    const std::string& toName, const CopyOptions& = {});
std::optional<CopyFailure> copy(
    std::string_view source, std::string_view destination, const CopyOptions& = {});

struct RemoveOptions {
    // A folder of the process's own that its owner closed (a "Residents" a person locked) is opened
    // up to its owner first, through its handle, where the removal would otherwise leave it.
    bool openUpOwnFolders{false};
};

// Removes the entry and, for a folder, all it holds, walked without recursion (a Descent). A link is removed,
// never followed, also one that took a folder's place while the walk ran. False (errno set) when something
// could not be removed; the rest still is.
bool remove(const Folder& in, const std::string& name, const RemoveOptions& = {});
bool remove(std::string_view path, const RemoveOptions& = {});

} // namespace FileTree

} // namespace pf
