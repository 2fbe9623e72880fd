#pragma once

#include <optional>
#include <pf/DistributedLock.h>
#include <pf/Object.h>
#include <string>

// A lock on a path, shared by every process that uses the path: the platform's lock, plus breaking
// a stale lock and naming the user who holds it. Breaking does not ask who holds the lock; callers
// judge staleness from lockDate() and lockOwner().
class ZGDistributedLock : public pf::Object {
public:
    static pf::Ref<ZGDistributedLock> lockWithPath(std::string path);

    explicit ZGDistributedLock(std::string path);

    PF_CLASS();

    // Takes the lock when it is free; never waits.
    bool tryLock() { return m_lock.tryLock(); }
    void unlock() { m_lock.unlock(); }
    // When the holder took the lock; null when nobody holds it.
    pf::Ref<pf::Date> lockDate() const { return m_lock.lockDate(); }
    // The user name of the lock file's owner (the user id in decimal when the user has no name);
    // nothing when nobody holds the lock.
    std::optional<std::string> lockOwner() const;
    // Removes the lock file, whoever made it; nothing when there is none. Raises the generic
    // exception when the file cannot be removed.
    void breakLock();

private:
    const std::string m_lockPath;
    pf::DistributedLock m_lock;
};
