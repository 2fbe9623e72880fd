/*
 * Builds relative paths from two path strings and tells whether two paths lead to the same file.
 * The first works on path components as text, without asking the file system; the second compares
 * file attributes.
 */
#include <ZeltBase/PathUtilities.h>
#include <ZeltBase/ZGFileOperator.h>
#include <pf/Dictionary.h>
#include <pf/FileManager.h>
#include <pf/Number.h>
#include <pf/Path.h>

std::string stringOfPathRelativeToBase(std::string_view path, std::string_view base)
{
    std::vector<std::string> components = pf::pathComponents(path);
    std::vector<std::string> baseComponents = pf::pathComponents(base);
    std::size_t common = 0;
    while (common < components.size() && common < baseComponents.size()
        && components[common] == baseComponents[common])
        ++common;
    std::string relative;
    // Each base component beyond the shared start takes one step up. From base /a/d/e to path
    // /a/b/c this gives "../../" and then "b/c"; equal paths give an empty string.
    for (std::size_t i = common; i < baseComponents.size(); ++i)
        relative += "../";
    for (std::size_t i = common; i < components.size(); ++i) {
        // A separator is added only where none stands yet, as after "../" or a root component.
        if (!relative.empty() && !relative.ends_with('/'))
            relative += '/';
        relative += components[i];
    }
    return relative;
}

bool isPathToSameFileAsPath(std::string_view path, std::string_view otherPath)
{
    namespace Key = pf::FileAttributeKey;
    auto attributes = ZGFileOperator::fileAttributesAtPath(path, true);
    auto otherAttributes = ZGFileOperator::fileAttributesAtPath(otherPath, true);
    // A path whose attributes cannot be read matches nothing, not even itself.
    if (!attributes || !otherAttributes)
        return false;
    auto same = [&](std::string_view key) {
        auto* number = attributes->objectForKeyAs<pf::Number>(key);
        auto* otherNumber = otherAttributes->objectForKeyAs<pf::Number>(key);
        return number && otherNumber && number->compare(*otherNumber) == 0;
    };
    // Inode numbers are unique only within one file system, so the device must match too.
    return same(Key::SystemNumber) && same(Key::SystemFileNumber);
}
