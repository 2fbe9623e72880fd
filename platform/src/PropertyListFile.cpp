#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Path.h>
#include <pf/PropertyList.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
} // namespace

std::optional<std::string> readTextFile(const std::string& path)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return std::nullopt;
    struct stat status { };
    if (::fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode))
        return std::nullopt;
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)));
    char buffer[65536];
    while (true) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

bool writeTextFile(const std::string& path, std::string_view text, bool atomically)
{
    if (!atomically) {
        FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        return file.get() >= 0 && writeAll(file.get(), text) && file.close();
    }
    // A unique temporary file beside the target, renamed over it once complete.
    std::string name = lastPathComponent(path);
    name.insert(0, 1, '.').append(".XXXXXX");
    std::string temporary = appendingPathComponent(deletingLastPathComponent(path), name);
    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0)
        return false;
    mode_t mask = ::umask(0);
    ::umask(mask);
    bool written = ::fchmod(file.get(), 0666 & ~mask) == 0 && writeAll(file.get(), text) && file.close()
        && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written)
        ::unlink(temporary.c_str());
    return written;
}

Ref<MutableDictionary> dictionaryWithContentsOfFile(const std::string& path)
{
    auto text = readTextFile(path);
    if (!text)
        return nullptr;
    try {
        return Ref<MutableDictionary>(dynamic_cast<MutableDictionary*>(propertyListFromText(*text).get()));
    } catch (const Exception&) {
        return nullptr;
    }
}

} // namespace pf
