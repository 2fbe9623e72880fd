/*
 * Checks a defaults store that answers a key from four domains in turn: command-line arguments,
 * the application's own file, the global file and the values registered by the program. make()
 * builds further stores over the same scratch directory, as if the program were started again or
 * another process ran beside it, so what one store sees of another's changes has come through the
 * files. Arguments and registered values stay with the store that was given them.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/Date.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <testsupport/ScratchDirectory.h>

namespace {

using pf::UserDefaults;

pf::Ref<pf::Dictionary> dictionary(std::initializer_list<std::pair<std::string, std::string>> entries)
{
    auto made = pf::MutableDictionary::make();
    for (const auto& [key, value] : entries)
        made->setObject(pf::String::make(value), key);
    return made;
}

// A missing object becomes "(none)", so tables of expected strings can also state that a key has
// no value.
std::string text(const pf::Ref<pf::Object>& object)
{
    return object ? object->description() : "(none)";
}

class UserDefaultsTest : public testing::Test {
protected:
    UserDefaults make(std::vector<std::string> arguments = {})
    {
        return UserDefaults("TestApp", scratch.path(), arguments);
    }

    // GoogleTest builds the fixture anew for every test, so each has a directory object of its
    // own.
    ScratchDirectory scratch;
};

TEST_F(UserDefaultsTest, SearchesArgumentsThenApplicationThenGlobalThenRegistration)
{
    // The expected value names the domain that must win.
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"InAll", "argument"},
        {"NotInArguments", "application"},
        {"OnlyGlobalAndRegistered", "global"},
        {"OnlyRegistered", "registered"},
        {"Nowhere", "(none)"},
    };
    {
        // This store is gone before the reading one is made, so the application and global values
        // below are read from the files.
        auto defaults = make();
        defaults.setPersistentDomain(*dictionary({{"InAll", "global"}, {"NotInArguments", "global"},
                                         {"OnlyGlobalAndRegistered", "global"}}),
            UserDefaults::GlobalDomain);
        defaults.setObject(pf::String::make("application"), "InAll");
        defaults.setObject(pf::String::make("application"), "NotInArguments");
    }
    // The first argument is the program's path and is passed over; the other two form a "-key
    // value" pair.
    auto defaults = make({"/bin/TestApp", "-InAll", "argument"});
    defaults.registerDefaults(*dictionary({{"InAll", "registered"}, {"OnlyGlobalAndRegistered", "registered"},
        {"OnlyRegistered", "registered"}}));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.key);
        EXPECT_EQ(text(defaults.objectForKey(each.key)), each.expected);
    }
}

TEST_F(UserDefaultsTest, TypedGettersReadStrings)
{
    struct Case {
        const char* stored;
        bool boolean;
        int integer;
        float real;
    } cases[] = {
        {"YES", true, 0, 0},
        {"yes", true, 0, 0},
        {"NO", false, 0, 0},
        {"Y", false, 0, 0},
        {"1", true, 1, 1},
        {"0", false, 0, 0},
        {"12.5", true, 12, 12.5f},
        {" -3 pt", true, -3, -3},
        {"abc", false, 0, 0},
    };
    auto defaults = make();
    // YES counts in capitals or lower case, but "Y" does not; otherwise a text is true when its
    // leading number is not zero. Leading spaces and trailing text are passed over, so " -3 pt"
    // gives -3, and the integer of "12.5" drops the fraction.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored);
        defaults.setObject(pf::String::make(each.stored), "Key");
        EXPECT_EQ(defaults.boolForKey("Key"), each.boolean);
        EXPECT_EQ(defaults.integerForKey("Key"), each.integer);
        EXPECT_FLOAT_EQ(defaults.floatForKey("Key"), each.real);
    }
    EXPECT_FALSE(defaults.boolForKey("Missing"));
    EXPECT_EQ(defaults.integerForKey("Missing"), 0);
    // An array is no text, whatever it holds: it reads as false and as a null string.
    defaults.setObject(pf::Array::make({pf::String::make("YES")}), "Key");
    EXPECT_FALSE(defaults.boolForKey("Key"));
    EXPECT_EQ(defaults.stringForKey("Key"), nullptr);
}

TEST_F(UserDefaultsTest, SettersStoreTextThatPersists)
{
    {
        auto defaults = make();
        defaults.setBool(true, "Advertise");
        defaults.setBool(false, "HideOnAutoLaunch");
        defaults.setInteger(-42, "AutoSavePeriod");
        defaults.setFloat(0.25f, "MinZoom");
        defaults.setFloat(4.0f, "MaxZoom");
        defaults.setObject(pf::Number::withInt(7), "Count");
        defaults.setObject(
            pf::Array::make({pf::String::make("/a b"), pf::String::make("/c")}), "RememberedDocs");
        defaults.setObject(pf::String::make("gone"), "Removed");
        defaults.removeObjectForKey("Removed");
    }
    auto defaults = make();
    EXPECT_EQ(text(defaults.objectForKey("Advertise")), "YES");
    EXPECT_EQ(text(defaults.objectForKey("HideOnAutoLaunch")), "NO");
    EXPECT_EQ(text(defaults.objectForKey("AutoSavePeriod")), "-42");
    EXPECT_EQ(text(defaults.objectForKey("MinZoom")), "0.25");
    EXPECT_EQ(text(defaults.objectForKey("MaxZoom")), "4");
    EXPECT_TRUE(defaults.stringForKey("Count")) << "numbers are kept as their text";
    EXPECT_EQ(text(defaults.objectForKey("Count")), "7");
    EXPECT_EQ(defaults.stringArrayForKey("RememberedDocs"), (std::vector<std::string>{"/a b", "/c"}));
    EXPECT_EQ(defaults.objectForKey("Removed"), nullptr);

    auto file = pf::FileManager::contentsOfFile(scratch / "TestApp.plist");
    // The text on disk is checked as well, not just what a store reads back. The test stops if
    // there is no file, since the next line dereferences it.
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("Advertise = YES;"), std::string::npos) << *file;
}

TEST_F(UserDefaultsTest, ChangesKeepWhatOtherProcessesWrote)
{
    auto first = make();
    auto second = make();
    // Here first sees the domain while it is still empty. Its later write must start from the file
    // as it then is: writing back what it saw here would drop FromSecond.
    EXPECT_EQ(first.objectForKey("FromSecond"), nullptr);
    second.setBool(true, "FromSecond");
    first.setBool(true, "FromFirst");
    EXPECT_TRUE(first.boolForKey("FromSecond"));
    EXPECT_TRUE(make().boolForKey("FromSecond"));
    EXPECT_TRUE(make().boolForKey("FromFirst"));
}

TEST_F(UserDefaultsTest, GlobalDomainIsSharedAndRewrittenWhole)
{
    auto first = make();
    EXPECT_EQ(first.persistentDomainForName(UserDefaults::GlobalDomain), nullptr);
    first.setPersistentDomain(
        *dictionary({{"IDName", ""}, {"IDCompany", "Acme"}}), UserDefaults::GlobalDomain);

    UserDefaults other("OtherApp", scratch.path());
    auto global = other.persistentDomainForName(UserDefaults::GlobalDomain);
    ASSERT_TRUE(global);
    EXPECT_EQ(text(global->objectForKey("IDCompany")), "Acme");
    EXPECT_EQ(text(other.objectForKey("IDName")), "");
    EXPECT_EQ(other.persistentDomainForName("TestApp"), nullptr);

    // Setting a domain replaces all of it, unlike setObject, which adds to what is there: IDName
    // is gone because the new dictionary lacks it.
    other.setPersistentDomain(*dictionary({{"IDCompany", "Other"}}), UserDefaults::GlobalDomain);
    EXPECT_EQ(other.objectForKey("IDName"), nullptr);
    other.removePersistentDomainForName(UserDefaults::GlobalDomain);
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "NSGlobalDomain.plist"));
}

TEST_F(UserDefaultsTest, ArgumentsArePairsReadAsPropertyLists)
{
    // The value of "-RememberedDocs" parses as a list, while "/tmp/a file" is kept as plain text.
    // "loose" has no key and does not displace the explicit NSOpen value; "-Last" has no value and
    // is dropped.
    auto defaults = make({"/bin/TestApp", "-NSAutoLaunch", "YES", "-RememberedDocs", "(a, \"b c\")",
        "-NSOpen", "/tmp/a file", "loose", "-Last"});
    EXPECT_TRUE(defaults.boolForKey(pf::DefaultsKey::AutoLaunch));
    EXPECT_EQ(defaults.stringArrayForKey("RememberedDocs"), (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(text(defaults.objectForKey("NSOpen")), "/tmp/a file");
    EXPECT_EQ(defaults.objectForKey("Last"), nullptr);
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "TestApp.plist")) << "arguments are not persisted";
}

TEST_F(UserDefaultsTest, ArgumentsOfTheirOwnAreTheFilesToOpen)
{
    // One loose argument gives a plain string, several give an array. In the second case NO is the
    // value of -NewOnLaunch and so is not taken for a file.
    EXPECT_EQ(text(make({"/bin/TestApp", "plan.draw"}).objectForKey("NSOpen")), "plan.draw");
    auto several = make({"/bin/TestApp", "a.draw", "-NewOnLaunch", "NO", "b c.draw"});
    EXPECT_EQ(several.stringArrayForKey("NSOpen"), (std::vector<std::string>{"a.draw", "b c.draw"}));
    EXPECT_FALSE(several.boolForKey("NewOnLaunch"));
}

TEST_F(UserDefaultsTest, PlatformKeys)
{
    auto defaults = make();
    // The system font and its size have values with nothing set; FontSize reads as 0 and
    // MeasurementUnit as null until something sets them.
    EXPECT_EQ(text(defaults.objectForKey(pf::DefaultsKey::SystemFont)), "Helvetica");
    EXPECT_EQ(defaults.integerForKey(pf::DefaultsKey::SystemFontSize), 12);
    EXPECT_EQ(defaults.integerForKey(pf::DefaultsKey::FontSize), 0);
    EXPECT_EQ(defaults.objectForKey(pf::DefaultsKey::MeasurementUnit), nullptr);
    defaults.setPersistentDomain(
        *dictionary({{"NSMeasurementUnit", "Centimeters"}}), UserDefaults::GlobalDomain);
    EXPECT_EQ(text(defaults.stringForKey(pf::DefaultsKey::MeasurementUnit)), "Centimeters");
}

// A damaged file neither stops the reads nor is lost: it is kept aside when the domain is written.
TEST_F(UserDefaultsTest, ADamagedFileReadsAsEmptyAndIsKeptWhenTheDomainIsWritten)
{
    struct Case {
        const char* contents;
        const char* reason;
    } cases[] = {
        {"{\n  Advertise = YES;\n  Broken = \"open\n}\n", "line"},
        {"( a, b )\n", "holds no dictionary"},
    };
    // The first file breaks off in an unclosed string; the second is a well-formed list but not a
    // dictionary. Both count as damaged.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.contents);
        std::string path = scratch / "TestApp.plist";
        ASSERT_TRUE(pf::FileManager::createFile(path, each.contents));
        auto defaults = make();
        defaults.registerDefaults(*dictionary({{"Advertise", "NO"}}));
        {
            pf::LogCapture log;
            EXPECT_FALSE(defaults.boolForKey("Advertise"));
            EXPECT_EQ(defaults.persistentDomainForName("TestApp"), nullptr);
            // Two reads give one log line, so the second read of the damaged domain stays quiet.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(each.reason), std::string::npos) << log.lines()[0];
        }
        // Reading has left the file as it was; the write below is what moves its contents to the
        // name with "~".
        EXPECT_EQ(pf::FileManager::contentsOfFile(path), each.contents);

        defaults.setBool(true, "HideOnAutoLaunch");
        EXPECT_EQ(pf::FileManager::contentsOfFile(path + "~"), each.contents);
        EXPECT_TRUE(make().boolForKey("HideOnAutoLaunch"));
        ASSERT_TRUE(pf::FileManager::removeItem(path + "~"));
    }
}

TEST_F(UserDefaultsTest, BadValuesAndDomainNamesRaise)
{
    auto defaults = UserDefaults("Fresh", scratch.path());
    EXPECT_THROW(defaults.setObject(pf::Date::now(), "When"), pf::Exception);
    // Domain names become file names, so names with a path in them, an empty name and the
    // registration domain's name are refused. The dictionary is empty, so the name alone can be
    // the cause.
    for (const char* name : {"../Escape", "a/b", "", "NSRegistrationDomain"})
        EXPECT_THROW(defaults.setPersistentDomain(*dictionary({}), name), pf::Exception) << name;
    EXPECT_THROW(UserDefaults("..", scratch.path()), pf::Exception);
}

TEST_F(UserDefaultsTest, StandardDefaultsHonourTheDirectoryVariable)
{
    // The variable is set and the old shared store dropped before standard() is called again, so
    // that the new store picks the directory up. setenv copies its strings, so the temporary
    // std::string may go at once.
    setenv(std::string(UserDefaults::DirectoryVariable).c_str(), scratch.path().c_str(), 1);
    UserDefaults::resetStandard();
    UserDefaults::standard().setBool(true, "UseEmacsKeyBindings");
    EXPECT_EQ(UserDefaults::standard().directory(), scratch.path());
    EXPECT_TRUE(
        pf::FileManager::fileExists(scratch / (UserDefaults::standard().applicationDomain() + ".plist")));
    // Dropped again so that later tests do not go on using a store tied to this test's directory.
    UserDefaults::resetStandard();
    unsetenv(std::string(UserDefaults::DirectoryVariable).c_str());
}

} // namespace
