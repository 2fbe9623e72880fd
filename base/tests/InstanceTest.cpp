/*
 * Tests shared per-class instances, memory zones, tags and the loading of interface files. The
 * shared-instance tests work on classes defined here under names starting with InstanceTest,
 * because lookups by name go through a registry that outlives a single test. The loading tests run
 * on a fixture that writes two interface files into a scratch bundle and makes it the main bundle.
 * They then load for an Owner whose file name they can change, and look at its view, its creation
 * count, the log or the exception raised.
 */
#include <ZeltBase/ZGInstance.h>
#include <ZeltBase/ZGNibOwner.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pf/Bundle.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <pf/View.h>
#include <testsupport/ScratchDirectory.h>

namespace {

class Shared : public pf::Object {
public:
    PF_CLASS();
};

PF_DEFINE_NAMED_CLASS(Shared, "InstanceTestShared", pf::Object);

class SharedChild final : public Shared {
public:
    PF_CLASS();
};

PF_DEFINE_NAMED_CLASS(SharedChild, "InstanceTestSharedChild", Shared);

// An owner of an interface file with a view outlet, whose file name a test may choose.
class Owner final : public pf::Object, public ZGNibOwner {
public:
    PF_CLASS();

    // Falls back to the base answer only when no name was set. The optional is needed because an
    // empty string is a meaningful name: it selects createInterface instead of a file.
    std::string interfaceFileName() const override
    {
        return fileName ? *fileName : ZGNibOwner::interfaceFileName();
    }
    void createInterface() override { ++created; }
    void setView(pf::View* value) { view = value; }

    std::optional<std::string> fileName;
    int created{0};
    pf::Ref<pf::View> view;
};

// Registers the class once, on the first call, and gives the same class object afterwards. The
// "setView:" entry is what lets the outlet named view in the interface file reach setView.
pf::Class& Owner::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define<Owner>("InstanceTestOwner", pf::Object::classObject());
        c.addMethod("setView:", &Owner::setView);
        return c;
    }();
    return defined;
}

// Creates the parent directories first, since an output stream does not make them. The stream is a
// temporary, so the text is flushed and the file closed by the end of the statement.
void write(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// Gives the reason of the pf::Exception that the action raises, after checking its name. If
// nothing is raised, the text returned matches no expected reason, so the caller's comparison
// fails with a readable message. Exceptions of other types pass through.
std::string raisedReason(const std::function<void()>& action)
{
    try {
        action();
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), pf::GenericException);
        return e.reason();
    }
    return "(nothing raised)";
}

class InterfaceFiles : public testing::Test {
protected:
    InterfaceFiles()
    {
        write(folder / "Resources/InstanceTestOwner.interface",
            "{ objects = { v = { class = View; frame = \"0 0 10 20\"; }; };"
            "  outlets = ( { source = NSOwner; outlet = view; destination = v; } ); }");
        // The file can be found but names a class that does not exist, so the failure comes from
        // the loader and not from the search.
        write(folder / "Resources/Broken.interface", "{ objects = { v = { class = NoSuchClass; }; }; }");
        pf::Bundle::setMain(*bundle);
    }
    ~InterfaceFiles() override { pf::Bundle::setMain(*previous); }

    ScratchDirectory folder;
    // Stays empty, so a bundle made on it has no interface file to offer.
    ScratchDirectory elsewhere;
    // Initialised before the constructor body calls setMain, so it holds the bundle to be restored
    // by the destructor. The members after it depend on order too: bundle needs the path of
    // folder.
    pf::Ref<pf::Bundle> previous{pf::Bundle::main()};
    pf::Ref<pf::Bundle> bundle = pf::Bundle::withPath(folder.path());
    pf::Ref<Owner> owner = pf::make<Owner>();
};

} // namespace

TEST(SharedInstances, OnePerClassMadeOnFirstRequest)
{
    // Holds only while nothing earlier in the process has asked for this shared instance. The
    // other tests here therefore make their Shared objects with pf::make.
    EXPECT_FALSE(instanceExists(Shared::classObject()));
    Shared& first = instance<Shared>();
    EXPECT_TRUE(instanceExists(Shared::classObject()));
    EXPECT_EQ(&instance<Shared>(), &first);
    SharedChild& child = instance<SharedChild>();
    // A subclass gets an instance of its own and does not reuse its parent's.
    EXPECT_NE(static_cast<Shared*>(&child), &first);
    EXPECT_EQ(instanceForClassName("InstanceTestSharedChild"), &child);

    auto replacement = pf::make<Shared>();
    setInstance(Shared::classObject(), *replacement);
    EXPECT_EQ(&instance<Shared>(), replacement.get());
}

TEST(SharedInstances, ByNameAnswersNullForWhatCannotBeMade)
{
    EXPECT_EQ(instanceForClassName(nullptr), nullptr);
    EXPECT_EQ(instanceForClassName("NoSuchClassAnywhere"), nullptr);
    // Defined without a C++ type, so the name is known but there is nothing to make an object
    // with.
    static pf::Class& abstract = pf::Class::define("InstanceTestAbstract", &pf::Object::classObject());
    EXPECT_EQ(instanceForClassName(abstract.name().c_str()), nullptr) << "a class without a factory";
}

TEST(SharedInstances, ARuleAnswersForTheClassAndItsSubclasses)
{
    static pf::Class& ruled = pf::Class::define("InstanceTestRuled", &pf::Object::classObject());
    static pf::Class& ruledChild = pf::Class::define("InstanceTestRuledChild", &ruled);
    auto answer = pf::make<Shared>();
    setInstanceRule(ruled, [&] { return answer.get(); });
    EXPECT_EQ(&instance(ruledChild), answer.get());
    EXPECT_EQ(instanceForClassName("InstanceTestRuled"), answer.get());
    // An object answered by a rule does not count as an existing instance.
    EXPECT_FALSE(instanceExists(ruled));
    // A rule may answer null, and the subclass follows it. Replacing the rule also ends the use of
    // the first lambda, which refers to the local answer.
    setInstanceRule(ruled, [] { return nullptr; });
    EXPECT_EQ(instanceForClassName("InstanceTestRuledChild"), nullptr);
}

TEST(Zones, TheStaticZoneIsSharedAndNewZonesAreNot)
{
    EXPECT_EQ(&staticZone(), &staticZone());
    auto a = newZone();
    auto b = newZone();
    EXPECT_NE(a.get(), b.get());
    void* block = a->allocate(100);
    a->deallocate(block, 100);
    EXPECT_TRUE(a->is_equal(*a));
}

TEST(Tags, AnyObjectAnswersOne)
{
    EXPECT_EQ(tag(*pf::make<Shared>()), -1);
    auto item = pf::make<pf::MenuItem>();
    item->setTag(7);
    EXPECT_EQ(tag(*item), 7);
}

TEST_F(InterfaceFiles, LoadNamedAfterTheOwnersClassFromTheMainBundle)
{
    loadInterfaceFile(*owner);
    ASSERT_TRUE(owner->view);
    EXPECT_EQ(owner->view->frame().size.height, 20);
}

TEST_F(InterfaceFiles, AGivenBundleIsTheOnlyOneSearched)
{
    auto other = pf::Bundle::withPath(elsewhere.path());
    // The main bundle does hold InstanceTestOwner.interface, so this failure shows that there is
    // no fallback to it.
    EXPECT_EQ(raisedReason([&] { owner->loadInterfaceFileFrom(other.get()); }),
        "Could not locate interface file InstanceTestOwner in " + other->description());
    EXPECT_FALSE(owner->view);
}

TEST_F(InterfaceFiles, ANameWithTheExtensionLoadsAfterAWarning)
{
    pf::LogCapture log;
    owner->fileName = "InstanceTestOwner.interface";
    owner->loadInterfaceFile();
    EXPECT_TRUE(owner->view);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
        "Warning: -loadInterfaceFileFrom: in ZeltBase called -interfaceFileName on class InstanceTestOwner "
        "and got "
        "back a string ending in '.interface'.  Please remove the trailing .interface in the source code");

    // The ending is compared case-sensitively: the upper-case form is not stripped, and the search
    // for the full name fails.
    owner->fileName = "InstanceTestOwner.INTERFACE";
    EXPECT_EQ(raisedReason([&] { owner->loadInterfaceFile(); }),
        "Could not locate interface file InstanceTestOwner.INTERFACE in " + bundle->description());
}

TEST_F(InterfaceFiles, AnEmptyNameBuildsTheInterfaceInCode)
{
    owner->fileName = "";
    loadInterfaceFile(*owner);
    EXPECT_EQ(owner->created, 1);
    EXPECT_FALSE(owner->view);
}

TEST_F(InterfaceFiles, AFileTheLoaderRejectsRaises)
{
    pf::LogCapture log;
    owner->fileName = "Broken";
    std::string path = *bundle->pathForResource("Broken", "interface");
    EXPECT_EQ(raisedReason([&] { owner->loadInterfaceFile(); }),
        "Error loading interface file " + path + " in " + bundle->description());
}
