#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pf/DistributedLock.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Format.h>
#include <pf/ProcessInfo.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

std::string newToken()
{
    static std::mt19937_64 generator{std::random_device{}()};
    return format("%s %d %016llx\n", ProcessInfo::current().hostName(),
        ProcessInfo::current().processIdentifier(), static_cast<unsigned long long>(generator()));
}

} // namespace

DistributedLock::DistributedLock(std::string path)
    : m_path(std::move(path))
{
    if (m_path.empty() || m_path.find('\0') != std::string::npos)
        raise(InvalidArgumentException, "\"%s\" cannot be the path of a lock",
            m_path.substr(0, m_path.find('\0')));
}

bool DistributedLock::tryLock()
{
    // The token is written beside the lock first and linked into place whole: linking never
    // replaces an existing lock, and other processes never see a lock without its token.
    std::string token = newToken();
    std::string temporary = m_path + ".XXXXXX";
    int file = mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0)
        raise(GenericException, "Cannot make the lock %s: %s", m_path, std::strerror(errno));
    bool written = write(file, token.data(), token.size()) == static_cast<ssize_t>(token.size());
    int writeError = errno;
    close(file);
    if (!written) {
        unlink(temporary.c_str());
        raise(GenericException, "Cannot make the lock %s: %s", m_path, std::strerror(writeError));
    }
    int linked = link(temporary.c_str(), m_path.c_str());
    int linkError = errno;
    // A link reported as failed may still have been made (over a network file system): the count
    // of the temporary file's links says.
    struct stat info;
    bool taken = linked == 0 || (stat(temporary.c_str(), &info) == 0 && info.st_nlink == 2);
    unlink(temporary.c_str());
    if (!taken && linkError != EEXIST)
        raise(GenericException, "Cannot make the lock %s: %s", m_path, std::strerror(linkError));
    if (taken)
        m_token = std::move(token);
    return taken;
}

bool DistributedLock::holdsToken() const
{
    auto attributes = FileManager::attributes(m_path, false);
    if (!attributes || attributes->type != FileType::Regular || attributes->size != m_token.size())
        return false;
    return FileManager::contentsOfFile(m_path) == m_token;
}

void DistributedLock::unlock()
{
    if (m_token.empty())
        raise(GenericException, "Cannot unlock %s: this lock does not hold it", m_path);
    bool held = holdsToken();
    m_token.clear();
    if (!held)
        raise(GenericException, "Cannot unlock %s: the lock was broken", m_path);
    if (unlink(m_path.c_str()) != 0)
        raise(GenericException, "Cannot remove the lock %s: %s", m_path, std::strerror(errno));
}

void DistributedLock::breakLock()
{
    m_token.clear();
    if (!FileManager::attributes(m_path, false))
        return;
    if (!FileManager::removeItem(m_path))
        raise(GenericException, "Cannot break the lock %s", m_path);
}

Ref<Date> DistributedLock::lockDate() const
{
    auto attributes = FileManager::attributes(m_path, false);
    if (!attributes)
        return nullptr;
    return attributes->modificationDate;
}

} // namespace pf
