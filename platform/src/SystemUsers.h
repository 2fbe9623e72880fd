#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace pf::detail {

struct PasswordEntry {
    std::string name;
    std::string comment;
    std::string home;
};

// The password database's entry for the user id, if it has one.
std::optional<PasswordEntry> passwordEntry(uid_t);
// The group database's name for the group id, if it has one.
std::optional<std::string> groupName(gid_t);

} // namespace pf::detail
