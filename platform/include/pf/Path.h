#pragma once

#include <string>
#include <string_view>
#include <vector>

// Path operations on strings: '/' separates components; "~" and "~user" name home directories.
namespace pf {

// "/tmp/scratch.tiff" gives "scratch.tiff"; "/tmp/" gives "tmp"; "/" gives "/".
std::string lastPathComponent(std::string_view path);
// The text after the last dot of the last component; none for a name that only starts with a dot
// (".deleteFiles"), so hidden names keep their whole name as their base.
std::string pathExtension(std::string_view path);
// An absolute path's first component is "/"; empty components and a trailing slash are dropped.
std::vector<std::string> pathComponents(std::string_view path);
std::string pathWithComponents(const std::vector<std::string>& components);
bool isAbsolutePath(std::string_view path);

std::string appendingPathComponent(std::string_view path, std::string_view component);
std::string appendingPathExtension(std::string_view path, std::string_view extension);
// "/tmp/a" gives "/tmp"; "/tmp" gives "/"; "a" gives "".
std::string deletingLastPathComponent(std::string_view path);
std::string deletingPathExtension(std::string_view path);
// "link/" and "link/." name what the link points to; "link" names the link itself. Drops trailing
// "/" and "/." while something else remains ("/" stays "/").
std::string deletingTrailingSeparators(std::string_view path);

// "~" and "~/x" use the home directory ($HOME, else the password database); "~user/x" that user's.
// A user that does not exist leaves the path unchanged.
std::string expandingTildeInPath(std::string_view path);
// A path inside the home directory becomes "~" followed by the rest.
std::string abbreviatingWithTildeInPath(std::string_view path);
// Expands the tilde, drops empty and "." components and a trailing slash, and in absolute paths
// removes ".." with the component before it (the root's parent is the root).
std::string standardizingPath(std::string_view path);
// The standardized path with every symbolic link resolved; the standardized path when it does not
// exist.
std::string resolvingSymlinksInPath(std::string_view path);

} // namespace pf
