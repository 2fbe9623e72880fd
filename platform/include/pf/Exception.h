#pragma once

#include <exception>
#include <pf/Format.h>
#include <pf/Ref.h>
#include <string>
#include <string_view>

namespace pf {

// The platform's exception names, as the libraries name them.
inline constexpr std::string_view GenericException = "NSGenericException";
inline constexpr std::string_view InvalidArgumentException = "NSInvalidArgumentException";
inline constexpr std::string_view RangeException = "NSRangeException";
inline constexpr std::string_view InternalInconsistencyException = "NSInternalInconsistencyException";

// A raised exception: a name that tells kinds apart, a reason for people, optional user information.
class Exception : public std::exception {
public:
    Exception(std::string name, std::string reason);
    Exception(std::string name, std::string reason, Ref<Dictionary> userInfo);
    Exception(const Exception&);
    Exception& operator=(const Exception&);
    ~Exception() override;

    const std::string& name() const { return m_name; }
    const std::string& reason() const { return m_reason; }
    // May be null.
    Dictionary* userInfo() const;
    const char* what() const noexcept override { return m_reason.c_str(); }

private:
    std::string m_name;
    std::string m_reason;
    Ref<Dictionary> m_userInfo;
};

// Throws an exception with the name and a printf-style reason.
template <class... Args>
[[noreturn]] void raise(std::string_view name, std::string_view reason, const Args&... arguments)
{
    throw Exception(std::string(name), pf::format(reason, arguments...));
}

} // namespace pf
