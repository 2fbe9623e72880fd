#pragma once

#include <functional>
#include <memory>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <type_traits>

namespace pf {

// A posted event: a name, the object that posts it (may be null) and user information (may be null).
class Notification final : public Object {
public:
    static Ref<Notification> make(
        std::string name, Object* object = nullptr, Ref<Dictionary> userInfo = nullptr);

    PF_CLASS();

    const std::string& name() const { return m_name; }
    Object* object() const { return m_object.get(); }
    Dictionary* userInfo() const;

    Notification(std::string name, Ref<Object> object, Ref<Dictionary> userInfo);
    ~Notification() override;

private:
    std::string m_name;
    Ref<Object> m_object;
    Ref<Dictionary> m_userInfo;
};

// Delivers posted notifications, synchronously and in the order observers were added, to the
// observers of their name and object. Observers and observed objects are not retained: one that
// dies is never called again, and an observer removes itself in its destructor.
class NotificationCenter {
public:
    using Handler = std::function<void(Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Calls the handler for every notification of the name (empty: any name) from the object (null:
    // any object).
    void addObserver(Object& observer, Handler, std::string_view name, const Object* object = nullptr);
    template <class T, class O>
    requires std::is_base_of_v<O, T>
    void addObserver(
        T& observer, void (O::*method)(Notification&), std::string_view name, const Object* object = nullptr)
    {
        addObserver(
            observer, [&observer, method](Notification& notification) { (observer.*method)(notification); },
            name, object);
    }
    // Removes everything the observer observes.
    void removeObserver(const Object& observer);
    // Removes the observer's observations of the name (empty: every name) and of the object (null:
    // whatever object each observes).
    void removeObserver(const Object& observer, std::string_view name, const Object* object = nullptr);

    void postNotification(Notification&);
    void postNotificationName(
        std::string_view name, Object* object = nullptr, Ref<Dictionary> userInfo = nullptr);

private:
    struct Registry;
    std::unique_ptr<Registry> m_registry;
};

} // namespace pf
