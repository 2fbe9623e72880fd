/*
 * Keeps four paths to one file, so that it can be found again after it or its surroundings have
 * moved: absolute and relative to a base directory, each as given and with the links of its
 * directories resolved. referenceWithPath computes them from an existing file, the dictionary
 * methods store and reload them, and resolveReferenceRelativeToDirectory tries them in turn. A
 * path that is unset differs from an empty one: an empty relative path means the base directory
 * itself.
 */
#include <ZeltBase/PathUtilities.h>
#include <ZeltBase/ZGFileOperator.h>
#include <ZeltBase/ZGFileReference.h>
#include <array>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Path.h>
#include <pf/String.h>

namespace {
constexpr std::string_view AbsolutePathKey = "absolutePath";
constexpr std::string_view RelativePathKey = "relativePath";
constexpr std::string_view NoSymlinkAbsolutePathKey = "noSymAbsPath";
constexpr std::string_view NoSymlinkRelativePathKey = "noSymRelPath";

std::optional<std::string> stringForKey(const pf::Dictionary& dictionary, std::string_view key)
{
    // A value of another type is treated like a missing key.
    if (auto* string = dictionary.objectForKeyAs<pf::String>(key))
        return string->str();
    return std::nullopt;
}

void setPath(pf::MutableDictionary& dictionary, const std::optional<std::string>& path, std::string_view key)
{
    // Unset and empty paths both leave no key, so the dictionary alone cannot tell them apart.
    if (path && !path->empty())
        dictionary.setObject(pf::String::make(*path), std::string(key));
}
} // namespace

pf::Ref<ZGFileReference> ZGFileReference::referenceWithPath(std::string_view path, std::string_view directory)
{
    // Only an absolute path to an item that exists now gets a reference; otherwise the answer is
    // null.
    if (!pf::isAbsolutePath(path) || !ZGFileOperator::fileExistsAtPath(path))
        return nullptr;
    auto reference = pf::make<ZGFileReference>();
    reference->m_normalAbsolutePath = pf::standardizingPath(path);
    reference->m_noSymlinkAbsolutePath = makeNoSymlinkFromPath(*reference->m_normalAbsolutePath);
    // Without an absolute directory both relative paths stay unset, and the reference can be
    // resolved by its absolute paths only.
    if (pf::isAbsolutePath(directory)) {
        std::string normalDirectory = pf::standardizingPath(directory);
        // The base is resolved the same way as the file, so that the relative path is taken
        // between two paths of the same kind.
        std::string noSymlinkDirectory = makeNoSymlinkFromPath(normalDirectory);
        reference->m_normalRelativePath
            = stringOfPathRelativeToBase(*reference->m_normalAbsolutePath, normalDirectory);
        reference->m_noSymlinkRelativePath
            = stringOfPathRelativeToBase(*reference->m_noSymlinkAbsolutePath, noSymlinkDirectory);
    }
    return reference;
}

PF_DEFINE_CLASS(ZGFileReference, ZGObject);

void ZGFileReference::initWithDictionary(const pf::Dictionary& dictionary)
{
    ZGObject::initWithDictionary(dictionary);
    m_normalAbsolutePath = stringForKey(dictionary, AbsolutePathKey);
    m_normalRelativePath = stringForKey(dictionary, RelativePathKey);
    m_noSymlinkAbsolutePath = stringForKey(dictionary, NoSymlinkAbsolutePathKey);
    m_noSymlinkRelativePath = stringForKey(dictionary, NoSymlinkRelativePathKey);
}

pf::Ref<pf::MutableDictionary> ZGFileReference::archiveDictionary() const
{
    // Its own dictionary: a reference is stored apart from its owner's keys.
    auto dictionary = pf::MutableDictionary::withCapacity(4);
    setPath(*dictionary, m_normalAbsolutePath, AbsolutePathKey);
    setPath(*dictionary, m_normalRelativePath, RelativePathKey);
    setPath(*dictionary, m_noSymlinkAbsolutePath, NoSymlinkAbsolutePathKey);
    setPath(*dictionary, m_noSymlinkRelativePath, NoSymlinkRelativePathKey);
    return dictionary;
}

bool ZGFileReference::matchReferenceWithDictionary(const pf::Dictionary& dictionary) const
{
    auto matches = [&](const std::optional<std::string>& path, std::string_view key) {
        // An unset path fails the whole match, so a reference without relative paths matches no
        // dictionary. An empty path matches a missing key, since setPath writes none for it.
        if (!path)
            return false;
        const pf::Object* value = dictionary.objectForKey(key);
        if (!value)
            return path->empty();
        auto* string = dynamic_cast<const pf::String*>(value);
        return string && string->str() == *path;
    };
    return matches(m_normalAbsolutePath, AbsolutePathKey) && matches(m_normalRelativePath, RelativePathKey)
        && matches(m_noSymlinkAbsolutePath, NoSymlinkAbsolutePathKey)
        && matches(m_noSymlinkRelativePath, NoSymlinkRelativePathKey);
}

std::optional<std::string> ZGFileReference::resolveReferenceRelativeToDirectory(
    std::string_view directory) const
{
    if (pf::isAbsolutePath(directory)) {
        // Relative paths come first, so a file that moved together with its directory is found in
        // the new place even while a copy remains in the old one. With directory /new and relative
        // path src/a.c the candidate is /new/src/a.c.
        for (const auto* relative : {&m_normalRelativePath, &m_noSymlinkRelativePath}) {
            // Without a relative path there is nothing to find from the directory; an empty one names
            // the directory itself (a reference to the base directory).
            if (!*relative)
                continue;
            std::string candidate = pf::standardizingPath(pf::appendingPathComponent(directory, **relative));
            if (ZGFileOperator::fileExistsAtPath(candidate))
                return candidate;
        }
    }
    for (const auto* absolute : {&m_normalAbsolutePath, &m_noSymlinkAbsolutePath}) {
        // Only existence is tested: another file that now has the stored path is accepted.
        if (*absolute && ZGFileOperator::fileExistsAtPath(**absolute))
            return **absolute;
    }
    return std::nullopt;
}

std::string ZGFileReference::makeNoSymlinkFromPath(std::string_view path)
{
    // The last component is left unresolved, so a reference to a link goes on naming the link. If
    // /a leads to /b, then /a/f becomes /b/f even when f is itself a link.
    std::string directory = pf::deletingLastPathComponent(path);
    if (directory != "/")
        directory = pf::resolvingSymlinksInPath(directory);
    return pf::appendingPathComponent(directory, pf::lastPathComponent(path));
}
