#pragma once

#include <cstdlib>
#include <unistd.h>

inline bool runsAsSuperuser()
{
    return ::geteuid() == 0;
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
