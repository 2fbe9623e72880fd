/*
 * Tests the runtime class registry: defining classes under a name, finding them, making objects
 * from them and calling methods by selector. Shape and Square form a small hierarchy that the
 * tests share, and Forgetful is a subclass that is wrong on purpose. A class enters the registry
 * when its classObject() first runs, so tests call that before they rely on a name. Definitions
 * and added methods outlast the test that made them.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <pf/Class.h>
#include <pf/Control.h>
#include <pf/Exception.h>
#include <pf/InterfaceLoader.h>
#include <pf/Number.h>
#include <pf/String.h>
#include <testsupport/ClassRegistry.h>

namespace {

class Shape : public pf::Object {
public:
    PF_CLASS();

    // Keeps a bare pointer without retaining it, so cutBy is good only while the caller holds the
    // sender.
    void cut(pf::Object* sender) { cutBy = sender; }
    pf::Ref<pf::Number> area() const { return pf::Number::withInt(12); }
    bool isLocked() const { return true; }
    pf::Ref<pf::String> join(pf::String* a, pf::String* b) { return pf::String::make(a->str() + b->str()); }

    pf::Object* cutBy{nullptr};
};

// Written out by hand, unlike Square's, because methods are added along with the definition. The
// static local runs the lambda once, on the first call; a second run would define TestShape again,
// which raises.
pf::Class& Shape::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define<Shape>("TestShape", pf::Object::classObject());
        c.addMethod("cut:", &Shape::cut);
        c.addMethod("area", &Shape::area);
        c.addMethod("isLocked", &Shape::isLocked);
        c.addMethod("join:with:", &Shape::join);
        return c;
    }();
    return defined;
}

class Square final : public Shape {
public:
    PF_CLASS();
};

PF_DEFINE_NAMED_CLASS(Square, "TestSquare", Shape);

TEST(Class, RegistryFindsClassesByNameAndMakesThem)
{
    auto& square = Square::classObject();
    EXPECT_EQ(pf::Class::named("TestSquare"), &square);
    EXPECT_EQ(pf::Class::named("NoSuchClass"), nullptr);
    EXPECT_EQ(square.superclass(), &Shape::classObject());
    EXPECT_TRUE(square.isSubclassOf(square));
    EXPECT_TRUE(square.isSubclassOf(pf::Object::classObject()));
    EXPECT_FALSE(Shape::classObject().isSubclassOf(square));
    EXPECT_FALSE(square.isSubclassOf(pf::String::classObject()));

    pf::Ref<pf::Object> made = square.instantiate();
    EXPECT_TRUE(made->isMemberOf(square));
    EXPECT_TRUE(made->isKindOf(Shape::classObject()));
    EXPECT_FALSE(made->isMemberOf(Shape::classObject()));
    EXPECT_EQ(made->className(), "TestSquare");
}

// A subclass that leaves out PF_CLASS(): its objects answer TestShape's class.
class Forgetful final : public Shape {
public:
    // Hides Shape's classObject() and registers a name of its own, but the objects still report
    // TestShape. instantiate() notices the mismatch and raises.
    static pf::Class& classObject()
    {
        static pf::Class& defined = pf::Class::define<Forgetful>("TestForgetful", Shape::classObject());
        return defined;
    }
};

TEST(Class, AClassWhoseObjectsAnswerAnotherClassIsNotMade)
{
    try {
        Forgetful::classObject().instantiate();
        FAIL() << "a TestForgetful was made";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), pf::InternalInconsistencyException);
    }
}

TEST(Class, EveryPlatformClassMadeByNameAnswersItsOwnClass)
{
    pf::registerApplicationKitClasses();
    pf::registerControlClasses();
    // Puts the wrong class in the registry even when this test runs alone. EXPECT_NONFATAL_FAILURE
    // wants exactly one failure with TestForgetful in its text, so a second wrong class would fail
    // the test.
    Forgetful::classObject();
    // The walk finds the one class that is wrong on purpose, and no other.
    EXPECT_NONFATAL_FAILURE(expectEveryClassAnswersItself(), "TestForgetful");
}

TEST(Class, DefiningANameTwiceRaises)
{
    Square::classObject();
    EXPECT_THROW(pf::Class::define("TestSquare", nullptr), pf::Exception);
}

TEST(Class, ClassesWithoutAFactoryRefuseToBeMade)
{
    auto& abstract = pf::Class::define("TestAbstract", &pf::Object::classObject());
    EXPECT_FALSE(abstract.canInstantiate());
    EXPECT_THROW(abstract.instantiate(), pf::Exception);
}

TEST(Class, PerformsNamedMethodsWithZeroToTwoArguments)
{
    auto square = pf::make<Square>();
    EXPECT_TRUE(square->respondsTo("cut:"));
    EXPECT_FALSE(square->respondsTo("paste:"));
    EXPECT_EQ(pf::Selector("join:with:").argumentCount(), 2);

    auto sender = pf::String::make("menu");
    // A void method gives null, while the bool of isLocked below comes back boxed in a Number.
    EXPECT_EQ(square->perform("cut:", sender.get()), nullptr);
    EXPECT_EQ(square->cutBy, sender.get());
    EXPECT_EQ(pf::dynamicCast<pf::Number>(square->perform("area"))->intValue(), 12);
    EXPECT_TRUE(pf::dynamicCast<pf::Number>(square->perform("isLocked"))->boolValue());
    auto a = pf::String::make("ab"), b = pf::String::make("cd");
    EXPECT_EQ(pf::dynamicCast<pf::String>(square->perform("join:with:", a.get(), b.get()))->str(), "abcd");
}

TEST(Class, PerformRaisesForUnknownNamesAndWrongArguments)
{
    auto square = pf::make<Square>();
    EXPECT_THROW(square->perform("paste:"), pf::Exception);
    auto number = pf::Number::withInt(1);
    // The name is known here; the call raises because join:with: takes Strings and is given
    // Numbers.
    EXPECT_THROW(square->perform("join:with:", number.get(), number.get()), pf::Exception);
}

TEST(Class, CategoriesAddMethodsToAnotherClassAndItsSubclasses)
{
    // The method goes to Shape, yet Square answers it because lookup continues in the superclass.
    // The receiver is still the Square, so className() gives TestSquare.
    Shape::classObject().addMethod("cleanUp:", [](pf::Object& receiver, pf::Object*, pf::Object*) {
        return pf::Ref<pf::Object>(pf::String::make("cleaned " + receiver.className()));
    });
    auto square = pf::make<Square>();
    EXPECT_TRUE(square->respondsTo("cleanUp:"));
    EXPECT_TRUE(Square::classObject().instancesRespondTo("cleanUp:"));
    EXPECT_EQ(square->perform("cleanUp:")->description(), "cleaned TestSquare");
    EXPECT_FALSE(pf::String::make()->respondsTo("cleanUp:"));

    auto names = Shape::classObject().selectors();
    EXPECT_EQ(names.back(), pf::Selector("cleanUp:"));
}

TEST(Class, SelectorsAreInterned)
{
    pf::Selector a("copy:");
    // Joined at run time, so that the shared name address below comes from interning and not from
    // two uses of one literal.
    pf::Selector b(std::string("co") + "py:");
    EXPECT_EQ(a, b);
    EXPECT_EQ(&a.name(), &b.name());
    EXPECT_FALSE(a == pf::Selector("copy"));
}

} // namespace
