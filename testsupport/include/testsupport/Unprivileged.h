#pragma once

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline bool runsAsSuperuser()
{
    return ::geteuid() == 0;
}

// For stand-ins of the file system's calls that make the superuser obey a user's rights: whether
// the folder that holds `path` lacks its owner's write bit, so that a user could neither add nor
// remove `path` there. Sets errno as the refusal would.
inline bool folderRefusesItsOwner(const char* path)
{
    std::string folder(path);
    std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    struct stat status { };
    if (::stat(folder.c_str(), &status) != 0 || (status.st_mode & S_IWUSR))
        return false;
    errno = EACCES;
    return true;
}

// The superuser may write anything; for the scope, a superuser's tests run as the user "nobody",
// so that permissions are what they are for users. Answers whether the scope runs unprivileged.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser()
    {
        constexpr unsigned Nobody = 65534;
        if (!runsAsSuperuser())
            return;
        m_group = ::setresgid(Nobody, Nobody, 0) == 0;
        m_user = m_group && ::setresuid(Nobody, Nobody, 0) == 0;
    }
    ~AsUnprivilegedUser()
    {
        if ((m_user && ::setresuid(0, 0, 0) != 0) || (m_group && ::setresgid(0, 0, 0) != 0))
            std::abort();
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

    explicit operator bool() const { return !runsAsSuperuser(); }

private:
    bool m_group{false};
    bool m_user{false};
};
