#pragma once

#include <pf/Date.h>
#include <string>

namespace pf {

// A lock on a path, shared by every process that uses the same path. The lock is a file linked
// atomically into place, holding a token that tells its maker's lock from a later one; whoever
// made it holds the lock until it unlocks or someone breaks it.
// The lock outlives this object: dropping a held lock leaves it held, as it would be by a process
// that ended without unlocking.
class DistributedLock {
public:
    explicit DistributedLock(std::string path);
    DistributedLock(const DistributedLock&) = delete;
    DistributedLock& operator=(const DistributedLock&) = delete;

    const std::string& path() const { return m_path; }

    // Takes the lock when it is free and answers whether it did; never waits. Raises the generic
    // exception when the file system will not say (a missing parent directory, no permission).
    bool tryLock();
    // Gives up a lock this object holds. Raises the generic exception when it holds none, when the
    // lock was broken and taken by someone else meanwhile, or when the lock cannot be removed.
    void unlock();
    // Removes the lock whoever holds it; nothing when there is none. Raises the generic exception
    // when it cannot be removed.
    void breakLock();
    // When the current holder took the lock; null when nobody holds it.
    Ref<Date> lockDate() const;

private:
    bool holdsToken() const;

    std::string m_path;
    // What the lock file this object made holds; empty when it holds no lock.
    std::string m_token;
};

} // namespace pf
