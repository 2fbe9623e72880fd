#include "FileSupport.h"

#include <ZeltBase/ZGFileOperator.h>
#include <dirent.h>
#include <fcntl.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Path.h>
#include <pf/PropertyList.h>
#include <unistd.h>

using namespace zg::files;

namespace ZGFileOperator {

bool createDirectoryAtPath(std::string_view path, const pf::Dictionary* attributes)
{
    auto c = cPath(path);
    if (!c || ::mkdir(c->c_str(), 0777) != 0)
        return false;
    changeFileAttributes(attributes, *c);
    return true;
}

bool createFileAtPath(std::string_view path)
{
    auto c = cPath(path);
    if (!c)
        return false;
    FileDescriptor file(::open(c->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    return file.isOpen() && file.close();
}

bool createFileAtPath(std::string_view path, const pf::Data& contents, const pf::Dictionary* attributes)
{
    auto c = cPath(path);
    if (!c || !pf::writeTextFile(*c, contents.view(), true))
        return false;
    changeFileAttributes(attributes, *c);
    return true;
}

bool linkPath(std::string_view destination, std::string_view linkPath)
{
    auto target = cPath(destination);
    auto link = cPath(linkPath);
    return target && link && ::symlink(target->c_str(), link->c_str()) == 0;
}

namespace {
bool removeTree(const std::string& path)
{
    if (::unlink(path.c_str()) == 0)
        return true;
    // Only a real directory is emptied: a link is never followed out of the tree.
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // The names are read first, so that deep trees do not keep a directory open per level.
    auto names = directoryContentsAtPath(path);
    if (!names)
        return false;
    bool removedAll = true;
    for (const auto& name : *names) {
        if (!removeTree(path + '/' + name))
            removedAll = false;
    }
    return ::rmdir(path.c_str()) == 0 && removedAll;
}
} // namespace

bool removeFileAtPath(std::string_view path)
{
    auto c = cPath(path);
    return c && removeTree(pf::deletingTrailingSeparators(*c));
}

} // namespace ZGFileOperator
