#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

private:
    int m_fd;
};

// Writes every byte, retrying interrupted and partial writes.
bool writeAll(int fd, std::string_view bytes);
// Reads to the end, room made for the expected size first; nothing when a read fails.
std::optional<std::string> readAll(int fd, std::size_t expectedSize = 0);

} // namespace pf::detail
