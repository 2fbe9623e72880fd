#include "SystemUsers.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace pf::detail {

namespace {

// The reentrant look-ups want a scratch buffer for the strings of the entry; grow it until it fits.
// The lookup copies what it needs out of the entry before the buffer goes.
template <class Entry, class Lookup> void lookUp(Lookup lookup, long sizeHint)
{
    std::vector<char> scratch(sizeHint > 0 ? static_cast<std::size_t>(sizeHint) : 1024);
    for (;;) {
        Entry entry{};
        Entry* found = nullptr;
        if (lookup(&entry, scratch.data(), scratch.size(), &found) != ERANGE || scratch.size() >= (1u << 20))
            return;
        scratch.resize(scratch.size() * 2);
    }
}

} // namespace

std::optional<PasswordEntry> passwordEntry(uid_t uid)
{
    std::optional<PasswordEntry> answer;
    auto lookup = [&](passwd* entry, char* scratch, std::size_t size, passwd** found) {
        int error = getpwuid_r(uid, entry, scratch, size, found);
        // Copy out while the scratch buffer still holds the strings.
        if (!error && *found)
            answer = PasswordEntry{entry->pw_name ? entry->pw_name : "",
                entry->pw_gecos ? entry->pw_gecos : "", entry->pw_dir ? entry->pw_dir : ""};
        return error;
    };
    lookUp<passwd>(lookup, sysconf(_SC_GETPW_R_SIZE_MAX));
    return answer;
}

std::optional<std::string> groupName(gid_t gid)
{
    std::optional<std::string> answer;
    auto lookup = [&](group* entry, char* scratch, std::size_t size, group** found) {
        int error = getgrgid_r(gid, entry, scratch, size, found);
        if (!error && *found && entry->gr_name)
            answer = std::string(entry->gr_name);
        return error;
    };
    lookUp<group>(lookup, sysconf(_SC_GETGR_R_SIZE_MAX));
    return answer;
}

} // namespace pf::detail
