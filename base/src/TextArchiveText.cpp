/*
 * Turns a dictionary into text, with or without its layout whitespace, and writes that text to a
 * file. It also reads points, sizes and rectangles from raw float bytes, giving a zero value when
 * there are too few.
 */
#include <ZeltBase/TextArchive.h>
#include <cstring>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/PropertyList.h>

std::string descriptionWithoutWhitespace(const pf::Dictionary& dictionary)
{
    // One pass with two flags: quoted is set between double quotes, and escaped for the one
    // character after a backslash there. For example, { a = "b c"; } becomes {a="b c";}, with the
    // space inside the quotes kept.
    std::string text = dictionary.description();
    std::string compact;
    compact.reserve(text.size());
    bool quoted = false;
    bool escaped = false;
    for (char c : text) {
        if (quoted) {
            // An escaped character is taken as it is, a backslash included, so "a\\" ends after
            // the second backslash.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                quoted = false;
            compact += c;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\f')
            continue;
        if (c == '"')
            quoted = true;
        compact += c;
    }
    return compact;
}

bool writeToFile(
    const pf::Dictionary& dictionary, const std::string& path, bool atomically, bool withWhitespace)
{
    std::string text = withWhitespace ? dictionary.description() : descriptionWithoutWhitespace(dictionary);
    return pf::writeTextFile(path, text, atomically);
}

namespace {
template <std::size_t N> bool readFloats(const pf::Data& data, float (&values)[N])
{
    // Data that is too short leaves the array unset, so callers must test the result before
    // reading it. Bytes beyond the array are ignored.
    if (data.length() < sizeof values)
        return false;
    // Copying avoids any demand on the alignment of the bytes. The floats are taken in the byte
    // order of the host.
    std::memcpy(values, data.bytes().data(), sizeof values);
    return true;
}
} // namespace

pf::Point pointValue(const pf::Data& data)
{
    float values[2];
    return readFloats(data, values) ? pf::Point{values[0], values[1]} : pf::Point{};
}

pf::Size sizeValue(const pf::Data& data)
{
    float values[2];
    return readFloats(data, values) ? pf::Size{values[0], values[1]} : pf::Size{};
}

pf::Rect rectValue(const pf::Data& data)
{
    float values[4];
    return readFloats(data, values) ? pf::makeRect(values[0], values[1], values[2], values[3]) : pf::Rect{};
}
