/*
 * Provides locks between processes in two ways. The kind held by a process takes a system lock on
 * an existing file or folder and keeps it open, so the lock ends at the latest with the process.
 * The other kind creates a lock file containing a unique token; that file outlives the process
 * until unlock or breakLock removes it. Before removing the file, unlock compares the token to see
 * whether the lock is still its own.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pf/DistributedLock.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Format.h>
#include <pf/ProcessInfo.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace pf {

namespace {

std::string newToken()
{
    static std::mt19937_64 generator{std::random_device{}()};
    // Host and process number identify the owner, and the random part tells apart several locks
    // taken by the same process.
    return format("%s %d %016llx\n", ProcessInfo::current().hostName(),
        ProcessInfo::current().processIdentifier(), static_cast<unsigned long long>(generator()));
}

} // namespace

DistributedLock::DistributedLock(std::string path, Kind kind)
    : m_path(std::move(path))
    , m_kind(kind)
{
    // System calls would stop at a null character and lock some other path, so such a path is
    // refused at once.
    if (m_path.empty() || m_path.find('\0') != std::string::npos)
        raise(InvalidArgumentException, "\"%s\" cannot be the path of a lock",
            m_path.substr(0, m_path.find('\0')));
}

DistributedLock::~DistributedLock()
{
    // Closing the descriptor gives up the system lock. A token file is left in place, so that kind
    // has to be unlocked explicitly.
    if (m_held >= 0)
        close(m_held);
}

bool DistributedLock::tryLock()
{
    // A second attempt on a lock already held answers false and leaves the first one in force.
    if (m_kind == Kind::HeldByProcess)
        return m_held >= 0 ? false : tryHolding();
    // The token is written beside the lock first and linked into place whole: linking never
    // replaces an existing lock, and other processes never see a lock without its token.
    std::string token = newToken();
    // The temporary file sits in the same folder because a hard link cannot cross file systems.
    // The six X characters are replaced in place with a unique ending.
    std::string temporary = m_path + ".XXXXXX";
    int file = mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0)
        raise(GenericException, "Cannot make the lock %s: %s", m_path, std::strerror(errno));
    bool written = write(file, token.data(), token.size()) == static_cast<ssize_t>(token.size());
    // Saved right away, because close and unlink can change errno before the error is reported.
    int writeError = errno;
    close(file);
    if (!written) {
        unlink(temporary.c_str());
        raise(GenericException, "Cannot make the lock %s: %s", m_path, std::strerror(writeError));
    }
    int linked = link(temporary.c_str(), m_path.c_str());
    int linkError = errno;
    // A link reported as failed may still have been made (over a network file system): the count
    // of the temporary file's links says.
    struct stat info;
    // A link count of 2 means the file has both the temporary name and the lock's name; with only
    // the temporary one it would be 1.
    bool taken = linked == 0 || (stat(temporary.c_str(), &info) == 0 && info.st_nlink == 2);
    // Removes just the temporary name. If the lock was taken, the file lives on under the lock's
    // path.
    unlink(temporary.c_str());
    // An existing file at the path means that another owner has the lock, which is an ordinary
    // false and not an error.
    if (!taken && linkError != EEXIST)
        raise(GenericException, "Cannot make the lock %s: %s", m_path, std::strerror(linkError));
    if (taken)
        m_token = std::move(token);
    return taken;
}

bool DistributedLock::tryHolding()
{
    // Another may put a new file or folder at the path between the open and the lock (a save
    // exchanging its copy in): the lock counts only when the path still names what was locked.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Without waiting: a named pipe put at the path must not hold the caller.
        int file = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat locked { };
        // Nothing at the path means nothing to lock: this kind never creates the file.
        if (file < 0 && errno == ENOENT)
            return false;
        if (file < 0 || fstat(file, &locked) != 0) {
            int error = errno;
            if (file >= 0)
                close(file);
            raise(GenericException, "Cannot lock %s: %s", m_path, std::strerror(error));
        }
        if (!S_ISREG(locked.st_mode) && !S_ISDIR(locked.st_mode)) {
            close(file);
            raise(GenericException, "Cannot lock %s: it is neither a file nor a folder", m_path);
        }
        // With LOCK_NB a lock held elsewhere is reported at once as EWOULDBLOCK, so waiting is
        // left to lockWithin.
        if (flock(file, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            close(file);
            if (error == EWOULDBLOCK)
                return false;
            raise(GenericException, "Cannot lock %s: %s", m_path, std::strerror(error));
        }
        struct stat named { };
        // Device and inode number together identify a file, so both have to match the descriptor
        // that was locked.
        if (stat(m_path.c_str(), &named) == 0 && named.st_dev == locked.st_dev
            && named.st_ino == locked.st_ino) {
            m_held = file;
            m_heldSince = Date::now();
            return true;
        }
        // The path now names something else, so this lock is given up and the new file is tried.
        // After 100 such rounds the answer is false, as if another held it.
        close(file);
    }
    return false;
}

bool DistributedLock::lockWithin(std::chrono::milliseconds wait)
{
    // The steady clock keeps the wait correct when the system time is changed. The lock is tried
    // before the deadline is checked, so a wait of zero still makes one attempt.
    auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (tryLock())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool DistributedLock::holdsToken() const
{
    auto attributes = FileManager::attributes(m_path, false);
    // Comparing the size first avoids reading a file that cannot hold the token.
    if (!attributes || attributes->type != FileType::Regular || attributes->size != m_token.size())
        return false;
    return FileManager::contentsOfFile(m_path) == m_token;
}

void DistributedLock::unlock()
{
    if (m_kind == Kind::HeldByProcess) {
        if (m_held < 0)
            raise(GenericException, "Cannot unlock %s: this lock does not hold it", m_path);
        // Resetting the member to -1 keeps the destructor from closing the same descriptor number
        // again.
        close(std::exchange(m_held, -1));
        m_heldSince = nullptr;
        return;
    }
    if (m_token.empty())
        raise(GenericException, "Cannot unlock %s: this lock does not hold it", m_path);
    bool held = holdsToken();
    // Forgotten before the outcome is known: even if unlock raises, this object no longer claims
    // the lock, and a second unlock reports that it is not held.
    m_token.clear();
    if (!held)
        raise(GenericException, "Cannot unlock %s: the lock was broken", m_path);
    if (unlink(m_path.c_str()) != 0)
        raise(GenericException, "Cannot remove the lock %s: %s", m_path, std::strerror(errno));
}

void DistributedLock::breakLock()
{
    if (m_kind == Kind::HeldByProcess)
        raise(GenericException, "Cannot break the lock on %s: only the process that holds it gives it up",
            m_path);
    // Breaking the lock also gives up this object's own claim, whoever made the file. If no file
    // is there, that is all there is to do.
    m_token.clear();
    if (!FileManager::attributes(m_path, false))
        return;
    if (!FileManager::removeItem(m_path))
        raise(GenericException, "Cannot break the lock %s", m_path);
}

Ref<Date> DistributedLock::lockDate() const
{
    // The time at which this object took the lock, or null while it does not hold it; another
    // process's lock is not reported. For the token kind the file's modification date is returned,
    // whoever made it.
    if (m_kind == Kind::HeldByProcess)
        return m_heldSince;
    auto attributes = FileManager::attributes(m_path, false);
    if (!attributes)
        return nullptr;
    return attributes->modificationDate;
}

} // namespace pf
