/*
 * Keeps a byte vector behind an object interface, whose accessors lend out the stored bytes
 * read-only instead of copying them.
 */
#pragma once

#include <cstdint>
#include <pf/Object.h>
#include <span>
#include <string_view>
#include <vector>

namespace pf {

// An immutable run of bytes.
class Data final : public Object {
public:
    static Ref<Data> make(std::vector<std::uint8_t> bytes = {});
    static Ref<Data> make(std::span<const std::uint8_t> bytes);
    static Ref<Data> withString(std::string_view bytes);

    PF_CLASS();

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::size_t length() const { return m_bytes.size(); }
    // Borrows the vector's storage, so it must not outlive this object. The length is explicit:
    // zero bytes count like others, and no terminator is promised.
    std::string_view view() const { return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()}; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // The property-list form: "<" hex digits in groups of four bytes ">".
    std::string description() const override;
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    Data() = default;
    // Taken by value and then moved, so a temporary vector hands over its buffer uncopied.
    Data(std::vector<std::uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace pf
