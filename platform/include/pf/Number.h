#pragma once

#include <cstdint>
#include <pf/Object.h>

namespace pf {

// A boxed number. It remembers whether it was made from an integer, an unsigned integer, a float,
// a double or a boolean; that decides how it prints. Numbers compare by value.
class Number final : public Object {
public:
    enum class Kind { Boolean, Integer, Unsigned, Float, Double };

    static Ref<Number> withBool(bool);
    static Ref<Number> withInt(std::int64_t);
    static Ref<Number> withUnsignedInt(std::uint64_t);
    static Ref<Number> withFloat(float);
    static Ref<Number> withDouble(double);

    PF_CLASS();

    Kind kind() const { return m_kind; }
    bool boolValue() const;
    int intValue() const { return static_cast<int>(longLongValue()); }
    long long longLongValue() const;
    unsigned unsignedIntValue() const { return static_cast<unsigned>(unsignedLongLongValue()); }
    unsigned long long unsignedLongLongValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    double doubleValue() const;
    // Integers in decimal, booleans as 1 and 0, floats with "%0.7g" and doubles with "%0.16g".
    std::string stringValue() const;
    // -1, 0 or 1 by numeric value.
    int compare(const Number&) const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return stringValue(); }
    Ref<Object> propertyListRepresentation() const override;
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

private:
    Number(Kind kind)
        : m_kind(kind)
    {
    }
    template <class T, class... A> friend Ref<T> make(A&&...);

    Kind m_kind;
    union {
        std::int64_t m_integer;
        std::uint64_t m_unsigned;
        double m_double{0};
    };
};

} // namespace pf
