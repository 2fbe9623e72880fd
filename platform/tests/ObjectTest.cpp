/*
 * Checks the lifetime rules of counted objects: how make() and Ref count, and when a Weak
 * reference reads null. Probe writes its construction, second phase and destruction to a string,
 * so a test can compare the whole order of events at once.
 */
#include <gtest/gtest.h>
#include <pf/Class.h>
#include <pf/Object.h>
#include <pf/Weak.h>
#include <string>

namespace {

// Logs its life so tests can check the order of events.
class Probe : public pf::Object {
public:
    // Keeps a reference to the log and writes to it from the destructor too, so the string must be
    // declared before the probe.
    explicit Probe(std::string& log)
        : m_log(log)
    {
        m_log += "init ";
    }
    ~Probe() override { m_log += "dealloc "; }
    void didInit() override { m_log += "didInit "; }

private:
    std::string& m_log;
};

TEST(Object, MakeAdoptsTheFirstCountAndRunsTheSecondPhase)
{
    std::string log;
    {
        pf::Ref<Probe> probe = pf::make<Probe>(log);
        EXPECT_EQ(probe->retainCount(), 1u);
        pf::Ref<Probe> other = probe;
        EXPECT_EQ(probe->retainCount(), 2u);
    }
    EXPECT_EQ(log, "init didInit dealloc ");
}

TEST(Object, RefMovesAndConvertsWithoutCounting)
{
    std::string log;
    pf::Ref<Probe> probe = pf::make<Probe>(log);
    // Hands over the one count: the source becomes empty and the count stays at 1.
    pf::Ref<pf::Object> base = std::move(probe);
    EXPECT_FALSE(probe);
    EXPECT_EQ(base->retainCount(), 1u);
    base = nullptr;
    EXPECT_EQ(log, "init didInit dealloc ");
}

TEST(Object, WeakReadsNullOnceTheTargetDies)
{
    std::string log;
    auto probe = pf::make<Probe>(log);
    // Taking weak references leaves the count at 1, and a copy made from another Weak clears along
    // with it.
    pf::Weak<Probe> weak = probe;
    pf::Weak<Probe> copy = weak;
    EXPECT_EQ(weak.get(), probe.get());
    EXPECT_EQ(probe->retainCount(), 1u);
    probe = nullptr;
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(copy.strong());
}

TEST(Object, WeakOutlivingNothingFreesItsLink)
{
    std::string log;
    pf::Weak<Probe> weak;
    {
        auto probe = pf::make<Probe>(log);
        weak = probe.get();
        // Locals die in reverse order, so second goes while the probe still lives, and weak
        // outlives them both.
        pf::Weak<Probe> second = probe;
    }
    EXPECT_FALSE(weak);
}

TEST(Object, DefaultsCompareByIdentity)
{
    std::string log;
    auto a = pf::make<Probe>(log);
    auto b = pf::make<Probe>(log);
    EXPECT_TRUE(a->isEqual(*a));
    EXPECT_FALSE(a->isEqual(*b));
    EXPECT_TRUE(pf::isEqual(nullptr, nullptr));
    EXPECT_FALSE(pf::isEqual(a.get(), nullptr));
    // Probe defines no class object of its own, so it goes by the name of its base.
    EXPECT_EQ(a->className(), "Object");
    EXPECT_TRUE(a->description().starts_with("<Object: 0x"));
}

} // namespace

namespace {

TEST(Object, WeakToAnObjectNotReleasedToItsEndStillClears)
{
    std::string log;
    pf::Weak<Probe> weak;
    {
        // Lives on the stack and is not ended by a release, so the weak reference has to be
        // cleared by the destruction itself.
        Probe member(log);
        weak = &member;
        EXPECT_TRUE(weak);
    }
    EXPECT_FALSE(weak);
}

} // namespace
