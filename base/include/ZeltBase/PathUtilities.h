#pragma once

#include <string>
#include <string_view>

// The path relative to the base, by components: "/a/b/c" from "/a/b" is "c", "/a/x/y" from "/a/b"
// is "../x/y", and a path equal to its base is "".
std::string stringOfPathRelativeToBase(std::string_view path, std::string_view base);

// Whether both paths exist and name one file (links followed): the same file system and file number.
bool isPathToSameFileAsPath(std::string_view path, std::string_view otherPath);
