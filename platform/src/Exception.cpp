/*
 * Holds an exception's name, reason and optional dictionary of further details.
 */
#include <pf/Dictionary.h>
#include <pf/Exception.h>

namespace pf {

Exception::Exception(std::string name, std::string reason)
    : m_name(std::move(name))
    , m_reason(std::move(reason))
{
}

Exception::Exception(std::string name, std::string reason, Ref<Dictionary> userInfo)
    : m_name(std::move(name))
    , m_reason(std::move(reason))
    , m_userInfo(std::move(userInfo))
{
}

// Defaulted here, where Dictionary's header is included, because copying or releasing the Ref may
// need the complete type.
Exception::Exception(const Exception&) = default;
Exception& Exception::operator=(const Exception&) = default;
Exception::~Exception() = default;

Dictionary* Exception::userInfo() const
{
    return m_userInfo.get();
}

} // namespace pf
