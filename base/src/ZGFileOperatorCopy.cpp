#include "FileSupport.h"

#include <ZeltBase/ZGFileOperator.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pf/Bundle.h>
#include <pf/Dictionary.h>
#include <pf/Log.h>
#include <pf/Path.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace zg::files;

namespace ZGFileOperator {

namespace {
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool copyFlatFile(const std::string& source, const std::string& destination)
{
    // Only a regular file's data are read: a named pipe or a device would keep the copy waiting.
    // Opened without waiting and checked again, in case one took the file's place since the caller
    // looked (reads of a regular file never wait, whatever the flag).
    FileDescriptor input(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!input.isOpen())
        return false;
    struct stat status { };
    if (::fstat(input.get(), &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode)) {
        errno = ENOTSUP;
        return false;
    }
    // Opening the destination truncates it: never when it is the source itself.
    struct stat existing { };
    if (::stat(destination.c_str(), &existing) == 0 && sameFile(status, existing))
        return false;
    FileDescriptor output(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!output.isOpen())
        return false;
    constexpr std::size_t BlockSize = 2048;
    char block[BlockSize];
    while (true) {
        auto count = readFully(input.get(), block, BlockSize);
        if (!count || !writeFully(output.get(), block, *count))
            return false;
        if (*count < BlockSize)
            break;
    }
    if (!output.close())
        return false;
    // The data are copied; attributes the destination cannot take do not undo that.
    applyAttributes(*attributesFromStatus(status), destination, Ownership::BestEffort);
    return true;
}

// A named pipe holds no data: it is made anew, as a directory copy makes it, and never opened.
bool copyNamedPipe(const struct stat& status, const std::string& destination)
{
    if (::mkfifo(destination.c_str(), status.st_mode & 07777) != 0)
        return false;
    applyAttributes(*attributesFromStatus(status), destination, Ownership::BestEffort);
    return true;
}

// The path with the links of its directories resolved, for a path that may not exist yet.
std::string resolvedPath(const std::string& path)
{
    std::string absolute = path;
    if (!pf::isAbsolutePath(path)) {
        if (auto current = currentDirectoryPath())
            absolute = pf::appendingPathComponent(*current, path);
    }
    return pf::appendingPathComponent(pf::resolvingSymlinksInPath(pf::deletingLastPathComponent(absolute)),
        pf::lastPathComponent(absolute));
}

bool isSameOrInside(const std::string& path, const std::string& directory)
{
    std::string inner = resolvedPath(path);
    std::string outer = pf::resolvingSymlinksInPath(directory);
    return inner == outer || inner.starts_with(outer == "/" ? outer : outer + '/');
}

// The tar program; an application's string table may name another one.
std::string tarProgram()
{
    return pf::Bundle::main().localizedStringForKey("/usr/bin/gnutar", "/usr/bin/tar");
}

class SpawnActions {
public:
    SpawnActions() { ::posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// Starts the program in the directory with one end of the pipe as its standard input or output;
// answers the process id, or nothing (and logs why) when it cannot be started.
std::optional<pid_t> startTar(const std::string& program, const char* const* arguments,
    const std::string& directory, int pipeEnd, int standardStream)
{
    SpawnActions actions;
    ::posix_spawn_file_actions_adddup2(actions.get(), pipeEnd, standardStream);
    ::posix_spawn_file_actions_addchdir_np(actions.get(), directory.c_str());
    pid_t pid = 0;
    int error = ::posix_spawn(
        &pid, program.c_str(), actions.get(), nullptr, const_cast<char* const*>(arguments), environ);
    if (error) {
        pf::log("Could not run %s in %s: %s", program, directory, std::strerror(error));
        return std::nullopt;
    }
    return pid;
}

// Waits for that child only; other children that end meanwhile are left to their owners.
bool endedWell(pid_t pid)
{
    int status = 0;
    pid_t ended;
    do {
        ended = ::waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    return ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool copyDirectory(const std::string& source, const std::string& destination)
{
    struct stat status { };
    if (::stat(destination.c_str(), &status) != 0 && ::mkdir(destination.c_str(), 0777) != 0) {
        pf::log("Could not make directory: %s", destination);
        return false;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        pf::log("Error creating pipe");
        return false;
    }
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    std::string program = tarProgram();
    static const char* const archive[] = {"gnutar1", "cf", "-", ".", nullptr};
    static const char* const extract[] = {"gnutar2", "xpf", "-", nullptr};
    auto archiver = startTar(program, archive, source, writeEnd.get(), STDOUT_FILENO);
    auto extractor
        = archiver ? startTar(program, extract, destination, readEnd.get(), STDIN_FILENO) : std::nullopt;
    // Closed here, so that the extractor sees the end of the archive, and an archiver left without
    // an extractor stops on the broken pipe.
    readEnd.close();
    writeEnd.close();
    bool archived = archiver && endedWell(*archiver);
    bool extracted = extractor && endedWell(*extractor);
    return archived && extracted;
}
} // namespace

bool copyPath(std::string_view source, std::string_view destination)
{
    auto from = cPath(source);
    auto to = cPath(destination);
    struct stat status { };
    if (!from || !to || ::stat(from->c_str(), &status) != 0)
        return false;
    if (S_ISREG(status.st_mode))
        return copyFlatFile(*from, *to);
    if (S_ISFIFO(status.st_mode))
        return copyNamedPipe(status, *to);
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTSUP;
        return false;
    }
    // A tree copied into itself would grow as it is read.
    if (isSameOrInside(*to, *from))
        return false;
    return copyDirectory(*from, *to);
}

bool movePath(std::string_view source, std::string_view destination)
{
    auto from = cPath(source);
    auto to = cPath(destination);
    if (!from || !to)
        return false;
    if (::rename(from->c_str(), to->c_str()) == 0)
        return true;
    // Only another file system calls for a copy; any other refusal is the answer.
    if (errno != EXDEV || !copyPath(*from, *to))
        return false;
    return removeFileAtPath(*from);
}

} // namespace ZGFileOperator
