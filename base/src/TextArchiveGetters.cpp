/*
 * Reads typed values out of an archive dictionary, answering the caller's default when a key holds
 * nothing usable. Numbers go through a shared leaf lookup, while booleans and enums are stored as
 * strings. Points, sizes and rectangles are sub-dictionaries whose components are read by the
 * float getter. Only the enum getter without a default raises an error.
 */
#include "ArchiveLeaves.h"

#include <ZeltBase/TextArchive.h>
#include <pf/Bundle.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/String.h>

using namespace zg::archive;

const pf::Dictionary& nilDictionary()
{
    // Leaked on purpose: objects compare against it by identity for the life of the process.
    static const pf::Dictionary& empty = *pf::Dictionary::make().leakRef();
    // Every caller shares this one object, so it must stay empty: a value added to it would show
    // up wherever an entry is absent.
    return empty;
}

pf::Object* objectForKey(const pf::Dictionary& dictionary, std::string_view key, pf::Object* dflt)
{
    pf::Object* value = dictionary.objectForKey(key);
    return value ? value : dflt;
}

int intForKey(const pf::Dictionary& dictionary, std::string_view key, int dflt)
{
    const pf::Object* leaf = numberLeaf(dictionary, key);
    return leaf ? intValue(*leaf) : dflt;
}

float floatForKey(const pf::Dictionary& dictionary, std::string_view key, float dflt)
{
    const pf::Object* leaf = numberLeaf(dictionary, key);
    // The value is read as a double and then narrowed, so floats and doubles share one conversion
    // path.
    return leaf ? narrowToFloat(doubleValue(*leaf)) : dflt;
}

double doubleForKey(const pf::Dictionary& dictionary, std::string_view key, double dflt)
{
    const pf::Object* leaf = numberLeaf(dictionary, key);
    return leaf ? doubleValue(*leaf) : dflt;
}

bool boolForKey(const pf::Dictionary& dictionary, std::string_view key, bool dflt)
{
    const pf::Object* leaf = dictionary.objectForKey(key);
    auto* string = dynamic_cast<const pf::String*>(leaf);
    // The default applies only when no string is stored. Any string other than the four spellings
    // below reads as false, even if the default is true, so "Yes" and "1" are both false.
    if (!string)
        return dflt;
    std::string_view text = string->view();
    return text == "YES" || text == "yes" || text == "Y" || text == "y";
}

namespace {
// The index of the stored name; -1 when the name is not in the list, -2 when no name is stored.
int indexOfName(const pf::Dictionary& dictionary, std::string_view key,
    std::span<const std::string_view> names, const pf::String*& stored)
{
    // The string is handed back as well, so that the caller can quote it in an error. A value that
    // is not a string counts as not stored.
    stored = dynamic_cast<const pf::String*>(dictionary.objectForKey(key));
    if (!stored)
        return -2;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == stored->view())
            return static_cast<int>(i);
    }
    return -1;
}
} // namespace

int enumForKey(
    const pf::Dictionary& dictionary, std::string_view key, std::span<const std::string_view> names)
{
    const pf::String* stored = nullptr;
    int index = indexOfName(dictionary, key, names, stored);
    // With the names "left" and "right", a stored "right" gives 1, an absent key gives 0, the same
    // as "left", and a stored "up" raises.
    if (index == -2)
        return 0;
    if (index == -1) {
        std::string format
            = pf::Bundle::main().localizedStringForKey("StringArray does not contain enum named:%s", "");
        // The stored name is never null here, because -1 is answered only after a string was
        // found.
        pf::raise(pf::InvalidArgumentException, format, stored->str());
    }
    return index;
}

int enumForKey(
    const pf::Dictionary& dictionary, std::string_view key, std::span<const std::string_view> names, int dflt)
{
    const pf::String* stored = nullptr;
    int index = indexOfName(dictionary, key, names, stored);
    // Both negative answers mean the default, so an unknown name passes silently here instead of
    // raising.
    return index < 0 ? dflt : index;
}

pf::Point pointForKey(const pf::Dictionary& dictionary, std::string_view key, pf::Point dflt)
{
    const pf::Dictionary* point = subDictionary(dictionary, key);
    if (!point)
        return dflt;
    // Each component falls back on its own: a stored x = 3 without y, and a default of (5, 7),
    // gives (3, 7).
    return {floatForKey(*point, "x", dflt.x), floatForKey(*point, "y", dflt.y)};
}

pf::Size sizeForKey(const pf::Dictionary& dictionary, std::string_view key, pf::Size dflt)
{
    const pf::Dictionary* size = subDictionary(dictionary, key);
    if (!size)
        return dflt;
    return {floatForKey(*size, "w", dflt.width), floatForKey(*size, "h", dflt.height)};
}

pf::Rect rectForKey(const pf::Dictionary& dictionary, std::string_view key, const pf::Rect& dflt)
{
    const pf::Dictionary* rect = subDictionary(dictionary, key);
    if (!rect)
        return dflt;
    return pf::makeRect(floatForKey(*rect, "x", dflt.origin.x), floatForKey(*rect, "y", dflt.origin.y),
        floatForKey(*rect, "w", dflt.size.width), floatForKey(*rect, "h", dflt.size.height));
}
