/*
 * Takes file paths apart and joins them as plain text, with slashes as separators. Most functions
 * first strip trailing slashes, keeping a lone "/" as the root, so "/a/b/" and "/a/b" give the
 * same result. The file system is consulted just by resolvingSymlinksInPath, and the environment
 * and user database by the tilde functions. When a home directory or a real path cannot be found,
 * these fall back to the text they had.
 */
#include <climits>
#include <cstdlib>
#include <memory>
#include <pf/Path.h>
#include <pwd.h>
#include <unistd.h>

namespace pf {

namespace {
// The size test keeps the root: "///" becomes "/", and an empty path stays empty.
std::string_view withoutTrailingSlashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// The home directory of the user, or of the current user for an empty name; empty when unknown.
std::string homeDirectoryOf(std::string_view user)
{
    // HOME takes precedence over the user database, but an empty value counts as unset.
    if (user.empty()) {
        if (const char* home = std::getenv("HOME"); home && *home)
            return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to suggest, hence the fixed size. The strings in entry
    // point into this buffer, so the result is copied out before it goes.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    struct passwd entry { };
    struct passwd* found = nullptr;
    if (user.empty())
        ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    else
        ::getpwnam_r(std::string(user).c_str(), &entry, buffer.data(), buffer.size(), &found);
    return found && found->pw_dir ? found->pw_dir : std::string();
}

// Where the extension's dot is in the last component, or npos.
std::size_t extensionDot(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    auto slash = path.rfind('/');
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    auto dot = path.rfind('.');
    // The dot must lie inside the last name and be neither its first nor its last character:
    // "a.tar.gz" gives index 5, while ".profile", "name." and "/a.d/b" have no extension.
    if (dot == std::string_view::npos || dot <= nameStart || dot + 1 == path.size())
        return std::string_view::npos;
    return dot;
}
} // namespace

std::string lastPathComponent(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    if (path == "/")
        return "/";
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string pathExtension(std::string_view path)
{
    // Trimmed here too, so that the text after the dot carries no trailing slash.
    path = withoutTrailingSlashes(path);
    auto dot = extensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

// The root is a component of its own and repeated slashes yield no empty ones: "/usr//lib/" gives
// "/", "usr" and "lib".
std::vector<std::string> pathComponents(std::string_view path)
{
    std::vector<std::string> components;
    if (path.starts_with('/'))
        components.emplace_back("/");
    std::size_t i = 0;
    while (i < path.size()) {
        auto slash = path.find('/', i);
        if (slash == std::string_view::npos)
            slash = path.size();
        if (slash > i)
            components.emplace_back(path.substr(i, slash - i));
        i = slash + 1;
    }
    return components;
}

// Reverses pathComponents: a leading "/" survives because it is appended to an empty path.
std::string pathWithComponents(const std::vector<std::string>& components)
{
    std::string path;
    for (auto& component : components)
        path = appendingPathComponent(path, component);
    return path;
}

// A leading tilde counts as absolute, without checking that it can be expanded.
bool isAbsolutePath(std::string_view path)
{
    return path.starts_with('/') || path.starts_with('~');
}

std::string appendingPathComponent(std::string_view path, std::string_view component)
{
    path = withoutTrailingSlashes(path);
    // Leading slashes of the component go, so "/a" and "/b" join to "/a/b". With an empty path
    // they stay, which keeps an absolute component absolute.
    while (component.starts_with('/') && !path.empty())
        component.remove_prefix(1);
    std::string joined(path);
    // The root already ends in a slash, and an empty component should add none.
    if (!joined.empty() && joined != "/" && !component.empty())
        joined += '/';
    joined += component;
    return std::string(withoutTrailingSlashes(joined));
}

std::string appendingPathExtension(std::string_view path, std::string_view extension)
{
    std::string joined(withoutTrailingSlashes(path));
    if (!extension.empty())
        joined.append(".").append(extension);
    return joined;
}

// A single relative name leaves an empty string, and "/a" as well as "/" leave "/".
std::string deletingLastPathComponent(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    // Trims again for doubled slashes: "/a//b" is cut to "/a/" and then to "/a".
    return std::string(withoutTrailingSlashes(path.substr(0, slash)));
}

std::string deletingPathExtension(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    auto dot = extensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string expandingTildeInPath(std::string_view path)
{
    if (!path.starts_with('~'))
        return std::string(path);
    auto slash = path.find('/');
    // The user name lies between the tilde and the first slash; it is empty for "~/docs", which
    // means the current user.
    std::string_view user
        = path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
    std::string home = homeDirectoryOf(user);
    if (home.empty())
        return std::string(path);
    if (slash == std::string_view::npos)
        return home;
    return appendingPathComponent(home, path.substr(slash + 1));
}

std::string abbreviatingWithTildeInPath(std::string_view path)
{
    std::string home(withoutTrailingSlashes(homeDirectoryOf({})));
    // A root or unknown home is not abbreviated; with "/" as home the root itself would turn into
    // "~".
    if (home.empty() || home == "/")
        return std::string(path);
    if (path == home)
        return "~";
    // The slash check demands a whole component: with the home "/home/u", "/home/u/x" becomes
    // "~/x" but "/home/u2/x" stays.
    if (path.starts_with(home) && path.size() > home.size() && path[home.size()] == '/')
        return std::string(1, '~').append(path.substr(home.size()));
    return std::string(path);
}

// Works on the text alone, without looking at links or whether anything exists: "/a/./b/../c"
// becomes "/a/c".
std::string standardizingPath(std::string_view path)
{
    std::string expanded = expandingTildeInPath(path);
    bool absolute = expanded.starts_with('/');
    std::vector<std::string> kept;
    for (auto& component : pathComponents(expanded)) {
        if (component == "/" || component == ".")
            continue;
        // Above the root there is nothing to pop, so "/../a" gives "/a". In a relative path ".."
        // is kept, and "a/../b" stays as it is.
        if (component == ".." && absolute) {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(component);
    }
    std::string result = absolute ? "/" : "";
    for (auto& component : kept)
        result = appendingPathComponent(result, component);
    return result;
}

std::string resolvingSymlinksInPath(std::string_view path)
{
    std::string standardized = standardizingPath(path);
    // With a null buffer realpath allocates the result by malloc, so it is released with free. It
    // fails when a component does not exist, and then the standardized path is returned.
    std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(standardized.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : standardized;
}

// Also removes trailing "/." parts, repeating until neither ending is left: "a/./" becomes "a/."
// and then "a".
std::string deletingTrailingSeparators(std::string_view text)
{
    std::string path(text);
    while (path.size() > 1) {
        if (path.back() == '/')
            path.pop_back();
        else if (path.ends_with("/.") && path.size() > 2)
            path.resize(path.size() - 2);
        else
            break;
    }
    return path;
}

} // namespace pf
