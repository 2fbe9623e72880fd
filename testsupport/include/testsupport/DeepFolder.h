#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// While it lives, the process may hold no more descriptors than the limit: one more open fails as
// the system fails it ("Too many open files").
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t count)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = count;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_old); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    rlimit m_old{};
};

// How many descriptors the process holds.
inline int openDescriptors()
{
    int count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(folder))
            count += entry->d_name[0] != '.';
        ::closedir(folder);
    }
    // The listing's own.
    return count - 1;
}

// The descriptor the process's next open takes: with a limit so many above it, it may open that
// many more at most.
inline int lowestFreeDescriptor()
{
    int free = ::fcntl(0, F_DUPFD_CLOEXEC, 0);
    if (free >= 0)
        ::close(free);
    return free;
}

// A chain of folders "d" that many deep below the folder at the path, its deepest holding the file
// "leaf": made and read by handles, one level at a time, as no path reaches so deep.
inline bool makeDeepFolder(const std::string& path, int depth, const std::string& leaf)
{
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; folder >= 0 && level < depth; ++level) {
        int next = ::mkdirat(folder, "d", 0755) == 0
            ? ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : -1;
        ::close(folder);
        folder = next;
    }
    if (folder < 0)
        return false;
    int file = ::openat(folder, "leaf", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool written = file >= 0 && ::write(file, leaf.data(), leaf.size()) == static_cast<ssize_t>(leaf.size());
    if (file >= 0)
        ::close(file);
    ::close(folder);
    return written;
}

// The bytes of the file "leaf" at the bottom of such a chain, when the chain is whole: as deep, and
// the leaf's the only entry there.
inline std::optional<std::string> deepLeaf(const std::string& path, int depth)
{
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    for (int level = 0; folder >= 0 && level < depth; ++level) {
        int next = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        folder = next;
    }
    if (folder < 0)
        return std::nullopt;
    struct stat status { };
    bool deeper = ::fstatat(folder, "d", &status, AT_SYMLINK_NOFOLLOW) == 0;
    int file = deeper ? -1 : ::openat(folder, "leaf", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ::close(folder);
    if (file < 0)
        return std::nullopt;
    std::string bytes(4096, '\0');
    ssize_t count = ::read(file, bytes.data(), bytes.size());
    ::close(file);
    if (count < 0)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}
