/*
 * Carries a name with an optional object and dictionary; it holds references to both, so they last
 * at least as long as the notification.
 */
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/NotificationCenter.h>

namespace pf {

Ref<Notification> Notification::make(std::string name, Object* object, Ref<Dictionary> userInfo)
{
    return pf::make<Notification>(std::move(name), Ref(object), std::move(userInfo));
}

Notification::Notification(std::string name, Ref<Object> object, Ref<Dictionary> userInfo)
    : m_name(std::move(name))
    , m_object(std::move(object))
    , m_userInfo(std::move(userInfo))
{
}

Notification::~Notification() = default;

PF_DEFINE_CLASS_WITHOUT_FACTORY(Notification, Object);

// The pointer is borrowed from the notification, and null if it was made without a dictionary.
Dictionary* Notification::userInfo() const
{
    return m_userInfo.get();
}

} // namespace pf
