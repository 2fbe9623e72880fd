#pragma once

#include <pf/Format.h>
#include <pf/Object.h>
#include <string>
#include <string_view>

namespace pf {

// An immutable string of UTF-8 text. Lengths and ranges count bytes.
class String : public Object {
public:
    static Ref<String> make(std::string text = {});
    template <class... Args> static Ref<String> withFormat(std::string_view format, const Args&... arguments)
    {
        return make(pf::format(format, arguments...));
    }

    PF_CLASS();

    const std::string& str() const { return m_text; }
    std::string_view view() const { return m_text; }
    const char* cString() const { return m_text.c_str(); }
    std::size_t length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.empty(); }
    // An immutable string: the receiver itself unless it is mutable.
    virtual Ref<String> copy() const;
    Ref<MutableString> mutableCopy() const;

    // The number at the start: leading whitespace, an optional sign and digits, up to the first
    // other character; 0 when there is none. intValue saturates at the int limits.
    int intValue() const;
    long long longLongValue() const;
    float floatValue() const;
    double doubleValue() const;
    // True for a leading "Y", "y", "T", "t" or a non-zero number after optional whitespace.
    bool boolValue() const;

    bool isEqualToString(std::string_view other) const { return m_text == other; }
    // Byte-wise order: -1, 0 or 1.
    int compare(std::string_view other) const;
    bool hasPrefix(std::string_view prefix) const { return m_text.starts_with(prefix); }
    bool hasSuffix(std::string_view suffix) const { return m_text.ends_with(suffix); }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return m_text; }
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    String(std::string text)
        : m_text(std::move(text))
    {
    }

protected:
    std::string m_text;
};

class MutableString final : public String {
public:
    static Ref<MutableString> make(std::string text = {});
    PF_CLASS();
    Ref<String> copy() const override;

    void setString(std::string text) { m_text = std::move(text); }
    void append(std::string_view text) { m_text.append(text); }
    template <class... Args> void appendFormat(std::string_view format, const Args&... arguments)
    {
        m_text += pf::format(format, arguments...);
    }
    // Replaces `length` bytes at `location`; raises the range exception past the end.
    void replaceCharacters(std::size_t location, std::size_t length, std::string_view replacement);
    void deleteCharacters(std::size_t location, std::size_t length)
    {
        replaceCharacters(location, length, {});
    }
    void insert(std::string_view text, std::size_t location) { replaceCharacters(location, 0, text); }
    // The first occurrence of `target` at or after `from`, compared literally; npos when none.
    std::size_t find(std::string_view target, std::size_t from = 0) const
    {
        return m_text.find(target, from);
    }

    using String::String;
};

// The number parsers of strings, for callers that hold plain text.
int intValue(std::string_view text);
long long longLongValue(std::string_view text);
double doubleValue(std::string_view text);

} // namespace pf
