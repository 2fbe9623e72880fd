/*
 * Keeps characters together with two parallel run arrays, attributes and rulers, and converts
 * between UTF-8 and UTF-32. There is one ruler slot more than there are characters; it belongs to
 * the last paragraph, which is empty after a trailing newline. Both replace overloads change the
 * three members in step, and normalizeRulers then gives each touched paragraph a single ruler.
 */
#include <pf/RichText.h>

namespace pf {

RichText::RichText()
    : m_rulers(1, Ruler{})
{
}

RichText::RichText(std::u32string characters, const TextAttributes& attributes, const Ruler& ruler)
    : m_characters(std::move(characters))
    , m_attributes(m_characters.size(), attributes)
    , m_rulers(m_characters.size() + 1, ruler)
{
}

// The arrays have to fit the characters: one attribute slot for each, and one ruler slot more.
RichText::RichText(std::u32string characters, RunArray<TextAttributes> attributes, RunArray<Ruler> rulers)
    : m_characters(std::move(characters))
    , m_attributes(std::move(attributes))
    , m_rulers(std::move(rulers))
{
}

std::string RichText::utf8(std::size_t position, std::size_t length) const
{
    return encodeUTF8(std::u32string_view(m_characters).substr(position, length));
}

std::size_t RichText::paragraphStart(std::size_t position) const
{
    // Only the character before the position is examined, so the end of the text is a valid
    // position. In "ab\ncd", position 4 gives 3.
    while (position > 0 && m_characters[position - 1] != U'\n')
        --position;
    return position;
}

std::size_t RichText::paragraphEnd(std::size_t position) const
{
    // A newline belongs to the paragraph it ends, so a position on the newline gives the one after
    // it.
    std::size_t newline = m_characters.find(U'\n', position);
    return newline == std::u32string::npos ? length() : newline + 1;
}

std::size_t RichText::paragraphSlotEnd(std::size_t position) const
{
    std::size_t newline = m_characters.find(U'\n', position);
    // Counts ruler slots, not characters: in "ab\ncd" the first paragraph ends at 3 and the last
    // at 6, one past the five characters.
    return newline == std::u32string::npos ? length() + 1 : newline + 1;
}

RichText RichText::subtext(std::size_t position, std::size_t length) const
{
    RichText part;
    part.m_characters = m_characters.substr(position, length);
    part.m_attributes = m_attributes.subrange(position, length);
    // The slot after the range becomes the part's own final slot.
    part.m_rulers = m_rulers.subrange(position, length + 1);
    return part;
}

void RichText::replace(std::size_t position, std::size_t length, const RichText& with)
{
    // Measured before the edit, since position and length refer to the old text.
    bool toEnd = position + length == this->length();
    m_characters.replace(position, length, with.m_characters);
    m_attributes.replace(position, length, with.m_attributes);
    // At the end of the text the old final slot goes too, and the inserted text's last ruler takes
    // over. Elsewhere the inserted text's extra slot is dropped, because the characters that
    // follow bring their own.
    if (toEnd)
        m_rulers.replace(position, length + 1, with.m_rulers);
    else
        m_rulers.replace(position, length, with.m_rulers.subrange(0, with.length()));
    normalizeRulers(position, position + with.length());
}

void RichText::replace(std::size_t position, std::size_t length, std::u32string_view characters,
    const TextAttributes& attributes)
{
    // The inserted characters take the ruler of the paragraph they go into.
    Ruler ruler = m_rulers.at(position);
    m_characters.replace(position, length, characters);
    m_attributes.replace(position, length, characters.size(), attributes);
    m_rulers.replace(position, length, characters.size(), ruler);
    // Inserting without a newline only lengthens one paragraph with its own ruler. A removal may
    // have taken out a newline and joined two paragraphs with different rulers.
    if (characters.find(U'\n') != std::u32string_view::npos || length)
        normalizeRulers(position, position + characters.size());
}

void RichText::normalizeRulers(std::size_t from, std::size_t to)
{
    // Widened to whole paragraphs, as the edit may have joined text on either side of it.
    std::size_t start = paragraphStart(from);
    std::size_t end = paragraphSlotEnd(to);
    while (start < end) {
        std::size_t next = paragraphSlotEnd(start);
        std::size_t slots = next - start;
        auto [index, offset] = m_rulers.find(start);
        // A run that ends before the paragraph does means mixed rulers, and the paragraph's first
        // one wins. With offset 6 in a run of 10, five slots need 11 and the rest is overwritten.
        // The ruler is copied because set() changes the runs it is read from.
        if (offset + slots > m_rulers.runs()[index].length)
            m_rulers.set(start, slots, Ruler(m_rulers.runs()[index].value));
        start = next;
    }
}

void appendUTF8(std::string& out, char32_t c)
{
    // The value is encoded unchecked, surrogates included.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encodeUTF8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        appendUTF8(out, c);
    return out;
}

std::u32string decodeUTF8(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            out += byte;
            ++i;
            continue;
        }
        // Zero marks bytes that cannot start a sequence: continuation bytes, C0 and C1, and F5
        // upwards.
        int extra = byte >= 0xF5 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC2 ? 1 : 0;
        char32_t c = extra == 3 ? byte & 0x07 : extra == 2 ? byte & 0x0F : byte & 0x1F;
        // i + extra is the index of the sequence's last byte, so one cut off by the end of the
        // input is invalid.
        bool valid = extra > 0 && i + static_cast<std::size_t>(extra) < bytes.size();
        for (int k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid
            && ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF))
                || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        // Only the first byte is given up, so decoding resumes right after it: E2 41 yields U+FFFD
        // and then "A".
        if (!valid) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace pf
