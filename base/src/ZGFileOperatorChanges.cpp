/*
 * Creates, links and removes files and directories by path. Each function first has cPath turn its
 * path into a string the system calls can take, and answers false when that gives none; attributes
 * are applied only once the item exists.
 */
#include "FileSupport.h"

#include <ZeltBase/ZGFileOperator.h>
#include <fcntl.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/FileTree.h>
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
    // The answer speaks for the directory alone: attributes that could not be set leave it true.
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
    // The target need not exist, and a relative one is read from the link's own directory.
    return target && link && ::symlink(target->c_str(), link->c_str()) == 0;
}

bool removeFileAtPath(std::string_view path)
{
    auto c = cPath(path);
    if (!c)
        return false;
    // With a trailing slash, unlink would look through a link to a directory instead of removing
    // the link.
    std::string trimmed = pf::deletingTrailingSeparators(*c);
    if (::unlink(trimmed.c_str()) == 0)
        return true;
    // A tree is walked by handles: a link met, or put in a folder's place while the walk runs, is
    // removed and never followed.
    return pf::FileTree::remove(trimmed);
}

} // namespace ZGFileOperator
