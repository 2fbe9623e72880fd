/*
 * Delivers notifications synchronously to handlers registered by observer, name and object. Each
 * registration is one shared entry listed twice, by name for posting and by observer for removal,
 * and both lists must change together. Observers and objects are not kept alive: entries hold
 * their addresses for matching and weak pointers to tell whether they still exist, and posting
 * drops the dead ones it meets. Posting works on a snapshot, so handlers may add and remove
 * observers freely.
 */
#include <algorithm>
#include <cstdint>
#include <pf/Dictionary.h>
#include <pf/NotificationCenter.h>
#include <pf/Weak.h>
#include <unordered_map>
#include <vector>

namespace pf {

struct NotificationCenter::Registry {
    struct Observation {
        // Used as a key and never dereferenced; the object may be gone, which liveObserver tells.
        const Object* observer;
        Weak<Object> liveObserver;
        Handler handler;
        std::string name;
        // Null for any object.
        const Object* object;
        Weak<Object> liveObject;
        // Rises with each registration and restores that order when lists are merged.
        std::uint64_t sequence;
        // Tells a post already under way, which holds its own copy of the entry, to skip it.
        bool removed{false};

        // A given object that has died makes the entry dead too. Otherwise a new object at the
        // same address would match it.
        bool isDead() const { return !liveObserver || (object && !liveObject); }
    };
    using Entry = std::shared_ptr<Observation>;

    // Together with std::equal_to<> this lets find take a string_view without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    // Observations of any name sit under the empty name.
    std::unordered_map<std::string, std::vector<Entry>, NameHash, std::equal_to<>> byName;
    std::unordered_map<const Object*, std::vector<Entry>> byObserver;
    std::uint64_t nextSequence{0};

    // Pass an entry held outside the two maps: erasing would destroy a reference into their
    // vectors while it is still in use.
    void remove(const Entry& entry)
    {
        entry->removed = true;
        auto drop = [&](auto& map, const auto& key) {
            auto found = map.find(key);
            if (found == map.end())
                return;
            std::erase(found->second, entry);
            // Empty lists are dropped, so the maps do not grow with names and observers no longer
            // used.
            if (found->second.empty())
                map.erase(found);
        };
        drop(byName, entry->name);
        drop(byObserver, entry->observer);
    }

    // An entry for any object matches every post, while one for a given object needs that address.
    // A post with a null object therefore reaches just the entries for any object.
    void collect(std::string_view name, const Object* object, std::vector<Entry>& into) const
    {
        auto found = byName.find(name);
        if (found == byName.end())
            return;
        for (const auto& entry : found->second) {
            if (!entry->object || entry->object == object)
                into.push_back(entry);
        }
    }
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: observers that die at exit still remove themselves from it.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

NotificationCenter::NotificationCenter()
    : m_registry(std::make_unique<Registry>())
{
}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(
    Object& observer, Handler handler, std::string_view name, const Object* object)
{
    auto entry = std::make_shared<Registry::Observation>(
        Registry::Observation{&observer, Weak<Object>(&observer), std::move(handler), std::string(name),
            object, Weak<Object>(const_cast<Object*>(object)), m_registry->nextSequence++});
    m_registry->byName[entry->name].push_back(entry);
    m_registry->byObserver[&observer].push_back(entry);
}

// An empty name and a null object act as wildcards, so this removes all entries of the observer.
void NotificationCenter::removeObserver(const Object& observer)
{
    removeObserver(observer, {}, nullptr);
}

void NotificationCenter::removeObserver(const Object& observer, std::string_view name, const Object* object)
{
    auto found = m_registry->byObserver.find(&observer);
    if (found == m_registry->byObserver.end())
        return;
    // Gathered first, because remove erases from the very vector being walked and may erase its
    // map node.
    std::vector<Registry::Entry> matching;
    for (const auto& entry : found->second) {
        if ((name.empty() || entry->name == name) && (!object || entry->object == object))
            matching.push_back(entry);
    }
    for (const auto& entry : matching)
        m_registry->remove(entry);
}

void NotificationCenter::postNotification(Notification& notification)
{
    Ref protect(notification);
    std::vector<Registry::Entry> receivers;
    m_registry->collect(notification.name(), notification.object(), receivers);
    // A post with an empty name has already collected the list for any name; collecting it again
    // would call those handlers twice.
    if (!notification.name().empty())
        m_registry->collect({}, notification.object(), receivers);
    // Merges both lists in order of registration: entries 1 from the named list and 0 and 2 from
    // the other run as 0, 1, 2.
    std::sort(receivers.begin(), receivers.end(),
        [](const auto& a, const auto& b) { return a->sequence < b->sequence; });

    for (const auto& entry : receivers) {
        // An earlier handler in this same post may have removed the entry. Entries added meanwhile
        // are not in the snapshot and wait for the next post.
        if (entry->removed)
            continue;
        if (entry->isDead()) {
            m_registry->remove(entry);
            continue;
        }
        // The observer may drop the last other reference to itself while it handles the notification,
        // and may remove this very observation: the entry held here keeps the handler alive.
        Ref<Object> observer = entry->liveObserver.strong();
        entry->handler(notification);
    }
}

void NotificationCenter::postNotificationName(std::string_view name, Object* object, Ref<Dictionary> userInfo)
{
    postNotification(*Notification::make(std::string(name), object, std::move(userInfo)));
}

} // namespace pf
