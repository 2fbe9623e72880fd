#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pf::detail {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Closes now, answering whether the last writes reached the file.
    bool close();
    // Gives the descriptor up, open, to the caller.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Opens a regular file, or a link to one, for reading; -1 with errno set for anything else. Nothing is
// opened that could wait (a named pipe, a device), and the kind is checked again on the open file, so
// one put in the file's place meanwhile cannot hold the caller either.
int openRegularFile(const std::string& path);

// Writes every byte, retrying interrupted and partial writes.
bool writeAll(int fd, std::string_view bytes);
// Reads to the end, room made for the expected size first; nothing when a read fails.
std::optional<std::string> readAll(int fd, std::size_t expectedSize = 0);

} // namespace pf::detail
