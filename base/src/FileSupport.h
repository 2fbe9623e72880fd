#pragma once

#include <cstddef>
#include <optional>
#include <pf/Forward.h>
#include <pf/Ref.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

// What the file operations share.
namespace zg::files {

// The path as a C string; nothing for an empty path or one holding a NUL, which no C call can take.
std::optional<std::string> cPath(std::string_view);

// The directory that holds the path: "." for a bare name.
std::string parentDirectory(const std::string& path);

// An open file that closes when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Answers whether closing succeeded; writes may only fail here.
    bool close();

private:
    int m_fd;
};

// Reads until the buffer is full or the file ends and answers the count; nothing on an error.
std::optional<std::size_t> readFully(int fd, char* buffer, std::size_t size);
bool writeFully(int fd, const char* data, std::size_t size);

pf::Ref<pf::Dictionary> attributesFromStatus(const struct stat&);

enum class Ownership { Required, BestEffort };
// Applies the attributes present. With BestEffort a refused change of owner does not count as a
// failure: only the superuser may give files away.
bool applyAttributes(const pf::Dictionary&, const std::string& path, Ownership);

} // namespace zg::files
