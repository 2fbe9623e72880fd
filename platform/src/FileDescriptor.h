#pragma once

#include <cstddef>
#include <optional>
#include <pf/FileTree.h>
#include <string>
#include <string_view>

namespace pf::detail {

// Closes a descriptor when it goes out of scope.
using Descriptor = FileHandle;

// Opens a regular file, or a link to one, for reading; -1 with errno set for anything else. Nothing is
// opened that could wait (a named pipe, a device), and the kind is checked again on the open file, so
// one put in the file's place meanwhile cannot hold the caller either.
int openRegularFile(const std::string& path);

// Writes every byte, retrying interrupted and partial writes.
bool writeAll(int fd, std::string_view bytes);
// Reads to the end, room made for the expected size first; nothing when a read fails.
std::optional<std::string> readAll(int fd, std::size_t expectedSize = 0);

} // namespace pf::detail
