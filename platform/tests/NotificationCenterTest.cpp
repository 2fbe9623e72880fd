/*
 * Checks which observers a notification center calls, in what order and with what content, and
 * that removed or dead ones are left out. Observers made by the fixture write a line to a shared
 * log for each notification they receive, and the tests compare that log with the lines they
 * expect. The fixture has a center of its own, so nothing registered here reaches the default one.
 */
#include <gtest/gtest.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/NotificationCenter.h>
#include <pf/String.h>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Observes through a member function and stops observing when it dies.
class Observer final : public pf::Object {
public:
    // Keeps references to the log and the center, so both must outlive the observer. The fixture
    // owns them, and the observers are locals of a test.
    Observer(std::string name, Log& log, pf::NotificationCenter& center)
        : m_name(std::move(name))
        , m_log(log)
        , m_center(center)
    {
    }
    // Gives neither name nor object, which removes all that this observer registered.
    ~Observer() override { m_center.removeObserver(*this); }

    // An empty name stands for any name and a null object for any object, so observe({}) hears
    // everything.
    void observe(std::string_view name, const pf::Object* object = nullptr)
    {
        m_center.addObserver(*this, &Observer::received, name, object);
    }
    // Writes, for example, "observer got DidSave saved". The last word is left out when there is
    // no user information or it has no "detail".
    void received(pf::Notification& notification)
    {
        auto* info = notification.userInfo();
        auto* detail = info ? info->objectForKey("detail") : nullptr;
        m_log.push_back(m_name + " got " + notification.name() + (detail ? " " + detail->description() : ""));
    }

private:
    std::string m_name;
    Log& m_log;
    pf::NotificationCenter& m_center;
};

class NotificationCenterTest : public testing::Test {
protected:
    pf::Ref<Observer> observer(std::string name) { return pf::make<Observer>(std::move(name), log, center); }

    pf::NotificationCenter center;
    Log log;
    // Two separate objects with the same text: an observation of one must not match the other, so
    // a center that compared by value would fail.
    pf::Ref<pf::Object> window = pf::String::make("window");
    pf::Ref<pf::Object> otherWindow = pf::String::make("window");
};

TEST_F(NotificationCenterTest, DeliversByNameAndObjectInTheOrderObserversCame)
{
    auto byName = observer("byName");
    auto byObject = observer("byObject");
    auto byBoth = observer("byBoth");
    auto everything = observer("everything");
    // The order of these calls is the order of the lines expected below.
    byName->observe("DidBecomeKey");
    byObject->observe({}, window.get());
    byBoth->observe("DidBecomeKey", window.get());
    everything->observe({});

    // A notification posted without an object reaches only observers that named none; byObject and
    // byBoth asked for the window and stay silent.
    struct Case {
        const char* name;
        pf::Object* object;
        Log expected;
    } cases[] = {
        {"DidBecomeKey", window.get(),
            {"byName got DidBecomeKey", "byObject got DidBecomeKey", "byBoth got DidBecomeKey",
                "everything got DidBecomeKey"}},
        {"DidBecomeKey", otherWindow.get(), {"byName got DidBecomeKey", "everything got DidBecomeKey"}},
        {"DidBecomeKey", nullptr, {"byName got DidBecomeKey", "everything got DidBecomeKey"}},
        {"DidResignKey", window.get(), {"byObject got DidResignKey", "everything got DidResignKey"}},
        {"Other", nullptr, {"everything got Other"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        log.clear();
        center.postNotificationName(each.name, each.object);
        EXPECT_EQ(log, each.expected);
    }
}

TEST_F(NotificationCenterTest, CarriesObjectAndUserInformation)
{
    auto info = pf::MutableDictionary::make();
    info->setObject(pf::String::make("saved"), "detail");
    pf::Object* seen = nullptr;
    auto observing = observer("observer");
    // The same observer registers twice for one name, once with a function and once with its
    // member, and both are called.
    center.addObserver(
        *observing, [&](pf::Notification& notification) { seen = notification.object(); }, "DidSave");
    observing->observe("DidSave");
    center.postNotificationName("DidSave", window.get(), info);
    EXPECT_EQ(seen, window.get());
    EXPECT_EQ(log, (Log{"observer got DidSave saved"}));
}

TEST_F(NotificationCenterTest, RemovesByNameAndObject)
{
    // Both observations are made without an object. Removing with a null object takes them out,
    // while removing for the window matches neither, so those two rows keep both lines.
    struct Case {
        const char* name;
        pf::Object* object;
        Log remaining;
    } cases[] = {
        {"", nullptr, {}},
        {"DidBecomeKey", nullptr, {"observer got DidResignKey"}},
        {"DidBecomeKey", window.get(), {"observer got DidBecomeKey", "observer got DidResignKey"}},
        {"", window.get(), {"observer got DidBecomeKey", "observer got DidResignKey"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.name) + (each.object ? " from the window" : ""));
        // A new observer for each row; the one before it unregistered itself when it was
        // destroyed, so rows do not add to each other.
        auto observing = observer("observer");
        observing->observe("DidBecomeKey");
        observing->observe("DidResignKey");
        center.removeObserver(*observing, each.name, each.object);
        log.clear();
        center.postNotificationName("DidBecomeKey", window.get());
        center.postNotificationName("DidResignKey", window.get());
        EXPECT_EQ(log, each.remaining);
    }
}

TEST_F(NotificationCenterTest, DeadObserversAndObjectsAreNeverCalled)
{
    // The observer is held by a temporary alone, so it dies at the end of this statement and takes
    // its observation with it.
    observer("gone")->observe("Ping");
    auto watching = observer("watching");
    {
        auto panel = pf::String::make("panel");
        watching->observe("Ping", panel.get());
    }
    // A new object may take the dead one's address; it must not match the old observation.
    auto newcomer = pf::String::make("newcomer");
    center.postNotificationName("Ping", newcomer.get());
    EXPECT_TRUE(log.empty());

    // An observer that forgets to remove itself is skipped once it is gone.
    class Careless final : public pf::Object { };
    auto careless = pf::make<Careless>();
    int calls = 0;
    center.addObserver(
        *careless, [&](pf::Notification&) { ++calls; }, "Ping");
    // This class does not unregister in a destructor, so the center itself has to notice that the
    // observer is gone.
    careless = nullptr;
    center.postNotificationName("Ping");
    EXPECT_EQ(calls, 0);
}

TEST_F(NotificationCenterTest, ObserversRemovedDuringDeliveryAreNotCalled)
{
    auto second = observer("second");
    auto first = observer("first");
    // Registered ahead of second's own observation, so it destroys second in the middle of the
    // delivery, while second is still due to be called. Delivery must skip it and still go on to
    // first's later observation.
    center.addObserver(
        *first, [&](pf::Notification&) { second = nullptr; }, "Close");
    second->observe("Close");
    first->observe("Close");
    center.postNotificationName("Close");
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(log, (Log{"first got Close"}));
}

} // namespace
