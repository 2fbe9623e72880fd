/*
 * Represents a moment as a floating-point count of seconds since 1970. Comparison and hashing use
 * that count exactly, while the printed form is in UTC and drops fractions.
 */
#include <chrono>
#include <cmath>
#include <ctime>
#include <pf/Class.h>
#include <pf/Date.h>
#include <pf/Format.h>

namespace pf {

Ref<Date> Date::now()
{
    using namespace std::chrono;
    return withTimeIntervalSince1970(duration<double>(system_clock::now().time_since_epoch()).count());
}

Ref<Date> Date::withTimeIntervalSince1970(double seconds)
{
    return pf::make<Date>(seconds);
}

// Far enough to stand for "never" and still print as a date.
Ref<Date> Date::distantFuture()
{
    return withTimeIntervalSince1970(64092211200.0);
}

Ref<Date> Date::distantPast()
{
    return withTimeIntervalSince1970(-62135769600.0);
}

Class& Date::classObject()
{
    static Class& defined
        = Class::define("Date", &Object::classObject(), [] { return withTimeIntervalSince1970(0); });
    return defined;
}

double Date::timeIntervalSinceNow() const
{
    // Positive for a moment still to come, negative for one that has passed.
    return m_seconds - now()->m_seconds;
}

bool Date::isEqual(const Object& other) const
{
    auto* date = dynamic_cast<const Date*>(&other);
    // Two dates that differ by a fraction of a second are unequal even though they may print
    // alike.
    return date && date->m_seconds == m_seconds;
}

std::size_t Date::hash() const
{
    return std::hash<double>()(m_seconds);
}

std::string Date::description() const
{
    // Rounding down matters before 1970: -0.5 becomes -1 and prints as 23:59:59 on the last day of
    // 1969, where plain truncation would give midnight of the next day.
    std::time_t seconds = static_cast<std::time_t>(std::floor(m_seconds));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return pf::format("%04d-%02d-%02d %02d:%02d:%02d +0000", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
        utc.tm_hour, utc.tm_min, utc.tm_sec);
}

} // namespace pf
