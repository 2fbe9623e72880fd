#pragma once

#include <chrono>
#include <pf/Date.h>
#include <string>

namespace pf {

// A lock on a path, shared by every process that uses the same path. It is kept in one of two ways:
// - A lock file (the default): a file linked atomically into place, holding a token that tells its
//   maker's lock from a later one; whoever made it holds the lock until it unlocks or someone breaks
//   it. The lock outlives this object: dropping a held lock leaves it held, as it would be by a
//   process that ended without unlocking.
// - Held by the process: the system's lock on the file or folder already at the path. No file is
//   made, and the lock goes with its holder: when it unlocks, when this object goes, and when the
//   process ends, killed or not, so it is never left held. It is on what the path names when it is
//   taken: a file or folder that another takes the path's place of meanwhile is locked anew.
class DistributedLock {
public:
    enum class Kind { LockFile, HeldByProcess };

    explicit DistributedLock(std::string path, Kind kind = Kind::LockFile);
    DistributedLock(const DistributedLock&) = delete;
    DistributedLock& operator=(const DistributedLock&) = delete;
    ~DistributedLock();

    const std::string& path() const { return m_path; }

    // Takes the lock when it is free and answers whether it did; never waits. Raises the generic
    // exception when the file system will not say (a missing parent directory, no permission; for a
    // lock held by the process, no file or folder at the path). A lock held by the process is not
    // taken while nothing is at the path: another may be about to put its file there.
    bool tryLock();
    // Takes the lock, waiting for it up to the given time; answers whether it did. Raises as tryLock.
    bool lockWithin(std::chrono::milliseconds wait);
    // Gives up a lock this object holds. Raises the generic exception when it holds none, when the
    // lock was broken and taken by someone else meanwhile, or when the lock cannot be removed.
    void unlock();
    // Removes the lock whoever holds it; nothing when there is none. Raises the generic exception
    // when it cannot be removed, and for a lock held by a process, which only its holder gives up.
    void breakLock();
    // When the current holder took the lock; null when nobody holds it. Only the holder of a lock
    // held by the process knows when: to every other it answers null.
    Ref<Date> lockDate() const;

private:
    bool holdsToken() const;
    bool tryHolding();

    std::string m_path;
    Kind m_kind;
    // What the lock file this object made holds; empty when it holds no lock.
    std::string m_token;
    // The open file or folder whose lock this object holds, -1 when it holds none, and when it took it.
    int m_held{-1};
    Ref<Date> m_heldSince;
};

} // namespace pf
