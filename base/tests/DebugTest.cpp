/*
 * Checks the helpers that list an object's methods under printed names and find the nearest
 * class's method for a selector. Two small classes, one derived from the other, register a few
 * methods under known names, so the expected lists can be written out in full.
 */
#include <ZeltBase/Debug.h>
#include <gtest/gtest.h>
#include <pf/View.h>

namespace {

class Base : public pf::Object {
public:
    PF_CLASS();
    void ping(pf::Object*) { }
};

pf::Class& Base::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define<Base>("DebugTestBase", pf::Object::classObject());
        // One function is registered under two names. Derived repeats only the first, so "pong:"
        // can be found only by climbing to this class.
        c.addMethod("ping:", &Base::ping);
        c.addMethod("pong:", &Base::ping);
        return c;
    }();
    return defined;
}

class Derived final : public Base {
public:
    PF_CLASS();
};

pf::Class& Derived::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define<Derived>("DebugTestDerived", Base::classObject());
        // Derived has no ping of its own: this registers the inherited function again, for this
        // class.
        c.addMethod("ping:", &Derived::ping);
        return c;
    }();
    return defined;
}

} // namespace

TEST(Debug, ListsEachClasssNamedMethodsUnderItsName)
{
    auto object = pf::make<Derived>();
    MethodImplementations all = methodImplementations(*object);
    std::vector<std::string> keys;
    for (const auto& [key, implementation] : all) {
        keys.push_back(key);
        EXPECT_TRUE(implementation);
    }
    // Each method stands under the class that registered it, so both "ping:" entries are listed.
    EXPECT_EQ(keys,
        (std::vector<std::string>{
            "-[DebugTestBase ping:]", "-[DebugTestBase pong:]", "-[DebugTestDerived ping:]"}));
    // Both names lead to the same function, but each registration counts as a separate
    // implementation.
    EXPECT_NE(all["-[DebugTestDerived ping:]"], all["-[DebugTestBase ping:]"]);
    EXPECT_EQ(baseMethodImplementations(*object), all);
    EXPECT_TRUE(categoryMethodImplementations(*object).empty());
    EXPECT_TRUE(implementationsFor(Derived::classObject(), 0).empty()) << "classes answer no named methods";
}

TEST(Debug, TheBaseMethodIsTheNearestClasss)
{
    auto object = pf::make<Derived>();
    EXPECT_EQ(baseMethodForCategorySelector(*object, "ping:"), Derived::classObject().methodFor("ping:"));
    EXPECT_EQ(baseMethodForCategorySelector(*object, "pong:"), Base::classObject().methodFor("pong:"));
    EXPECT_EQ(baseMethodForCategorySelector(*object, "nothing:"), nullptr);
    EXPECT_TRUE(instanceVariables(*object).empty());
}
