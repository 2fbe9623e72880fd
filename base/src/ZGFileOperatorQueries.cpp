/*
 * Answers questions about paths: existence, access, type, attributes, equal contents and directory
 * listings; it also sets attributes and the current directory. The functions that call the system
 * on a given path first pass it through cPath, and a path that gives no C string gets the same
 * answer as a failed call: false, null or nothing. Nothing is kept between calls, so an answer
 * holds only for the moment it was given.
 */
#include "FileSupport.h"

#include <ZeltBase/ZGFileOperator.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pf/Dictionary.h>
#include <pf/Path.h>
#include <unistd.h>

using namespace zg::files;

namespace ZGFileOperator {

namespace {
bool accessible(std::string_view path, int mode)
{
    auto c = cPath(path);
    // access judges by the real user and group, not the effective ones, and follows links: a link
    // whose target is gone counts as missing.
    return c && ::access(c->c_str(), mode) == 0;
}

bool isDirectory(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}
} // namespace

bool fileExistsAtPath(std::string_view path)
{
    return accessible(path, F_OK);
}

bool fileExistsAtPath(std::string_view path, bool* isDirectory)
{
    // Set before anything can fail, so the caller's flag is defined even when the answer is false.
    if (isDirectory)
        *isDirectory = false;
    auto c = cPath(path);
    struct stat status { };
    if (!c || ::stat(c->c_str(), &status) != 0)
        return false;
    if (isDirectory)
        *isDirectory = S_ISDIR(status.st_mode);
    return true;
}

bool isReadableFileAtPath(std::string_view path)
{
    return accessible(path, R_OK);
}

bool isWritableFileAtPath(std::string_view path)
{
    return accessible(path, W_OK);
}

bool isExecutableFileAtPath(std::string_view path)
{
    return accessible(path, X_OK);
}

bool isDeletableFileAtPath(std::string_view path)
{
    auto c = cPath(path);
    return c && ::access(c->c_str(), W_OK) == 0;
}

bool canWriteFileAtPath(std::string_view path)
{
    auto c = cPath(path);
    if (!c)
        return false;
    if (::access(c->c_str(), W_OK) == 0)
        return true;
    // A missing file can be written if its parent directory can: for /a/b that is /a. An existing
    // file without write permission stops at the first half, whatever its parent allows.
    return ::access(c->c_str(), F_OK) != 0 && ::access(parentDirectory(*c).c_str(), W_OK) == 0;
}

bool contentsEqualAtPath(std::string_view path, std::string_view otherPath)
{
    auto a = cPath(path);
    auto b = cPath(otherPath);
    if (!a || !b || isDirectory(*a) || isDirectory(*b))
        return false;
    FileDescriptor fileA(::open(a->c_str(), O_RDONLY | O_CLOEXEC));
    FileDescriptor fileB(::open(b->c_str(), O_RDONLY | O_CLOEXEC));
    if (!fileA.isOpen() || !fileB.isOpen())
        return false;
    // The comparison goes block by block, and a short block marks the end. Two equal files of 5000
    // bytes are read as 2048, 2048 and 904; two of 4096 need a third read, which gives 0 bytes and
    // ends the loop.
    constexpr std::size_t BlockSize = 2048;
    char blockA[BlockSize];
    char blockB[BlockSize];
    while (true) {
        auto countA = readFully(fileA.get(), blockA, BlockSize);
        auto countB = readFully(fileB.get(), blockB, BlockSize);
        // Counts that differ mean one file ends first.
        if (!countA || !countB || *countA != *countB || std::memcmp(blockA, blockB, *countA) != 0)
            return false;
        if (*countA < BlockSize)
            return true;
    }
}

pf::Ref<pf::Dictionary> fileAttributesAtPath(std::string_view path, bool traverseLink)
{
    auto c = cPath(path);
    struct stat status { };
    // lstat describes a link itself, stat the item it leads to; a link with a missing target
    // therefore has attributes only when traverseLink is false.
    if (!c || (traverseLink ? ::stat(c->c_str(), &status) : ::lstat(c->c_str(), &status)) != 0)
        return nullptr;
    return attributesFromStatus(status);
}

bool changeFileAttributes(const pf::Dictionary* attributes, std::string_view path)
{
    // No attributes means nothing to change, which counts as success even for a path that does not
    // exist.
    if (!attributes)
        return true;
    auto c = cPath(path);
    return c && applyAttributes(*attributes, *c, Ownership::Required);
}

std::optional<std::vector<std::string>> directoryContentsAtPath(std::string_view path, bool returnFullPaths)
{
    auto c = cPath(path);
    if (!c)
        return std::nullopt;
    DIR* directory = ::opendir(c->c_str());
    if (!directory)
        return std::nullopt;
    std::vector<std::string> names;
    while (true) {
        // Cleared before each read: a value left by an earlier call would make the normal end look
        // like an error.
        errno = 0;
        const struct dirent* entry = ::readdir(directory);
        if (!entry)
            break;
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        names.push_back(returnFullPaths ? *c + '/' + std::string(name) : std::string(name));
    }
    // readdir answers null at the end and on an error; only the error sets errno.
    bool failed = errno != 0;
    ::closedir(directory);
    // A listing broken off by an error is dropped whole, so a caller never takes part of a
    // directory for all of it. An empty directory gives an empty vector instead.
    if (failed)
        return std::nullopt;
    return names;
}

std::optional<std::string> currentDirectoryPath()
{
    // With a null buffer getcwd allocates one of the size it needs, which must be freed here.
    char* path = ::getcwd(nullptr, 0);
    if (!path)
        return std::nullopt;
    std::string answer(path);
    std::free(path);
    return answer;
}

bool changeCurrentDirectoryPath(std::string_view path)
{
    auto c = cPath(path);
    return c && ::chdir(c->c_str()) == 0;
}

std::string pathContentOfSymbolicLinkAtPath(std::string_view path)
{
    return pf::resolvingSymlinksInPath(path);
}

} // namespace ZGFileOperator
