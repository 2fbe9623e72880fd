/*
 * Reads and writes whole text files, and loads a dictionary from one. Callers learn of a file that
 * cannot be used through an empty optional, false or a null reference; a parse exception is caught
 * and logged here. An atomic write builds the new text under another name and renames it over the
 * target, so that other readers find either the old text or the new one, while a plain write
 * truncates the target first.
 */
#include "FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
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
    Descriptor file(detail::openRegularFile(path));
    struct stat status { };
    if (!file || ::fstat(file.get(), &status) != 0)
        return std::nullopt;
    // A negative size would turn into a huge one in the cast, hence the lower bound of 0.
    return readAll(file.get(), static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)));
}

namespace {

// Flushes a directory's entries, so that a rename in it lasts.
bool syncDirectory(const std::string& directory)
{
    // A bare file name has no directory part, and its entry then lies in the working directory.
    Descriptor folder(
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.get() >= 0 && ::fsync(folder.get()) == 0;
}

} // namespace

bool writeTextFile(const std::string& path, std::string_view text, bool atomically)
{
    if (!atomically) {
        Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        return file.get() >= 0 && writeAll(file.get(), text) && file.close();
    }
    // A unique temporary file beside the target, on the disk before it is renamed over the target,
    // and the rename on the disk before the answer.
    std::string directory = deletingLastPathComponent(path);
    std::string name = lastPathComponent(path);
    name.insert(0, 1, '.').append(".XXXXXX");
    std::string temporary = appendingPathComponent(directory, name);
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        return false;
    mode_t mask = ::umask(0);
    ::umask(mask);
    // mkostemp makes the file private to its owner, so the usual mode is put back: a mask of 022
    // gives 0644. The text must be flushed before the rename, or a crash could leave the target's
    // name on incomplete contents.
    bool written = ::fchmod(file.get(), 0666 & ~mask) == 0 && writeAll(file.get(), text)
        && ::fsync(file.get()) == 0 && file.close() && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The new text already stands under the target's name here, even if this answers false.
    return syncDirectory(directory);
}

Ref<MutableDictionary> dictionaryWithContentsOfFile(const std::string& path)
{
    auto text = readTextFile(path);
    if (!text) {
        // A file that does not exist is an ordinary case and gives null without a log line; stat
        // is asked again to tell it from other failures.
        struct stat status { };
        if (::stat(path.c_str(), &status) == 0 || errno != ENOENT)
            log("Cannot read the dictionary file %s", path);
        return nullptr;
    }
    try {
        Ref<Object> contents = propertyListFromText(*text);
        if (auto* dictionary = dynamic_cast<MutableDictionary*>(contents.get()))
            return Ref<MutableDictionary>(dictionary);
        log("The file %s holds no dictionary", path);
    } catch (const Exception& error) {
        log("The dictionary file %s is damaged: %s", path, error.reason());
    }
    return nullptr;
}

} // namespace pf
