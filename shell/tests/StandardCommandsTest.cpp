/*
 * Sends commands to the application delegate by name and checks the panels, windows and recorded
 * file openings that result. The main bundle is a scratch folder, so a test writes the resources a
 * command needs before performing it. The last test calls the path and release functions directly
 * to fix what an unextended delegate answers.
 */
#include "ShellFixture.h"

#include <ZeltBase/ZGInstance.h>
#include <ZeltShell/ZAInfoPanelOwner.h>
#include <ZeltShell/ZAStandardCommands.h>
#include <ZeltShell/ZASuggestionPanelOwner.h>
#include <filesystem>
#include <fstream>
#include <pf/Window.h>

namespace {

void write(const std::string& path, const std::string& text)
{
    // An output stream does not create folders, so the parent has to exist before the file is
    // opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

class StandardCommandsTest : public ShellTest { };

TEST_F(StandardCommandsTest, TheInformationPanelIsShownCentredEachTime)
{
    write(folder / "Resources/Info.interface",
        "{ objects = { panel = { class = Panel; frame = \"0 0 200 120\"; title = Info; }; };"
        "  outlets = ( { source = NSOwner; outlet = panel; destination = panel; } ); }");
    controller->perform("showInfoPanel:", controller.get());
    auto& owner = instance<ZAInfoPanelOwner>();
    pf::Panel* panel = owner.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(app().keyWindow(), panel);
    pf::Rect centred = panel->frame();
    EXPECT_NE(centred.origin, (pf::Point{0, 0}));

    // Moves the panel off centre, so the second command passes only if it centres the same panel
    // again and does not merely leave it visible.
    panel->setFrameOrigin({5, 5});
    controller->perform("showInfoPanel:", nullptr);
    EXPECT_EQ(owner.panel(), panel);
    EXPECT_EQ(panel->frame(), centred);
}

TEST_F(StandardCommandsTest, TheSuggestionPanelIsOrderedFront)
{
    controller->perform("showSuggestionPanel:", nullptr);
    EXPECT_TRUE(instance<ZASuggestionPanelOwner>().isVisible());
    // The owner comes from instance() and not from this test, so its panel is hidden again here.
    instance<ZASuggestionPanelOwner>().orderOut(nullptr);
}

TEST_F(StandardCommandsTest, TheManualOpensUnderItsTranslatedName)
{
    write(folder / "Resources/Localizable.strings", "\"Manual\" = \"Handbuch\";");
    // Only the translated folder exists, so the opening recorded below proves that the name was
    // looked up in the strings file.
    std::filesystem::create_directories(folder / "Resources/Handbuch");
    controller->perform("openManualDirectory:", nullptr);
    controller->perform("openSamplesDirectory:", nullptr); // there are none
    controller->perform("showPreferencesPanel:", nullptr);
    // Three commands give one opened file: the samples folder is absent, and the preferences
    // command opens neither a file nor a window.
    ASSERT_EQ(pf::Workspace::shared().openedFiles().size(), 1u);
    EXPECT_EQ(std::filesystem::path(pf::Workspace::shared().openedFiles()[0]).filename(), "Handbuch");
    EXPECT_TRUE(app().windows().empty());
}

TEST_F(StandardCommandsTest, TheBaseDescribesAPlainRelease)
{
    EXPECT_EQ(pathToManualDirectory(*controller), std::nullopt);
    EXPECT_EQ(pathToSamplesDirectory(*controller), std::nullopt);
    // Both paths are absent, yet the manual counts as openable and the samples do not.
    EXPECT_TRUE(canOpenManualDirectory(*controller));
    EXPECT_FALSE(canOpenSamplesDirectory(*controller));
    EXPECT_FALSE(isPrerelease(*controller));
}

} // namespace
