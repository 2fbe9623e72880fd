#pragma once

#include <pf/Object.h>

namespace pf {

// A moment, as seconds since 1970-01-01 00:00:00 UTC.
class Date final : public Object {
public:
    static Ref<Date> now();
    static Ref<Date> withTimeIntervalSince1970(double seconds);
    static Ref<Date> distantFuture();
    static Ref<Date> distantPast();

    PF_CLASS();

    double timeIntervalSince1970() const { return m_seconds; }
    double timeIntervalSinceNow() const;
    double timeIntervalSince(const Date& other) const { return m_seconds - other.m_seconds; }
    Ref<Date> addingTimeInterval(double seconds) const
    {
        return withTimeIntervalSince1970(m_seconds + seconds);
    }
    int compare(const Date& other) const
    {
        return (m_seconds > other.m_seconds) - (m_seconds < other.m_seconds);
    }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "YYYY-MM-DD HH:MM:SS +0000", in UTC so that it does not depend on the machine's time zone.
    std::string description() const override;
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    Date(double seconds)
        : m_seconds(seconds)
    {
    }

private:
    double m_seconds;
};

} // namespace pf
