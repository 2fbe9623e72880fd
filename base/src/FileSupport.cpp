/*
 * Wraps the POSIX calls for reading, writing and describing files so that interrupted and partial
 * transfers are handled in one place. A stat result becomes an attribute dictionary, and
 * applyAttributes puts the owner, group, mode and modification date from such a dictionary onto a
 * path. The two agree on keys and number formats, so attributes taken from one file can be applied
 * to another. Failures come back as false or an empty optional.
 */
#include "FileSupport.h"

#include <ZeltBase/ZGFileOperator.h>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <pf/Date.h>
#include <pf/Dictionary.h>
#include <pf/FileManager.h>
#include <pf/Number.h>
#include <pf/Path.h>
#include <pf/String.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace zg::files {

std::optional<std::string> cPath(std::string_view path)
{
    // A NUL inside the path would end the C string early and name a different file, so such a path
    // is rejected rather than shortened.
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    return std::string(path);
}

std::string parentDirectory(const std::string& path)
{
    std::string parent = pf::deletingLastPathComponent(path);
    return parent.empty() ? std::string(".") : parent;
}

FileDescriptor::~FileDescriptor()
{
    // The result is lost here, so code that wrote to the file should call close() itself to learn
    // of a late write error.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileDescriptor::close()
{
    // The member becomes -1 before the result is known, so the destructor cannot close the same
    // number again after another open has reused it. A second call closes -1, which fails and
    // answers false.
    return ::close(std::exchange(m_fd, -1)) == 0;
}

std::optional<std::size_t> readFully(int fd, char* buffer, std::size_t size)
{
    std::size_t count = 0;
    while (count < size) {
        // A read may deliver less than asked. With a size of 10 and a 6-byte file, the first pass
        // can bring 6 bytes, the next answers 0 for the end, and the result is 6.
        ssize_t read = ::read(fd, buffer + count, size - count);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        count += static_cast<std::size_t>(read);
    }
    return count;
}

bool writeFully(int fd, const char* data, std::size_t size)
{
    while (size) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as a failure too, since retrying without progress could loop
        // forever.
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

namespace {
std::string ownerName(uid_t uid)
{
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when there is no fixed limit, so 1024 is the starting size; ERANGE means
    // the record did not fit, and the buffer doubles until it does.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    struct passwd entry { };
    struct passwd* found = nullptr;
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (found && found->pw_name && *found->pw_name)
        return found->pw_name;
    // An account without an entry or with an empty name is shown by its number, such as "501".
    return std::to_string(uid);
}

pf::FileType fileType(mode_t mode)
{
    if (S_ISDIR(mode))
        return pf::FileType::Directory;
    if (S_ISREG(mode))
        return pf::FileType::Regular;
    if (S_ISLNK(mode))
        return pf::FileType::SymbolicLink;
    if (S_ISSOCK(mode))
        return pf::FileType::Socket;
    if (S_ISCHR(mode))
        return pf::FileType::CharacterSpecial;
    if (S_ISBLK(mode))
        return pf::FileType::BlockSpecial;
    // Kinds not tested above, such as FIFOs, end up here.
    return pf::FileType::Unknown;
}

// A whole number under the key, from a number or a string; nothing when the key is absent.
std::optional<long long> integerAttribute(const pf::Dictionary& attributes, std::string_view key)
{
    const pf::Object* value = attributes.objectForKey(key);
    // A number 501 and a string "501" both give 501; a value of another type counts as absent.
    if (auto* number = dynamic_cast<const pf::Number*>(value))
        return number->longLongValue();
    if (auto* string = dynamic_cast<const pf::String*>(value))
        return string->longLongValue();
    return std::nullopt;
}

std::optional<double> dateAttribute(const pf::Dictionary& attributes, std::string_view key)
{
    const pf::Object* value = attributes.objectForKey(key);
    if (auto* date = dynamic_cast<const pf::Date*>(value))
        return date->timeIntervalSince1970();
    if (auto* number = dynamic_cast<const pf::Number*>(value))
        return number->doubleValue();
    return std::nullopt;
}
} // namespace

pf::Ref<pf::Dictionary> attributesFromStatus(const struct stat& status)
{
    namespace Key = pf::FileAttributeKey;
    auto attributes = pf::MutableDictionary::withCapacity(10);
    attributes->setObject(
        pf::Number::withUnsignedInt(static_cast<std::uint64_t>(status.st_size)), std::string(Key::Size));
    attributes->setObject(pf::Date::withTimeIntervalSince1970(static_cast<double>(status.st_mtime)),
        std::string(Key::ModificationDate));
    // The account name keys hold numeric ids, which applyAttributes passes to chown. The readable
    // owner name goes under its own key below.
    attributes->setObject(pf::Number::withUnsignedInt(status.st_uid), std::string(Key::OwnerAccountName));
    attributes->setObject(
        pf::Number::withUnsignedInt(status.st_gid), std::string(Key::GroupOwnerAccountName));
    attributes->setObject(pf::Number::withUnsignedInt(status.st_nlink), std::string(Key::ReferenceCount));
    attributes->setObject(pf::Number::withUnsignedInt(status.st_ino), std::string(Key::SystemFileNumber));
    attributes->setObject(pf::Number::withUnsignedInt(status.st_dev), std::string(Key::SystemNumber));
    // The whole mode is stored, type bits included; applyAttributes masks them off again.
    attributes->setObject(pf::Number::withUnsignedInt(status.st_mode), std::string(Key::PosixPermissions));
    attributes->setObject(
        pf::String::make(std::string(pf::fileTypeName(fileType(status.st_mode)))), std::string(Key::Type));
    attributes->setObject(pf::String::make(ownerName(status.st_uid)), std::string(ZGFileOwnerName));
    return attributes;
}

bool applyAttributes(const pf::Dictionary& attributes, const std::string& path, Ownership ownership)
{
    namespace Key = pf::FileAttributeKey;
    bool succeeded = true;
    auto owner = integerAttribute(attributes, Key::OwnerAccountName);
    auto group = integerAttribute(attributes, Key::GroupOwnerAccountName);
    if (owner || group) {
        // -1 leaves the owner or the group as it is.
        auto uid = owner ? static_cast<uid_t>(*owner) : static_cast<uid_t>(-1);
        auto gid = group ? static_cast<gid_t>(*group) : static_cast<gid_t>(-1);
        // The owner is changed before the mode because chown may clear the set-user-ID and
        // set-group-ID bits, which the chmod below then restores. A failure does not stop the
        // remaining steps; it only turns the final answer to false.
        if (::chown(path.c_str(), uid, gid) != 0 && ownership == Ownership::Required)
            succeeded = false;
    }
    if (auto mode = integerAttribute(attributes, Key::PosixPermissions)) {
        // The mask keeps the permission, set-ID and sticky bits: 0100644 from a regular file
        // becomes 0644.
        if (::chmod(path.c_str(), static_cast<mode_t>(*mode & 07777)) != 0)
            succeeded = false;
    }
    if (auto seconds = dateAttribute(attributes, Key::ModificationDate)) {
        // Whole seconds, the fraction cut off; a date no file system can hold fails.
        constexpr double Limit = 1e15;
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused along with values too large to convert to time_t.
        if (!(std::abs(*seconds) < Limit)) {
            succeeded = false;
        } else {
            const auto whole = static_cast<time_t>(*seconds);
            // The first element is the access time and the second the modification time; both
            // receive the same value.
            const struct timespec times[2] = {{whole, 0}, {whole, 0}};
            if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
                succeeded = false;
        }
    }
    return succeeded;
}

} // namespace zg::files
