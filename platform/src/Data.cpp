/*
 * Wraps a vector of bytes as an object that is compared by content and printed as hexadecimal. The
 * factories either take over a vector or copy a range into a new one.
 */
#include <pf/Class.h>
#include <pf/Data.h>

namespace pf {

Ref<Data> Data::make(std::vector<std::uint8_t> bytes)
{
    return pf::make<Data>(std::move(bytes));
}

Ref<Data> Data::make(std::span<const std::uint8_t> bytes)
{
    return pf::make<Data>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// The characters are copied as they are, with no conversion and no terminator added.
Ref<Data> Data::withString(std::string_view bytes)
{
    return pf::make<Data>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

PF_DEFINE_CLASS(Data, Object);

bool Data::isEqual(const Object& other) const
{
    auto* data = dynamic_cast<const Data*>(&other);
    return data && data->m_bytes == m_bytes;
}

std::size_t Data::hash() const
{
    return std::hash<std::string_view>()(view());
}

std::string Data::description() const
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // Two brackets, two digits per byte and a space per four bytes: five bytes need 2 + 10 + 1 =
    // 13 characters, as in "<01020304 05>".
    text.reserve(2 + m_bytes.size() * 2 + m_bytes.size() / 4);
    text += '<';
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        if (i && i % 4 == 0)
            text += ' ';
        text += digits[m_bytes[i] >> 4];
        text += digits[m_bytes[i] & 15];
    }
    text += '>';
    return text;
}

} // namespace pf
