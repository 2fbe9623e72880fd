#include <gtest/gtest.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/String.h>
#include <testsupport/ScratchDirectory.h>

namespace {

namespace fm = pf::FileManager;

class BundleTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"App", "App/Resources", "App/Manual", "Plain.bundle"})
            ASSERT_TRUE(fm::createDirectory(scratch / folder));
        struct {
            const char* path;
            const char* contents;
        } files[] = {
            {"App/Resources/Localizable.strings",
                "/* undo titles */\n\"Undo Move\" = \"Bewegen widerrufen\";\nHair = Haar;\n"},
            {"App/Resources/ZITriColorWell.strings", "\"9\" = \"10\";\n"},
            {"App/Resources/Broken.strings", "\"a\" = \"b\";\n\"c\" = ;\n"},
            {"App/Resources/Nested.strings", "\"a\" = ( b );\n"},
            {"App/Resources/Info.nib", "resources"},
            {"App/Info.nib", "top"},
            {"App/Only.nib", "top only"},
            {"App/Resources/ZITriDash.tiff", ""},
        };
        for (const auto& file : files)
            ASSERT_TRUE(fm::createFile(scratch / file.path, file.contents));
        app = pf::Bundle::withPath(scratch / "App");
        ASSERT_TRUE(app);
    }

    ScratchDirectory scratch;
    pf::Ref<pf::Bundle> app;
};

TEST_F(BundleTest, OneBundleAnswersForEachDirectory)
{
    EXPECT_EQ(pf::Bundle::withPath(scratch / "App/"), app);
    EXPECT_EQ(pf::Bundle::withPath(scratch / "App/Resources/.."), app);
    EXPECT_EQ(pf::Bundle::withPath(scratch / "App/Info.nib"), nullptr);
    EXPECT_EQ(pf::Bundle::withPath(scratch / "Missing"), nullptr);
}

TEST_F(BundleTest, FindsResourcesInResourcesFirst)
{
    struct Case {
        const char* name;
        const char* type;
        const char* expected; // relative to the bundle; null when not found
    } cases[] = {
        {"Info", "nib", "Resources/Info.nib"},
        {"Only", "nib", "Only.nib"},
        {"Manual", "", "Manual"},
        {"Resources/Info", "nib", "Resources/Info.nib"},
        {"Missing", "nib", nullptr},
        {"../App/Info", "nib", nullptr},
        {"/etc/passwd", "", nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto path = app->pathForResource(each.name, each.type);
        if (each.expected)
            EXPECT_EQ(path, app->path() + '/' + each.expected);
        else
            EXPECT_FALSE(path) << *path;
    }
    EXPECT_EQ(app->pathForImageResource("ZITriDash"), app->path() + "/Resources/ZITriDash.tiff");
    EXPECT_EQ(app->pathForImageResource("ZITriDash.tiff"), app->path() + "/Resources/ZITriDash.tiff");
    EXPECT_FALSE(app->pathForImageResource("ZISliderThumb"));
}

TEST_F(BundleTest, LocalizedStringsAnswerTheKeyWhenNoTableHasIt)
{
    struct Case {
        const char* key;
        const char* value;
        const char* table;
        const char* expected;
    } cases[] = {
        {"Undo Move", "", "", "Bewegen widerrufen"},
        {"Hair", "", "", "Haar"},
        {"Redo Move", "", "", "Redo Move"},
        {"saveBeforeService", "Save before the service?", "", "Save before the service?"},
        {"9", "", "ZITriColorWell", "10"},
        {"Helvetica", "", "ZITriColorWell", "Helvetica"},
        {"IDName", "", "defaults", "IDName"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.key);
        EXPECT_EQ(app->localizedStringForKey(each.key, each.value, each.table), each.expected);
    }

    for (const char* table : {"Broken", "Nested"}) {
        try {
            app->localizedStringForKey("a", "", table);
            ADD_FAILURE() << table << " raised nothing";
        } catch (const pf::Exception& error) {
            EXPECT_NE(error.reason().find(table + std::string(".strings")), std::string::npos)
                << error.reason();
        }
    }
}

TEST_F(BundleTest, TheMainBundleCanBeNamed)
{
    pf::Ref<pf::Bundle> previous(&pf::Bundle::main());
    pf::Bundle::setMain(*app);
    EXPECT_EQ(pf::Bundle::main().localizedStringForKey("Hair"), "Haar");
    EXPECT_EQ(&pf::Bundle::forType(typeid(BundleTest)), app.get())
        << "the program's types are the main bundle's";
    pf::Bundle::setMain(*previous);
}

TEST_F(BundleTest, LoadsAPlugInAndItsClasses)
{
    auto plugIn = pf::Bundle::withPath(PF_TEST_PLUGIN);
    ASSERT_TRUE(plugIn);
    EXPECT_FALSE(plugIn->isLoaded());
    EXPECT_EQ(pf::Class::named("PlugInTool"), nullptr) << "the code loads on the first request for a class";

    pf::Class* principal = plugIn->principalClass();
    ASSERT_TRUE(principal);
    EXPECT_TRUE(plugIn->isLoaded());
    EXPECT_EQ(principal->name(), "PlugInTool");
    EXPECT_EQ(pf::Class::named("PlugInTool"), principal);
    EXPECT_TRUE(plugIn->classNamed("PlugInHelper"));
    EXPECT_EQ(plugIn->classNamed("String"), nullptr) << "not a class of the bundle";

    auto tool = principal->instantiate();
    EXPECT_EQ(tool->perform("greeting")->description(), "hello from the plug-in");
    EXPECT_EQ(&pf::Bundle::forObject(*tool), plugIn.get());
    EXPECT_TRUE(plugIn->load()) << "loading twice is harmless";

    auto plain = pf::Bundle::withPath(scratch / "Plain.bundle");
    pf::LogCapture capture;
    EXPECT_FALSE(plain->load());
    EXPECT_EQ(plain->principalClass(), nullptr);
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_NE(capture.lines().front().find("Plain.so"), std::string::npos) << capture.lines().front();
}

} // namespace
