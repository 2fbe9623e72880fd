#include "FileDescriptor.h"

#include <algorithm>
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

using detail::Descriptor;
using detail::readAll;
using detail::writeAll;

std::optional<std::string> readTextFile(const std::string& path)
{
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return std::nullopt;
    struct stat status { };
    if (::fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode))
        return std::nullopt;
    return readAll(file.get(), static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)));
}

bool writeTextFile(const std::string& path, std::string_view text, bool atomically)
{
    if (!atomically) {
        Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        return file.get() >= 0 && writeAll(file.get(), text) && file.close();
    }
    // A unique temporary file beside the target, renamed over it once complete.
    std::string name = lastPathComponent(path);
    name.insert(0, 1, '.').append(".XXXXXX");
    std::string temporary = appendingPathComponent(deletingLastPathComponent(path), name);
    Descriptor file(::mkstemp(temporary.data()));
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
