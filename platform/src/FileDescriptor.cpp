/*
 * Opens regular files only, and carries reads and writes on a descriptor through interrupted and
 * partial calls.
 */
#include "FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::detail {

namespace {

bool refuseUnlessRegular(mode_t mode)
{
    if (S_ISREG(mode))
        return false;
    // The stat call succeeded and left no reason behind, so one is set here for the caller.
    errno = S_ISDIR(mode) ? EISDIR : EINVAL;
    return true;
}

} // namespace

int openRegularFile(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || refuseUnlessRegular(info.st_mode))
        return -1;
    // Should a pipe have replaced the file since the stat, O_NONBLOCK lets the open return without
    // waiting for a writer, and the fstat below refuses it.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file || ::fstat(file.get(), &info) != 0 || refuseUnlessRegular(info.st_mode))
        return -1;
    // Reads of a regular file never wait; the flag goes so that nothing reading it sees it.
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return -1;
    // Ownership passes to the caller; the earlier returns let the Descriptor close the file.
    return file.release();
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure, or the loop could repeat without progress.
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> readAll(int fd, std::size_t expectedSize)
{
    std::string contents;
    contents.reserve(expectedSize);
    char block[64 * 1024];
    for (;;) {
        ssize_t count = ::read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        // What was read so far is dropped, so a caller never takes part of a file for the whole.
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return contents;
        contents.append(block, static_cast<std::size_t>(count));
    }
}

} // namespace pf::detail
